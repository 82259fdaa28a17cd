// The graph window under a user's hands: resizing with a message on screen,
// labels that stay readable, and points on one line in the complex plane.

#include <QImage>

#include "core/messages.h"
#include "gui_fixture.h"
#include "ui/graph_window.h"
#include "ui/widget_support.h"

using velmora::GraphOpKind;
using velmora::GraphSurface;
using velmora::testing::GuiTest;

namespace {

// Fixture that finds the graph surface and triggers main menu actions, letting events run after
// each.
class GraphDeskTest : public GuiTest {
protected:
    GraphSurface* surface() { return widget<GraphSurface>("frmGraph", "picGraph"); }
    void menu(const char* name) {
        auto* a = form("frmMain")->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
        QApplication::processEvents();
    }
};

TEST_F(GraphDeskTest, ResizingWithAMessageOnScreenShowsItOnceAndDrawsTheLastSize) {
    struct Case {
        const char* a;
        const char* b;
        const char* menuItem;
        const char* message;
    } cases[] = {
        {"5\t5\t5", "", "mnuGraphA", velmora::msg::kGraphNoVarianceA},
        {"1\t1", "1\t2", "mnuGraphAB", velmora::msg::kGraphNoVarianceA},
        {"1\t2", "3\t3", "mnuGraphAB", velmora::msg::kGraphNoVarianceB},
    };
    for (const auto& c : cases) {
        // The trace names the case, so a failure inside the loop shows which menu and data it came
        // from.
        SCOPED_TRACE(c.menuItem + std::string(" ") + c.a);
        p.setTextA(c.a);
        p.setTextB(c.b);
        menu(c.menuItem);
        ASSERT_NE(form("frmGraph"), nullptr);
        // Clears the messages from opening, so that only the resize's messages are counted.
        messages.clear();
        // While the box is open the user goes on dragging the window's edge.
        int open = 0, deepest = 0, shown = 0;
        const QSize drag[] = {{520, 480}, {540, 490}, {560, 500}, {580, 510}, {600, 520}};
        desk.setMessagePresenter([&](QWidget*, const std::string& text, const std::string&, velmora::Icon) {
            ++open;
            ++shown;
            deepest = std::max(deepest, open);
            messages.push_back(text);
            // While its box is "open", the presenter resizes the window five more times, as a drag
            // would. None of these resizes may bring up a second box.
            for (const QSize& s : drag) {
                form("frmGraph")->resize(s);
                QApplication::processEvents();
            }
            --open;
        });
        const int before = surface()->passes();
        form("frmGraph")->resize(500, 470);
        QApplication::processEvents();
        // The five resizes inside the box give no more messages. They add just one pass, for the
        // final 600×520.
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(deepest, 1);  // never a box over a box
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], c.message);
        // one pass for the resize, one for the size the drag ended at
        EXPECT_EQ(surface()->passes(), before + 2);
        EXPECT_EQ(form("frmGraph")->size(), QSize(600, 520));
        // a later, separate resize shows the message again
        desk.setMessagePresenter([&](QWidget*, const std::string& text, const std::string&, velmora::Icon) {
            messages.push_back(text);
        });
        form("frmGraph")->resize(450, 450);
        QApplication::processEvents();
        // A resize after the box has closed reports the message again, which makes two in all.
        EXPECT_EQ(messages.size(), 2u);
        // Closing the graph lets the next case's menu call open a fresh window.
        click("frmGraph", "cmdClose");
    }
}

TEST_F(GraphDeskTest, LabelsNeverTouchEachOtherOrAnAxisAndStayOnTheSurface) {
    struct Case {
        const char* a;
        const char* b;
        const char* menuItem;
    } cases[] = {
        {"123.456\t-98765.4321\t0.000012345", "", "mnuGraphA"},
        {"1\t2\t3", "", "mnuGraphA"},
        {"-123456.789\t2\t123.456", "1\t-77777.125\t3", "mnuGraphAB"},
        {"1\t2\r\n-123.456\t9.87654321\r\n5\t-6", "", "mnuGraphComplex"},
    };
    const QSize sizes[] = {{455, 456}, {300, 260}, {900, 700}};
    for (const auto& c : cases)
        for (const QSize& size : sizes) {
            SCOPED_TRACE(std::string(c.menuItem) + " " + c.a + " " + std::to_string(size.width()));
            p.setTextA(c.a);
            p.setTextB(c.b);
            menu(c.menuItem);
            ASSERT_NE(surface(), nullptr);
            form("frmGraph")->resize(size);
            QApplication::processEvents();
            GraphSurface* s = surface();
            const double k = s->width() > 0 ? 1 : 1;
            (void)k;
            // There is one label rect for each Text op in the last pass. The count check that
            // follows ties the two together.
            const std::vector<QRectF>& labels = s->labelRects();
            int texts = 0;
            std::vector<QRectF> axes;
            double ppt = 0;
            for (const auto& op : s->lastPass()) texts += op.kind == GraphOpKind::Text;
            ASSERT_EQ(labels.size(), static_cast<std::size_t>(texts));
            // the axes as drawn, in pixels
            ppt = velmora::twipsToPixels(14400) / 14400.0;
            for (const auto& op : s->lastPass())
                if (op.kind == GraphOpKind::Line && op.color == velmora::kBlack)
                    axes.push_back(QRectF(QPointF(op.x * ppt, op.y * ppt), QPointF(op.x2 * ppt, op.y2 * ppt)).normalized());
            const QRectF bounds(QPointF(0, 0), QSizeF(s->size()));
            for (std::size_t i = 0; i < labels.size(); ++i) {
                EXPECT_TRUE(bounds.contains(labels[i])) << i;
                for (std::size_t j = i + 1; j < labels.size(); ++j)
                    EXPECT_FALSE(labels[i].adjusted(-1, -1, 1, 1).intersects(labels[j])) << i << " " << j;
                for (const QRectF& axis : axes) EXPECT_FALSE(labels[i].adjusted(-1, -1, 1, 1).intersects(axis)) << i;
            }
            click("frmGraph", "cmdClose");
        }
}

TEST_F(GraphDeskTest, PointsOnALineParallelToAnAxisAreDrawnInTheComplexPlane) {
    struct Case {
        const char* a;
        // dots is the expected number of extra dots the surface adds for this data.
        std::size_t dots;
    } cases[] = {
        {"1\t1\r\n1\t2\r\n1\t3", 3},   // one real part
        {"1\t0\r\n2\t0\r\n-4\t0", 3},  // all on the real axis
        {"2\t2\r\n2\t2", 2},           // one point, twice
        {"1\t2\r\n3\t4", 0},           // an ordinary diagram has its own dots
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a);
        p.setTextA(c.a);
        menu("mnuGraphComplex");
        ASSERT_NE(surface(), nullptr);
        // Each case's data is checked against its own expected count, and an ordinary spread of
        // points adds none.
        EXPECT_EQ(surface()->extraDots().size(), c.dots);
        EXPECT_TRUE(messages.empty());
        const QImage img = surface()->grab().toImage();
        int blue = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor px = img.pixelColor(x, y);
                // Only strongly blue pixels count, so antialiased edges and other colours are left
                // out.
                blue += px.blue() > 200 && px.red() < 80 && px.green() < 80;
            }
        // More than 10 such pixels are needed for the dots to count as drawn.
        EXPECT_GT(blue, 10);  // dots are on the surface either way
        click("frmGraph", "cmdClose");
    }
}

}  // namespace
