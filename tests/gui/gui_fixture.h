#pragma once
// The desktop application on the offscreen platform. A message box is recorded
// instead of shown; any other modal window a test does not expect fails the
// test and is closed by the watchdog, so no test ever blocks on a modal dialog.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "commands/register_all.h"
#include "core/program.h"
#include "ui/form_window.h"
#include "ui/matrix_text_edit.h"
#include "ui/placement.h"
#include "ui/qt_desk.h"
#include "modal_watchdog.h"

// Qt values in test failures as text, not bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QPoint& p, std::ostream* os) { *os << "(" << p.x() << ", " << p.y() << ")"; }
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << " x " << s.height(); }
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << "(" << r.x() << ", " << r.y() << ") " << r.width() << " x " << r.height();
}

namespace velmora::testing {

// Settings of a test's own (window places, the dialogs' folder), never the user's.
struct TestSettings {
    QTemporaryDir dir;
    TestSettings() { useSettingsFile(dir.filePath(QStringLiteral("settings.ini"))); }
    QString file() const { return dir.filePath(QStringLiteral("settings.ini")); }
};

class GuiTest : public ::testing::Test {
protected:
    TestSettings settings;  // first: the desk below reads and writes them
    Registry registry;
    Workspace ws;
    QtDesk desk;
    Program p{ws, desk, registry};
    std::vector<std::string> messages;
    ModalWatchdog watchdog{[](QWidget*, const QString& what) {
        ADD_FAILURE() << "an unexpected modal window opened (closed by the watchdog): " << what.toStdString();
    }};

    // A test that opens modal windows of this class itself, and closes them.
    template <class W>
    void allowModal() {
        watchdog.allow<W>();
    }

    // Set by a test that lets the desk show its real message boxes (and closes them itself).
    bool realMessageBoxes = false;

    void SetUp() override {
        registerAll(registry);
        desk.attach(&p);
        if (!realMessageBoxes)
            desk.setMessagePresenter([this](QWidget*, const std::string& text, const std::string&, Icon) {
                messages.push_back(text);
            });
        p.start("/tmp");
        QApplication::processEvents();
    }
    void TearDown() override { QApplication::processEvents(); }

    FormWindow* form(const std::string& name) { return desk.window(name); }
    template <class T>
    T* widget(const std::string& formName, const std::string& name) {
        FormWindow* f = form(formName);
        if (!f) return nullptr;
        return f->findChild<T*>(QString::fromStdString(name));
    }
    void click(const std::string& formName, const std::string& name) {
        auto* b = widget<QWidget>(formName, name);
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    void type(const std::string& formName, const std::string& name, const QString& text) {
        auto* w = widget<QWidget>(formName, name);
        ASSERT_NE(w, nullptr) << name;
        w->setFocus();
        // keyClicks cannot send TAB and line ends: send them as keys
        QString run;
        auto flush = [&] {
            if (!run.isEmpty()) QTest::keyClicks(w, run);
            run.clear();
        };
        for (QChar c : text) {
            if (c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
                flush();
                QTest::keyClick(w, c == QLatin1Char('\t') ? Qt::Key_Tab : Qt::Key_Return);
            } else {
                run += c;
            }
        }
        flush();
    }
    QString plain(const std::string& formName, const std::string& name) {
        auto* e = widget<QPlainTextEdit>(formName, name);
        return e ? e->toPlainText() : QString("<missing>");
    }
};

struct MenuItem {
    QString name;
    bool enabled;
};

// Opens a text area's right-click menu as the user does, lists its actions
// (by objectName) and, when trigger names one, chooses it before the menu closes.
inline std::vector<MenuItem> openMenu(QPlainTextEdit* area, const QString& trigger = {}) {
    std::vector<MenuItem> items;
    int tries = 0;
    std::function<void()> look = [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            if (++tries < 200) QTimer::singleShot(5, look);
            return;
        }
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            items.push_back({a->objectName(), a->isEnabled()});
            if (!trigger.isEmpty() && a->objectName() == trigger) chosen = a;
        }
        if (chosen && chosen->isEnabled()) chosen->trigger();
        menu->close();
    };
    QTimer::singleShot(0, look);
    const QPoint pos(10, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, area->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(area->viewport(), &event);
    QApplication::processEvents();
    return items;
}

}  // namespace velmora::testing
