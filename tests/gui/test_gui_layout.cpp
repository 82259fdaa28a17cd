// Every window and every control as the user sees them: each form of the layout
// tables is built by the desktop and its real widgets are compared, control by
// control, with the designed positions, sizes and fonts (in twips, 15 to a pixel
// at 96 dpi), the tab stops of the text areas, the starting flags, and whether
// the window keeps its size or can be resized. The designed values are written
// out here as the design gives them, so a control moved in the layout table is
// caught as surely as one the window builder places wrongly.

#include <QFontInfo>
#include <QMenuBar>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <climits>
#include <cmath>
#include <map>
#include <set>

#include "core/layout.h"
#include "gui_fixture.h"
#include "ui/widget_support.h"

using velmora::Kind;
using velmora::testing::GuiTest;

namespace {

constexpr int kFree = -1;  // a value the design leaves open: the layout table's own is checked
constexpr double kNoFont = 0;

enum Start { Shown, Hidden, Disabled };

struct DesignedControl {
    const char* name;
    int left, top, width, height;  // twips
    double fontPt;                 // points; kNoFont where the design names none
    Start start = Shown;
};

struct DesignedForm {
    const char* name;
    int left, top;  // on the screen, twips; 0, 0: centred
    int width, height;  // outer size, twips
    bool sizeable;
    int clientWidth, clientHeight;  // pixels at 96 dpi, the area below the menu bar
    std::vector<DesignedControl> controls;
};

// Buttons are 375 twips high in 9.75 points unless the design says otherwise.
DesignedControl button(const char* name, int left, int top, int width, double pt = 9.75, Start start = Shown) {
    return {name, left, top, width, 375, pt, start};
}

const std::vector<DesignedForm>& design() {
    // The client areas: the designed outer width less a frame of 120 twips; high
    // enough for the lowest control with 105 twips to spare.
    static const std::vector<DesignedForm> forms = {
        {"frmMain", 0, 0, 11160, 7185, false, 736, 464,
         {
             {"rtxtA", 1320, 1560, 9495, 2175, 9},
             {"rtxtB", 1320, 4320, 9495, 2055, 9},
             {"lblA", 480, 2880, 855, 495, 20.25},
             {"lblB", 480, 4680, 735, 615, 20.25},
             {"lblN", 8760, 1200, 495, 375, 12, Hidden},
             {"picArrow", 9240, 1080, 480, 480, kNoFont, Hidden},
             {"txtN", 9840, 1080, 975, 375, 11.25, Hidden},
             {"Label1", 360, 120, 855, 375, 9},
             {"Label2", 9360, 6480, 1575, 375, 8.25},
             button("cmdGauss", 1320, 120, 2055),
             button("cmdInverse", 3480, 120, 1575),
             button("cmdTrans", 5160, 120, 735),
             button("cmdN", 6000, 120, 1455),
             button("cmdClear", 8520, 120, 855),
             button("cmdEnd", 10080, 120, 735),
             button("cmdDet", 360, 600, 855),
             button("cmdOrth", 1320, 600, 855),
             button("cmdNormal", 2280, 600, 1215),
             button("cmdFourie", 3600, 600, 1335),
             button("cmdFInv", 5040, 600, 1575),
             button("cmdPower", 6720, 600, 1695),
             button("cmdFluc", 8520, 600, 855),
             button("cmdEigenValue", 360, 1080, 855),
             button("cmdEigenVector", 1320, 1080, 1335, 9.75, Disabled),
             button("cmdJordanDec", 2760, 1080, 1455, 9.75, Disabled),
             button("cmdMean", 4320, 1080, 735),
             button("cmdVar", 5160, 1080, 735),
             button("cmdStd", 6000, 1080, 1095),
             button("cmdAEq", 7200, 1080, 1335),
             button("cmdAM", 360, 1560, 855),
             button("cmdMA", 360, 1920, 855),
             button("cmdADel", 360, 2280, 855, 9),
             {"cmdExch", 360, 3600, 855, 855, 12},
             button("cmdProduct", 1320, 3840, 1455),
             button("cmdSum", 2880, 3840, 855),
             button("cmdDiff", 3840, 3840, 855),
             button("cmdAXB", 4800, 3840, 1215),
             button("cmdABA", 6120, 3840, 1335),
             button("cmdHermite", 7560, 3840, 1575),
             button("cmdGram", 9240, 3840, 1575),
             button("cmdBM", 360, 5280, 855),
             button("cmdMB", 360, 5640, 855),
             button("cmdBDel", 360, 6000, 855, 9),
             button("cmdOpenC", 360, 6480, 855),
             button("cmdRegLine", 1320, 6480, 1095, 9),
             button("cmdCor", 2520, 6480, 1575),
             button("cmdCov", 4200, 6480, 1335),
             button("cmdCorFunc", 5640, 6480, 2055),
             button("cmdLP", 7800, 6480, 1335),
         }},
        {"frmC", 5580, 6345, 9480, 3195, false, 624, 208,
         {
             {"rtxtC", 1080, 240, 8055, 2175, 9},
             {"lblC", 240, 960, 735, 855, 21.75},
             button("cmdHomotopy", 1080, 2640, 1935),
             {"lblT", 3240, 2640, 495, 255, 12, Hidden},
             {"txtT", 3720, 2640, 1575, 375, 9.75, Hidden},
             button("cmdClose", 6000, 2640, 1095),
             button("cmdCM", 7320, 2640, 855),
             button("cmdMC", 8280, 2640, 855),
         }},
        {"frmMatA", 4620, 1785, 3240, 2715, false, 208, 176,
         {
             {"txtATate", 1800, 240, 1095, 375, 9.75},
             {"txtAYoko", 1800, 840, 1095, 375, 9.75},
             {"lblMatASize", 1800, 1440, 1095, 495, 9.75},
             {"lblMatATate", 360, 360, kFree, 375, 9.75},
             {"lblMatAYoko", 360, 960, kFree, 375, 9.75},
             {"Label1", 360, 1560, kFree, 375, 9.75},
             button("cmdOK", 240, 2160, 1695, 11.25),
             button("cmdCancel", 2040, 2160, 855),
         }},
        {"frmMatB", 5100, 2505, 3240, 2715, false, 208, 176,
         {
             {"txtBTate", 1680, 240, 1215, 375, 9.75},
             {"txtBYoko", 1680, 840, 1215, 375, 9.75},
             {"lblMatBSize", 1680, 1440, 1215, 495, 9.75},
             {"Label1(0)", 240, 240, kFree, 375, 9.75},
             {"Label1(1)", 240, 840, kFree, 375, 9.75},
             {"Label1(2)", 240, 1560, kFree, 375, 9.75},
             button("cmdOK", 240, 2160, 1695),
             button("cmdCancel", 2040, 2160, 855),
         }},
        {"frmMatC", 5580, 3225, 3240, 2715, false, 208, 176,
         {
             {"txtMatCTate", 1800, 240, 1215, 375, 9.75},
             {"txtMatCYoko", 1800, 840, 1215, 375, 9.75},
             {"lblMatCSize", 1800, 1440, 1215, 495, 9.75},
             {"lblCTate", 240, 240, kFree, 375, 9.75},
             {"lblCYoko", 240, 840, kFree, 375, 9.75},
             {"lblCSize", 240, 1560, kFree, 375, 9.75},
             button("cmdOK", 240, 2160, 1815),
             button("cmdCancel", 2160, 2160, 855),
         }},
        {"frmMe", 4620, 4185, 5160, 3915, false, 344, 264,
         {
             {"Picture1", 360, 240, 2295, 3015, kNoFont},
             {"Label3", 3120, 840, 1695, 735, 14.25},
             {"Label4", 3120, 1800, 975, 375, 9.75},
             {"Label2", 360, 3480, 3015, 375, 9},
             {"Label1", 3600, 3480, 1455, 255, 9},
             button("cmdOK", 3120, 2880, 1695),
         }},
        // No drive lists: this system has no drives.
        {"frmLoad", 0, 0, 6120, 4620, false, 408, 304,
         {
             {"dirLoad", 120, 600, 2775, 3180, kNoFont},
             {"fileLoad", 3000, 120, 3015, 3735, 9.75},
             {"cmdOK", 120, 3960, 3375, 495, 12},
             {"cmdCancel", 3600, 3960, 2415, 495, 12},
         }},
        {"frmSave", 0, 0, 6360, 5580, false, 416, 360,
         {
             {"lblFname", 240, 120, 2535, 375, 9.75},
             {"txtFname", 240, 480, 5775, 375, 9.75},
             {"dirSave", 240, 1560, 2535, 3180, kNoFont},
             {"fileSave", 2880, 1080, 3135, 3540, 9.75},
             button("cmdOK", 240, 4920, 3615, 12),
             button("cmdCancel", 3960, 4920, 2055, 12),
         }},
        {"frmGraph", 1965, 1770, 6810, 6840, true, 449, 449,
         {
             {"picGraph", 120, 120, 6495, 6015, kNoFont},
             button("cmdClose", 5760, 6360, 855),
         }},
    };
    return forms;
}

bool placed(Kind k) { return k != Kind::Menu && k != Kind::MenuItem && k != Kind::Separator; }

// Pixels for a designed length at 96 dpi: the design's lengths are whole pixels.
int px(int twips) {
    EXPECT_EQ(twips % 15, 0) << twips << " twips is not a whole number of pixels";
    return twips / 15;
}

class LayoutTest : public GuiTest {};

}  // namespace

