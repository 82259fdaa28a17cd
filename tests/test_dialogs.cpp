// Memory size dialogs, help and the About box on the headless desk, and the
// help document against the message catalogue.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "core/messages.h"
#include "dialogs/dialogs.h"
#include "fixture.h"

using namespace velmora;
using velmora::testing::Desktop;
using velmora::testing::DesktopTest;

namespace {

struct Dialog {
    const char* menu;
    const char* form;
    const char* rowBox;
    const char* colBox;
    const char* label;
    int Workspace::*tate;
    int Workspace::*yoko;
    Store Workspace::*store;
};

const Dialog kDialogs[] = {
    {"frmMain.mnuA", "frmMatA", "frmMatA.txtATate", "frmMatA.txtAYoko", "frmMatA.lblMatASize", &Workspace::memATate,
     &Workspace::memAYoko, &Workspace::MatA},
    {"frmMain.mnuB", "frmMatB", "frmMatB.txtBTate", "frmMatB.txtBYoko", "frmMatB.lblMatBSize", &Workspace::memBTate,
     &Workspace::memBYoko, &Workspace::MatB},
    {"frmMain.mnuC", "frmMatC", "frmMatC.txtMatCTate", "frmMatC.txtMatCYoko", "frmMatC.lblMatCSize",
     &Workspace::memCTate, &Workspace::memCYoko, &Workspace::MatC},
};

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST_F(DesktopTest, MemoryDialogsOpenWithTheCapacitiesInForce) {
    for (const auto& dlg : kDialogs) {
        d.click(dlg.menu);
        EXPECT_EQ(d.desk.formState(dlg.form), FormState::Shown) << dlg.form;
        EXPECT_EQ(d.p.text(dlg.rowBox), " 200") << dlg.form;
        EXPECT_EQ(d.p.text(dlg.colBox), " 200") << dlg.form;
        EXPECT_EQ(d.p.text(dlg.label), " 320KB") << dlg.form;
        EXPECT_EQ(d.desk.focus(), dlg.rowBox) << dlg.form;
    }
    EXPECT_TRUE(d.messages().empty());
}

TEST_F(DesktopTest, SizeLabelFollowsEveryChange) {
    const struct {
        const char* rows;
        const char* cols;
        const char* label;
    } cases[] = {
        {"110", "110", " 96KB"},          // 96.8 rounded down
        {"100", "10.5", " 8KB"},          // the column value is not rounded
        {"2.5", "1000", " 16KB"},         // the row value is rounded half to even
        {"abc", "5", " 0KB"},             // not a number counts as 0
        {"-5", "10", "-1KB"},             // -0.4 rounded down
        {"1", "1E300", " 8E+297KB"},
        {"1", "1E308", "範囲外"},             // beyond the range of a double
        {"3E9", "1", "範囲外"},           // a row value beyond 32 bits
        {"-3000000000", "1", "範囲外"},
        {"2000000000", "1E300", "範囲外"},  // a size beyond any number
        // the row value at and around the 32-bit limit, before and after rounding
        {"2147483647", "1", " 17179869KB"},
        {"2147483646.5", "1", " 17179869KB"},   // rounds to 2147483646 (even)
        {"2147483647.5", "1", "範囲外"},       // rounds to 2147483648 (even)
        {"2147483648", "1", "範囲外"},
        {"-2147483648", "1", "-17179870KB"},
        {"-2147483649", "1", "範囲外"},
        {"2147483647", "2147483647", " 3.68934881130594E+16KB"},  // the product is no 32-bit number
    };
    for (const auto& dlg : kDialogs) {
        d.click(dlg.menu);
        for (const auto& c : cases) {
            d.p.setText(dlg.rowBox, c.rows);
            d.p.setText(dlg.colBox, c.cols);
            EXPECT_EQ(d.p.text(dlg.label), c.label) << dlg.form << " " << c.rows << " x " << c.cols;
        }
        d.click(std::string(dlg.form) + ".cmdCancel");
    }
    EXPECT_TRUE(d.messages().empty());
    EXPECT_EQ(d.ws.memATate, 200);
}

TEST_F(DesktopTest, OkReplacesTheStoreWithRoundedCapacities) {
    const struct {
        const char* rows;
        const char* cols;
        int tate, yoko;
    } cases[] = {{"12", "30", 12, 30}, {"100", "10.5", 100, 10}, {"11.5", " 0", 12, 0}, {"-0.4", "1", 0, 1}};
    for (const auto& dlg : kDialogs) {
        for (const auto& c : cases) {
            d.ws.rowA = 7;
            d.click(dlg.menu);
            d.p.setText(dlg.rowBox, c.rows);
            d.p.setText(dlg.colBox, c.cols);
            d.click(std::string(dlg.form) + ".cmdOK");
            EXPECT_EQ(d.desk.formState(dlg.form), FormState::NotLoaded) << dlg.form << " " << c.rows;
            EXPECT_EQ(d.ws.*dlg.tate, c.tate) << dlg.form << " " << c.rows;
            EXPECT_EQ(d.ws.*dlg.yoko, c.yoko) << dlg.form << " " << c.cols;
            const Store& s = d.ws.*dlg.store;
            EXPECT_EQ(s.xMax(), c.yoko) << dlg.form;
            EXPECT_EQ(s.yMax(), c.tate) << dlg.form;
            EXPECT_EQ(d.ws.rowA, 7) << "the current size is not changed";
        }
    }
    EXPECT_TRUE(d.messages().empty());
}

TEST_F(DesktopTest, SmallerCapacityOfAIsFeltByTheReader) {
    d.click("frmMain.mnuA");
    d.p.setText("frmMatA.txtATate", "12");
    d.p.setText("frmMatA.txtAYoko", "30");
    d.click("frmMatA.cmdOK");
    EXPECT_EQ(d.ws.MatA(30, 12), 0);
    std::string text;
    for (int i = 0; i < 12; ++i) text += "1\r\n";
    d.setA(text);
    d.click("frmMain.cmdLP");
    EXPECT_EQ(d.messages(), std::vector<std::string>{msg::kEnlargeA});
    EXPECT_EQ(d.ws.rowA, 12);
    // reopening shows the capacities in force
    d.click("frmMain.mnuA");
    EXPECT_EQ(d.p.text("frmMatA.txtATate"), " 12");
    EXPECT_EQ(d.p.text("frmMatA.lblMatASize"), " 2KB");
}

TEST_F(DesktopTest, RefusedSizesKeepTheOldStoreAndSaySo) {
    const struct {
        const char* rows;
        const char* cols;
        const char* message;
        const char* focus;  // the box at fault
    } cases[] = {
        {"-1", "10", msg::kMemBadSize, "row"},
        {"10", "-2", msg::kMemBadSize, "col"},
        {"3000000000", "10", msg::kMemBadSize, "row"},
        {"10", "1E20", msg::kMemBadSize, "col"},
        {"100000", "100000", msg::kMemNoRoom, nullptr},
        {"2147483647", "1", msg::kMemNoRoom, nullptr},
        // The limit of both boxes is 2147483647, as the message says; values
        // are rounded half to even before they are compared with it. A size
        // within it that the machine cannot hold is a matter of memory.
        {"1", "2147483647", msg::kMemNoRoom, nullptr},
        {"2147483646.5", "1", msg::kMemNoRoom, nullptr},  // 2147483646
        {"2147483648", "1", msg::kMemBadSize, "row"},
        {"1", "2147483648", msg::kMemBadSize, "col"},
        {"2147483647.5", "1", msg::kMemBadSize, "row"},  // 2147483648
        {"1", "2147483647.5", msg::kMemBadSize, "col"},
        {"-0.6", "1", msg::kMemBadSize, "row"},  // -1
        // products of sizes that fit: 2^62 cells, and 65537^2 cells, which a
        // 32-bit product would wrap round to 131073
        {"2147483647", "2147483647", msg::kMemNoRoom, nullptr},
        {"65536", "65536", msg::kMemNoRoom, nullptr},
    };
    for (const auto& dlg : kDialogs) {
        for (const auto& c : cases) {
            Desktop fresh;
            Store& s = fresh.ws.*dlg.store;
            s(3, 4) = 42;  // a value the store holds before
            fresh.click(dlg.menu);
            fresh.p.setText(dlg.rowBox, c.rows);
            fresh.p.setText(dlg.colBox, c.cols);
            fresh.click(std::string(dlg.form) + ".cmdOK");
            SCOPED_TRACE(std::string(dlg.form) + " " + c.rows + " x " + c.cols);
            EXPECT_EQ(fresh.messages(), std::vector<std::string>{c.message});
            EXPECT_EQ(fresh.ws.*dlg.tate, 200);
            EXPECT_EQ(fresh.ws.*dlg.yoko, 200);
            EXPECT_EQ(s.xMax(), 200);
            EXPECT_EQ(s.yMax(), 200);
            EXPECT_EQ(s(3, 4), 42);
            EXPECT_EQ(fresh.desk.formState(dlg.form), FormState::Shown) << "the dialog stays for a correction";
            EXPECT_EQ(fresh.p.text(dlg.rowBox), c.rows);
            if (c.focus) {
                EXPECT_EQ(fresh.desk.focus(), std::string(c.focus) == "row" ? dlg.rowBox : dlg.colBox);
            }
        }
    }
}

TEST_F(DesktopTest, CancelAndReopeningKeepWhatWasTyped) {
    for (const auto& dlg : kDialogs) {
        d.click(dlg.menu);
        d.p.setText(dlg.rowBox, "5");
        d.desk.setFocus("frmMain.rtxtA");
        d.click(dlg.menu);  // already open: only brought forward
        EXPECT_EQ(d.p.text(dlg.rowBox), "5");
        EXPECT_EQ(d.desk.focus(), "frmMain.rtxtA");
        d.click(std::string(dlg.form) + ".cmdCancel");
        EXPECT_EQ(d.desk.formState(dlg.form), FormState::NotLoaded);
        EXPECT_EQ(d.ws.*dlg.tate, 200);
        EXPECT_EQ((d.ws.*dlg.store).yMax(), 200);
        d.click(dlg.menu);
        EXPECT_EQ(d.p.text(dlg.rowBox), " 200");
        d.click(std::string(dlg.form) + ".cmdCancel");
    }
}

TEST(MemorySizeLabel, RoundsDown) {
    EXPECT_EQ(memorySizeLabel(200, 200), " 320KB");
    EXPECT_EQ(memorySizeLabel(0, 200), " 0KB");
    EXPECT_EQ(memorySizeLabel(100000, 100000), " 80000000KB");
    EXPECT_EQ(memorySizeLabel(110, 110), " 96KB");
}

TEST_F(DesktopTest, HelpMenuItemsAskForTheHelpDocument) {
    d.click("frmMain.mnuHelpHelp");
    EXPECT_EQ(d.desk.helpRequests, 1);
    d.click("frmMain.mnuHelpIndex");
    EXPECT_EQ(d.desk.helpRequests, 2);
    EXPECT_TRUE(d.messages().empty());
}

TEST_F(DesktopTest, AboutBoxOpensOnceWithTheFocusOnOk) {
    for (const char* opener : {"frmMain.mnuHelpVer", "frmMain.Label1"}) {
        d.click(opener);
        EXPECT_EQ(d.desk.formState("frmMe"), FormState::Shown) << opener;
        EXPECT_EQ(d.desk.focus(), "frmMe.cmdOK") << opener;
        d.desk.setFocus("frmMain.rtxtA");
        d.click("frmMain.mnuHelpVer");  // again while open: the same box, focus on OK
        EXPECT_EQ(d.desk.formState("frmMe"), FormState::Shown);
        EXPECT_EQ(d.desk.focus(), "frmMe.cmdOK");
        d.click("frmMe.cmdOK");
        EXPECT_EQ(d.desk.formState("frmMe"), FormState::NotLoaded);
    }
}

// The help document explains every message in the catalogue's own words.
TEST(HelpDocument, NamesEveryMessageOfTheCatalogue) {
    // The source folder from the build (a compiler cache may make __FILE__ relative).
    const std::filesystem::path root = VELMORA_SOURCE_DIR;
    const std::string html = slurp(root / "docs" / "help" / "index.html");
    ASSERT_FALSE(html.empty());
    int seen = 0;
    for (const msg::Entry& e : msg::kCatalogue) {
        EXPECT_NE(html.find(e.text), std::string::npos) << e.text;
        ++seen;
    }
    EXPECT_GT(seen, 20);
    EXPECT_NE(html.find("固有値 λ における近似が不良です。"), std::string::npos);
}

// The catalogue's table holds every message it declares, each once, under its own name.
TEST(HelpDocument, TheCatalogueListsEveryMessageOnce) {
    const std::string header = slurp(std::filesystem::path(VELMORA_SOURCE_DIR) / "core" / "messages.h");
    const std::string declaration = "inline constexpr const char* k";
    std::size_t declared = 0;
    for (auto at = header.find(declaration); at != std::string::npos; at = header.find(declaration, at + 1)) ++declared;
    EXPECT_EQ(std::size(msg::kCatalogue), declared) << "a message of core/messages.h is missing from msg::kCatalogue";
    std::set<std::string> texts, names;
    for (const msg::Entry& e : msg::kCatalogue) {
        texts.insert(e.text);
        names.insert(e.name);
        EXPECT_NE(header.find(std::string("inline constexpr const char* ") + e.name + " ="), std::string::npos)
            << e.name << " is not the name of its text";
    }
    EXPECT_EQ(texts.size(), std::size(msg::kCatalogue)) << "a text is listed twice";
    EXPECT_EQ(names.size(), std::size(msg::kCatalogue)) << "a name is listed twice";
}

// Notes are the messages that come with a result; everything else a message
// box says is an error.
TEST(HelpDocument, MessagesHaveTheirKind) {
    struct Case {
        std::string text;
        msg::Kind kind;
    };
    const Case cases[] = {
        {msg::kNoInverse, msg::Kind::Error},
        {msg::kAxbNoSolution, msg::Kind::Error},
        {msg::kNonFinite, msg::Kind::Error},
        {msg::kCheckPivoting, msg::Kind::Note},
        {msg::kCheckScaled, msg::Kind::Note},
        {msg::kCheckEigenQr, msg::Kind::Note},
        {msg::kCheckBairstow, msg::Kind::Note},
        {msg::kCheckEigenvectorSvd, msg::Kind::Note},
        {std::string(msg::kIllConditionedHead) + "1.6E+13" + msg::kIllConditionedTail, msg::Kind::Note},
        {std::string("固有値  2") + msg::kEigenPoorTail, msg::Kind::Error},
        {"どこにもない文", msg::Kind::Error},
    };
    for (const Case& c : cases) EXPECT_EQ(msg::kindOf(c.text), c.kind) << c.text;
}
