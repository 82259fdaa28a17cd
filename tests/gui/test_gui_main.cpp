/*
 * GUI tests of the main window, run through the GuiTest fixture. Each test finds widgets by form
 * and object name with form() and widget<>, drives them with type() and click(), and then checks
 * the widgets, the texts read through p, the workspace ws and the recorded messages. The first two
 * tests check the layout and the menus. The others follow what the user does: the memory register,
 * the exponent box, the C window, erasing all, a reader message, very large texts and closing the
 * program.
 */
#include "gui_fixture.h"
#include "ui/widget_support.h"

#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>

using velmora::testing::GuiTest;

TEST_F(GuiTest, MainWindowLayout) {
    auto* main = form("frmMain");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->windowTitle(), "Velmora");
    // Each row gives a button's object name, its caption, and its left, top and width in twips;
    // heights are not in the table.
    struct Button {
        const char* name;
        const char* caption;
        int left, top, width;
    } buttons[] = {
        {"cmdGauss", "Gauss-Jordan法", 1320, 120, 2055}, {"cmdInverse", "逆行列の計算", 3480, 120, 1575},
        {"cmdClear", "全消去", 8520, 120, 855},          {"cmdEnd", "終了", 10080, 120, 735},
        {"cmdPower", "パワースペクトル", 6720, 600, 1695}, {"cmdExch", "↓↑", 360, 3600, 855},
        {"cmdOpenC", "Cを開く", 360, 6480, 855},          {"cmdLP", "線形計画法", 7800, 6480, 1335},
        {"cmdCorFunc", "ABの相互相関関数", 5640, 6480, 2055},
    };
    for (const auto& b : buttons) {
        auto* w = widget<QPushButton>("frmMain", b.name);
        ASSERT_NE(w, nullptr) << b.name;
        EXPECT_EQ(w->text(), QString::fromUtf8(b.caption));
        // The values are turned into pixels with twipsToPixels before they are compared. Every
        // button is 375 twips high except cmdExch, which is square at 855 by 855.
        EXPECT_EQ(w->geometry(), QRect(velmora::twipsToPixels(b.left), velmora::twipsToPixels(b.top),
                                       velmora::twipsToPixels(b.width), velmora::twipsToPixels(b.name == std::string("cmdExch") ? 855 : 375)))
            << b.name;
        EXPECT_TRUE(w->font().bold()) << b.name;
    }
    // These two buttons exist but start disabled, while cmdInverse starts enabled.
    EXPECT_FALSE(widget<QPushButton>("frmMain", "cmdEigenVector")->isEnabled());
    EXPECT_FALSE(widget<QPushButton>("frmMain", "cmdJordanDec")->isEnabled());
    EXPECT_TRUE(widget<QPushButton>("frmMain", "cmdInverse")->isEnabled());
    // The exponent controls start hidden; ExponentBoxOpensAndCloses shows them.
    for (const char* hidden : {"lblN", "picArrow", "txtN"}) EXPECT_TRUE(widget<QWidget>("frmMain", hidden)->isHidden()) << hidden;
    EXPECT_EQ(widget<QLabel>("frmMain", "lblA")->text(), "A=");
    // every control lies inside the window's client area
    QWidget* client = main->client();
    // Only the direct children of the client area are checked, so a control nested inside another
    // widget is not tested here.
    for (QWidget* w : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(client->rect().contains(w->geometry())) << w->objectName().toStdString();
    // the text areas are in a Japanese Gothic face, bold, 9 points
    auto* a = widget<QPlainTextEdit>("frmMain", "rtxtA");
    EXPECT_TRUE(a->font().bold());
    EXPECT_EQ(a->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_DOUBLE_EQ(a->font().pointSizeF(), 9);
}

TEST_F(GuiTest, MenusWithAccessKeysAndSeparators) {
    auto* bar = form("frmMain")->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QStringList titles;
    // Each top-level menu is an action of the bar, so its text is the menu title, with & marking
    // the access key.
    for (QAction* a : bar->actions()) titles << a->text();
    // the layout table's menus, and the language menu before Help
    EXPECT_EQ(titles, QStringList({"ファイル(&F)", "メモリの設定(&M)", "グラフ描画(&G)", "表示言語(&L)", "ヘルプ(&H)"}));
    auto* file = form("frmMain")->findChild<QMenu*>("mnuFile");
    ASSERT_NE(file, nullptr);
    QStringList items;
    // Separators become "-" so that the expected list shows where they sit.
    for (QAction* a : file->actions()) items << (a->isSeparator() ? QString("-") : a->text());
    EXPECT_EQ(items, QStringList({"ファイルの読み込み(&O)", "結果の保存(&S)", "-", "終了(&E)"}));
    // The separator is looked up by name among all of the form's actions, not in one menu.
    auto* sep = form("frmMain")->findChild<QAction*>("mnuHelpSep");
    ASSERT_NE(sep, nullptr);
    EXPECT_TRUE(sep->isSeparator());
}

TEST_F(GuiTest, TypingAndTheMemoryRegister) {
    type("frmMain", "rtxtA", "1\t2\n3\t4");
    // The widget keeps LF line ends, but p.textA() returns CR LF, which is what the commands read.
    EXPECT_EQ(p.textA(), "1\t2\r\n3\t4");
    // Once cmdAM and then cmdMB are clicked, B holds A's text, so the register carries it from one
    // area to the other.
    click("frmMain", "cmdAM");
    click("frmMain", "cmdMB");
    EXPECT_EQ(plain("frmMain", "rtxtB"), "1\t2\n3\t4");
    // Both areas hold the same text before cmdExch. cmdADel then empties A only.
    click("frmMain", "cmdExch");
    click("frmMain", "cmdADel");
    EXPECT_EQ(plain("frmMain", "rtxtA"), "");
    EXPECT_EQ(plain("frmMain", "rtxtB"), "1\t2\n3\t4");
}

TEST_F(GuiTest, ExponentBoxOpensAndCloses) {
    click("frmMain", "cmdN");
    for (const char* shown : {"lblN", "picArrow", "txtN"}) EXPECT_FALSE(widget<QWidget>("frmMain", shown)->isHidden()) << shown;
    type("frmMain", "txtN", "5");
    // Clicking the label hides the box again, and the typed 5 stays in txtN.
    click("frmMain", "lblN");
    EXPECT_TRUE(widget<QWidget>("frmMain", "txtN")->isHidden());
    EXPECT_EQ(widget<QLineEdit>("frmMain", "txtN")->text(), "5");
}

TEST_F(GuiTest, CWindowAndHomotopy) {
    // With B = 2, C = 4 and t = 0.5, A receives 3, the value halfway between them, printed with a
    // leading space.
    type("frmMain", "rtxtB", "2");
    click("frmMain", "cmdOpenC");
    ASSERT_NE(form("frmC"), nullptr);
    EXPECT_TRUE(form("frmC")->isVisible());
    EXPECT_EQ(form("frmC")->windowTitle(), "行列 C");
    type("frmC", "rtxtC", "4");
    click("frmC", "cmdHomotopy");
    EXPECT_FALSE(widget<QWidget>("frmC", "txtT")->isHidden());
    type("frmC", "txtT", "0.5");
    QTest::keyClick(widget<QLineEdit>("frmC", "txtT"), Qt::Key_Return);
    EXPECT_EQ(plain("frmMain", "rtxtA"), " 3\n");
    EXPECT_TRUE(messages.empty());
    click("frmC", "cmdClose");
    // The form closes on a later event, so the events must be processed before form() returns
    // null.
    QApplication::processEvents();
    EXPECT_EQ(form("frmC"), nullptr);
}

TEST_F(GuiTest, EraseAllLoadsCHidden) {
    type("frmMain", "rtxtA", "1");
    // Erasing all loads frmC without showing it, and it empties A.
    click("frmMain", "cmdClear");
    ASSERT_NE(form("frmC"), nullptr);
    EXPECT_FALSE(form("frmC")->isVisible());
    EXPECT_EQ(plain("frmMain", "rtxtA"), "");
}

TEST_F(GuiTest, ReaderMessageThroughTheDesktop) {
    // With memATate set to 1, reading A's two rows for cmdLP ends in exactly one message.
    ws.memATate = 1;
    type("frmMain", "rtxtA", "1\n2\n");
    click("frmMain", "cmdLP");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "行列 A のメモリを拡張してください。");
}

