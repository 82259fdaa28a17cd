#include "ui/help_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <memory>

#include "ui/form_window.h"
#include "ui/qt_desk.h"

// The help document is a resource of this static library; register it explicitly.
static void initHelpResource() { Q_INIT_RESOURCE(help); }

namespace velmora {

const char* const kHelpIndexUrl = "qrc:/help/index.html";

namespace {

// F1 in a window of the program opens the help.
class HelpKey : public QObject {
public:
    HelpKey(QObject* owner, QtDesk& desk) : QObject(owner), desk_(desk) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
            static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && qobject_cast<FormWindow*>(w->window())) {
                desk_.showHelp();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QtDesk& desk_;
};

}  // namespace

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName("helpWindow");
    setWindowTitle(QStringLiteral("Velmora ヘルプ"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* back = new QPushButton(QStringLiteral("戻る"), this);
    auto* forward = new QPushButton(QStringLiteral("進む"), this);
    auto* home = new QPushButton(QStringLiteral("目次"), this);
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
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(home, &QPushButton::clicked, this, [this] { browser_->setSource(QUrl(QString::fromLatin1(kHelpIndexUrl))); });
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    resize(820, 640);
}

void HelpWindow::showIndex() {
    const QUrl index(QString::fromLatin1(kHelpIndexUrl));
    if (browser_->source() != index) browser_->setSource(index);
    browser_->verticalScrollBar()->setValue(0);
    show();
    raise();
    activateWindow();
}

void installHelp(QtDesk& desk) {
    initHelpResource();
    auto window = std::make_shared<QPointer<HelpWindow>>();
    desk.setHelpOpener([&desk, window] {
        if (!*window) *window = new HelpWindow(desk.window("frmMain"));
        (*window)->showIndex();
    });
    if (FormWindow* main = desk.window("frmMain")) qApp->installEventFilter(new HelpKey(main, desk));
}

}  // namespace velmora
