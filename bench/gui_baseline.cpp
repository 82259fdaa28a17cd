/*
 * A desk that reproduces the earlier text areas for comparison benchmarks. Each read of an area
 * converts its whole widget text to UTF-8 with CR LF, and each write converts and compares the
 * whole new text. Writes made during one command merge into a single undo step per area.
 * beginCommand and endCommand set the group number that setAreaText checks against each area's
 * recorded history, while other controls go straight to QtDesk.
 */
#include "bench/gui_baseline.h"

#include <QTextCursor>
#include <QTextDocument>

#include "ui/form_window.h"
#include "ui/matrix_text_edit.h"

namespace velmora {

namespace {

QString oldToWidgetText(std::string_view text) {
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

std::string oldFromWidgetText(const QString& text) {
    QString s = text;
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s.toStdString();
}

}  // namespace

void BaselineDesk::createForm(const std::string& form) {
    QtDesk::createForm(form);
    if (FormWindow* w = window(form))
        for (MatrixTextEdit* e : w->findChildren<MatrixTextEdit*>()) {
            QFont f = e->font();
            f.setStyleStrategy(QFont::PreferDefault);
            e->setFont(f);
        }
}

std::string BaselineDesk::text(const std::string& control) const {
    auto* e = qobject_cast<MatrixTextEdit*>(this->control(control));
    if (!e) return QtDesk::text(control);
    if (e->holding()) return e->fullText();
    return oldFromWidgetText(e->toPlainText());
}

void BaselineDesk::setText(const std::string& control, std::string_view text) {
    if (auto* e = qobject_cast<MatrixTextEdit*>(this->control(control)))
        setAreaText(e, text);
    else
        QtDesk::setText(control, text);
}

void BaselineDesk::beginCommand() {
    QtDesk::beginCommand();
    // 0 marks writes outside any command, so the counter skips it when it wraps.
    if (++lastGroup_ == 0) ++lastGroup_;
    group_ = lastGroup_;
}

void BaselineDesk::endCommand() {
    // group_ is cleared before the base call so that no later write can join this command's edit
    // block.
    group_ = 0;
    QtDesk::endCommand();
}

// The replacement as the area made it then.
void BaselineDesk::setAreaText(MatrixTextEdit* e, std::string_view text) {
    History& h = history_[e];
    auto forget = [&] {
        e->document()->clearUndoRedoStacks();
        h = History{};
    };
    if (MatrixTextEdit::tooLargeToShow(text) || e->holding()) {
        e->setFullText(text);
        forget();
        return;
    }
    const QString now = oldToWidgetText(text);
    QTextDocument* doc = e->document();
    // characterCount includes the document's closing paragraph separator, hence the minus one.
    const qsizetype before = doc->characterCount() - 1;
    if (before == now.size() && e->toPlainText() == now) return;
    // The undo step keeps both the old and the new text at sizeof(QChar) bytes each; 1000
    // characters replaced by 3000 cost (1000 + 3000) * 2 = 8000 bytes.
    const std::size_t cost = (static_cast<std::size_t>(before) + static_cast<std::size_t>(now.size())) * sizeof(QChar);
    if (cost > MatrixTextEdit::kUndoStepLimit) {
        e->setPlainText(now);
        forget();
        return;
    }
    // Past the budget the stacks and history are dropped before the new step, so undoBytes
    // restarts from this step's cost.
    if (h.undoBytes + cost > MatrixTextEdit::kUndoBudget) forget();
    QTextCursor cursor(doc);
    // A second write in the same command joins the previous edit block only while no other undo
    // step has been added since, so each command undoes as one step per area.
    if (group_ != 0 && group_ == h.lastGroup && doc->availableUndoSteps() == h.lastSteps)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    if (now.isEmpty())
        cursor.removeSelectedText();
    else
        cursor.insertText(now);
    cursor.endEditBlock();
    h.undoBytes += cost;
    h.lastGroup = group_;
    h.lastSteps = doc->availableUndoSteps();
    e->moveCursor(QTextCursor::Start);
}

}  // namespace velmora
