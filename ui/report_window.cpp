/*
 * Provides a modeless read-only text window with Copy and Close buttons, plus helpers that find
 * the main window, close a window by key and size a window to its content. ReportWindow::show
 * finds or creates a direct child of the owner's top-level window by object name and replaces its
 * title and text. It sizes and places the window only when it is hidden, so a window that is
 * already open keeps its size and place. Closing remembers the place under the object name and
 * then deletes the window, so the next show builds a new one.
 */
#include "ui/report_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/placement.h"
#include "ui/widget_support.h"

namespace velmora {

namespace {

// A fixed-pitch face that also has the Japanese characters, so that the
// columns of numbers line up under the Japanese lines.
QFont reportFont() {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The families are tried in order, and the style hint gives Qt a monospace fallback when none
    // of them is installed.
    f.setFamilies({"Noto Sans Mono CJK JP", "IPAGothic", "DejaVu Sans Mono"});
    f.setStyleHint(QFont::Monospace);
    f.setPointSizeF(10);
    return f;
}

}  // namespace

QWidget* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmMain") && w->isWindow()) return w;
    return nullptr;
}

void closeOnEscape(QWidget* window) {
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        // The shortcuts are children of the window, so they are deleted with it.
        auto* shortcut = new QShortcut(keys, window);
        QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
    }
}

QSize sizeForContent(const QWidget* window, QSize content) {
    // This area is used only when no screen is known.
    QRect area(0, 0, 1024, 768);
    if (QScreen* s = window->screen()) area = s->availableGeometry();
    QWidget* main = mainWindow();
    if (main && main->screen()) area = main->screen()->availableGeometry();
    // Room for the window's frame, which the window manager adds.
    QSize frame(40, 60);
    if (main && main->isVisible())
        frame = frame.boundedTo(main->frameGeometry().size() - main->size() + QSize(2, 2)).expandedTo(QSize(2, 2));
    // The result is at least 320x200 and at most the screen minus the frame.
    QSize size = content.expandedTo(QSize(320, 200)).boundedTo(area.size() - frame);
    // Narrower, where that lets the window stand beside the main window and stay easy to read.
    if (main && main->isVisible()) {
        const QRect m = main->frameGeometry();
        // side is the wider free gap beside the main window, less 8 and the frame width. On a
        // 1920-wide screen with the main frame spanning 0 to 1199, the gap is 720, so side is
        // 720-8-12=700, and a width of 900 becomes 700. Below 420 the width is left as it is.
        const int side = std::max(area.right() - m.right(), m.left() - area.left()) - 8 - frame.width();
        if (size.width() > side && side >= 420) size.setWidth(side);
    }
    return size;
}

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
    auto* copy = new QPushButton(tr("コピー"), this);
    copy->setObjectName("cmdCopy");
    auto* close = new QPushButton(tr("閉じる"), this);
    close->setObjectName("cmdClose");
    buttons->addWidget(copy);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(view_->toPlainText()); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    closeOnEscape(this);
    // This is the size until fitToText runs on the first show.
    resize(twipsToPixels(13500), twipsToPixels(9000));
}

void ReportWindow::fitToText() {
    const QFontMetrics metrics(view_->font());
    int width = 0, lines = 0;
    for (const QString& line : view_->toPlainText().split(QLatin1Char('\n'))) {
        width = std::max(width, metrics.horizontalAdvance(line));
        ++lines;
    }
    // The extra 4 pixels keep the longest line from being clipped by rounding.
    const int frame = 2 * view_->frameWidth() + 2 * int(view_->document()->documentMargin()) + 4;
    // Room for a scroll bar is added to both the width and the height, whether or not a bar will
    // show.
    const int scroll = view_->verticalScrollBar()->sizeHint().width();
    const QMargins m = layout()->contentsMargins();
    // The constructor always creates cmdClose, so this lookup finds it.
    const int buttons = findChild<QPushButton*>("cmdClose")->sizeHint().height() + layout()->spacing();
    const QSize content(width + frame + scroll + m.left() + m.right(),
                        lines * metrics.lineSpacing() + frame + scroll + buttons + m.top() + m.bottom());
    resize(sizeForContent(this, content));
}

void ReportWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Its text was written in the language chosen before: the window closes
    // rather than show two languages; asked again, it opens in the new one.
    if (event->type() == QEvent::LanguageChange && isVisible()) close();
}

void ReportWindow::closeEvent(QCloseEvent* event) {
    // The place is saved before WA_DeleteOnClose deletes the window.
    rememberPlace(this, objectName());
    QWidget::closeEvent(event);
}

ReportWindow* ReportWindow::show(QWidget* owner, const QString& objectName, const QString& title, const QString& text) {
    QWidget* top = owner->window();
    // Only direct children are searched, so each top-level window has its own set of report
    // windows.
    auto* w = top->findChild<ReportWindow*>(objectName, Qt::FindDirectChildrenOnly);
    if (!w) {
        w = new ReportWindow(top);
        w->setObjectName(objectName);
    }
    w->setWindowTitle(title);
    w->view_->setPlainText(text);
    if (!w->isVisible()) {
        // Sized to its text within the screen, beside the main window (or where the user left it).
        w->fitToText();
        placeBeside(w, mainWindow(), std::nullopt, objectName, true);
    }
    // The qualification is needed because the static show(owner, ...) hides QWidget::show.
    w->QWidget::show();
    w->raise();
    // A reused window is brought to the front and given focus.
    w->activateWindow();
    return w;
}

QString ReportWindow::text() const { return view_->toPlainText(); }

}  // namespace velmora
