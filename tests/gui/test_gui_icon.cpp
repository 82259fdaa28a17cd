// The application's identity as the desktop sees it: the desktop file name and
// the icon of our own drawing on every window of the program, message boxes too.

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QTimer>

#include "app/identity.h"
#include "core/layout.h"
#include "core/version.h"
#include "gui_fixture.h"
#include "ui/help_install.h"
#include "ui/help_window.h"

using velmora::testing::GuiTest;

namespace {

QImage render(const QIcon& icon) { return icon.pixmap(QSize(64, 64)).toImage().convertToFormat(QImage::Format_ARGB32); }

class GuiIconTest : public GuiTest {
protected:
    void SetUp() override {
        velmora::applyIdentity();
        GuiTest::SetUp();
        velmora::installHelp(desk);
    }
};

}  // namespace

TEST_F(GuiIconTest, DesktopFileNameVersionAndTheDrawnIcon) {
    EXPECT_EQ(QGuiApplication::desktopFileName(), QString(velmora::kAppId));
    EXPECT_EQ(QApplication::applicationVersion(), QString(velmora::kVersion));

    const QImage app = render(QApplication::windowIcon());
    ASSERT_FALSE(app.isNull()) << "the SVG icon did not load (Qt's SVG plugin missing?)";
    ASSERT_EQ(app.size(), QSize(64, 64));
    // The drawing itself: transparent corners outside the rounded square, the
    // lit diagonal (orange) at the centre, the blue ground beside it.
    EXPECT_EQ(qAlpha(app.pixel(0, 0)), 0);
    const QRgb centre = app.pixel(32, 32);
    EXPECT_EQ(qAlpha(centre), 255);
    EXPECT_GT(qRed(centre), 200);
    EXPECT_LT(qBlue(centre), 120);
    const QRgb ground = app.pixel(32, 6);
    EXPECT_GT(qBlue(ground), qRed(ground));

    // The window icon is the very file that is installed into the icon theme.
    EXPECT_EQ(app, render(QIcon(QStringLiteral(VELMORA_ICON_FILE))));
}

TEST_F(GuiIconTest, EveryWindowShowsTheApplicationIcon) {
    const QImage app = render(QApplication::windowIcon());
    ASSERT_FALSE(app.isNull());
    for (const auto& def : velmora::formDefs()) {
        p.showForm(def.name);
        QApplication::processEvents();
        velmora::FormWindow* w = form(def.name);
        ASSERT_NE(w, nullptr) << def.name;
        EXPECT_TRUE(w->isWindow()) << def.name;
        EXPECT_EQ(render(w->windowIcon()), app) << def.name;
    }

    desk.showHelp();
    QApplication::processEvents();
    auto* help = form("frmMain")->findChild<velmora::HelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isWindow());
    EXPECT_EQ(render(help->windowIcon()), app);
    EXPECT_TRUE(messages.empty());
}

TEST_F(GuiIconTest, MessageBoxesShowTheApplicationIcon) {
    // A desk with its own, real message boxes; the box is read and closed as soon as it is up.
    allowModal<QMessageBox>();
    velmora::QtDesk real;
    QImage seen;
    bool closed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                seen = render(box->windowIcon());
                box->accept();
                closed = true;
                poll.stop();
            }
    });
    poll.start(10);
    real.message("テスト", "Velmora", velmora::Icon::Exclamation);
    ASSERT_TRUE(closed) << "no modal message box came up";
    ASSERT_FALSE(seen.isNull());
    EXPECT_EQ(seen, render(QApplication::windowIcon()));
}
