// The report items of the right-click menus of A, B and C: the copies put
// their text on the clipboard, the fraction and step windows show theirs.

#include "gui_fixture.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

#include "core/messages.h"
#include "ui/report_window.h"

using velmora::testing::GuiTest;

namespace {

using velmora::testing::MenuItem;
using velmora::testing::openMenu;

const MenuItem* find(const std::vector<MenuItem>& items, const char* name) {
    for (const auto& i : items)
        if (i.name == name) return &i;
    return nullptr;
}

}  // namespace

TEST_F(GuiTest, ReportItemsInEveryArea) {
    type("frmMain", "rtxtA", "2\t1\n1\t3");
    click("frmMain", "cmdInverse");
    ASSERT_EQ(p.textB(), " .6\t-.2\r\n-.2\t .4\r\n");
    click("frmMain", "cmdOpenC");
    auto* a = widget<QPlainTextEdit>("frmMain", "rtxtA");
    auto* b = widget<QPlainTextEdit>("frmMain", "rtxtB");
    auto* c = widget<QPlainTextEdit>("frmC", "rtxtC");
    ASSERT_TRUE(a && b && c);
    for (auto* area : {a, b, c}) {
        SCOPED_TRACE(area->objectName().toStdString());
        const auto items = openMenu(area);
        for (const char* name : {"mnuReportFraction", "mnuCopyLatex", "mnuCopyMarkdown", "mnuCopyCsv"})
            EXPECT_NE(find(items, name), nullptr) << name;
        // Qt's standard items stay, before ours
        ASSERT_GT(items.size(), 5u);
        EXPECT_TRUE(items.front().name.isEmpty() || !items.front().name.startsWith("mnuReport"));
        const MenuItem* steps = find(items, "mnuReportSteps");
        EXPECT_EQ(steps != nullptr, area != a);
        // After the inverse the steps belong to B only
        if (steps) {
            EXPECT_EQ(steps->enabled, area == b);
        }
    }

    // The copies of B
    QApplication::clipboard()->clear();
    openMenu(b, "mnuCopyLatex");
    EXPECT_EQ(QApplication::clipboard()->text(),
              "\\begin{bmatrix}\n\\frac{3}{5} & -\\frac{1}{5} \\\\\n-\\frac{1}{5} & \\frac{2}{5}\n\\end{bmatrix}\n");
    openMenu(b, "mnuCopyMarkdown");
    EXPECT_EQ(QApplication::clipboard()->text(), "| 1 | 2 |\n|---:|---:|\n| 3/5 | -1/5 |\n| -1/5 | 2/5 |\n");
    openMenu(b, "mnuCopyCsv");
    EXPECT_EQ(QApplication::clipboard()->text(), "0.6,-0.2\r\n-0.2,0.4\r\n");
    // and of A and C
    openMenu(a, "mnuCopyCsv");
    EXPECT_EQ(QApplication::clipboard()->text(), "2,1\r\n1,3\r\n");
    p.setTextC("1\t-1.5");
    openMenu(c, "mnuCopyLatex");
    EXPECT_EQ(QApplication::clipboard()->text(), "\\begin{bmatrix}\n1 & -\\frac{3}{2}\n\\end{bmatrix}\n");
    EXPECT_TRUE(messages.empty());

    // The fraction window of B
    openMenu(b, "mnuReportFraction");
    auto* fractions = form("frmMain")->findChild<velmora::ReportWindow*>("frmFractionB");
    ASSERT_NE(fractions, nullptr);
    EXPECT_TRUE(fractions->isVisible());
    EXPECT_EQ(fractions->text(), " 3/5  -1/5\n-1/5   2/5\n");
    QTest::mouseClick(fractions->findChild<QPushButton*>("cmdCopy"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), " 3/5  -1/5\n-1/5   2/5\n");

    // The steps window of the inverse
    openMenu(b, "mnuReportSteps");
    auto* steps = form("frmMain")->findChild<velmora::ReportWindow*>("frmSteps");
    ASSERT_NE(steps, nullptr);
    EXPECT_TRUE(steps->isVisible());
    const QString text = steps->text();
    EXPECT_TRUE(text.startsWith("逆行列の計算: A (2 行 × 2 列)")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("     3/5  -1/5\n    -1/5   2/5\n")) << text.toStdString();
    QTest::mouseClick(steps->findChild<QPushButton*>("cmdClose"), Qt::LeftButton);
    QApplication::processEvents();
}