TEST(TwipsToPixels, NegativeLengthsRoundAsTheMirrorImageOfPositiveOnes) {
    struct Case {
        double twips, dpi;
        int pixels;
    } cases[] = {
        {0, 96, 0},          {15, 96, 1},        {7, 96, 0},          {7.5, 96, 1},     {8, 96, 1},
        {22.4, 96, 1},       {22.5, 96, 2},      {37.5, 96, 3},       {720, 96, 48},    {11160, 96, 744},
        {720, 120, 60},      {720, 144, 72},     {10, 144, 1},        {4, 144, 0},      {1e12, 96, INT_MAX},
        {NAN, 96, 0},        {INFINITY, 96, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.twips << " twips at " << c.dpi << " dpi");
        EXPECT_EQ(velmora::twipsToPixels(c.twips, c.dpi), c.pixels);
        if (!std::isnan(c.twips)) {
            EXPECT_EQ(velmora::twipsToPixels(-c.twips, c.dpi), c.pixels == INT_MAX ? INT_MIN : -c.pixels);
        }
    }
    // every length of a window, both ways
    for (int t = 0; t <= 14400; ++t) {
        ASSERT_EQ(velmora::twipsToPixels(-t, 96), -velmora::twipsToPixels(t, 96)) << t;
        ASSERT_EQ(velmora::twipsToPixels(-t + 0.5, 120), -velmora::twipsToPixels(t - 0.5, 120)) << t;
    }
}

