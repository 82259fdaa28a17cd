// The main window's status line: what the last command read, and a value the
// reader joined, without a message box and without changing any result.

#include <QApplication>
#include <QClipboard>
#include <QLabel>

#include "gui_fixture.h"
#include "ui/matrix_text_edit.h"
#include "ui/widget_support.h"

using velmora::testing::GuiTest;

namespace {

QLabel* statusLine(QWidget* main) {
    return main ? main->findChild<QLabel*>("statusLine") : nullptr;
}

}  // namespace

TEST_F(GuiTest, StatusLineSaysWhatTheCommandRead) {
    QWidget* main = form("frmMain");
    QLabel* status = statusLine(main);
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text(), "");
    const QSize size = main->size();
    // "1 2 3" typed into A and 平均 pressed: the reader joins the digits as it
    // always has; the status line says so, and no box opens.
    type("frmMain", "rtxtA", "1 2 3");
    click("frmMain", "cmdMean");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(p.textB(), " 123\r\n");
    EXPECT_EQ(status->text(), "A: 1 行 × 1 列  注意: A の「1 2 3」は空白を含み、123 と読みました。");
    struct Case {
        const char* what;
        QString a, b;
        const char* button;
        std::string resultB;  // the B text afterwards; "?" when not checked
        QString shown;
    } cases[] = {
        {"blanks joined", "1 2 3", "", "cmdMean", " 123\r\n", "A: 1 行 × 1 列  注意: A の「1 2 3」は空白を含み、123 と読みました。"},
        {"a square matrix", "2\t0\t0\n0\t4\t0\n0\t0\t8", "", "cmdDet", " 64", "A: 3 行 × 3 列"},
        {"a comma stops the value", "1,5\t2", "", "cmdMean", " 1.5\r\n", "A: 1 行 × 2 列  注意: A の「1,5」はコンマを含み、1 と読みました。"},
        {"full-width digits", "\xef\xbc\x91\t2", "", "cmdMean", "?", "注意: A の「"},
        {"A and B", "1\t2\n3\t4", "5\t6\n7\t8", "cmdSum", "?", "A: 2 行 × 2 列、B: 2 行 × 2 列"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        p.setTextA(velmora::fromWidgetText(c.a));
        p.setTextB(velmora::fromWidgetText(c.b));
        click("frmMain", c.button);
        EXPECT_TRUE(messages.empty()) << messages.front();
        if (c.resultB != "?") {
            EXPECT_EQ(p.textB(), c.resultB);
        }
        if (c.shown.startsWith("注意")) {
            EXPECT_TRUE(status->text().contains(c.shown)) << status->text().toStdString();
        } else {
            EXPECT_EQ(status->text(), c.shown);
        }
        EXPECT_EQ(main->size(), size) << "the status line never resizes the window";
    }
}

// A byte-order mark copied from the start of a file is not pasted.
TEST_F(GuiTest, PastedByteOrderMarkIsDropped) {
    auto* a = widget<velmora::MatrixTextEdit>("frmMain", "rtxtA");
    ASSERT_NE(a, nullptr);
    a->setFocus();
    QApplication::clipboard()->setText(QString(QChar(0xFEFF)) + "1\t2\n3\t4");
    QTest::keyClick(a, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(p.textA(), "1\t2\r\n3\t4");
    click("frmMain", "cmdDet");
    EXPECT_EQ(p.textB(), "-2");
}
