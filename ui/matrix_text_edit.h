#pragma once
// The text area of a matrix. Laying out a single line of millions of
// characters, or millions of lines, takes Qt many seconds; such a text is held
// whole but shown as a short read-only notice, so the window never stalls and
// nothing is lost: commands, the memory register and saving use the full text.

#include <QPlainTextEdit>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class MatrixTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MatrixTextEdit(QWidget* parent = nullptr);

    // The text with CR LF line ends.
    std::string fullText() const;
    void setFullText(std::string_view text);
    // Whether the text is held but not shown.
    bool holding() const { return held_.has_value(); }

    // Too long a line or too many lines to lay out quickly.
    static bool tooLargeToShow(std::string_view text);

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::optional<std::string> held_;
};

}  // namespace velmora
