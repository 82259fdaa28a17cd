// The graph window on screen: the surface replays the drawing pass.

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <memory>

#include "core/messages.h"
#include "gui_fixture.h"
#include "ui/graph_window.h"
#include "ui/widget_support.h"

using velmora::GraphOpKind;
using velmora::GraphSurface;
using velmora::testing::GuiTest;

namespace {

// Margin in twips between each surface edge and the plot area. In these checks the plot spans x
// from kM to w-kM and y from kM to h-kM.
constexpr double kM = 600;

// There are 1440 twips to an inch. At the 96 dpi fallback used without a screen, that is 96/1440 ≈
// 0.0667 pixels per twip, so kM = 600 twips comes to 40 pixels.
double pixelsPerTwip() {
    double dpi = 96;
    if (QScreen* s = QGuiApplication::primaryScreen()) dpi = s->logicalDotsPerInch();
    return dpi / 1440.0;
}

// The pixel of the surface image that holds the point (x, y) in twips.
QPoint pixelAt(double x, double y) {
    const double k = pixelsPerTwip();
    // floor(v + 0.5) rounds halves up. For example, 600 twips × 0.0667 = 40.0 gives pixel 40.
    return QPoint(static_cast<int>(std::floor(x * k + 0.5)), static_cast<int>(std::floor(y * k + 0.5)));
}

// Whether some pixel within `radius` of p satisfies the test.
bool near(const QImage& img, QPoint p, int radius, const std::function<bool(QColor)>& test) {
    // Scans the (2·radius+1)² square around p and skips points outside the image. This lets
    // antialiased lines a pixel or two off the computed spot still match.
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (img.rect().contains(q) && test(img.pixelColor(q))) return true;
        }
    return false;
}

// Counts matching pixels over the whole image, row by row.
int count(const QImage& img, const std::function<bool(QColor)>& test) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (test(img.pixelColor(x, y))) ++n;
    return n;
}

// pureBlue accepts only almost exactly (0, 0, 255), as inside a filled dot. The bluish, reddish
// and greenish tests also accept antialiased edges, as long as their channel leads another by at
// least 80.
bool pureBlue(QColor c) { return c.blue() >= 250 && c.red() <= 5 && c.green() <= 5; }
bool bluish(QColor c) { return c.blue() >= 200 && c.red() <= 150 && c.green() <= 150 && c.blue() - c.red() >= 80; }
bool reddish(QColor c) { return c.red() >= 200 && c.green() <= 150 && c.blue() <= 150 && c.red() - c.blue() >= 80; }
bool greenish(QColor c) { return c.green() >= 200 && c.red() <= 150 && c.blue() <= 150 && c.green() - c.red() >= 80; }
// Any colour with every channel below 100 counts as dark, which covers black axes as well as
// antialiased text.
bool dark(QColor c) { return c.red() < 100 && c.green() < 100 && c.blue() < 100; }

class GraphGuiTest : public GuiTest {
protected:
    void run(const char* menuItem) {
        auto* action = form("frmMain")->findChild<QAction*>(menuItem);
        ASSERT_NE(action, nullptr) << menuItem;
        action->trigger();
        QApplication::processEvents();
    }
    GraphSurface* surface() { return widget<GraphSurface>("frmGraph", "picGraph"); }
    // The surface as the screen shows it, drawn through its paint event.
    QImage shot() { return surface()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Surface size in twips, the unit the drawing pass places things in.
    double W() { return surface()->width() / pixelsPerTwip(); }
    double H() { return surface()->height() / pixelsPerTwip(); }
};

}  // namespace

