#pragma once
// A read-only window that shows a text for the user to read and copy: the
// fractions of a matrix ("分数で表示") and the step list of an elimination
// ("手順を表示"). Modeless; one of each kind per area, reused when asked again.

#include <QWidget>

class QPlainTextEdit;

namespace velmora {

class ReportWindow : public QWidget {
    Q_OBJECT
public:
    // Shows the window named objectName (a child of owner's window, created
    // when missing) with the title and text, and raises it.
    static ReportWindow* show(QWidget* owner, const QString& objectName, const QString& title, const QString& text);

    QString text() const;

private:
    explicit ReportWindow(QWidget* parent);
    QPlainTextEdit* view_;
};

}  // namespace velmora
