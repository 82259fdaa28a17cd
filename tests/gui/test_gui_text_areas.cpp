// The text a command reads from a matrix area is the area's own text with
// CR LF line ends, whatever changed the area last: a command, typing,
// pasting, undo and redo, an input method, a drop, a held (too large) text.
// The area keeps that text beside the widget's; these cases catch a kept text
// that has gone out of date.

#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <memory>

#include "core/messages.h"
#include "gui_fixture.h"

using velmora::testing::GuiTest;

namespace {

class TextAreaTest : public GuiTest {
public:
    using GuiTest::click;
    using GuiTest::p;
    using GuiTest::type;
    using GuiTest::ws;

    velmora::MatrixTextEdit* areaA() { return widget<velmora::MatrixTextEdit>("frmMain", "rtxtA"); }
    void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(w, k, mods);
        QApplication::processEvents();
    }
};

// The widget's text as a command must read it, converted here independently
// of the area's own conversion.
std::string widgetText(const QPlainTextEdit* e) {
    QString s = e->toPlainText();
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s.toStdString();
}

void dropText(QWidget* viewport, const QString& text, QPoint at) {
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
}

TEST_F(TextAreaTest, ACommandReadsTheWidgetsTextAfterEveryKindOfEdit) {
    struct Case {
        const char* name;
        std::function<void(TextAreaTest&, velmora::MatrixTextEdit*)> edit;
        const char* expected;  // what a command reads afterwards
    } cases[] = {
        {"typing at the end",
         [](TextAreaTest& t, velmora::MatrixTextEdit* a) {
             a->moveCursor(QTextCursor::End);
             t.type("frmMain", "rtxtA", "5\t6\n7");
         },
         "1\t2\r\n3\t4\r\n5\t6\r\n7"},
        {"typing full-width digits",
         [](TextAreaTest&, velmora::MatrixTextEdit* a) {
             a->moveCursor(QTextCursor::End);
             QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("８"));
             QApplication::sendEvent(a, &press);
         },
         "1\t2\r\n3\t4\r\n8"},
        {"backspace and delete",
         [](TextAreaTest& t, velmora::MatrixTextEdit* a) {
             a->moveCursor(QTextCursor::End);
             t.key(a, Qt::Key_Backspace);  // the last line end
             a->moveCursor(QTextCursor::Start);
             t.key(a, Qt::Key_Delete);
         },
         "\t2\r\n3\t4"},
        {"pasting",
         [](TextAreaTest& t, velmora::MatrixTextEdit* a) {
             a->moveCursor(QTextCursor::Start);
             QApplication::clipboard()->setText(QStringLiteral("９\t0\r\n"));
             t.key(a, Qt::Key_V, Qt::ControlModifier);
         },
         "9\t0\r\n1\t2\r\n3\t4\r\n"},
        {"cutting a selection",
         [](TextAreaTest& t, velmora::MatrixTextEdit* a) {
             a->moveCursor(QTextCursor::Start);
             a->moveCursor(QTextCursor::Down, QTextCursor::KeepAnchor);
             t.key(a, Qt::Key_X, Qt::ControlModifier);
         },
         "3\t4\r\n"},
        {"undo of the command that set the text",
         [](TextAreaTest& t, velmora::MatrixTextEdit* a) { t.key(a, Qt::Key_Z, Qt::ControlModifier); },
         "before"},
        {"undo, then redo",
         [](TextAreaTest& t, velmora::MatrixTextEdit* a) {
             t.key(a, Qt::Key_Z, Qt::ControlModifier);
             t.key(a, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
         },
         "1\t2\r\n3\t4\r\n"},
        {"an input method's commit",
         [](TextAreaTest&, velmora::MatrixTextEdit* a) {
             a->moveCursor(QTextCursor::End);
             QInputMethodEvent commit;
             commit.setCommitString(QStringLiteral("－１．５"));
             QApplication::sendEvent(a, &commit);
         },
         "1\t2\r\n3\t4\r\n-1.5"},
        {"an input method still composing (not part of the text)",
         [](TextAreaTest&, velmora::MatrixTextEdit* a) {
             a->moveCursor(QTextCursor::End);
             QInputMethodEvent compose(QStringLiteral("７"), {});
             QApplication::sendEvent(a, &compose);
         },
         "1\t2\r\n3\t4\r\n"},
        {"a drop of text",
         [](TextAreaTest&, velmora::MatrixTextEdit* a) {
             const QPoint at = a->cursorRect(QTextCursor(a->document())).center();
             dropText(a->viewport(), QStringLiteral("0\t"), at);
         },
         "0\t1\t2\r\n3\t4\r\n"},
        {"the widget's text set directly",
         [](TextAreaTest&, velmora::MatrixTextEdit* a) { a->setPlainText(QStringLiteral("x\ny")); }, "x\r\ny"},
        {"an edit through a cursor of the document",
         [](TextAreaTest&, velmora::MatrixTextEdit* a) {
             QTextCursor c(a->document());
             c.movePosition(QTextCursor::End);
             c.insertText(QStringLiteral("end"));
         },
         "1\t2\r\n3\t4\r\nend"},
    };
    auto* a = areaA();
    ASSERT_NE(a, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QInputMethodEvent endComposing;  // no composition left from the case before
        QApplication::sendEvent(a, &endComposing);
        p.setTextA("before");
        a->document()->clearUndoRedoStacks();
        ws.memText = "1\t2\r\n3\t4\r\n";
        click("frmMain", "cmdMA");  // a command sets the text: it is kept as set
        ASSERT_EQ(p.textA(), "1\t2\r\n3\t4\r\n");
        a->setFocus();
        c.edit(*this, a);
        QApplication::processEvents();
        EXPECT_EQ(widgetText(a), c.expected);
        EXPECT_EQ(p.textA(), c.expected);
        click("frmMain", "cmdAM");  // what a command reads
        EXPECT_EQ(ws.memText, c.expected);
    }
}