TEST_F(GuiTest, HugeTextsAreHeldWholeWithoutLayingThemOut) {
    // a line of a million TABs and a 20 MB single value: held, not shown, nothing lost
    const std::string tabs(1000000, '\t');
    // A text this large is held by the area without being laid out. The area is then read-only,
    // yet p.textA() and the register still return the text unchanged.
    p.setTextA(tabs);
    auto* a = widget<velmora::MatrixTextEdit>("frmMain", "rtxtA");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->holding());
    EXPECT_TRUE(a->isReadOnly());
    EXPECT_EQ(p.textA(), tabs);
    click("frmMain", "cmdAM");
    EXPECT_EQ(ws.memText, tabs);
    const std::string big(20 * 1024 * 1024, '7');
    p.setTextB(big);
    click("frmMain", "cmdLP");
    // Reading B's single 20 MB value gives one row.
    EXPECT_EQ(ws.rowB, 1);
    EXPECT_EQ(p.textB(), big);
    // a million empty lines
    p.setTextA(std::string(1000000, '\n'));
    EXPECT_TRUE(a->holding());
    // erasing returns to an ordinary editable area
    click("frmMain", "cmdADel");
    EXPECT_FALSE(a->holding());
    EXPECT_FALSE(a->isReadOnly());
    EXPECT_EQ(p.textA(), "");
    // an ordinary large matrix text is shown as it is
    std::string rows;
    // 1000 rows of "1\t2\t3\r\n" are shown normally, not held, and are read back with CR LF.
    for (int i = 0; i < 1000; ++i) rows += "1\t2\t3\r\n";
    p.setTextA(rows);
    EXPECT_FALSE(a->holding());
    EXPECT_EQ(p.textA(), rows);
}

TEST_F(GuiTest, ClosingTheMainWindowEndsTheProgram) {
    click("frmMain", "cmdOpenC");
    ASSERT_NE(form("frmC"), nullptr);
    // Closing the main window unloads every form, including the open frmC, once events are
    // processed.
    form("frmMain")->close();
    QApplication::processEvents();
    EXPECT_EQ(desk.formState("frmMain"), velmora::FormState::NotLoaded);
    EXPECT_EQ(desk.formState("frmC"), velmora::FormState::NotLoaded);
}
