// The desktop's manners: window stacking, the keyboard, descriptions for
// assistive technology, Qt's Japanese texts, full-width input and undo.

#include <unistd.h>

#include <QClipboard>
#include <QDropEvent>
#include <QFileDialog>
#include <QFontInfo>
#include <QMessageBox>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTranslator>
#include <QMenu>
#include <QMimeData>
#include <QWindow>
#include <filesystem>
#include <fstream>

#include "core/layout.h"
#include "core/messages.h"
#include "gui_fixture.h"
#include "ui/file_lists.h"
#include "ui/graph_window.h"
#include "ui/help_window.h"
#include "ui/translation.h"

namespace fs = std::filesystem;
using velmora::testing::GuiTest;

namespace {

// The using declarations make GuiTest's protected members public, so the lambdas in the case
// tables, which receive a DesktopTest&, can call them.
class DesktopTest : public GuiTest {
public:
    // for the lambdas of the case tables
    using GuiTest::click;
    using GuiTest::desk;
    using GuiTest::form;
    using GuiTest::messages;
    using GuiTest::p;
    using GuiTest::ws;

    // Triggers a main-window action by its object name, as choosing it from the menu does;
    // processing events afterwards lets the window it opens appear before the test looks for it.
    void menu(const char* name) {
        auto* a = form("frmMain")->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
        QApplication::processEvents();
    }
    // Key and focus checks need the window active; if it never becomes active, the ASSERT ends
    // only this helper, with a failure recorded for the test.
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
    // The desk names the focused control as form.control, for example frmSave.txtFname.
    std::string focused() const { return desk.focus(); }
    // Types any text, one key event a character (QTest's key clicks know ASCII only).
    void typeAny(const std::string& formName, const std::string& name, const QString& text) {
        auto* w = widget<QWidget>(formName, name);
        ASSERT_NE(w, nullptr) << name;
        w->setFocus();
        for (QChar c : text) {
            // A character below 0x80 goes through type, which turns tabs and line ends into keys;
            // any other is sent as a press and a release with Key_unknown and the character as the
            // event text, so a full-width ３ reaches the widget as typed text.
            if (c.unicode() < 0x80) {
                type(formName, name, QString(c));
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &release);
        }
    }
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
    // Each case names a secondary window and the way the user opens it.
    struct Case {
        const char* form;
        std::function<void(DesktopTest&)> open;
    } cases[] = {
        {"frmC", [](DesktopTest& t) { t.click("frmMain", "cmdOpenC"); }},
        {"frmGraph", [](DesktopTest& t) {
             // A needs data before its graph can be drawn.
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
        // With no parent widget and no transient parent, nothing ties the window above the main
        // window.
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

// The main window can grow, so it may be maximized; it has no minimize button.
TEST_F(DesktopTest, MainWindowHasNoMinimizeButtonButMayBeMaximized) {
    const Qt::WindowFlags f = form("frmMain")->windowFlags();
    EXPECT_TRUE(f & Qt::CustomizeWindowHint);
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(f & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
}

// ---- keys --------------------------------------------------------------------

TEST_F(DesktopTest, EnterPressesTheFocusedButton) {
    // Each case prepares with before, presses Return on the focused button and checks the click's
    // effect: cmdTrans turns the row 1 2 into a column, each number written with a leading space
    // and a CR LF, and OK on frmMatA stores 30 rows and closes the dialog.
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
        // Return goes to the button that has the focus, in whichever window it is.
        QTest::keyClick(b, Qt::Key_Return);
        QApplication::processEvents();
        c.check(*this);
    }
    // the keypad's Enter too
    p.setTextA("3\t4");
    auto* trans = widget<QPushButton>("frmMain", "cmdTrans");
    trans->setFocus();
    // KeypadModifier marks the Enter of the number pad, a key of its own, which must press the
    // button as Return does.
    QTest::keyClick(trans, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(p.textA(), " 3\r\n 4\r\n");
    // and in the help window
    velmora::HelpWindow help;
    help.showIndex();
    help.browser()->setSource(QUrl(QString::fromLatin1(velmora::kHelpIndexUrl) + "#keyboard"));
    auto* home = help.findChild<QPushButton*>("helpHome");
    ASSERT_NE(home, nullptr);
    home->setFocus();
    QTest::keyClick(home, Qt::Key_Return);
    EXPECT_EQ(help.browser()->source(), QUrl(QString::fromLatin1(velmora::kHelpIndexUrl)));
    help.hide();
}

TEST_F(DesktopTest, EscapeCancelsTheDialogsAndClosesAbout) {
    // Each case opens a dialog from its menu and presses Escape in a control of a different kind:
    // a text box, a button or a file list.
    struct Case {
        const char* form;
        const char* menuItem;
        const char* focus;  // the control that has the focus when Escape is pressed
    } cases[] = {
        {"frmMatA", "mnuA", "txtATate"},   {"frmMatB", "mnuB", "txtBYoko"}, {"frmMatC", "mnuC", "cmdOK"},
        {"frmLoad", "mnuFileLoad", "fileLoad"}, {"frmSave", "mnuFileSave", "txtFname"},
        {"frmMe", "mnuHelpVer", "cmdOK"},
    };
    // The text in A and the row count typed below for frmMatA let the last checks show that Escape
    // discarded everything.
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

// In a text area plain Tab is data; Ctrl+Tab and Ctrl+Shift+Tab leave the area, forwards to
// another control of the same window and backwards to a different one, without inserting anything.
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
        // The cursor stays at the start after setPlainText, so the Tab lands before the 1.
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
    // The help opener is replaced by a counter, so F1 can be checked without opening help.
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
    // Each shortcut is pressed while A has the focus, which shows that a text area does not
    // swallow it. mnuFileEnd comes last because it closes the main window, which every earlier
    // case uses.
    for (auto& c : cases) {
        SCOPED_TRACE(c.item);
        auto* a = form("frmMain")->findChild<QAction*>(c.item);
        ASSERT_NE(a, nullptr);
        // PortableText gives the same English key names in any locale, so Ctrl+O compares as
        // written.
        EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), c.shown);
        activate(form("frmMain"));
        auto* e = area("frmMain", "rtxtA");
        e->setFocus();
        QTest::keyClick(e, c.keys.key(), c.keys.keyboardModifiers());
        QApplication::processEvents();
        EXPECT_TRUE(c.done(*this));
        // Load and save dialogs are unloaded after each case, so the next case starts with neither
        // open.
        for (const char* f : {"frmLoad", "frmSave"}) p.unloadForm(f);
        QApplication::processEvents();
    }
}

TEST_F(DesktopTest, TabInTheSaveDialogReachesOk) {
    menu("mnuFileSave");
    activate(form("frmSave"));
    EXPECT_EQ(focused(), "frmSave.txtFname");
    // Four Tabs from the file name box must pass both OK and Cancel; the test does not fix their
    // order.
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
    // A form exists only once it is opened, so the test opens each one, the graph too, which needs
    // data in A, before walking formDefs.
    menu("mnuA");
    menu("mnuB");
    menu("mnuC");
    menu("mnuHelpVer");
    menu("mnuFileLoad");
    menu("mnuFileSave");
    p.setTextA("1\t2");
    menu("mnuGraphA");
    // Buttons with a click command need a tooltip that is also their accessible description; text
    // areas, boxes, lists and the drawing surface need an accessible name; other kinds are not
    // checked.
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
    // The exact accessible names some controls must carry.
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
    // Each label's buddy is its control, so the label names the control and the label's shortcut
    // key moves the focus there.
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

// ---- Qt's texts in Japanese --------------------------------------------------

class JapaneseTest : public DesktopTest {
protected:
    QTranslator* translator = nullptr;
    // SetUp installs Qt's own Japanese texts and fails when the qtbase_ja file is missing;
    // TearDown removes and deletes the translator before the base teardown, so no later test sees
    // Japanese texts.
    void SetUp() override {
        DesktopTest::SetUp();
        translator = velmora::installQtJapanese();
        ASSERT_NE(translator, nullptr) << "qtbase_ja is not installed (qt6-translations-l10n)";
    }
    void TearDown() override {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        DesktopTest::TearDown();
    }
    // The texts of a widget's actions, separators left out.
    static QStringList texts(QWidget* w) {
        QStringList out;
        for (QAction* a : w->actions())
            if (!a->isSeparator()) out << a->text();
        return out;
    }
};

// With a selection, each text area's standard menu has seven items; none may keep an English
// caption, and the first must be the Japanese undo text.
TEST_F(JapaneseTest, TextAreaContextMenuIsJapanese) {
    click("frmMain", "cmdOpenC");
    for (auto [f, name] : {std::pair{"frmMain", "rtxtA"}, {"frmMain", "rtxtB"}, {"frmC", "rtxtC"}}) {
        SCOPED_TRACE(name);
        auto* e = area(f, name);
        e->setPlainText("1\t2");
        e->selectAll();
        std::unique_ptr<QMenu> menu(e->createStandardContextMenu());
        const QStringList items = texts(menu.get());
        ASSERT_EQ(items.size(), 7) << items.join(" | ").toStdString();
        for (const QString& item : items) {
            // The part after a tab is the shortcut and & marks the mnemonic, so &Undo\tCtrl+Z is
            // compared as Undo.
            const QString caption = item.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
            for (const char* english : {"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"})
                EXPECT_FALSE(caption.contains(QLatin1String(english))) << item.toStdString();
        }
        EXPECT_TRUE(items.first().startsWith(QStringLiteral("元に戻す"))) << items.join(" | ").toStdString();
    }
}

TEST_F(JapaneseTest, GraphImageSaveDialogIsJapanese) {
    // The dialog must be Qt's own, not the native one, so its buttons and labels are Qt widgets
    // the test can read.
    std::unique_ptr<QFileDialog> dialog(velmora::makeImageSaveDialog(nullptr, "/tmp/graph.png"));
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    // Shown and processed first, so the child widgets report whether they are visible.
    dialog->show();
    QApplication::processEvents();
    QStringList shown;
    for (auto* b : dialog->findChildren<QPushButton*>())
        if (b->isVisible()) shown << b->text();
    for (auto* l : dialog->findChildren<QLabel*>())
        if (l->isVisible() && !l->text().isEmpty()) shown << l->text();
    ASSERT_FALSE(shown.isEmpty());
    // Every visible button and label text is checked against the English captions of a Qt file
    // dialog.
    for (const QString& t : shown) {
        bool english = false;
        for (const QString& word : {QStringLiteral("Save"), QStringLiteral("Cancel"), QStringLiteral("Look in"),
                                    QStringLiteral("File name"), QStringLiteral("Files of type")})
            english |= t.contains(word);
        EXPECT_FALSE(english) << t.toStdString();
    }
    EXPECT_TRUE(shown.join(' ').contains(QStringLiteral("保存"))) << shown.join(" | ").toStdString();
    dialog->hide();
}

// ---- full-width input --------------------------------------------------------

TEST(HalfWidth, NumberCharactersOnly) {
    // halfWidthNumberChars turns full-width digits, signs, the point, the full-width space, & and
    // the letters the cases show (Ｅ, Ｈ, ｈ, Ｏ, Ｄ, Ｆ, ａ, ｂ, ｅ) into ASCII; other full-width
    // characters, such as Ｘ, ｘ, the comma and the brackets, stay as they are.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"１２３４５６７８９０", "1234567890"},
        {"－１．５Ｅ＋２", "-1.5E+2"},
        {"＆Ｈ１Ｆ　＆ｈａｂ　＆Ｏ１７　２Ｄ３　ｅ", "&H1F &hab &O17 2D3 e"},
        {"1２a\t３", "12a\t3"},                      // mixed with ordinary text
        {"Ｘ，ｘ（１）", "Ｘ，ｘ（1）"},             // other full-width characters stay
        {"行列", "行列"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(velmora::halfWidthNumberChars(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// Each case enters full-width text in one of three ways: typed key by key, pasted with Ctrl+V, or
// committed by an input method. Number boxes and text areas must then hold the ASCII form, while
// the file name box keeps the text unchanged.
TEST_F(DesktopTest, FullWidthNumbersAreConvertedAsTypedOrPasted) {
    click("frmMain", "cmdOpenC");
    struct Case {
        const char* form;
        const char* control;
        const char* how;  // "type", "paste" or "ime"
        const char* input;
        const char* expected;
    } cases[] = {
        {"frmMain", "rtxtA", "type", "１２\t－３．５", "12\t-3.5"},
        {"frmMain", "rtxtB", "paste", "１\t２\n３\t４　", "1\t2\n3\t4 "},
        {"frmC", "rtxtC", "ime", "９８", "98"},
        {"frmMain", "txtN", "type", "３", "3"},
        {"frmC", "txtT", "paste", "０．２５", "0.25"},
        {"frmMatA", "txtATate", "type", "３０", "30"},
        {"frmMatC", "txtMatCYoko", "ime", "１２", "12"},
        {"frmSave", "txtFname", "type", "データ１", "データ１"},  // a file name is not a number
    };
    // These menu choices open the A size, C size and save dialogs whose boxes the cases use.
    menu("mnuA");
    menu("mnuC");
    menu("mnuFileSave");
    click("frmMain", "cmdN");
    click("frmC", "cmdHomotopy");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + c.how);
        auto* w = widget<QWidget>(c.form, c.control);
        ASSERT_NE(w, nullptr);
        activate(w->window());
        w->setFocus();
        // Line edits are emptied first, so the result holds only this case's input.
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
        const QString in = QString::fromUtf8(c.input);
        if (std::string(c.how) == "type") {
            typeAny(c.form, c.control, in);
        } else if (std::string(c.how) == "paste") {
            QApplication::clipboard()->setText(in);
            QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        } else {
            // A QInputMethodEvent with only a commit string is what an input method sends when a
            // composed text is confirmed.
            QInputMethodEvent commit;
            commit.setCommitString(in);
            QApplication::sendEvent(w, &commit);
        }
        QApplication::processEvents();
        const QString got = qobject_cast<QLineEdit*>(w) ? qobject_cast<QLineEdit*>(w)->text()
                                                         : qobject_cast<QPlainTextEdit*>(w)->toPlainText();
        EXPECT_EQ(got, QString::fromUtf8(c.expected));
    }
    // the handlers saw the converted text: the size label follows 30 rows
    EXPECT_EQ(p.text("frmMatA.lblMatASize"), " 48KB");
    // and a command reads the converted number
    p.setTextA("");
    // Typing into A and transposing shows that a command reads 2 and 3 from the converted text.
    typeAny("frmMain", "rtxtA", QStringLiteral("２\t３"));
    click("frmMain", "cmdTrans");
    EXPECT_EQ(p.textA(), " 2\r\n 3\r\n");
    // the text areas ask an input method for Latin input
    EXPECT_TRUE(area("frmMain", "rtxtA")->inputMethodHints() & Qt::ImhPreferLatin);
    EXPECT_TRUE(widget<QLineEdit>("frmMain", "txtN")->inputMethodHints() & Qt::ImhPreferLatin);
}

// ---- undo --------------------------------------------------------------------

TEST_F(DesktopTest, EveryReplacementByACommandIsOneUndoStep) {
    // Each case replaces an area with a command; undo, redo and undo again must move exactly
    // between the text before and the text after, which shows the replacement is one step. Where
    // the area held typed text, undo must give that text back.
    click("frmMain", "cmdOpenC");
    struct Case {
        const char* command;  // form.control clicked
        const char* form;     // the area the command replaces
        const char* area;
        std::function<void(DesktopTest&)> before;
    } cases[] = {
        {"frmMain.cmdTrans", "frmMain", "rtxtA", [](DesktopTest& t) { t.p.setTextA("1\t2"); }},
        {"frmMain.cmdInverse", "frmMain", "rtxtB",
         [](DesktopTest& t) {
             t.p.setTextA("2");
             t.p.setTextB("typed B");
         }},
        {"frmMain.cmdSum", "frmC", "rtxtC",
         [](DesktopTest& t) {
             t.p.setTextA("1");
             t.p.setTextB("2");
             t.p.setTextC("typed C");
         }},
        {"frmMain.cmdMA", "frmMain", "rtxtA",
         [](DesktopTest& t) {
             // cmdMA writes the memory text into A, so the memory is filled first.
             t.ws.memText = "5\t6";
             t.p.setTextA("typed A");
         }},
        {"frmMain.cmdClear", "frmMain", "rtxtA", [](DesktopTest& t) { t.p.setTextA("typed A"); }},
        {"frmMain.cmdExch", "frmMain", "rtxtB",
         [](DesktopTest& t) {
             t.p.setTextA("a");
             t.p.setTextB("typed B");
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.command);
        c.before(*this);
        auto* e = area(c.form, c.area);
        ASSERT_NE(e, nullptr);
        const std::string control = std::string(c.form) + "." + c.area;
        const std::string before = p.text(control);
        // The command is dispatched directly, not clicked; the ASSERT stops the case if no handler
        // took it.
        ASSERT_TRUE(p.dispatch(c.command, velmora::Event::Click));
        const std::string after = p.text(control);
        // If the text did not change, undo would prove nothing.
        ASSERT_NE(after, before);
        undo(c.form, c.area);
        EXPECT_EQ(p.text(control), before);
        redo(c.form, c.area);
        EXPECT_EQ(p.text(control), after);
        undo(c.form, c.area);
        EXPECT_EQ(p.text(control), before);
    }
}

TEST_F(DesktopTest, HomotopyWritingATwiceIsOneStepAndTypingInterleaves) {
    // With B = 2, C = 4 and t = 0.5, Return in the t box writes 3, halfway between them, into A.
    click("frmMain", "cmdOpenC");
    p.setTextB("2");
    p.setTextC("4");
    p.setTextA("typed");
    click("frmC", "cmdHomotopy");
    p.setText("frmC.txtT", "0.5");
    QTest::keyClick(widget<QWidget>("frmC", "txtT"), Qt::Key_Return);
    EXPECT_EQ(p.textA(), " 3\r\n");
    activate(form("frmMain"));
    // The cursor sits at the start of A, so the typed 9 goes before the result.
    type("frmMain", "rtxtA", "9");  // the user types after the command
    EXPECT_EQ(p.textA(), "9 3\r\n");
    undo("frmMain", "rtxtA");  // the typing first
    EXPECT_EQ(p.textA(), " 3\r\n");
    undo("frmMain", "rtxtA");  // then the whole command: empty, then the result, in one step
    EXPECT_EQ(p.textA(), "typed");
}

TEST_F(DesktopTest, UndoGivesBackATransposedPastTheCapacity) {
    std::string rows;
    // 250 rows of three numbers, 50 more than the 200 rows A holds.
    for (int i = 0; i < 250; ++i) rows += std::to_string(i) + "\t1\t2\r\n";
    p.setTextA(rows);
    click("frmMain", "cmdTrans");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], velmora::msg::kEnlargeA);
    EXPECT_NE(p.textA(), rows);  // the transpose of the first 200 rows, as specified
    // Row 200 begins with 200; in the transposed first line it would follow a tab as \t 200, so
    // its absence shows the cut at 200 rows.
    EXPECT_EQ(p.textA().find("\t 200"), std::string::npos);
    // Undo brings back the text as it was set, with the rows the command could not read.
    undo("frmMain", "rtxtA");
    EXPECT_EQ(p.textA(), rows);  // rows 200 to 249 are back
}

TEST_F(DesktopTest, ALoadWithoutAFileLosesNothing) {
    // The process id in the folder's name keeps runs at the same time apart; the folder stays
    // empty, so the load dialog lists no file.
    const fs::path dir = fs::temp_directory_path() / ("velmora-undo-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ws.appPath = dir.string();
    p.setTextA("1\t2\r\n3\t4");
    menu("mnuFileLoad");
    click("frmLoad", "cmdOK");  // no file selected
    EXPECT_EQ(p.textA(), "1\t2\r\n3\t4");
    // One message, and the text of A is unchanged.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_NE(form("frmLoad"), nullptr) << "the dialog stays for another choice";
    fs::remove_all(dir);
}

TEST_F(DesktopTest, UndoHistoryStaysBounded) {
    auto* a = area("frmMain", "rtxtA");
    p.setTextA("small");
    // a result larger than one step may be is set, not kept for undo
    std::string big;
    // Characters take two bytes in the undo history, so half the step limit in characters equals
    // the limit in bytes, and 11/10 of it is just over. With a limit of 1,000,000 bytes, big would
    // have at least 550,000 characters, that is 1,100,000 bytes.
    const std::size_t chars = velmora::MatrixTextEdit::kUndoStepLimit / 2 * 11 / 10;
    while (big.size() < chars) big += "1234567\t1234567\t1234567\t1234567\t1234567\t1234567\t1234567\t1234567\r\n";
    ws.memText = big;
    click("frmMain", "cmdMA");
    EXPECT_FALSE(a->holding());
    EXPECT_EQ(p.textA().size(), big.size());
    // Such a result is set without any undo step, and a later undo leaves it in place.
    EXPECT_FALSE(a->document()->isUndoAvailable());
    undo("frmMain", "rtxtA");
    EXPECT_TRUE(p.textA() == big);  // nothing to go back to, and no harm
    // the next ordinary command is undoable again
    p.setTextA("1\t2");
    click("frmMain", "cmdTrans");
    undo("frmMain", "rtxtA");
    EXPECT_EQ(p.textA(), "1\t2");
    // medium replacements: the oldest history is dropped once the budget is reached
    const std::string medium(velmora::MatrixTextEdit::kUndoStepLimit / 8, '5');
    for (int i = 0; i < 40; ++i) {
        ws.memText = medium + std::to_string(i);
        click("frmMain", "cmdMA");
    }
    // each step holds the old and the new text: at most budget / (2 x 2 bytes x size) steps
    const int most = static_cast<int>(velmora::MatrixTextEdit::kUndoBudget / (4 * medium.size()));
    EXPECT_GE(a->document()->availableUndoSteps(), 0);
    EXPECT_LE(a->document()->availableUndoSteps(), most);
    // what is kept is exact: each undo gives back the text before
    const int steps = a->document()->availableUndoSteps();
    // The last replacement wrote medium + 39, so the i-th undo must give medium + 38 - i: the
    // steps kept are the newest ones, in order.
    for (int i = 0; i < steps; ++i) {
        undo("frmMain", "rtxtA");
        EXPECT_TRUE(p.textA() == medium + std::to_string(38 - i)) << i;
    }
}

// ---- smaller things ----------------------------------------------------------

TEST_F(DesktopTest, DroppedFilesOnTheMainWindow) {
    // A folder of its own holds a subfolder, a two-by-two matrix file and a plain text file.
    const fs::path dir = fs::temp_directory_path() / ("velmora-drop-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    std::ofstream(dir / "m.mat", std::ios::binary) << "1\t2\r\n3\t4\r\n";
    std::ofstream(dir / "b.txt", std::ios::binary) << "9";
    // Builds drag data that carries the named files of that folder as local file URLs.
    auto urls = [&](std::initializer_list<const char*> names) {
        auto* data = new QMimeData;
        QList<QUrl> list;
        for (const char* n : names) list << QUrl::fromLocalFile(QString::fromStdString((dir / n).string()));
        data->setUrls(list);
        return data;
    };
    // Each case drops files on A, on B or on the main window itself; message is the one text
    // expected, or null when the .mat file must load into A.
    struct Case {
        const char* target;  // where the files are dropped
        std::initializer_list<const char*> files;
        const char* message;  // nullptr: loaded
    } cases[] = {
        {"rtxtA", {"m.mat"}, nullptr},     {"window", {"m.mat"}, nullptr},
        {"rtxtB", {"m.mat"}, nullptr},     {"rtxtA", {"b.txt"}, velmora::msg::kDropNotMat},
        {"window", {"folder"}, velmora::msg::kDropFolder},
        {"rtxtA", {"m.mat", "b.txt"}, velmora::msg::kDropOneFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + *c.files.begin());
        p.setTextA("typed");
        p.setTextB("");
        // The caption and the messages are reset, so each case checks only its own drop.
        desk.setCaption("frmMain", "Velmora");
        messages.clear();
        // Drops on a text area go to its viewport, which is where a scroll area's contents receive
        // drag events.
        QWidget* target = std::string(c.target) == "window"
                              ? static_cast<QWidget*>(form("frmMain"))
                              : area("frmMain", c.target)->viewport();
        std::unique_ptr<QMimeData> data(urls(c.files));
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        EXPECT_TRUE(drop.isAccepted());
        QApplication::processEvents();
        EXPECT_EQ(p.textB(), "");  // never the path as text
        if (c.message) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], c.message);
            EXPECT_EQ(p.textA(), "typed");
        } else {
            EXPECT_TRUE(messages.empty());
            // Even a drop on B loads the file into A and leaves B empty; the caption then names
            // the file, and its folder becomes appPath.
            EXPECT_EQ(p.textA(), "1\t2\r\n3\t4\r\n");
            EXPECT_EQ(desk.caption("frmMain"), "Velmora: m.mat");
            EXPECT_EQ(ws.appPath, dir.string());
            undo("frmMain", "rtxtA");  // and the typed text is one undo away
            EXPECT_EQ(p.textA(), "typed");
        }
    }
    // the C window does not take files (it cannot load them) and never inserts their paths
    click("frmMain", "cmdOpenC");
    // The C window gets a drop with no drag-enter before it; it must neither load the file nor
    // insert its path.
    std::unique_ptr<QMimeData> data(urls({"m.mat"}));
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area("frmC", "rtxtC")->viewport(), &drop);
    QApplication::processEvents();
    EXPECT_EQ(p.textC(), "");
    fs::remove_all(dir);
}

TEST_F(DesktopTest, MessageBoxIsWideEnoughForItsTitle) {
    struct Case {
        const char* text;
        const char* title;
    } cases[] = {
        {velmora::msg::kFileError, velmora::msg::kLoadTitle},
        {velmora::msg::kFileError, velmora::msg::kSaveTitle},
        {"OK", "Velmora"},
    };
    allowModal<QMessageBox>();  // each box is shown for a moment and hidden again
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::unique_ptr<QMessageBox> box(
            velmora::makeMessageBox(form("frmMain"), c.text, c.title, velmora::Icon::Exclamation));
        box->show();
        QApplication::processEvents();
        // The title is measured in the title bar's font; the box must be at least that wide plus
        // 100 pixels.
        const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
        EXPECT_GE(box->width(), metrics.horizontalAdvance(QString::fromUtf8(c.title)) + 100);
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.text));
        box->hide();
    }
}

// A note's box has the information icon, an error keeps the icon it asks for.
TEST_F(DesktopTest, NotesHaveTheInformationIcon) {
    // An ill-conditioned warning built around a sample number, as the program writes it.
    const std::string warning =
        std::string(velmora::msg::kIllConditionedHead) + "1.6E+13" + velmora::msg::kIllConditionedTail;
    // With Icon::None, the notes on pivoting, scaling and ill conditioning get the information
    // icon, but kNoInverse gets no icon; an Exclamation request shows as Warning.
    struct Case {
        std::string text;
        velmora::Icon icon;
        QMessageBox::Icon shown;
    } cases[] = {
        {velmora::msg::kCheckPivoting, velmora::Icon::None, QMessageBox::Information},
        {velmora::msg::kCheckScaled, velmora::Icon::None, QMessageBox::Information},
        {warning, velmora::Icon::None, QMessageBox::Information},
        {velmora::msg::kNoInverse, velmora::Icon::None, QMessageBox::NoIcon},
        {velmora::msg::kFileError, velmora::Icon::Exclamation, QMessageBox::Warning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::unique_ptr<QMessageBox> box(velmora::makeMessageBox(form("frmMain"), c.text, "Velmora", c.icon));
        EXPECT_EQ(box->icon(), c.shown);
    }
}

TEST_F(DesktopTest, HelpIsRegularWeightInThePalettesColours) {
    velmora::HelpWindow help;
    help.showIndex();
    QApplication::processEvents();
    // The help browser's font must not be bold, either as set or as resolved by the font system.
    EXPECT_FALSE(help.browser()->font().bold());
    EXPECT_FALSE(QFontInfo(help.browser()->font()).bold());
    // a dark palette: the tables and examples take its colours, not fixed light ones
    QPalette dark;
    // A dark palette: its alternate base and text colours must show up in the default style sheet,
    // and the two fixed light colours named below must be gone from the page.
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, QColor(50, 50, 60));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    help.setPalette(dark);
    QApplication::processEvents();
    const QString css = help.browser()->document()->defaultStyleSheet();
    EXPECT_TRUE(css.contains(QColor(50, 50, 60).name())) << css.toStdString();
    EXPECT_TRUE(css.contains(QColor(230, 230, 230).name()));
    const QString html = help.browser()->document()->toHtml();
    EXPECT_FALSE(html.contains(QStringLiteral("#e8ecf4")));
    EXPECT_FALSE(html.contains(QStringLiteral("#f4f4f4")));
    help.hide();
}

TEST_F(DesktopTest, LoadDialogHighlightsNoFileBeforeOneIsChosen) {
    const fs::path dir = fs::temp_directory_path() / ("velmora-highlight-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Two files in a folder of their own, made the program's folder before the load dialog opens.
    for (const char* n : {"a.mat", "b.mat"}) std::ofstream(dir / n) << "1";
    ws.appPath = dir.string();
    menu("mnuFileLoad");
    activate(form("frmLoad"));
    auto* list = widget<velmora::FileList>("frmLoad", "fileLoad");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(focused(), "frmLoad.fileLoad");
    // The list has the focus but no selection and no current item, so nothing looks chosen; Down
    // then picks a.mat, the first file.
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_FALSE(list->currentIndex().isValid());  // nothing drawn as current
    // the keyboard still chooses: Down takes the first file
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->selectedName(), "a.mat");
    fs::remove_all(dir);
}
