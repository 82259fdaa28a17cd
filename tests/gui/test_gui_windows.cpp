// Windows beside the main window, a main window that grows, report and help
// windows that close by the keyboard, the graph's legend and its text for
// screen readers, and the roles windows have for assistive technology.

#include <QAccessible>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTextBrowser>
#include <map>

#include "core/messages.h"
#include "gui_fixture.h"
#include "ui/graph_window.h"
#include "ui/help_install.h"
#include "ui/help_window.h"
#include "ui/placement.h"
#include "ui/report_window.h"

using velmora::testing::GuiTest;
using velmora::testing::openMenu;

namespace {

class WindowsTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        velmora::installHelp(desk);
    }

public:
    void menu(const char* name) {
        auto* a = form("frmMain")->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
        QApplication::processEvents();
    }
    // The report window of the steps of Gauss-Jordan, opened as the user does.
    QWidget* openSteps() {
        p.setTextA("2\t1\r\n1\t3");
        click("frmMain", "cmdGauss");
        openMenu(widget<QPlainTextEdit>("frmMain", "rtxtB"), "mnuReportSteps");
        return form("frmMain")->findChild<QWidget*>("frmSteps");
    }
    QWidget* openFractions() {
        p.setTextA("0.5\t0.25");
        openMenu(widget<QPlainTextEdit>("frmMain", "rtxtA"), "mnuReportFraction");
        return form("frmMain")->findChild<QWidget*>("frmFractionA");
    }
    QWidget* openHelp() {
        desk.showHelp();
        QApplication::processEvents();
        return form("frmMain")->findChild<QWidget*>("helpWindow");
    }
};