TEST_F(TextAreaTest, TextsTheWidgetChangesAreReadAsTheWidgetShowsThem) {
    // The kept text is the text as set only where the widget gives it back
    // unchanged; else it is what the widget shows (lone CR and LF become CR LF).
    struct Case {
        std::string set;
        std::string read;
    } cases[] = {
        {"1\t2\r\n3\t4\r\n", "1\t2\r\n3\t4\r\n"},
        {"1\r2\n3\r\n", "1\r\n2\r\n3\r\n"},
        {"\r\n\r\n", "\r\n\r\n"},
        {"\n", "\r\n"},
        {"\r", "\r\n"},
        {"\r\r\n\n", "\r\n\r\n\r\n"},
        {"行列\t１\r\n", "行列\t１\r\n"},
        {"a\xc2\xa0" "b", "a b"},     // a no-break space is a space in the widget's plain text
        {"\xe2\x80\xa8", "\r\n"},     // so is a line separator a line end
        {"bad\xff" "utf8", "bad\xef\xbf\xbd" "utf8"},
        {std::string("nul\0in", 6), std::string("nul\0in", 6)},
        {"", ""},
    };
    auto* a = areaA();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        p.setTextA(c.set);
        EXPECT_EQ(p.textA(), c.read);
        EXPECT_EQ(widgetText(a), c.read);
        // typing afterwards is read too
        a->moveCursor(QTextCursor::End);
        type("frmMain", "rtxtA", "9");
        EXPECT_EQ(p.textA(), c.read + "9");
        EXPECT_EQ(widgetText(a), c.read + "9");
    }
}

TEST_F(TextAreaTest, HeldTextsAreReadWholeAndLeaveNothingStale) {
    auto* a = areaA();
    const std::string huge(1000000, '\t');
    // typed, then a held text replaces it: the held text is read, not the notice
    type("frmMain", "rtxtA", "1");
    p.setTextA(huge);
    ASSERT_TRUE(a->holding());
    EXPECT_EQ(p.textA(), huge);
    click("frmMain", "cmdAM");
    EXPECT_EQ(ws.memText, huge);
    // the notice cannot be edited into the text
    a->setFocus();
    key(a, Qt::Key_End);
    type("frmMain", "rtxtA", "7");
    EXPECT_EQ(p.textA(), huge);
    // a shown text after the held one is read as shown, and edits of it too
    p.setTextA("1\t2");
    ASSERT_FALSE(a->holding());
    EXPECT_EQ(p.textA(), "1\t2");
    a->moveCursor(QTextCursor::End);
    type("frmMain", "rtxtA", "\n3");
    EXPECT_EQ(p.textA(), "1\t2\r\n3");
    EXPECT_EQ(widgetText(a), "1\t2\r\n3");
    // a too large paste is held, and read whole
    const QString pasted = QString(300000, QLatin1Char('5'));
    QApplication::clipboard()->setText(pasted);
    a->moveCursor(QTextCursor::End);
    key(a, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(a->holding());
    EXPECT_EQ(p.textA(), "1\t2\r\n3" + pasted.toStdString());
}

TEST_F(TextAreaTest, AFailedCommandPutsBackTheTypedText) {
    // B typed by the user (the kept text out of date), then a command that
    // empties B and fails: B is the typed text again, and is read so.
    type("frmMain", "rtxtB", "5\t6\n");
    p.setTextA("1\t2\r\n3\t4\r\n");
    ws.MatA.replace(2, 2);  // room for A, not for the inverse beside it
    click("frmMain", "cmdInverse");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], velmora::msg::kStoreTooSmall);
    EXPECT_EQ(p.textB(), "5\t6\r\n");
    EXPECT_EQ(widgetText(widget<QPlainTextEdit>("frmMain", "rtxtB")), "5\t6\r\n");
}

TEST_F(TextAreaTest, ACommandResultIsShownReadAndUndoneAsOneStep) {
    auto* a = areaA();
    type("frmMain", "rtxtA", "1\t2\n3\t4");
    click("frmMain", "cmdTrans");
    EXPECT_EQ(p.textA(), " 1\t 3\r\n 2\t 4\r\n");
    EXPECT_EQ(widgetText(a), " 1\t 3\r\n 2\t 4\r\n");
    EXPECT_EQ(a->textCursor().position(), 0);  // a fresh text: the cursor at the start
    // the same result again is no new step
    click("frmMain", "cmdTrans");
    click("frmMain", "cmdTrans");
    EXPECT_EQ(p.textA(), " 1\t 3\r\n 2\t 4\r\n");
    key(a, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(p.textA(), " 1\t 2\r\n 3\t 4\r\n");
    key(a, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(p.textA(), " 1\t 3\r\n 2\t 4\r\n");
    key(a, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(p.textA(), "1\t2\r\n3\t4");
}

}  // namespace
