#pragma once
// A read-only window that shows a text for the user to read and copy: the
// fractions of a matrix ("分数で表示") and the step list of an elimination
// ("手順を表示"). Modeless; one of each kind per area, reused when asked again.

#include <QWidget>

class QPlainTextEdit;

namespace velmora {

// The program's main window, or nullptr.
QWidget* mainWindow();
// Escape and Ctrl+W close the window.
void closeOnEscape(QWidget* window);
// A window size for content of the given size: at least a usable size, at most the screen.
QSize sizeForContent(const QWidget* window, QSize content);

class ReportWindow : public QWidget {
    Q_OBJECT
public:
    // Shows the window named objectName (a child of owner's window, created
    // when missing) with the title and text, and raises it.
    static ReportWindow* show(QWidget* owner, const QString& objectName, const QString& title, const QString& text);

    QString text() const;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    explicit ReportWindow(QWidget* parent);
    // Resizes the window to show its whole text, within the screen.
    void fitToText();
    QPlainTextEdit* view_;
};

}  // namespace velmora