TEST_F(GuiTest, StepsOfAxbInCAndAChangedB) {
    type("frmMain", "rtxtA", "0\t1\n1\t1");
    type("frmMain", "rtxtB", "2\n3");
    click("frmMain", "cmdAXB");
    ASSERT_EQ(p.textC(), " 1\r\n 2\r\n");
    auto* b = widget<QPlainTextEdit>("frmMain", "rtxtB");
    auto* c = widget<QPlainTextEdit>("frmC", "rtxtC");
    ASSERT_TRUE(b && c);
    const auto inB = openMenu(b);
    ASSERT_NE(find(inB, "mnuReportSteps"), nullptr);
    EXPECT_FALSE(find(inB, "mnuReportSteps")->enabled);
    openMenu(c, "mnuReportSteps");
    // The window belongs to the window of the area it was opened from.
    auto* steps = form("frmC")->findChild<velmora::ReportWindow*>("frmSteps");
    ASSERT_NE(steps, nullptr);
    EXPECT_TRUE(steps->text().contains("第 1 行と入れ替える") || steps->text().contains("第 2 行と入れ替える"));
    EXPECT_TRUE(steps->text().endsWith("結果: 右の 1 列が解 X です (C に書かれる値)。\n    1\n    2\n"))
        << steps->text().toStdString();

    // C edited after the command: the window says the text differs.
    p.setTextC("5\r\n");
    openMenu(c, "mnuReportSteps");
    EXPECT_TRUE(steps->text().startsWith(QString::fromUtf8(velmora::msg::kStepsChanged)));
}

TEST_F(GuiTest, ReportItemsOnBadInput) {
    auto* a = widget<QPlainTextEdit>("frmMain", "rtxtA");
    // An empty area: a message, the clipboard keeps what it held
    QApplication::clipboard()->setText("kept");
    openMenu(a, "mnuCopyLatex");
    EXPECT_EQ(messages, std::vector<std::string>{velmora::msg::kReportEmpty});
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
    openMenu(a, "mnuReportFraction");
    auto* fractions = form("frmMain")->findChild<velmora::ReportWindow*>("frmFractionA");
    ASSERT_NE(fractions, nullptr);
    EXPECT_EQ(fractions->text(), QString::fromUtf8(velmora::msg::kReportEmpty));

    // Text that is no number is shown as typed, with a note
    p.setTextA("1\tabc\r\n");
    openMenu(a, "mnuReportFraction");
    EXPECT_EQ(fractions->text(), QString("1  abc\n\n") + QString::fromUtf8(velmora::msg::kReportTextCells) + "\n");

    // 1000 x 1000: refused at once with the limit
    std::string big;
    std::string row;
    for (int j = 0; j < 1000; ++j) row += "1\t";
    row += "\r\n";
    for (int i = 0; i < 1000; ++i) big += row;
    p.setTextA(big);
    messages.clear();
    openMenu(a, "mnuCopyMarkdown");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("200 行 × 200 列"), std::string::npos);

    // Steps of a 1000 x 1000 Gauss-Jordan: the window names the limit
    click("frmMain", "cmdGauss");
    openMenu(widget<QPlainTextEdit>("frmMain", "rtxtB"), "mnuReportSteps");
    auto* steps = form("frmMain")->findChild<velmora::ReportWindow*>("frmSteps");
    ASSERT_NE(steps, nullptr);
    EXPECT_TRUE(steps->text().contains("手順は 10 行 × 20 列までの行列について記録します"));
}

TEST_F(GuiTest, ComplexListCopiedWithImaginaryUnit) {
    // x^2 + 1 = 0: the roots are a two-column complex list in B
    type("frmMain", "rtxtA", "1\t0\t1");
    click("frmMain", "cmdAEq");
    const std::string roots = p.textB();
    ASSERT_FALSE(roots.empty());
    openMenu(widget<QPlainTextEdit>("frmMain", "rtxtB"), "mnuCopyLatex");
    const QString latex = QApplication::clipboard()->text();
    EXPECT_TRUE(latex.contains("\\mathrm{i}")) << latex.toStdString() << roots;
    EXPECT_FALSE(latex.contains(" & ")) << latex.toStdString();
    // The same text copied from A, where no command wrote it, keeps two columns
    p.setTextA(roots);
    openMenu(widget<QPlainTextEdit>("frmMain", "rtxtA"), "mnuCopyLatex");
    EXPECT_TRUE(QApplication::clipboard()->text().contains(" & "));
}
