#include "ui/matrix_text_edit.h"

#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdint>
#include <cstring>

#include "ui/widget_support.h"

namespace velmora {

namespace {
constexpr std::size_t kMaxLine = 200000;
constexpr std::size_t kMaxLines = 200000;

// The ASCII character for a full-width number character, or 0.
char16_t halfWidth(char16_t c) {
    if (c == u'\u3000') return u' ';
    if (c < 0xFF01 || c > 0xFF5E) return 0;
    const char16_t a = static_cast<char16_t>(c - 0xFF01 + 0x21);
    if ((a >= u'0' && a <= u'9') || a == u'+' || a == u'-' || a == u'.' || a == u'&') return a;
    if ((a >= u'A' && a <= u'F') || (a >= u'a' && a <= u'f')) return a;
    if (a == u'H' || a == u'h' || a == u'O' || a == u'o') return a;
    return 0;
}
}  // namespace

QString halfWidthNumberChars(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (const char16_t h = halfWidth(c.unicode())) c = QChar(h);
    return out;
}

bool hasFullWidthNumberChars(const QString& text) {
    for (QChar c : text)
        if (halfWidth(c.unicode())) return true;
    return false;
}

QStringList droppedFiles(const QMimeData* data) {
    QStringList paths;
    if (data && data->hasUrls())
        for (const QUrl& url : data->urls())
            if (url.isLocalFile()) paths << url.toLocalFile();
    return paths;
}

QValidator::State HalfWidthValidator::validate(QString& input, int&) const {
    if (hasFullWidthNumberChars(input)) input = halfWidthNumberChars(input);
    return Acceptable;
}

MatrixTextEdit::MatrixTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
    // Numbers are Latin text: an input method starts in its Latin mode.
    setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoAutoUppercase);
    // Every change of the widget's text that is not a replacement of ours
    // (typing, pasting, undo and redo, an input method, a drop, a direct
    // setPlainText) leaves the kept text out of date.
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int, int) {
        if (!replacing_ && !held_) stale_ = true;
    });
}

namespace {

struct Scan {
    bool tooLarge = false;
    // Plain ASCII whose line ends are all CR LF: the widget shows it and gives
    // it back byte for byte, so the kept text can be the text itself.
    bool sameInWidget = true;
    std::size_t lineEnds = 0;  // CR LF pairs, when sameInWidget
};

Scan scan(std::string_view text) {
    Scan s;
    std::size_t lines = 0, run = 0;
    const std::size_t n = text.size();
    constexpr std::uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
    auto hasZeroByte = [](std::uint64_t v) { return ((v - kOnes) & ~v & kHighs) != 0; };
    for (std::size_t i = 0; i < n;) {
        // Eight bytes at a time while there is no line end and no byte beyond ASCII.
        if (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, text.data() + i, 8);
            if ((w & kHighs) == 0 && !hasZeroByte(w ^ (kOnes * '\r')) && !hasZeroByte(w ^ (kOnes * '\n'))) {
                run += 8;
                if (run > kMaxLine) return {true, false, 0};
                i += 8;
                continue;
            }
        }
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n') {
                ++s.lineEnds;  // the LF ends the line
            } else {
                if (c == '\r' || i == 0 || text[i - 1] != '\r') s.sameInWidget = false;
                if (++lines > kMaxLines) return {true, false, 0};
                run = 0;
            }
        } else {
            if (static_cast<unsigned char>(c) >= 0x80) s.sameInWidget = false;
            if (++run > kMaxLine) return {true, false, 0};
        }
        ++i;
    }
    return s;
}

// The widget's form of a text that is ASCII with CR LF line ends only: each
// byte widened, each CR dropped.
QString asciiWidgetText(std::string_view text, std::size_t lineEnds) {
    QString out(static_cast<qsizetype>(text.size() - lineEnds), Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end) {
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)));
        const char* stop = cr ? cr : end;
        for (; p != stop; ++p) *o++ = static_cast<unsigned char>(*p);
        if (cr) ++p;
    }
    return out;
}

}  // namespace

bool MatrixTextEdit::tooLargeToShow(std::string_view text) { return scan(text).tooLarge; }

const std::string& MatrixTextEdit::fullText() const {
    if (stale_) {
        text_ = fromWidgetText(toPlainText());
        stale_ = false;
    }
    return text_;
}

void MatrixTextEdit::forgetHistory() {
    document()->clearUndoRedoStacks();
    undoBytes_ = 0;
    lastGroup_ = 0;
    lastSteps_ = -1;
}

void MatrixTextEdit::replaceShown(const std::function<void()>& replace) {
    struct Replacing {
        bool& on;
        explicit Replacing(bool& flag) : on(flag) { on = true; }
        ~Replacing() { on = false; }
    } guard(replacing_);
    stale_ = true;  // until the caller has kept the new text
    replace();
}

QString MatrixTextEdit::tooLargeNotice(std::size_t bytes) {
    return tr("（このテキストは大きすぎるため表示していません: %1 バイト。\n"
              "計算、M ボタン、保存には全体が使われます。消去ボタンで消去できます。）")
        .arg(static_cast<qulonglong>(bytes));
}

void MatrixTextEdit::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    // The notice in place of a text too large to show, in the language of the windows.
    if (event->type() == QEvent::LanguageChange && held_) {
        const QString notice = tooLargeNotice(text_.size());
        replaceShown([&] { setPlainText(notice); });
        forgetHistory();
    }
}