// Geometry of the placement, apart from any window: the designed place when it
// covers no control; else right of the main window, else below, else left;
// always on the screen; with no free room, the place covering the least.
TEST(Placement, BesideTheMainWindowRightBelowLeftOnTheScreen) {
    const QRect main(400, 100, 500, 400);
    const std::vector<QRect> controls = {QRect(410, 130, 480, 50), QRect(410, 200, 480, 290)};
    struct Case {
        const char* what;
        QRect screen;
        QSize size;
        QPoint wanted;
        QPoint expected;
    } cases[] = {
        {"free where designed", QRect(0, 0, 1600, 900), QSize(200, 100), QPoint(50, 50), QPoint(50, 50)},
        {"designed off the screen: pulled on", QRect(0, 0, 1600, 900), QSize(200, 100), QPoint(-80, 870),
         QPoint(0, 800)},
        {"over the controls: right", QRect(0, 0, 1600, 900), QSize(200, 100), QPoint(500, 300), QPoint(908, 300)},
        {"no room right: below", QRect(0, 0, 1000, 900), QSize(200, 100), QPoint(500, 300), QPoint(500, 508)},
        {"no room right or below: left", QRect(0, 0, 1000, 560), QSize(200, 100), QPoint(500, 300), QPoint(192, 300)},
        {"tight: without the gap", QRect(0, 0, 1105, 560), QSize(205, 100), QPoint(500, 300), QPoint(900, 300)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(velmora::placeWindow(c.screen, main, controls, c.size, c.wanted), c.expected);
    }
    // No free room anywhere: on the screen, over as little of the controls as can be.
    const QRect small(0, 0, 560, 520);
    const QPoint p = velmora::placeWindow(small, main.translated(-380, -50), {QRect(30, 80, 500, 40)}, QSize(300, 300),
                                          QPoint(100, 60));
    EXPECT_TRUE(small.contains(QRect(p, QSize(300, 300))));
    EXPECT_FALSE(QRect(p, QSize(300, 300)).intersects(QRect(30, 80, 500, 40)));
}

// The main window enlarged by 400 x 300: A and B share the room, the buttons
// keep their order and their distances; C's area grows in its window.
TEST_F(WindowsTest, EnlargedWindowsGiveTheRoomToTheTextAreas) {
    for (const char* name : {"frmMain", "frmC"}) {
        SCOPED_TRACE(name);
        p.showForm(name);
        QApplication::processEvents();
        velmora::FormWindow* w = form(name);
        ASSERT_NE(w, nullptr);
        std::map<QString, QRect> before;
        for (QWidget* c : w->client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            before[c->objectName()] = c->geometry();
        const QSize size = w->size();
        w->resize(size + QSize(400, 300));
        QApplication::processEvents();
        ASSERT_EQ(w->size(), size + QSize(400, 300));
        std::map<QString, QRect> after;
        for (QWidget* c : w->client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            after[c->objectName()] = c->geometry();
        int grownHeight = 0;
        for (const auto& [n, r] : after) {
            const QRect& old = before[n];
            if (n.startsWith("rtxt")) {
                EXPECT_EQ(r.width(), old.width() + 400) << n.toStdString();
                EXPECT_GT(r.height(), old.height()) << n.toStdString();
                grownHeight += r.height() - old.height();
            } else {
                EXPECT_EQ(r.size(), old.size()) << n.toStdString();
                EXPECT_EQ(r.x(), old.x()) << n.toStdString();
            }
            EXPECT_TRUE(w->client()->rect().contains(r)) << n.toStdString();
            // every pair keeps its order, and controls side by side keep their distance
            for (const auto& [m, s] : after) {
                const QRect& oldS = before[m];
                const std::string pair = n.toStdString() + " " + m.toStdString();
                if (old.bottom() < oldS.top()) {
                    EXPECT_LT(r.bottom(), s.top()) << pair;
                }
                if (old.right() < oldS.left()) {
                    EXPECT_LT(r.right(), s.left()) << pair;
                }
                if (old.top() == oldS.top() && old.height() == oldS.height()) {
                    EXPECT_EQ(r.top(), s.top()) << pair;
                    if (!n.startsWith("rtxt") && !m.startsWith("rtxt")) {
                        EXPECT_EQ(r.left() - s.left(), old.left() - oldS.left()) << pair;
                    }
                }
            }
        }
        EXPECT_EQ(grownHeight, 300) << "all the extra height goes to the text areas";
        // back at the default size, the designed places again
        w->resize(size);
        QApplication::processEvents();
        for (QWidget* c : w->client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_EQ(c->geometry(), before[c->objectName()]) << c->objectName().toStdString();
    }
}

// Escape and Ctrl+W close each report window and the help window.
TEST_F(WindowsTest, EscapeAndCtrlWCloseReportAndHelpWindows) {
    const std::pair<const char*, std::function<QWidget*(WindowsTest&)>> windows[] = {
        {"steps", [](WindowsTest& t) { return t.openSteps(); }},
        {"fractions", [](WindowsTest& t) { return t.openFractions(); }},
        {"help", [](WindowsTest& t) { return t.openHelp(); }},
    };
    for (const auto& [what, open] : windows)
        for (const QKeyCombination keys : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W}) {
            SCOPED_TRACE(std::string(what) + " " + QKeySequence(keys).toString().toStdString());
            QWidget* w = open(*this);
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(w->isVisible());
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
            QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
            QApplication::processEvents();
            EXPECT_FALSE(w->isVisible());
        }
}

// Report and help windows are sized to what they show, within the screen.
TEST_F(WindowsTest, ReportWindowsFitTheirTextWithinTheScreen) {
    QWidget* steps = openSteps();
    ASSERT_NE(steps, nullptr);
    auto* view = steps->findChild<QPlainTextEdit*>("txtReport");
    ASSERT_NE(view, nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(steps->width(), screen.width());
    EXPECT_LE(steps->height(), screen.height());
    // a short text: no scroll bar needed sideways
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    QWidget* help = openHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_LE(help->frameGeometry().height(), screen.height());
    EXPECT_TRUE(screen.contains(help->frameGeometry()));
}

// The report menu items have access keys, different from each other and from the text area's own.
TEST_F(WindowsTest, ReportMenuItemsHaveAccessKeys) {
    p.setTextB("1");
    auto* area = widget<QPlainTextEdit>("frmMain", "rtxtB");
    std::vector<QString> texts;
    int tries = 0;
    std::function<void()> look = [&] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!m) {
            if (++tries < 200) QTimer::singleShot(5, look);
            return;
        }
        for (QAction* a : m->actions())
            if (!a->isSeparator()) texts.push_back(a->text());
        m->close();
    };
    QTimer::singleShot(0, look);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), area->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(area->viewport(), &event);
    QApplication::processEvents();
    std::map<QChar, QString> keys;
    for (const QString& t : texts) {
        const int amp = t.indexOf(QLatin1Char('&'));
        if (amp < 0) continue;
        const QChar key = t.at(amp + 1).toUpper();
        EXPECT_EQ(keys.count(key), 0u) << t.toStdString() << " shares its key with " << keys[key].toStdString();
        keys[key] = t;
    }
    for (const char* caption : {velmora::msg::kMenuFractions, velmora::msg::kMenuCopyLatex, velmora::msg::kMenuCopyCsv,
                                velmora::msg::kMenuCopyMarkdown, velmora::msg::kMenuSteps}) {
        bool found = false;
        for (const QString& t : texts)
            if (t.startsWith(QString::fromUtf8(caption)) && t.contains(QLatin1Char('&'))) found = true;
        EXPECT_TRUE(found) << caption;
    }
}

// The correlation diagram's legend names both lines in their colours; the
// recorded pass is what it was (no operation of its own).
TEST_F(WindowsTest, LegendShowsBothRegressionLinesInTheirColours) {
    p.setTextA("1\t2\t3\t4\t5");
    p.setTextB("2\t1\t4\t3\t6");
    menu("mnuGraphAB");
    auto* s = widget<velmora::GraphSurface>("frmGraph", "picGraph");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->legend().size(), 2u);
    EXPECT_EQ(s->legend()[0].color, QColor(255, 0, 0));
    EXPECT_EQ(s->legend()[1].color, QColor(0, 255, 0));
    EXPECT_EQ(s->legend()[0].text, QStringLiteral("B の A への回帰直線"));
    EXPECT_EQ(s->legend()[1].text, QStringLiteral("A の B への回帰直線"));
    const QImage img = s->image();
    const qreal ratio = img.devicePixelRatio();
    for (const auto& e : s->legend()) {
        const QPoint at = (e.swatch.center() * ratio).toPoint();
        EXPECT_EQ(img.pixelColor(at), e.color) << e.text.toStdString();
        // within the surface, apart from the title
        EXPECT_TRUE(QRectF(s->rect()).contains(e.swatch));
    }
    for (const auto& op : s->lastPass()) EXPECT_NE(op.kind, velmora::GraphOpKind::Message);
    // the same pass for another graph draws no legend
    click("frmGraph", "cmdClose");
    menu("mnuGraphA");
    s = widget<velmora::GraphSurface>("frmGraph", "picGraph");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->legend().empty());
}

