// The Velmora desktop application.

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "app/identity.h"
#include "commands/register_all.h"
#include "core/messages.h"
#include "core/program.h"
#include "ui/help_window.h"
#include "ui/qt_desk.h"
#include "ui/translation.h"

namespace {

// Commands catch running out of memory themselves; anything else that runs
// out (a paste, a repaint) must not end the program through Qt's event loop
// with a bare std::bad_alloc: it gets the program's message and goes on.
class Application : public QApplication {
public:
    using QApplication::QApplication;
    velmora::Program* program = nullptr;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::bad_alloc&) {
            outOfMemory();
        } catch (const std::length_error&) {
            outOfMemory();
        }
        return false;
    }

private:
    void outOfMemory() {
        std::fputs("velmora: ", stderr);
        std::fputs(velmora::msg::kOutOfMemory, stderr);
        std::fputs("\n", stderr);
        try {
            if (program) program->message(velmora::msg::kOutOfMemory);
        } catch (const std::exception&) {
            // no memory for the box either: the line on standard error stays
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write beyond the file size limit fails and is reported
    if (auto status = velmora::earlyCommandLine(argc, argv)) return *status;
    Application app(argc, argv);
    velmora::applyIdentity();
    QApplication::setFont(velmora::gothicFont(9));
    velmora::installQtJapanese();

    velmora::Registry registry;
    velmora::registerAll(registry);
    velmora::Workspace workspace;
    velmora::QtDesk desk;
    velmora::Program program(workspace, desk, registry);
    desk.attach(&program);
    app.program = &program;
    program.start(velmora::executableFolder());
    velmora::installHelp(desk);
    return app.exec();
}
