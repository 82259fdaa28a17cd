// Modal windows: the real message box of the desktop, shown, read and closed
// with a click on its OK button; and the watchdog that fails a test in which a
// modal window opens unasked, or which runs past its time limit.

#include <gtest/gtest-spi.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QDialog>
#include <QEventLoop>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "core/messages.h"
#include "files/files.h"
#include "gui_fixture.h"

namespace fs = std::filesystem;
using velmora::testing::GuiTest;

namespace {

// The desktop as the user has it: its message boxes are real modal QMessageBoxes.
class RealMessageBoxTest : public GuiTest {
public:
    // for the lambdas of the case table
    using GuiTest::click;
    using GuiTest::p;
    using GuiTest::type;

    RealMessageBoxTest() { realMessageBoxes = true; }

    struct Box {
        QString text, title;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        bool modal;
    };

    // Runs what, answering every message box it shows with a click on OK as soon
    // as the box is up; returns the boxes as they were seen.
    std::vector<Box> answering(const std::function<void()>& what) {
        allowModal<QMessageBox>();
        std::vector<Box> boxes;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            boxes.push_back({box->text(), box->windowTitle(), box->icon(), box->standardButtons(),
                             box->isModal() && box->windowModality() != Qt::NonModal});
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            if (ok)
                QTest::mouseClick(ok, Qt::LeftButton);
            else
                box->reject();  // the box is wrong anyway; do not hang on it
        });
        poll.start(10);
        what();
        QApplication::processEvents();
        return boxes;
    }
    void menu(const char* name) {
        auto* a = form("frmMain")->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
        QApplication::processEvents();
    }
};

}  // namespace

TEST_F(RealMessageBoxTest, FileErrorsShowTheExclamationIconOtherMessagesNone) {
    const fs::path dir = fs::temp_directory_path() / ("velmora-gui-boxes-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "taken.mat");
    ws.appPath = dir.string();
    const QString fileError = QString::fromUtf8(velmora::msg::kFileError);
    struct Case {
        const char* what;
        std::function<void(RealMessageBoxTest&)> run;
        std::vector<std::pair<QString, QString>> boxes;  // text, title
        QMessageBox::Icon icon;
    } cases[] = {
        {"loading with no file chosen",
         [](RealMessageBoxTest& t) {
             t.menu("mnuFileLoad");
             t.click("frmLoad", "cmdOK");
         },
         {{fileError + "\n" + QString::fromStdString(dir.string()) + ": ファイルが選ばれていません",
           QString::fromUtf8(velmora::msg::kLoadTitle)}},
         QMessageBox::Warning},
        {"saving where a folder has the file's name (opening and writing fail: one message)",
         [](RealMessageBoxTest& t) {
             t.click("frmLoad", "cmdCancel");
             t.menu("mnuFileSave");
             t.type("frmSave", "txtFname", "taken");
             t.click("frmSave", "cmdOK");
             t.click("frmSave", "cmdCancel");
         },
         {{fileError + "\n" + QString::fromStdString((dir / "taken.mat").string()) + ": ファイルではなくフォルダーです",
           QString::fromUtf8(velmora::msg::kSaveTitle)}},
         QMessageBox::Warning},
        {"two files dropped at once",
         [](RealMessageBoxTest& t) { velmora::dropFiles(t.p, {"a.mat", "b.mat"}); },
         {{QString::fromUtf8(velmora::msg::kDropOneFile), "Velmora"}}, QMessageBox::NoIcon},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto boxes = answering([&] { c.run(*this); });
        ASSERT_EQ(boxes.size(), c.boxes.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(boxes[i].text, c.boxes[i].first);
            EXPECT_EQ(boxes[i].title, c.boxes[i].second);
            EXPECT_EQ(boxes[i].icon, c.icon);
            EXPECT_EQ(boxes[i].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            EXPECT_TRUE(boxes[i].modal);
        }
        // every box is closed, and the program carries on
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(messages.empty()) << "shown by the desk, not recorded";
    }
    EXPECT_EQ(p.textA(), "");  // a failed load leaves the A text as it was
    EXPECT_EQ(watchdog.closed(), 0);
    fs::remove_all(dir);
}

TEST_F(GuiTest, AnUnexpectedModalWindowFailsTheTestAndIsClosed) {
    struct Case {
        const char* what;
        std::function<void()> open;  // returns once the window is closed
    } cases[] = {
        {"a real message box",
         [] {
             velmora::QtDesk real;  // its own, real message boxes
             real.message("予期しないメッセージ", "Velmora", velmora::Icon::Exclamation);
         }},
        {"a dialog of its own",
         [] {
             QDialog dialog;
             dialog.setWindowTitle("unasked");
             dialog.exec();
         }},
    };
    int closed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NONFATAL_FAILURE(c.open(), "an unexpected modal window opened");
        EXPECT_EQ(watchdog.closed(), ++closed);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    // the program is still there and works
    type("frmMain", "rtxtA", "1\t2");
    click("frmMain", "cmdAM");
    EXPECT_EQ(ws.memText, "1\t2");
}

// Run by the next test in a process of its own: a test that never ends.
TEST(GuiTimeLimit, HangsWhenAskedTo) {
    if (!qEnvironmentVariableIsSet("VELMORA_GUI_HANG")) GTEST_SKIP() << "run by StopsATestThatRunsTooLong";
    QEventLoop loop;
    loop.exec();  // nothing ever quits it
}

TEST(GuiTimeLimit, StopsATestThatRunsTooLong) {
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELMORA_GUI_HANG", "1");
    env.insert("VELMORA_GUI_TEST_LIMIT", "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    run.setProcessEnvironment(env);
    run.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=GuiTimeLimit.HangsWhenAskedTo"});
    ASSERT_TRUE(run.waitForStarted());
    const bool ended = run.waitForFinished(20000);
    if (!ended) {
        run.kill();
        run.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the hanging test was not stopped";
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(run.exitCode(), 0);
    EXPECT_TRUE(run.readAllStandardError().contains("GuiTimeLimit.HangsWhenAskedTo ran longer than 1 s"));
}