// What a screen reader reads: the graph's description (points and the two
// equations), windows as frames and dialogs as dialogs.
TEST_F(WindowsTest, AccessibleDescriptionAndRoles) {
    p.setTextA("1\t2\t3\t4");
    p.setTextB("2\t4\t6\t8");
    menu("mnuGraphAB");
    auto* s = widget<velmora::GraphSurface>("frmGraph", "picGraph");
    ASSERT_NE(s, nullptr);
    QAccessibleInterface* graph = QAccessible::queryAccessibleInterface(s);
    ASSERT_NE(graph, nullptr);
    const QString description = graph->text(QAccessible::Description);
    EXPECT_TRUE(description.contains(QStringLiteral("点の数 4"))) << description.toStdString();
    EXPECT_TRUE(description.contains(QStringLiteral("B = 2A + 0"))) << description.toStdString();
    EXPECT_TRUE(description.contains(QStringLiteral("A = 0.5B + 0"))) << description.toStdString();
    EXPECT_TRUE(description.startsWith(QStringLiteral("A と B の相関図"))) << description.toStdString();
    EXPECT_EQ(graph->text(QAccessible::Name), QStringLiteral("グラフ"));

    const std::pair<const char*, QAccessible::Role> roles[] = {
        {"frmMain", QAccessible::Window}, {"frmC", QAccessible::Window},     {"frmGraph", QAccessible::Window},
        {"frmMatA", QAccessible::Dialog}, {"frmMe", QAccessible::Dialog},    {"frmLoad", QAccessible::Dialog},
        {"frmSave", QAccessible::Dialog},
    };
    for (const auto& [name, role] : roles) {
        SCOPED_TRACE(name);
        p.loadForm(name);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(form(name));
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), role);
        EXPECT_EQ(iface->text(QAccessible::Name), form(name)->windowTitle());
    }
    for (QWidget* w : {openSteps(), openHelp()}) {
        ASSERT_NE(w, nullptr);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::Window) << w->objectName().toStdString();
    }
}

