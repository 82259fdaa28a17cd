// Memory size dialogs, the About box and the help window, offscreen.

#include <QTextBrowser>

#include "core/messages.h"
#include "gui_fixture.h"
#include "ui/help_install.h"
#include "ui/help_window.h"

using velmora::HelpWindow;
using velmora::testing::GuiTest;

namespace {

// Fixture for the dialog tests: each test starts from the base desktop and has the help installed
// with no language callback, so help opens at the default index, velmora::kHelpIndexUrl.
class GuiDialogsTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        velmora::installHelp(desk);
    }
    // ASSERT_NE inside a void helper only returns from the helper, so a missing action is reported
    // and not triggered, and the calling test goes on. processEvents lets the action's queued
    // effects happen before the caller checks them.
    void menu(const char* name) {
        auto* a = form("frmMain")->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
        QApplication::processEvents();
    }
    // A missing label yields "<missing>", so the comparison fails with readable text instead of
    // dereferencing null.
    QString label(const std::string& f, const std::string& name) {
        auto* l = widget<QLabel>(f, name);
        return l ? l->text() : QString("<missing>");
    }
    // Looks up the help window as a child of frmMain; it is nullptr until help is first opened.
    HelpWindow* help() { return form("frmMain")->findChild<HelpWindow*>(); }
};

}  // namespace

// The size label matches rows × cols × 8 / 1000 rounded down: 200×200 gives 320, 110×200 gives
// 176, 110×11 gives 9 (9.68), and 110×110 gives 96.
TEST_F(GuiDialogsTest, MemoryDialogFollowsTypingAndOkReplacesTheStore) {
    menu("mnuA");
    ASSERT_NE(form("frmMatA"), nullptr);
    EXPECT_TRUE(form("frmMatA")->isVisible());
    EXPECT_EQ(form("frmMatA")->windowTitle(), "行列 A の設定");
    auto* rows = widget<QLineEdit>("frmMatA", "txtATate");
    auto* cols = widget<QLineEdit>("frmMatA", "txtAYoko");
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->text(), " 200");
    EXPECT_EQ(cols->text(), " 200");
    EXPECT_EQ(label("frmMatA", "lblMatASize"), " 320KB");
    // Selecting first makes the typed text replace " 200" instead of being added to it.
    rows->selectAll();
    type("frmMatA", "txtATate", "110");
    EXPECT_EQ(label("frmMatA", "lblMatASize"), " 176KB");
    cols->selectAll();
    type("frmMatA", "txtAYoko", "11");
    EXPECT_EQ(label("frmMatA", "lblMatASize"), " 9KB");  // each keystroke: 1 then 11
    type("frmMatA", "txtAYoko", "0");
    EXPECT_EQ(label("frmMatA", "lblMatASize"), " 96KB");
    click("frmMatA", "cmdOK");
    QApplication::processEvents();
    // The form is checked only after processEvents, so a deferred close has taken effect.
    EXPECT_EQ(form("frmMatA"), nullptr);
    EXPECT_EQ(ws.memATate, 110);
    EXPECT_EQ(ws.memAYoko, 110);
    EXPECT_EQ(ws.MatA.xMax(), 110);
    EXPECT_TRUE(messages.empty());
}

// A negative size is refused with one message while the dialog stays open and the store keeps 200;
// Cancel then closes the dialog without touching the store.
TEST_F(GuiDialogsTest, MemoryDialogRefusalAndCancel) {
    menu("mnuC");
    auto* rows = widget<QLineEdit>("frmMatC", "txtMatCTate");
    ASSERT_NE(rows, nullptr);
    rows->selectAll();
    type("frmMatC", "txtMatCTate", "-3");
    click("frmMatC", "cmdOK");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], velmora::msg::kMemBadSize);
    ASSERT_NE(form("frmMatC"), nullptr);
    EXPECT_EQ(ws.memCTate, 200);
    click("frmMatC", "cmdCancel");
    QApplication::processEvents();
    EXPECT_EQ(form("frmMatC"), nullptr);
    EXPECT_EQ(ws.MatC.yMax(), 200);
}

