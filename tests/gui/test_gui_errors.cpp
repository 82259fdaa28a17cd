// A fault of the program inside a command, on the desktop: the message box
// shows the one sentence as always, the log gets why.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/identity.h"
#include "core/messages.h"
#include "gui_fixture.h"

using namespace velmora;
using velmora::testing::GuiTest;

namespace {

QStringList* warnings = nullptr;

void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (warnings && type == QtWarningMsg) warnings->push_back(text);
}

}  // namespace

TEST_F(GuiTest, InternalErrorShowsItsSentenceAndLogsItsReason) {
    const struct {
        const char* what;
        std::function<void()> fault;
        std::string shown;
        const char* logged;  // nullptr: nothing is logged
    } cases[] = {
        {"a logic fault", [] { throw std::logic_error("index 7 of 3"); }, msg::kInternal, "index 7 of 3"},
        {"a command error", [] { throw CommandError("失敗"); }, "失敗", nullptr},
    };
    for (const auto& c : cases) {
        registry.add({std::string("frmMain.cmdTestFault") + c.what, Event::Click, [&c](Program&, int) { c.fault(); }});
        messages.clear();
        QStringList log;
        warnings = &log;
        const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
        p.dispatch(std::string("frmMain.cmdTestFault") + c.what, Event::Click);
        qInstallMessageHandler(previous);
        warnings = nullptr;
        EXPECT_EQ(messages, std::vector<std::string>{c.shown}) << c.what;
        if (!c.logged) {
            EXPECT_TRUE(log.isEmpty()) << c.what << ": " << log.join('\n').toStdString();
            continue;
        }
        ASSERT_EQ(log.size(), 1) << c.what;
        EXPECT_TRUE(log[0].contains(QString::fromUtf8(c.logged))) << log[0].toStdString();
        EXPECT_TRUE(log[0].contains(QString::fromUtf8(msg::kInternal))) << log[0].toStdString();
    }
}

// Running out of memory while an event is handled outside a command (a paste,
// a repaint) shows the program's message instead of ending the program.
TEST_F(GuiTest, OutOfMemoryOutsideACommandShowsTheMessage) {
    EXPECT_FALSE(deliverGuarded([]() -> bool { throw std::bad_alloc(); }, &p));
    EXPECT_FALSE(deliverGuarded([]() -> bool { throw std::length_error("too long"); }, &p));
    EXPECT_TRUE(deliverGuarded([] { return true; }, &p));
    EXPECT_EQ(messages, std::vector<std::string>({msg::kOutOfMemory, msg::kOutOfMemory}));
    EXPECT_THROW(deliverGuarded([]() -> bool { throw std::runtime_error("other"); }, &p), std::runtime_error);
}