TEST_F(GraphGuiTest, GraphOfADrawsItsLineTextsAndAxes) {
    p.setTextA("1\t3");
    run("mnuGraphA");
    ASSERT_NE(surface(), nullptr);
    EXPECT_TRUE(form("frmGraph")->isVisible());
    EXPECT_EQ(form("frmGraph")->windowTitle(), "グラフ");
    EXPECT_EQ(surface()->passes(), 2) << "first appearance and the command's request";
    EXPECT_TRUE(messages.empty());
    // The surface is placed by the pass: 120 twips in, 240 narrower and 720 lower than the window.
    const QWidget* client = form("frmGraph")->client();
    // The expected rect is built with the same twipsToPixels rounding the window uses, so it can
    // be compared exactly.
    EXPECT_EQ(surface()->geometry(),
              QRect(velmora::twipsToPixels(120), velmora::twipsToPixels(120),
                    velmora::twipsToPixels(client->width() / pixelsPerTwip() - 240),
                    velmora::twipsToPixels(client->height() / pixelsPerTwip() - 720)));

    const QImage img = shot();
    const double w = W(), h = H();
    // the rising line: blue halfway between the bottom left and the top right
    EXPECT_TRUE(near(img, pixelAt((kM + w - kM) / 2, (h - kM + kM) / 2), 2, bluish));
    // A quarter of the way along: for "1\t3" the line rises from the bottom left to the top right
    // corner of the plot area.
    EXPECT_TRUE(near(img, pixelAt(kM + (w - 2 * kM) / 4, (h - kM) - (h - 2 * kM) / 4), 2, bluish));
    // the axes in black, the title and the numbers in dark text
    EXPECT_TRUE(near(img, pixelAt(w / 2, h - kM), 1, dark));
    EXPECT_TRUE(near(img, pixelAt(kM, h / 2), 1, dark));
    // At x = w/2 the line is at y = h/2, so h/4 is well above it and should stay empty.
    EXPECT_FALSE(near(img, pixelAt(w / 2, h / 4), 3, dark)) << "nothing drawn away from the line and axes";
    // The title band is 200 to 20 twips above the plot's top edge, starting at the left margin.
    const QRect title(pixelAt(kM, kM - 200), pixelAt(kM + 400, kM - 20));
    EXPECT_GT(count(img.copy(title), dark), 0) << "the title text";
}

TEST_F(GraphGuiTest, CorrelationDiagramDrawsDotsAndBothRegressionLines) {
    p.setTextA("1\t2\t3\t4");
    // Read as pairs with A, the rows give (1,1), (2,3), (3,2) and (4,4). Both values range from 1
    // to 4, which is 3 steps across the plot.
    p.setTextB("1\r\n3\r\n2\r\n4");
    run("mnuGraphAB");
    EXPECT_TRUE(messages.empty());
    ASSERT_NE(form("frmC"), nullptr);
    EXPECT_TRUE(form("frmC")->isVisible()) << "the regression text comes up too";
    ASSERT_NE(surface(), nullptr);
    const QImage img = shot();
    const double w = W(), h = H();
    // The dot of the pair (2, 3), away from the regression lines: a filled blue disc.
    const double x = kM + (2 - 1) * (w - 2 * kM) / 3, y = (h - kM) - (h - 2 * kM) * (3 - 1) / 3;
    const QPoint c = pixelAt(x, y);
    EXPECT_TRUE(pureBlue(img.pixelColor(c))) << c.x() << "," << c.y();
    EXPECT_TRUE(pureBlue(img.pixelColor(c + QPoint(1, 1))));
    EXPECT_TRUE(pureBlue(img.pixelColor(c - QPoint(1, 1))));
    // A radius of 0 checks just that one pixel, 8 px right of the centre and outside a 6 px dot.
    EXPECT_FALSE(near(img, c + QPoint(8, 0), 0, bluish)) << "a dot is 6 pixels across";
    // The two regression lines are drawn in red and in green, and each must cover more than 50
    // pixels.
    EXPECT_GT(count(img, reddish), 50);
    EXPECT_GT(count(img, greenish), 50);
}

TEST_F(GraphGuiTest, ComplexPlaneDiagramDrawsItsPoints) {
    // Each row is (real, imaginary): (1,2), (3,-1) and (2,0). The real part runs from 1 to 3 and
    // the imaginary part from -1 to 2, so (2,0) sits in the middle across and 1/3 of the way up.
    p.setTextA("1\t2\r\n3\t-1\r\n2\t0");
    run("mnuGraphComplex");
    ASSERT_NE(surface(), nullptr);
    const QImage img = shot();
    const double w = W(), h = H();
    EXPECT_TRUE(pureBlue(img.pixelColor(pixelAt(kM + (w - 2 * kM) / 2, (h - kM) - (h - 2 * kM) / 3))));
    // (1,2) has the smallest real part and the largest imaginary part, so its dot lands at the top
    // left corner of the plot.
    EXPECT_TRUE(near(img, pixelAt(kM, kM), 2, pureBlue));
    // This diagram draws no red at all, so it has no regression line.
    EXPECT_EQ(count(img, reddish), 0);
}

