// The desktop's manners: window stacking, the keyboard, descriptions for
// assistive technology, Qt's Japanese texts, full-width input and undo.

#include <unistd.h>

#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QWindow>
#include <filesystem>
#include <fstream>

#include "core/layout.h"
#include "gui_fixture.h"
#include "ui/file_lists.h"
#include "ui/graph_window.h"

namespace fs = std::filesystem;
using velmora::testing::GuiTest;

namespace {

class DesktopTest : public GuiTest {
public:
    // for the lambdas of the case tables
    using GuiTest::click;
    using GuiTest::desk;
    using GuiTest::form;
    using GuiTest::messages;
    using GuiTest::p;
    using GuiTest::ws;

    void menu(const char* name) {
        auto* a = form("frmMain")->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
        QApplication::processEvents();
    }
    void activate(QWidget* w) {
        w->activateWindow();
        QApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    void key(const std::string& formName, const std::string& name, Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        auto* w = widget<QWidget>(formName, name);
        ASSERT_NE(w, nullptr) << name;
        QTest::keyClick(w, k, mods);
        QApplication::processEvents();
    }
    std::string focused() const { return desk.focus(); }
    velmora::MatrixTextEdit* area(const std::string& formName, const std::string& name) {
        return widget<velmora::MatrixTextEdit>(formName, name);
    }
    void undo(const std::string& formName, const std::string& name) {
        key(formName, name, Qt::Key_Z, Qt::ControlModifier);
    }
    void redo(const std::string& formName, const std::string& name) {
        key(formName, name, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }
};

// ---- stacking ----------------------------------------------------------------

TEST_F(DesktopTest, SecondaryWindowsHaveNoOwnerAndAClickRaisesTheMainWindow) {
    struct Case {
        const char* form;
        std::function<void(DesktopTest&)> open;
    } cases[] = {
        {"frmC", [](DesktopTest& t) { t.click("frmMain", "cmdOpenC"); }},
        {"frmGraph", [](DesktopTest& t) {
             t.p.setTextA("1\t3\t2");
             t.menu("mnuGraphA");
         }},
        {"frmMatA", [](DesktopTest& t) { t.menu("mnuA"); }},
        {"frmMe", [](DesktopTest& t) { t.menu("mnuHelpVer"); }},
        {"frmLoad", [](DesktopTest& t) { t.menu("mnuFileLoad"); }},
        {"frmSave", [](DesktopTest& t) { t.menu("mnuFileSave"); }},
    };
    QWidget* main = form("frmMain");
    for (auto& c : cases) {
        SCOPED_TRACE(c.form);
        c.open(*this);
        QWidget* w = form(c.form);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->parentWidget(), nullptr);
        EXPECT_EQ(w->windowType(), Qt::Window);  // not a dialog, tool or sheet: nothing keeps it above
        ASSERT_NE(w->windowHandle(), nullptr);
        EXPECT_EQ(w->windowHandle()->transientParent(), nullptr);
        activate(w);
        // a click on the main window brings it to the front
        QTest::mouseClick(main->findChild<QWidget*>("cmdAM"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main));
        EXPECT_EQ(QApplication::activeWindow(), main);
        EXPECT_TRUE(w->isVisible());  // and the secondary window stays open behind it
    }
}

TEST_F(DesktopTest, MainWindowHasNoMinimizeOrMaximizeButton) {
    const Qt::WindowFlags f = form("frmMain")->windowFlags();
    EXPECT_TRUE(f & Qt::CustomizeWindowHint);
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
}

// ---- keys --------------------------------------------------------------------

TEST_F(DesktopTest, EnterPressesTheFocusedButton) {
    struct Case {
        const char* form;
        const char* button;
        std::function<void(DesktopTest&)> before;
        std::function<void(DesktopTest&)> check;
    } cases[] = {
        {"frmMain", "cmdTrans", [](DesktopTest& t) { t.p.setTextA("1\t2"); },
         [](DesktopTest& t) { EXPECT_EQ(t.p.textA(), " 1\r\n 2\r\n"); }},
        {"frmMain", "cmdOpenC", [](DesktopTest&) {},
         [](DesktopTest& t) { EXPECT_EQ(t.desk.formState("frmC"), velmora::FormState::Shown); }},
        {"frmMatA", "cmdOK",
         [](DesktopTest& t) {
             t.menu("mnuA");
             t.p.setText("frmMatA.txtATate", "30");
         },
         [](DesktopTest& t) {
             EXPECT_EQ(t.ws.memATate, 30);
             EXPECT_EQ(t.form("frmMatA"), nullptr);
         }},
        {"frmMe", "cmdOK", [](DesktopTest& t) { t.menu("mnuHelpVer"); },
         [](DesktopTest& t) { EXPECT_EQ(t.form("frmMe"), nullptr); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.button);
        c.before(*this);
        auto* b = widget<QPushButton>(c.form, c.button);
        ASSERT_NE(b, nullptr);
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Return);
        QApplication::processEvents();
        c.check(*this);
    }
    // the keypad's Enter too
    p.setTextA("3\t4");
    auto* trans = widget<QPushButton>("frmMain", "cmdTrans");
    trans->setFocus();
    QTest::keyClick(trans, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(p.textA(), " 3\r\n 4\r\n");
}

TEST_F(DesktopTest, EscapeCancelsTheDialogsAndClosesAbout) {
    struct Case {
        const char* form;
        const char* menuItem;
        const char* focus;  // the control that has the focus when Escape is pressed
    } cases[] = {
        {"frmMatA", "mnuA", "txtATate"},   {"frmMatB", "mnuB", "txtBYoko"}, {"frmMatC", "mnuC", "cmdOK"},
        {"frmLoad", "mnuFileLoad", "fileLoad"}, {"frmSave", "mnuFileSave", "txtFname"},
        {"frmMe", "mnuHelpVer", "cmdOK"},
    };
    p.setTextA("7");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        menu(c.menuItem);
        ASSERT_NE(form(c.form), nullptr);
        if (std::string(c.form) == "frmMatA") p.setText("frmMatA.txtATate", "5");
        activate(form(c.form));
        auto* w = widget<QWidget>(c.form, c.focus);
        ASSERT_NE(w, nullptr);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(form(c.form), nullptr);
    }
    // Cancel changed nothing
    EXPECT_EQ(ws.memATate, 200);
    EXPECT_EQ(p.textA(), "7");
    EXPECT_TRUE(messages.empty());
}

TEST_F(DesktopTest, CtrlTabMovesTheFocusOutOfTheTextAreas) {
    click("frmMain", "cmdOpenC");
    struct Case {
        const char* form;
        const char* area;
    } cases[] = {{"frmMain", "rtxtA"}, {"frmMain", "rtxtB"}, {"frmC", "rtxtC"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        activate(form(c.form));
        auto* e = area(c.form, c.area);
        ASSERT_NE(e, nullptr);
        e->setPlainText("1");
        e->setFocus();
        QTest::keyClick(e, Qt::Key_Tab);  // plain Tab is data
        EXPECT_EQ(e->toPlainText(), "\t1");
        EXPECT_TRUE(e->hasFocus());
        QTest::keyClick(e, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_FALSE(e->hasFocus());
        QWidget* next = QApplication::focusWidget();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->window(), form(c.form));
        e->setFocus();
        QTest::keyClick(e, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_FALSE(e->hasFocus());
        EXPECT_NE(QApplication::focusWidget(), next);  // backwards is elsewhere
        EXPECT_EQ(e->toPlainText(), "\t1");           // no key became text
    }
    // forward from A, the first button after it is reached at once
    activate(form("frmMain"));
    area("frmMain", "rtxtA")->setFocus();
    QTest::keyClick(area("frmMain", "rtxtA"), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), widget<QWidget>("frmMain", "rtxtB"));
}

TEST_F(DesktopTest, MenuShortcutsAreShownAndWork) {
    int helpOpened = 0;
    desk.setHelpOpener([&] { ++helpOpened; });
    struct Case {
        const char* item;
        const char* shown;
        QKeyCombination keys;
        std::function<bool(DesktopTest&)> done;
    } cases[] = {
        {"mnuFileLoad", "Ctrl+O", Qt::CTRL | Qt::Key_O, [](DesktopTest& t) { return t.form("frmLoad") != nullptr; }},
        {"mnuFileSave", "Ctrl+S", Qt::CTRL | Qt::Key_S, [](DesktopTest& t) { return t.form("frmSave") != nullptr; }},
        {"mnuHelpHelp", "F1", QKeyCombination(Qt::Key_F1), [&](DesktopTest&) { return helpOpened == 1; }},
        {"mnuFileEnd", "Ctrl+Q", Qt::CTRL | Qt::Key_Q, [](DesktopTest& t) { return t.form("frmMain") == nullptr; }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.item);
        auto* a = form("frmMain")->findChild<QAction*>(c.item);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), c.shown);
        activate(form("frmMain"));
        auto* e = area("frmMain", "rtxtA");
        e->setFocus();
        QTest::keyClick(e, c.keys.key(), c.keys.keyboardModifiers());
        QApplication::processEvents();
        EXPECT_TRUE(c.done(*this));
        for (const char* f : {"frmLoad", "frmSave"}) p.unloadForm(f);
        QApplication::processEvents();
    }
}

TEST_F(DesktopTest, TabInTheSaveDialogReachesOk) {
    menu("mnuFileSave");
    activate(form("frmSave"));
    EXPECT_EQ(focused(), "frmSave.txtFname");
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        seen.push_back(focused());
    }
    EXPECT_NE(std::find(seen.begin(), seen.end(), "frmSave.cmdOK"), seen.end()) << ::testing::PrintToString(seen);
    EXPECT_NE(std::find(seen.begin(), seen.end(), "frmSave.cmdCancel"), seen.end());
}