// The box opens from the credit label or from the menu. A second request brings the existing box
// forward instead of making a new one, and OK gets focus both times.
TEST_F(GuiDialogsTest, AboutBoxFromTheCreditLineAndTheMenu) {
    click("frmMain", "Label1");
    auto* about = form("frmMe");
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(widget<QLabel>("frmMe", "Label3")->text(), "Velmora");
    EXPECT_EQ(widget<QLabel>("frmMe", "Label4")->text(), "Ver.1.0.");
    EXPECT_EQ(desk.focus(), "frmMe.cmdOK");
    menu("mnuHelpVer");
    EXPECT_EQ(form("frmMe"), about) << "the same box is brought forward";
    EXPECT_EQ(desk.focus(), "frmMe.cmdOK");
    click("frmMe", "cmdOK");
    QApplication::processEvents();
    EXPECT_EQ(form("frmMe"), nullptr);
}

// Closing the help window only hides it: later menu commands and F1 from a text box show the same
// window again.
TEST_F(GuiDialogsTest, HelpMenuAndF1OpenTheHelpDocument) {
    EXPECT_EQ(help(), nullptr);
    menu("mnuHelpHelp");
    HelpWindow* h = help();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(h->browser()->source(), QUrl(velmora::kHelpIndexUrl));
    const QString doc = h->browser()->toPlainText();
    EXPECT_TRUE(doc.contains("Velmora ヘルプ"));
    EXPECT_TRUE(doc.contains("この行列の逆行列は存在しません。"));
    h->close();
    menu("mnuHelpIndex");
    EXPECT_EQ(help(), h);
    EXPECT_TRUE(h->isVisible());
    h->close();
    auto* a = widget<QPlainTextEdit>("frmMain", "rtxtA");
    a->setFocus();
    QTest::keyClick(a, Qt::Key_F1);
    QApplication::processEvents();
    EXPECT_TRUE(h->isVisible());
    EXPECT_TRUE(messages.empty());
}

// F1 and the Help menu open the help in the language the program shows: the
// English edition and English captions for English, the Japanese ones again
// once Japanese is chosen, in the same window.
TEST_F(GuiDialogsTest, HelpOpensInTheChosenLanguage) {
    using velmora::Language;
    // Captured by reference, so changing it later changes what the next opening of help uses.
    Language language = Language::English;
    // Installing again, now with a language callback, is what makes help follow the language here.
    velmora::installHelp(desk, [&language] { return language; });
    auto* a = widget<QPlainTextEdit>("frmMain", "rtxtA");
    a->setFocus();
    QTest::keyClick(a, Qt::Key_F1);
    QApplication::processEvents();
    HelpWindow* h = help();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(h->language(), Language::English);
    const QUrl english(QString::fromLatin1(velmora::helpIndexUrl(Language::English)));
    // The English index must differ from the default one, or the source check below would pass
    // without the language being used.
    EXPECT_NE(english, QUrl(velmora::kHelpIndexUrl));
    EXPECT_EQ(h->browser()->source(), english);
    EXPECT_EQ(h->windowTitle(), "Velmora Help");
    auto caption = [h](const char* name) {
        auto* b = h->findChild<QPushButton*>(name);
        return b ? b->text() : QString("<missing>");
    };
    EXPECT_EQ(caption("helpBack"), "Back");
    EXPECT_EQ(caption("helpForward"), "Forward");
    EXPECT_EQ(caption("helpHome"), "Contents");
    const QString doc = h->browser()->toPlainText();
    EXPECT_TRUE(doc.startsWith("Velmora Help")) << doc.left(80).toStdString();
    EXPECT_TRUE(doc.contains("Eigenvalues were computed by the QR method because sampling the characteristic "
                             "polynomial was not accurate enough."));
    // The English edition must not contain the Japanese sentence that the Japanese edition shows.
    EXPECT_FALSE(doc.contains(QString::fromUtf8(velmora::msg::kNoInverse)));
    // a link within the document, then the contents: still the English edition
    h->browser()->setSource(QUrl(english.toString() + "#keyboard"));
    auto* home = h->findChild<QPushButton*>("helpHome");
    ASSERT_NE(home, nullptr);
    home->click();
    EXPECT_EQ(h->browser()->source(), english);
    h->close();

    // Help opens again in the same window, this time with the Japanese index, title and captions.
    language = Language::Japanese;
    menu("mnuHelpHelp");
    EXPECT_EQ(help(), h);
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(h->browser()->source(), QUrl(velmora::kHelpIndexUrl));
    EXPECT_EQ(h->windowTitle(), "Velmora ヘルプ");
    EXPECT_EQ(caption("helpHome"), "目次");
    EXPECT_FALSE(h->browser()->isBackwardAvailable());  // no way back into the other edition
    EXPECT_TRUE(h->browser()->toPlainText().contains(QString::fromUtf8(velmora::msg::kNoInverse)));
    EXPECT_TRUE(messages.empty());
}
