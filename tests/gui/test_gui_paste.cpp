// An ordinary paste into a matrix area, every way the user has of pasting: the
// text from the clipboard is inserted where the cursor is, and a command then
// reads it with CR LF line ends.

#include <QClipboard>
#include <QMimeData>
#include <QTextCursor>
#include <functional>

#include "gui_fixture.h"
#include "ui/widget_support.h"

using velmora::testing::GuiTest;

namespace {

class PasteTest : public GuiTest {
public:
    using GuiTest::click;
    using GuiTest::p;
    using GuiTest::ws;
};

struct Area {
    const char* form;
    const char* name;
    const char* store;  // the button that puts the area's text into the memory register
};
constexpr Area kAreas[] = {
    {"frmMain", "rtxtA", "cmdAM"},
    {"frmMain", "rtxtB", "cmdBM"},
    {"frmC", "rtxtC", "cmdCM"},
};

struct Way {
    const char* name;
    std::function<void(velmora::MatrixTextEdit*)> paste;
};

const Way kWays[] = {
    {"Ctrl+V", [](velmora::MatrixTextEdit* e) { QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier); }},
    {"Shift+Insert", [](velmora::MatrixTextEdit* e) { QTest::keyClick(e, Qt::Key_Insert, Qt::ShiftModifier); }},
    {"the paste item of the right-click menu",
     [](velmora::MatrixTextEdit* e) {
         const auto items = velmora::testing::openMenu(e, QStringLiteral("edit-paste"));
         bool offered = false;
         for (const auto& i : items) offered |= i.name == "edit-paste" && i.enabled;
         EXPECT_TRUE(offered) << "no enabled paste item in the menu";
     }},
    {"the paste slot", [](velmora::MatrixTextEdit* e) { e->paste(); }},
};

}  // namespace

TEST_F(PasteTest, PastedTextIsInsertedAndReadByTheCommands) {
    click("frmMain", "cmdOpenC");
    struct Case {
        const char* what;
        const char* before;     // the area's text; "|" marks the cursor, "[...]" a selection
        QString clipboard;
        const char* shown;      // the widget's text afterwards
        const char* read;       // what a command reads
    } cases[] = {
        {"into an empty area", "|", "1\t2\n3\t4", "1\t2\n3\t4", "1\t2\r\n3\t4"},
        {"CR LF line ends from another program", "|", "1.5\t-2\r\n3\t4\r\n", "1.5\t-2\n3\t4\n", "1.5\t-2\r\n3\t4\r\n"},
        {"at the cursor", "1\t|\n3\t4", "2", "1\t2\n3\t4", "1\t2\r\n3\t4"},
        {"over a selection", "1\t[9 9]\n3\t4", "2", "1\t2\n3\t4", "1\t2\r\n3\t4"},
        {"a whole row at the end", "1\t2\n|", "3\t4\n", "1\t2\n3\t4\n", "1\t2\r\n3\t4\r\n"},
    };
    for (const Area& area : kAreas) {
        auto* e = widget<velmora::MatrixTextEdit>(area.form, area.name);
        ASSERT_NE(e, nullptr) << area.name;
        for (const Way& way : kWays) {
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(area.name) + ", " + way.name + ", " + c.what);
                // the area's text with the cursor or selection where the case puts it
                QString before = QString::fromUtf8(c.before);
                const int open = before.indexOf('['), cursorAt = before.indexOf('|');
                int from = 0, to = 0;
                if (open >= 0) {
                    const int close = before.indexOf(']');
                    before.remove(close, 1).remove(open, 1);
                    from = open;
                    to = close - 1;
                } else {
                    before.remove(cursorAt, 1);
                    from = to = cursorAt;
                }
                p.setText(std::string(area.form) + "." + area.name, velmora::fromWidgetText(before));
                ws.memText = "unchanged";
                e->setFocus();
                QTextCursor cursor(e->document());
                cursor.setPosition(from);
                cursor.setPosition(to, QTextCursor::KeepAnchor);
                e->setTextCursor(cursor);
                QApplication::clipboard()->setText(c.clipboard);

                way.paste(e);
                QApplication::processEvents();
                EXPECT_EQ(e->toPlainText(), QString::fromUtf8(c.shown));
                EXPECT_EQ(p.text(std::string(area.form) + "." + area.name), c.read);
                click(area.form, area.store);
                EXPECT_EQ(ws.memText, c.read);
            }
        }
    }
}

TEST_F(PasteTest, PastedMatricesAreComputedWith) {
    // A and B pasted, then a command that reads both (the sum goes to C)
    auto* a = widget<velmora::MatrixTextEdit>("frmMain", "rtxtA");
    auto* b = widget<velmora::MatrixTextEdit>("frmMain", "rtxtB");
    ASSERT_TRUE(a && b);
    QApplication::clipboard()->setText("1\t2\r\n3\t4\r\n");
    QTest::keyClick(a, Qt::Key_V, Qt::ControlModifier);
    QApplication::clipboard()->setText("10\t20\n30\t40");
    QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
    click("frmMain", "cmdSum");
    EXPECT_EQ(p.textC(), " 11\t 22\r\n 33\t 44\r\n");
    EXPECT_TRUE(messages.empty());
}

TEST_F(PasteTest, FormattedTextIsPastedAsPlainText) {
    // what a word processor or a browser puts on the clipboard: HTML beside the plain text
    auto* a = widget<velmora::MatrixTextEdit>("frmMain", "rtxtA");
    ASSERT_NE(a, nullptr);
    auto* data = new QMimeData;
    data->setHtml("<table><tr><td><b>5</b></td><td><i>6</i></td></tr></table>");
    data->setText("5\t6\n");
    QApplication::clipboard()->setMimeData(data);
    QTest::keyClick(a, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(a->toPlainText(), "5\t6\n");
    EXPECT_EQ(p.textA(), "5\t6\r\n");
    // no formatting came with it: not bold, not italic, the area's own font
    for (int i = 1; i <= 3; ++i) {
        QTextCursor at(a->document());
        at.setPosition(i);
        EXPECT_FALSE(at.charFormat().hasProperty(QTextFormat::FontWeight)) << i;
        EXPECT_FALSE(at.charFormat().hasProperty(QTextFormat::FontItalic)) << i;
        EXPECT_FALSE(at.charFormat().hasProperty(QTextFormat::FontFamilies)) << i;
    }
}
