#include "ui/report_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/qt_desk.h"

namespace velmora {

namespace {

// A fixed-pitch face that also has the Japanese characters, so that the
// columns of numbers line up under the Japanese lines.
QFont reportFont() {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setFamilies({"Noto Sans Mono CJK JP", "IPAGothic", "DejaVu Sans Mono"});
    f.setStyleHint(QFont::Monospace);
    f.setPointSizeF(10);
    return f;
}

}  // namespace

ReportWindow::ReportWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    view_ = new QPlainTextEdit(this);
    view_->setObjectName("txtReport");
    view_->setReadOnly(true);
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    view_->setFont(reportFont());
    layout->addWidget(view_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* copy = new QPushButton(QStringLiteral("コピー"), this);
    copy->setObjectName("cmdCopy");
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName("cmdClose");
    buttons->addWidget(copy);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(view_->toPlainText()); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    resize(twipsToPixels(13500), twipsToPixels(9000));
}

ReportWindow* ReportWindow::show(QWidget* owner, const QString& objectName, const QString& title, const QString& text) {
    QWidget* top = owner->window();
    auto* w = top->findChild<ReportWindow*>(objectName, Qt::FindDirectChildrenOnly);
    if (!w) {
        w = new ReportWindow(top);
        w->setObjectName(objectName);
    }
    w->setWindowTitle(title);
    w->view_->setPlainText(text);
    w->QWidget::show();
    w->raise();
    w->activateWindow();
    return w;
}

QString ReportWindow::text() const { return view_->toPlainText(); }

}  // namespace velmora