void MatrixTextEdit::setFullText(std::string&& text, unsigned group) {
    const Scan s = scan(text);
    // What is kept after the replacement: the text itself where the widget
    // gives it back unchanged, else the widget's text at the next read.
    auto keep = [&] {
        if (s.sameInWidget) {
            text_ = std::move(text);
            stale_ = false;
        } else {
            text_.clear();
            stale_ = true;
        }
    };
    if (s.tooLarge) {
        const QString notice = tooLargeNotice(text.size());
        setReadOnly(true);
        replaceShown([&] { setPlainText(notice); });
        forgetHistory();
        held_ = true;
        text_ = std::move(text);
        stale_ = false;
        return;
    }
    if (!held_ && !stale_ && s.sameInWidget && text == text_) return;  // nothing to replace
    const QString now = s.sameInWidget ? asciiWidgetText(text, s.lineEnds) : toWidgetText(text);
    if (held_) {  // the notice is not part of any history
        held_ = false;
        setReadOnly(false);
        replaceShown([&] { setPlainText(now); });
        forgetHistory();
        keep();
        return;
    }
    QTextDocument* doc = document();
    const qsizetype before = doc->characterCount() - 1;
    if ((stale_ || !s.sameInWidget) && before == now.size() && toPlainText() == now) return;  // nothing to replace
    const std::size_t cost = (static_cast<std::size_t>(before) + static_cast<std::size_t>(now.size())) * sizeof(QChar);
    if (cost > kUndoStepLimit) {
        replaceShown([&] { setPlainText(now); });
        forgetHistory();
        keep();
        return;
    }
    if (undoBytes_ + cost > kUndoBudget) forgetHistory();
    replaceShown([&] {
        QTextCursor cursor(doc);
        if (group != 0 && group == lastGroup_ && doc->availableUndoSteps() == lastSteps_)
            cursor.joinPreviousEditBlock();
        else
            cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        if (now.isEmpty())
            cursor.removeSelectedText();
        else
            cursor.insertText(now);
        cursor.endEditBlock();
    });
    keep();
    undoBytes_ += cost;
    lastGroup_ = group;
    lastSteps_ = doc->availableUndoSteps();
    // Like a fresh text: the cursor at the start, scrolled to the top.
    moveCursor(QTextCursor::Start);
}

bool MatrixTextEdit::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Tab is data here; Ctrl+Tab and Ctrl+Shift+Tab move the focus out, forward and back.
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && (k->modifiers() & Qt::ControlModifier)) {
            const bool back = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
            QWidget::focusNextPrevChild(!back);
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void MatrixTextEdit::keyPressEvent(QKeyEvent* e) {
    if (!isReadOnly() && e->key() == Qt::Key_Z && e->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        redo();
        e->accept();
        return;
    }
    if (hasFullWidthNumberChars(e->text())) {
        QKeyEvent half(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                       e->nativeModifiers(), halfWidthNumberChars(e->text()), e->isAutoRepeat(), e->count());
        QPlainTextEdit::keyPressEvent(&half);
        e->setAccepted(half.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void MatrixTextEdit::inputMethodEvent(QInputMethodEvent* e) {
    if (hasFullWidthNumberChars(e->commitString())) {
        QInputMethodEvent half(e->preeditString(), e->attributes());
        half.setCommitString(halfWidthNumberChars(e->commitString()), e->replacementStart(), e->replacementLength());
        QPlainTextEdit::inputMethodEvent(&half);
        return;
    }
    QPlainTextEdit::inputMethodEvent(e);
}

void MatrixTextEdit::insertFromMimeData(const QMimeData* source) {
    if (!held_ && source->hasText()) {
        // A byte-order mark copied from the start of a file is no character of the matrix.
        QString text = source->text();
        const bool bom = text.startsWith(QChar(0xFEFF));
        if (bom) text.remove(0, 1);
        if (bom || hasFullWidthNumberChars(text)) {
            QMimeData half;
            half.setText(halfWidthNumberChars(text));
            insertText(&half);
            return;
        }
    }
    insertText(source);
}

void MatrixTextEdit::insertText(const QMimeData* source) {
    if (held_ || !source->hasText()) {
        if (!held_) QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    const QString inserted = source->text();
    if (!tooLargeToShow(inserted.toStdString())) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // The pasted text replaces the selection; the result is held, not shown.
    const QTextCursor cursor = textCursor();
    QString all = toPlainText();
    all.replace(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(), inserted);
    setFullText(fromWidgetText(all));
}

// Files are loaded, not inserted as their paths.
void MatrixTextEdit::dragEnterEvent(QDragEnterEvent* e) {
    if (droppedFiles(e->mimeData()).isEmpty()) return QPlainTextEdit::dragEnterEvent(e);
    if (fileDrop_)
        e->acceptProposedAction();
    else
        e->ignore();
}

void MatrixTextEdit::dragMoveEvent(QDragMoveEvent* e) {
    if (droppedFiles(e->mimeData()).isEmpty()) return QPlainTextEdit::dragMoveEvent(e);
    if (fileDrop_)
        e->acceptProposedAction();
    else
        e->ignore();
}

void MatrixTextEdit::dropEvent(QDropEvent* e) {
    const QStringList files = droppedFiles(e->mimeData());
    if (files.isEmpty()) return QPlainTextEdit::dropEvent(e);
    if (!fileDrop_) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    fileDrop_(files);
}

void MatrixTextEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu(event->pos());
    if (menuItems_) menuItems_(menu);
    menu->exec(event->globalPos());
    delete menu;
}

}  // namespace velmora