// A remembered place is used again; one on no present screen, a corrupt
// settings file and an unwritable one do not keep a window off the screen.
TEST_F(WindowsTest, RememberedPlacesOnlyWhereAScreenIs) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    p.showForm("frmMatA");
    QApplication::processEvents();
    const QPoint there = screen.topLeft() + QPoint(3, 5);
    form("frmMatA")->move(there);
    QApplication::processEvents();
    p.unloadForm("frmMatA");
    QApplication::processEvents();
    p.showForm("frmMatA");
    QApplication::processEvents();
    EXPECT_EQ(form("frmMatA")->frameGeometry().topLeft(), there);
    p.unloadForm("frmMatA");
    QApplication::processEvents();

    auto placedOnScreen = [&](const char* what) {
        SCOPED_TRACE(what);
        p.showForm("frmMatA");
        QApplication::processEvents();
        EXPECT_TRUE(screen.contains(form("frmMatA")->frameGeometry()));
        EXPECT_NE(form("frmMatA")->frameGeometry().topLeft(), there);
        p.unloadForm("frmMatA");
        QApplication::processEvents();
    };
    {
        QSettings s(settings.file(), QSettings::IniFormat);
        s.setValue("windows/frmMatA/frame", QRect(screen.right() + 5000, 10, 220, 200));
    }
    placedOnScreen("a screen that is gone");
    {
        QFile f(settings.file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xff\xfe[windows\n\x01=\x02\n[[[=\nframe=@Rect(a b c)\n");
    }
    placedOnScreen("a corrupt settings file");
    // settings that cannot be written: a file where their folder should be
    QFile blocker(settings.dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    velmora::useSettingsFile(settings.dir.filePath("blocker/settings.ini"));
    placedOnScreen("an unwritable settings file");
    EXPECT_EQ(velmora::dialogStartFolder(), QDir::homePath().toStdString());
}

// The file dialogs start in the folder last used, else in the home folder.
TEST_F(WindowsTest, DialogsStartInTheFolderLastUsedElseHome) {
    EXPECT_EQ(velmora::dialogStartFolder(), QDir::homePath().toStdString());
    QTemporaryDir used;
    velmora::rememberDialogFolder(used.path().toStdString());
    EXPECT_EQ(velmora::dialogStartFolder(), used.path().toStdString());
    ws.appPath = QDir::rootPath().toStdString();
    menu("mnuFileSave");
    click("frmSave", "cmdCancel");
    EXPECT_EQ(velmora::dialogStartFolder(), "/") << "closing a dialog keeps its folder";
    velmora::rememberDialogFolder(used.path().toStdString() + "/gone");
    EXPECT_EQ(velmora::dialogStartFolder(), QDir::homePath().toStdString()) << "a folder that is gone";
}

}  // namespace
