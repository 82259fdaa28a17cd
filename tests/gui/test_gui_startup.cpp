// Start-up work the first sight of the main window does not need: it runs once
// the window has been painted, and what the user sees is the same.

#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <QWidget>

#include "gui_fixture.h"
#include "ui/first_paint.h"

using velmora::testing::GuiTest;

namespace {

// Counts the paints of a widget, and what the count was when the work ran.
class PaintCount : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

}  // namespace

TEST(FirstPaint, WorkRunsOnceAfterTheWindowIsPainted) {
    QWidget window;
    window.resize(200, 100);
    PaintCount count;
    window.installEventFilter(&count);
    int runs = 0, paintsBefore = -1;
    velmora::afterFirstPaint(&window, [&] {
        ++runs;
        paintsBefore = count.paints;
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0) << "the work ran before the window was shown";
    window.show();
    ASSERT_TRUE(waitFor([&] { return runs > 0; }, 5000));
    EXPECT_GE(paintsBefore, 1);
    window.update();
    waitFor([&] { return false; }, 100);
    EXPECT_EQ(runs, 1);
}

TEST(FirstPaint, AWindowNeverPaintedStillGetsItsWorkInTime) {
    QWidget window;  // never shown
    int runs = 0;
    velmora::afterFirstPaint(&window, [&] { ++runs; }, 50);
    ASSERT_TRUE(waitFor([&] { return runs > 0; }, 5000));
    waitFor([&] { return false; }, 100);
    EXPECT_EQ(runs, 1);
}

TEST(FirstPaint, GoneWithItsWindow) {
    int runs = 0;
    {
        QWidget window;
        velmora::afterFirstPaint(&window, [&] { ++runs; }, 50);
    }
    waitFor([&] { return false; }, 150);
    EXPECT_EQ(runs, 0);
}

// The power's arrow, hidden at start-up, gets its picture when it is shown.
TEST_F(GuiTest, TheHiddenArrowIsDrawnWhenShown) {
    auto* arrow = widget<QLabel>("frmMain", "picArrow");
    ASSERT_TRUE(arrow->isHidden());
    click("frmMain", "cmdN");
    ASSERT_FALSE(arrow->isHidden());
    const QPixmap shown = arrow->pixmap();
    ASSERT_FALSE(shown.isNull());
    const int side = arrow->height() - 4;
    EXPECT_EQ(shown.toImage(), arrow->style()->standardIcon(QStyle::SP_ArrowLeft).pixmap(side, side).toImage());
}
