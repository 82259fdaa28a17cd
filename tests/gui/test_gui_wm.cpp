// Window placement under a real window manager: run by the CTest tests
// gui_window_manager_* (tests/gui/run_under_wm.sh starts Xvfb and openbox, at
// 1920 x 1080 and at 1280 x 1024 with QT_SCALE_FACTOR=2). On the offscreen
// platform these tests skip themselves.

#include <QGuiApplication>
#include <QScreen>
#include <memory>

#include "gui_fixture.h"
#include "ui/help_install.h"
#include "ui/placement.h"

using velmora::testing::GuiTest;
using velmora::testing::openMenu;

namespace {

// A whole run of the program: started, and ended when destroyed.
struct ProgramRun {
    velmora::Registry registry;
    velmora::Workspace ws;
    velmora::QtDesk desk;
    velmora::Program p{ws, desk, registry};
    ProgramRun() {
        velmora::registerAll(registry);
        desk.attach(&p);
        desk.setMessagePresenter([](QWidget*, const std::string&, const std::string&, velmora::Icon) {});
        p.start("/tmp");
        velmora::installHelp(desk);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(desk.window("frmMain")));
        QTest::qWait(300);
    }
    QWidget* main() const { return desk.window("frmMain"); }
    QWidget* help() const { return main()->findChild<QWidget*>("helpWindow"); }
};

class WindowManagerTest : public GuiTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs a window manager: run by the tests gui_window_manager_*";
        GuiTest::SetUp();
        velmora::installHelp(desk);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form("frmMain")));
        settle();
    }
    // The window manager frames and places windows in its own time.
    static void settle() { QTest::qWait(400); }
    QRect screen() const { return form_("frmMain")->screen()->availableGeometry(); }
    const QWidget* form_(const char* name) const { return desk.window(name); }
};

qint64 covered(const QRect& r, const std::vector<QRect>& controls) {
    qint64 area = 0;
    for (const QRect& c : controls) {
        const QRect both = r.intersected(c);
        if (!both.isEmpty()) area += qint64(both.width()) * both.height();
    }
    return area;
}

// After 固有値, 手順を表示 and F1 (and C, a memory dialog): no secondary
// window covers a control of the main window where the screen has room
// beside it, and every secondary window lies wholly on the screen.
TEST_F(WindowManagerTest, SecondaryWindowsOpenBesideTheMainWindowOnTheScreen) {
    QWidget* main = form("frmMain");
    p.setTextA("2\t1\r\n1\t2");
    click("frmMain", "cmdGauss");
    openMenu(widget<QPlainTextEdit>("frmMain", "rtxtB"), "mnuReportSteps");
    click("frmMain", "cmdEigenValue");
    click("frmMain", "cmdOpenC");
    desk.showHelp();
    auto* memory = form("frmMain")->findChild<QAction*>("mnuA");
    ASSERT_NE(memory, nullptr);
    memory->trigger();
    settle();
    const std::vector<QWidget*> windows = {form("frmC"), main->findChild<QWidget*>("frmSteps"),
                                           main->findChild<QWidget*>("helpWindow"), form("frmMatA")};
    const QRect area = screen();
    const QRect mainFrame = main->frameGeometry();
    const std::vector<QRect> controls = velmora::controlRects(main);
    std::printf("screen %d x %d, main window %d x %d at %d, %d\n", area.width(), area.height(), mainFrame.width(),
                mainFrame.height(), mainFrame.x(), mainFrame.y());
    EXPECT_TRUE(area.contains(mainFrame.topLeft())) << "the main window's title bar is on the screen";
    for (QWidget* w : windows) {
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
        const QRect frame = w->frameGeometry();
        SCOPED_TRACE(w->objectName().toStdString());
        std::printf("%s: %d x %d at %d, %d\n", qPrintable(w->objectName()), frame.width(), frame.height(), frame.x(),
                    frame.y());
        EXPECT_TRUE(area.contains(frame)) << "wholly on the screen";
        const bool room = area.right() - mainFrame.right() >= frame.width() ||
                          area.bottom() - mainFrame.bottom() >= frame.height() ||
                          mainFrame.left() - area.left() >= frame.width();
        if (room) {
            EXPECT_EQ(covered(frame, controls), 0) << "covers a control of the main window";
        } else {
            std::printf("  no room beside the main window on this screen: placed where it covers least\n");
        }
    }
}

// Positions (and the sizes of the windows that can be resized) survive a
// restart; the main window's too.
TEST_F(WindowManagerTest, PlacesSurviveARestart) {
    const QRect area = screen();
    QPoint cAt, helpAt, mainAt;
    QSize helpSize, mainSize;
    {
        ProgramRun first;
        first.p.showForm("frmC");
        first.desk.showHelp();
        settle();
        QWidget* c = first.desk.window("frmC");
        QWidget* help = first.help();
        ASSERT_NE(help, nullptr);
        c->move(area.topLeft() + QPoint(10, 20));
        help->resize(help->size() - QSize(30, 40));
        help->move(area.right() - help->frameGeometry().width() - 5, area.top() + 15);
        QWidget* main = first.main();
        main->resize(main->size() + QSize(area.width() > 1000 ? 100 : 0, 0));
        settle();
        cAt = c->frameGeometry().topLeft();
        helpAt = help->frameGeometry().topLeft();
        helpSize = help->size();
        mainAt = main->frameGeometry().topLeft();
        mainSize = main->size();
        first.p.unloadForm("frmC");
        help->close();
        QApplication::processEvents();
    }  // the program ends
    QApplication::processEvents();
    ProgramRun second;
    EXPECT_EQ(second.main()->frameGeometry().topLeft(), mainAt);
    EXPECT_EQ(second.main()->size(), mainSize);
    second.p.showForm("frmC");
    second.desk.showHelp();
    settle();
    EXPECT_EQ(second.desk.window("frmC")->frameGeometry().topLeft(), cAt);
    ASSERT_NE(second.help(), nullptr);
    EXPECT_EQ(second.help()->frameGeometry().topLeft(), helpAt);
    EXPECT_EQ(second.help()->size(), helpSize);
}

}  // namespace
