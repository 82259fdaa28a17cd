/*
 * Connects the desk's help opener to one help window and sets an application-wide F1 filter. The
 * opener creates the HelpWindow on first use, owned by frmMain and held through a shared QPointer,
 * so a destroyed window is made anew at the next opening. It then sets the language and shows the
 * index. The filter takes F1 without modifiers, but only in FormWindow windows.
 */
#include "ui/help_install.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <memory>

#include "ui/form_window.h"
#include "ui/help_window.h"
#include "ui/qt_desk.h"

namespace velmora {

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

void installHelp(QtDesk& desk, Language language) {
    installHelp(desk, [language] { return language; });
}

void installHelp(QtDesk& desk, std::function<Language()> currentLanguage) {
    registerHelpDocuments();
    auto window = std::make_shared<QPointer<HelpWindow>>();
    desk.setHelpOpener([&desk, window, currentLanguage = std::move(currentLanguage)] {
        // With no language function the help opens in Japanese.
        const Language language = currentLanguage ? currentLanguage() : Language::Japanese;
        if (!*window) *window = new HelpWindow(desk.window("frmMain"), language);
        (*window)->setLanguage(language);
        (*window)->showIndex();
    });
    // The filter belongs to the main window; without frmMain the menu items still work but F1 does
    // nothing.
    if (FormWindow* main = desk.window("frmMain")) qApp->installEventFilter(new HelpKey(main, desk));
}

}  // namespace velmora