TEST_F(LayoutTest, EveryControlOfEveryFormAsDesigned) {
    ASSERT_DOUBLE_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 96) << "the offscreen screen's resolution";
    std::map<std::string, const DesignedForm*> designed;
    for (const auto& f : design()) designed[f.name] = &f;
    std::set<std::string> seen;

    for (const auto& def : velmora::formDefs()) {
        SCOPED_TRACE(def.name);
        ASSERT_TRUE(designed.count(def.name)) << "a form the design does not have";
        const DesignedForm& d = *designed.at(def.name);
        seen.insert(def.name);
        EXPECT_EQ(def.sizeable, d.sizeable);
        EXPECT_EQ(def.width, d.width);
        EXPECT_EQ(def.height, d.height);
        EXPECT_EQ(def.left, d.left);
        EXPECT_EQ(def.top, d.top);

        // The controls as built, before the window is shown (a sizeable window
        // places its controls anew for its size when it is shown).
        p.loadForm(def.name);
        QApplication::processEvents();
        velmora::FormWindow* w = form(def.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QString::fromStdString(def.caption));
        QWidget* client = w->client();
        auto* bar = w->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);

        std::set<std::string> placedNames;
        for (const auto& c : def.controls) {
            SCOPED_TRACE(c.name);
            if (!placed(c.kind)) {
                // menus and their items: actions of the menu bar, as listed
                ASSERT_NE(bar, nullptr);
                auto* a = w->findChild<QAction*>(QString::fromStdString(c.name));
                ASSERT_NE(a, nullptr);
                EXPECT_EQ(a->isSeparator(), c.kind == Kind::Separator);
                if (c.kind != Kind::Separator) {
                    EXPECT_EQ(a->text(), QString::fromStdString(c.caption));
                }
                EXPECT_EQ(a->isVisible(), c.visible);
                EXPECT_EQ(a->isEnabled(), c.enabled);
                continue;
            }
            placedNames.insert(c.name);
            const DesignedControl* dc = nullptr;
            for (const auto& x : d.controls)
                if (c.name == x.name) dc = &x;
            ASSERT_NE(dc, nullptr) << "a control the design does not have";

            // the layout table holds the design
            EXPECT_EQ(c.left, dc->left);
            EXPECT_EQ(c.top, dc->top);
            if (dc->width != kFree) {
                EXPECT_EQ(c.width, dc->width);
            }
            EXPECT_EQ(c.height, dc->height);
            if (dc->fontPt != kNoFont) {
                EXPECT_DOUBLE_EQ(c.fontPt, dc->fontPt);
            }
            EXPECT_EQ(c.visible, dc->start != Hidden);
            EXPECT_EQ(c.enabled, dc->start != Disabled);

            // and the widget the window built is the table's, in whole pixels
            auto* widget = client->findChild<QWidget*>(QString::fromStdString(c.name), Qt::FindDirectChildrenOnly);
            ASSERT_NE(widget, nullptr) << "not a child of the client area";
            EXPECT_EQ(widget->geometry(), QRect(px(c.left), px(c.top), px(c.width), px(c.height)));
            const QFont font = widget->font();
            EXPECT_DOUBLE_EQ(font.pointSizeF(), c.fontPt);
            EXPECT_TRUE(font.bold());
            EXPECT_EQ(font.families().value(0), QStringLiteral("ＭＳ Ｐゴシック"));
            EXPECT_TRUE(QFontInfo(font).bold()) << "the face found is not drawn bold";
            EXPECT_EQ(!widget->isHidden(), c.visible);
            EXPECT_EQ(widget->isEnabled(), c.enabled);
            // captions (a label without one is filled by the form's load)
            if (auto* b = qobject_cast<QPushButton*>(widget)) {
                EXPECT_EQ(b->text(), QString::fromStdString(c.caption));
            } else if (auto* l = qobject_cast<QLabel*>(widget); l && !c.caption.empty()) {
                EXPECT_EQ(l->text(), QString::fromStdString(c.caption));
            }
            if (c.kind == Kind::TextArea) {
                // tab stops every 720 twips: 48 pixels, in the widget and as laid out
                auto* e = qobject_cast<QPlainTextEdit*>(widget);
                ASSERT_NE(e, nullptr);
                EXPECT_DOUBLE_EQ(e->tabStopDistance(), 48);
                EXPECT_DOUBLE_EQ(e->document()->defaultTextOption().tabStopDistance(), 48);
                EXPECT_EQ(e->lineWrapMode(), QPlainTextEdit::NoWrap);
                e->setPlainText(QStringLiteral("1\t2\t\t3"));
                auto xAt = [e](int position) {
                    QTextCursor cursor(e->document());
                    cursor.setPosition(position);
                    return e->cursorRect(cursor).left();
                };
                EXPECT_EQ(xAt(2) - xAt(0), 48);  // "1" and its TAB: the first stop
                EXPECT_EQ(xAt(4) - xAt(2), 48);  // "2" and its TAB: the second
                EXPECT_EQ(xAt(5) - xAt(4), 48);  // a TAB alone: one step
                e->clear();
            }
        }
        for (const auto& x : d.controls)
            EXPECT_TRUE(placedNames.count(x.name)) << x.name << ": a designed control the form lacks";

        // Shown: where the design puts it, the client area below the menu bar,
        // of the designed size and holding every control.
        p.showForm(def.name);
        QApplication::processEvents();
        // A secondary window stands where the design puts it relative to the main
        // window, or beside the main window where that would cover its controls.
        if (d.left || d.top) {
            const QPoint mainAt = form("frmMain")->frameGeometry().topLeft();
            const QPoint wanted = mainAt + QPoint(velmora::twipsToPixels(d.left - (15360 - 11160) / 2.0),
                                                    velmora::twipsToPixels(d.top - (11520 - 7185) / 2.0));
            const QRect mainFrame = form("frmMain")->frameGeometry();
            const QPoint beside = velmora::placeWindow(QGuiApplication::primaryScreen()->availableGeometry(), mainFrame,
                                                       velmora::controlRects(form("frmMain")), w->frameGeometry().size(),
                                                       wanted);
            EXPECT_EQ(w->pos(), beside);
        }
        EXPECT_EQ(client->pos(), QPoint(0, bar ? bar->height() : 0));
        EXPECT_EQ(client->size(), QSize(d.clientWidth, d.clientHeight));
        for (QWidget* child : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(client->rect().contains(child->geometry())) << child->objectName().toStdString();

        // Fixed or sizeable as wanted.
        const QSize size = w->size();
        const Qt::WindowFlags flags = w->windowFlags();
        if (d.sizeable) {
            EXPECT_NE(w->minimumSize(), w->maximumSize());
            w->resize(size + QSize(60, 40));
            QApplication::processEvents();
            EXPECT_EQ(w->size(), size + QSize(60, 40));
            w->resize(size);
            QApplication::processEvents();
        } else if (w->growable()) {
            // The designed size is the least; the window can grow (GuiEnlarged tests how).
            EXPECT_EQ(w->minimumSize(), size);
            EXPECT_GT(w->maximumSize().width(), size.width());
            EXPECT_GT(w->maximumSize().height(), size.height());
            w->resize(size - QSize(60, 40));
            QApplication::processEvents();
            EXPECT_EQ(w->size(), size) << "shrank below the designed size";
        } else {
            EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
            EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
            EXPECT_TRUE(flags & Qt::MSWindowsFixedSizeDialogHint);
            EXPECT_EQ(w->minimumSize(), size);
            EXPECT_EQ(w->maximumSize(), size);
            w->resize(size + QSize(60, 40));
            QApplication::processEvents();
            EXPECT_EQ(w->size(), size) << "a fixed window took a new size";
        }
        EXPECT_EQ(w->size(), size);
    }
    for (const auto& f : design()) EXPECT_TRUE(seen.count(f.name)) << f.name << ": a designed form the tables lack";
}
