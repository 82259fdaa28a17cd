// The Velmora desktop application.

#include <QApplication>

#include <csignal>

#include "app/identity.h"
#include "commands/register_all.h"
#include "core/program.h"
#include "ui/first_paint.h"
#include "ui/form_window.h"
#include "ui/help_install.h"
#include "ui/placement.h"
#include "ui/qt_desk.h"
#include "ui/translation.h"
#include "ui/widget_support.h"

namespace {

// Running out of memory while an event is handled gives the program's message.
class Application : public QApplication {
public:
    using QApplication::QApplication;
    velmora::Program* program = nullptr;

    bool notify(QObject* receiver, QEvent* event) override {
        return velmora::deliverGuarded([&] { return QApplication::notify(receiver, event); }, program);
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write beyond the file size limit fails and is reported
    if (auto status = velmora::earlyCommandLine(argc, argv)) return *status;
    Application app(argc, argv);
    velmora::applyNames();
    QApplication::setFont(velmora::gothicFont(9));
    // Japanese unless --lang, VELMORA_LANG or the menu's saved choice says English.
    velmora::setUiLanguage(velmora::startLanguage(velmora::languageOption(argc, argv)));

    velmora::Registry registry;
    velmora::registerAll(registry);
    velmora::Workspace workspace;
    velmora::QtDesk desk;
    velmora::Program program(workspace, desk, registry);
    desk.attach(&program);
    app.program = &program;
    // The file dialogs open in the folder last used, else in the user's home.
    program.start(velmora::dialogStartFolder());
    velmora::installHelp(desk, [] { return velmora::uiLanguage(); });
    // The icon loads Qt's SVG and image plugins: not before the window is seen.
    velmora::afterFirstPaint(desk.window("frmMain"), velmora::applyWindowIcon);
    return app.exec();
}
