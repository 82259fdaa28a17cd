/*
 * Shows the built-in help pages in a browser under Back, Forward and Contents buttons. The
 * language chooses the index page and the captions. The document's colours come from a style sheet
 * built from the palette, and it is built again when the palette changes. Before the window is
 * shown, showIndex sizes it to fit the index page laid out 760 pixels wide and places it beside
 * the main window. Closing the window stores where it is.
 */
#include "ui/help_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <memory>

#include "ui/command_button.h"
#include "ui/placement.h"
#include "ui/report_window.h"
#include "ui/widget_support.h"

// The help document is a resource of this static library; register it explicitly.
static void initHelpResource() { Q_INIT_RESOURCE(help); }

namespace velmora {

const char* const kHelpIndexUrl = "qrc:/help/index.html";

// Any language other than English gets the Japanese index.
const char* helpIndexUrl(Language language) {
    return language == Language::English ? "qrc:/help/index.en.html" : kHelpIndexUrl;
}

HelpWindow::HelpWindow(QWidget* owner, Language language)
    : QWidget(owner, Qt::Window), language_(language) {
    setObjectName("helpWindow");
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* back = new CommandButton(QString(), this);
    auto* forward = new CommandButton(QString(), this);
    auto* home = new CommandButton(QString(), this);
    back->setObjectName("helpBack");
    forward->setObjectName("helpForward");
    home->setObjectName("helpHome");
    bar->addWidget(back);
    bar->addWidget(forward);
    bar->addWidget(home);
    bar->addStretch();
    layout->addLayout(bar);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("helpBrowser");
    browser_->setOpenExternalLinks(true);
    layout->addWidget(browser_);
    // The browser's backwardAvailable and forwardAvailable signals later turn these on and off as
    // the history changes.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(home, &QPushButton::clicked, this,
            [this] { browser_->setSource(QUrl(QString::fromLatin1(helpIndexUrl(language_)))); });
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    closeOnEscape(this);
    resize(820, 640);
    // Reading text in the regular weight; the program's own font is bold.
    QFont regular = gothicFont(10.5);
    regular.setBold(false);
    setFont(regular);
    // This must come after the buttons have their object names, because applyCaptions finds them
    // by name.
    applyCaptions();
    applyPalette();
}

// The window's own captions in its language, as the document's title and
// contents name themselves.
void HelpWindow::applyCaptions() {
    const bool english = language_ == Language::English;
    setWindowTitle(english ? QStringLiteral("Velmora Help") : QStringLiteral("Velmora ヘルプ"));
    // If one of these object names changes, findChild returns null here.
    findChild<QPushButton*>("helpBack")->setText(english ? QStringLiteral("Back") : QStringLiteral("戻る"));
    findChild<QPushButton*>("helpForward")->setText(english ? QStringLiteral("Forward") : QStringLiteral("進む"));
    findChild<QPushButton*>("helpHome")->setText(english ? QStringLiteral("Contents") : QStringLiteral("目次"));
}

void HelpWindow::setLanguage(Language language) {
    // In the same language the page and history stay as they are.
    if (language == language_) return;
    language_ = language;
    applyCaptions();
    // The other document: its history does not belong to this one.
    if (!browser_->source().isEmpty()) {
        browser_->setSource(QUrl(QString::fromLatin1(helpIndexUrl(language_))));
        browser_->clearHistory();
    }
}

void HelpWindow::applyPalette() {
    const QPalette pal = palette();
    // A base colour with lightness under 128 counts as dark; for example #202020 has lightness 32,
    // so messages use the light red.
    const bool dark = pal.color(QPalette::Base).lightness() < 128;
    const QString css = QStringLiteral(
                            "body { color: %1; }"
                            "th { background-color: %2; color: %1; }"
                            "td, th { border-color: %3; }"
                            "pre { background-color: %2; color: %1; }"
                            ".msg { color: %4; }"
                            "a { color: %5; }")
                            .arg(pal.color(QPalette::Text).name(), pal.color(QPalette::AlternateBase).name(),
                                 pal.color(QPalette::Mid).name(), dark ? QStringLiteral("#ff8a80") : QStringLiteral("#a01010"),
                                 pal.color(QPalette::Link).name());
    browser_->document()->setDefaultStyleSheet(css);
    // The default style sheet applies only to pages loaded after it is set, so the page on show is
    // reloaded to take the new colours.
    if (!browser_->source().isEmpty()) browser_->reload();
}

void HelpWindow::closeEvent(QCloseEvent* event) {
    // The placement is stored under "helpWindow", the same key placeBeside uses in showIndex.
    rememberPlace(this, objectName());
    QWidget::closeEvent(event);
}

void HelpWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The base handler runs first, so applyPalette reads the new palette.
    if (event->type() == QEvent::PaletteChange) applyPalette();
}

void HelpWindow::showIndex() {
    const QUrl index(QString::fromLatin1(helpIndexUrl(language_)));
    // The page is set again only when it differs, but the scroll always goes back to the top.
    if (browser_->source() != index) browser_->setSource(index);
    browser_->verticalScrollBar()->setValue(0);
    // Only when hidden, so a window the user has resized keeps its size.
    if (!isVisible()) {
        // As wide as the pages are written for, as high as the page, within the screen; beside the main window.
        QTextDocument* doc = browser_->document();
        // Fixing the width first makes the height read below that of the page at 760 pixels.
        doc->setTextWidth(760);
        const int frame = 2 * browser_->frameWidth() + browser_->verticalScrollBar()->sizeHint().width();
        const QMargins m = layout()->contentsMargins();
        const int bar = findChild<QWidget*>("helpBack")->sizeHint().height() + layout()->spacing();
        resize(sizeForContent(this, QSize(760 + frame + m.left() + m.right(),
                                          int(doc->size().height()) + frame + bar + m.top() + m.bottom())));
        placeBeside(this, mainWindow(), std::nullopt, objectName(), true);
    }
    // Raising and activating bring the window forward even when it is already open.
    show();
    raise();
    activateWindow();
}

// Must run before any qrc:/help address is loaded; installHelp calls it first.
void registerHelpDocuments() { initHelpResource(); }

}  // namespace velmora