// ---- descriptions ------------------------------------------------------------

TEST_F(DesktopTest, EveryControlIsDescribed) {
    // load every form, as the user would open it
    click("frmMain", "cmdOpenC");
    menu("mnuA");
    menu("mnuB");
    menu("mnuC");
    menu("mnuHelpVer");
    menu("mnuFileLoad");
    menu("mnuFileSave");
    p.setTextA("1\t2");
    menu("mnuGraphA");
    for (const auto& f : velmora::formDefs()) {
        ASSERT_NE(form(f.name), nullptr) << f.name;
        for (const auto& c : f.controls) {
            SCOPED_TRACE(f.name + "." + c.name);
            auto* w = widget<QWidget>(f.name, c.name);
            switch (c.kind) {
                case velmora::Kind::Button:
                    ASSERT_NE(w, nullptr);
                    // disabled buttons without a command (Jordan) excepted
                    if (!registry.find(f.name + "." + c.name, velmora::Event::Click)) break;
                    EXPECT_FALSE(w->toolTip().isEmpty());
                    EXPECT_EQ(w->accessibleDescription(), w->toolTip());
                    break;
                case velmora::Kind::TextArea:
                case velmora::Kind::TextBox:
                case velmora::Kind::DirList:
                case velmora::Kind::FileList:
                case velmora::Kind::Surface:
                    ASSERT_NE(w, nullptr);
                    EXPECT_FALSE(w->accessibleName().isEmpty());
                    break;
                default: break;
            }
        }
    }
    struct Named {
        const char* form;
        const char* control;
        const char* name;
    } names[] = {
        {"frmMain", "rtxtA", "行列 A"},         {"frmMain", "rtxtB", "行列 B"},
        {"frmC", "rtxtC", "行列 C"},            {"frmMain", "txtN", "N"},
        {"frmC", "txtT", "t"},                  {"frmMatA", "txtATate", "行列 A のタテ"},
        {"frmMatB", "txtBYoko", "行列 B のヨコ"}, {"frmMatC", "txtMatCTate", "行列 C のタテ"},
        {"frmSave", "txtFname", "ファイル名"},  {"frmMain", "cmdAM", "M (行列 A を記憶)"},
        {"frmMain", "cmdMB", "RM (記憶を行列 B へ)"}, {"frmC", "cmdMC", "RM (記憶を行列 C へ)"},
    };
    for (const auto& n : names)
        EXPECT_EQ(widget<QWidget>(n.form, n.control)->accessibleName(), QString::fromUtf8(n.name)) << n.control;
    struct Buddy {
        const char* form;
        const char* label;
        const char* control;
    } buddies[] = {
        {"frmMain", "lblA", "rtxtA"}, {"frmMain", "lblB", "rtxtB"}, {"frmMain", "lblN", "txtN"},
        {"frmC", "lblC", "rtxtC"},    {"frmC", "lblT", "txtT"},     {"frmMatA", "lblMatATate", "txtATate"},
        {"frmMatB", "Label1(1)", "txtBYoko"}, {"frmSave", "lblFname", "txtFname"},
    };
    for (const auto& b : buddies)
        EXPECT_EQ(widget<QLabel>(b.form, b.label)->buddy(), widget<QWidget>(b.form, b.control)) << b.label;
    // a command's tooltip is its registry summary
    EXPECT_EQ(widget<QWidget>("frmMain", "cmdTrans")->toolTip(),
              QString::fromStdString(registry.find("frmMain.cmdTrans", velmora::Event::Click)->summary));
}

}  // namespace
