#pragma once
// The text area of a matrix. Laying out a single line of millions of
// characters, or millions of lines, takes Qt many seconds; such a text is held
// whole but shown as a short read-only notice, so the window never stalls and
// nothing is lost: commands, the memory register and saving use the full text.
//
// A text set by a command is one step of the area's undo history (Ctrl+Z,
// Ctrl+Shift+Z), within a bounded amount of memory. Full-width forms of the
// characters of a number are converted as they are typed or pasted.
//
// The area keeps its text in the form the commands read it (UTF-8 with CR LF
// line ends) beside the widget's own: a command reads and writes that string
// without converting the whole text, and an edit in the widget (typing,
// pasting, undo, an input method, a drop) only marks it out of date, to be
// made again from the widget at the next read.

#include <QPlainTextEdit>
#include <QValidator>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class QMenu;

namespace velmora {

// The ASCII form of the full-width characters a number is made of (digits,
// signs, decimal point, the letters A to F, H and O in either case, &) and of
// the full-width space; every other character stays as it is.
QString halfWidthNumberChars(const QString& text);
bool hasFullWidthNumberChars(const QString& text);
// The local files among dropped data (urls), as paths.
QStringList droppedFiles(const QMimeData* data);

// Converts full-width number characters in a one-line box as they are typed or pasted.
class HalfWidthValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

class MatrixTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MatrixTextEdit(QWidget* parent = nullptr);

    // The text with CR LF line ends.
    const std::string& fullText() const;
    // Replaces the whole text. Replacements with the same non-zero group (one
    // command) form a single undo step.
    void setFullText(std::string_view text, unsigned group = 0) { setFullText(std::string(text), group); }
    void setFullText(std::string&& text, unsigned group = 0);
    // Whether the text is held but not shown.
    bool holding() const { return held_; }

    // What a drop of local files does (their paths); without it such a drop is refused.
    void setFileDropHandler(std::function<void(const QStringList&)> handler) { fileDrop_ = std::move(handler); }
    // Adds the window's own items to the right-click menu before it opens.
    void setMenuItems(std::function<void(QMenu*)> add) { menuItems_ = std::move(add); }

    // Too long a line or too many lines to lay out quickly.
    static bool tooLargeToShow(std::string_view text);

    // One replacement whose old and new texts together are larger than this
    // (bytes of UTF-16) cannot be undone; the history before it is dropped.
    static constexpr std::size_t kUndoStepLimit = std::size_t{16} << 20;
    // The replacements kept in one area's history together stay below this;
    // when a new one would pass it, the older history is dropped first.
    static constexpr std::size_t kUndoBudget = std::size_t{64} << 20;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // What the area shows in place of a text too large to show.
    static QString tooLargeNotice(std::size_t bytes);
    void insertText(const QMimeData* source);
    void forgetHistory();
    // Replaces the widget's text; the change is not an edit of the user.
    void replaceShown(const std::function<void()>& replace);

    std::function<void(const QStringList&)> fileDrop_;
    std::function<void(QMenu*)> menuItems_;
    mutable std::string text_;  // the text with CR LF line ends, or the held text
    mutable bool stale_ = false;  // the widget was edited after text_ was made
    bool held_ = false;
    bool replacing_ = false;  // replaceShown is running
    std::size_t undoBytes_ = 0;  // bytes of the replacements in the history
    unsigned lastGroup_ = 0;     // group of the last replacement
    int lastSteps_ = -1;         // undo steps right after that replacement
};

}  // namespace velmora
