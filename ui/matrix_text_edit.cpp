#include "ui/matrix_text_edit.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>

#include "ui/qt_desk.h"
#include "ui/report_menu.h"

namespace velmora {

namespace {
constexpr std::size_t kMaxLine = 200000;
constexpr std::size_t kMaxLines = 200000;
}  // namespace

MatrixTextEdit::MatrixTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}

bool MatrixTextEdit::tooLargeToShow(std::string_view text) {
    std::size_t lines = 0, run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
            if (++lines > kMaxLines) return true;
            run = 0;
        } else if (c != '\r' && ++run > kMaxLine) {
            return true;
        }
    }
    return false;
}

std::string MatrixTextEdit::fullText() const { return held_ ? *held_ : fromWidgetText(toPlainText()); }

void MatrixTextEdit::setFullText(std::string_view text) {
    if (tooLargeToShow(text)) {
        held_.emplace(text);
        setReadOnly(true);
        setPlainText(QStringLiteral("（このテキストは大きすぎるため表示していません: %1 バイト。\n"
                                    "計算、M ボタン、保存には全体が使われます。消去ボタンで消去できます。）")
                         .arg(static_cast<qulonglong>(text.size())));
    } else {
        held_.reset();
        setReadOnly(false);
        setPlainText(toWidgetText(text));
    }
}

void MatrixTextEdit::insertFromMimeData(const QMimeData* source) {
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

void MatrixTextEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu(event->pos());
    addReportItems(menu, this);
    menu->exec(event->globalPos());
    delete menu;
}

}  // namespace velmora