TEST_F(GraphGuiTest, ResizingRedrawsAndMovesTheCloseButton) {
    p.setTextA("1\t3");
    run("mnuGraphA");
    ASSERT_NE(surface(), nullptr);
    form("frmGraph")->resize(600, 500);
    QApplication::processEvents();
    // The resize adds a third pass to the two made on opening.
    EXPECT_EQ(surface()->passes(), 3);
    const double w0 = form("frmGraph")->client()->width() / pixelsPerTwip();
    const double h0 = form("frmGraph")->client()->height() / pixelsPerTwip();
    EXPECT_EQ(surface()->width(), velmora::twipsToPixels(w0 - 240));
    EXPECT_EQ(surface()->height(), velmora::twipsToPixels(h0 - 720));
    auto* close = widget<QPushButton>("frmGraph", "cmdClose");
    ASSERT_NE(close, nullptr);
    // The close button is placed 960 twips in from the right edge and 300 twips below the
    // surface's bottom edge.
    EXPECT_EQ(close->pos(), QPoint(velmora::twipsToPixels(w0 - 960), velmora::twipsToPixels(h0 - 720 + 300)));
    // the line still spans the plot area of the larger surface
    const QImage img = shot();
    // The line's top end follows the new size to (W-kM, kM).
    EXPECT_TRUE(near(img, pixelAt(W() - kM, kM), 2, bluish));
    click("frmGraph", "cmdClose");
    QApplication::processEvents();
    EXPECT_EQ(form("frmGraph"), nullptr);
}

TEST_F(GraphGuiTest, VarianceMessageLeavesTheTextsOnTheSurface) {
    p.setTextA("5");
    run("mnuGraphA");
    // The message comes twice, as many times as there are passes when the window opens.
    EXPECT_EQ(messages, (std::vector<std::string>{velmora::msg::kGraphNoVarianceA, velmora::msg::kGraphNoVarianceA}));
    ASSERT_NE(surface(), nullptr);
    // The pass ends with a Message op where a plot would otherwise draw its line.
    EXPECT_EQ(surface()->lastPass().back().kind, GraphOpKind::Message);
    const QImage img = shot();
    EXPECT_GT(count(img, dark), 0) << "the texts";
    EXPECT_EQ(count(img, bluish), 0);
    EXPECT_FALSE(near(img, pixelAt(W() / 2, H() - kM), 1, dark)) << "no axes";
}

TEST_F(GraphGuiTest, ContextMenuSavesAndCopiesThePicture) {
    p.setTextA("1\t3");
    run("mnuGraphA");
    ASSERT_NE(surface(), nullptr);
    // The test owns the menu it creates and deletes it at the end of the test.
    std::unique_ptr<QMenu> menu(surface()->createContextMenu());
    QStringList captions;
    for (QAction* a : menu->actions()) captions << a->text();
    EXPECT_EQ(captions, QStringList({"画像を保存...", "コピー"}));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString suggested;
    // The chooser records the suggested name and returns a path without a suffix. The check that
    // follows expects ".png" to be added.
    surface()->setFileChooser([&](QWidget*, const QString& s) {
        suggested = s;
        return dir.filePath("picture");
    });
    menu->findChild<QAction*>("actSaveImage")->trigger();
    EXPECT_TRUE(suggested.endsWith("graph.png")) << suggested.toStdString();
    QImage saved(dir.filePath("picture.png"));
    ASSERT_FALSE(saved.isNull()) << "saved as PNG with the suffix added";
    EXPECT_EQ(saved.size(), surface()->image().size());
    EXPECT_GT(count(saved.convertToFormat(QImage::Format_RGB32), bluish), 0);
    EXPECT_TRUE(messages.empty());

    // A folder that does not exist makes the save fail, and exactly one save-failed message
    // appears.
    surface()->setFileChooser([&](QWidget*, const QString&) { return dir.filePath("no/such/folder/x.png"); });
    menu->findChild<QAction*>("actSaveImage")->trigger();
    EXPECT_EQ(messages, std::vector<std::string>{velmora::msg::kGraphSaveFailed});

    // An empty path counts as cancelled and adds no message, so the count stays at 1.
    surface()->setFileChooser([](QWidget*, const QString&) { return QString(); });  // cancelled
    menu->findChild<QAction*>("actSaveImage")->trigger();
    EXPECT_EQ(messages.size(), 1u);

    // Copying puts on the clipboard an image the size of the surface's image.
    menu->findChild<QAction*>("actCopyImage")->trigger();
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), surface()->image().size());
}
