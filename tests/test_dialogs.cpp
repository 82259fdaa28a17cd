// Memory size dialogs, help and the About box on the headless desk, and the
// help document against the message catalogue.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/messages.h"
#include "dialogs/dialogs.h"
#include "fixture.h"
#include "report/steps.h"
#include "tests/japanese_text.h"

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

// The help document in a language, from the source folder (a compiler cache
// may make __FILE__ relative).
std::string helpDocument(Language language) {
    const std::filesystem::path help = std::filesystem::path(VELMORA_SOURCE_DIR) / "docs" / "help";
    return slurp(help / (language == Language::English ? "index.en.html" : "index.html"));
}

// Each section of a help document, by its anchor: what stands between it and
// the next anchor.
std::map<std::string, std::string> sections(const std::string& html) {
    static const std::regex anchor(R"re(<a name="([a-z]+)"></a>)re");
    std::map<std::string, std::string> out;
    std::string name;
    std::size_t from = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), anchor); it != std::sregex_iterator(); ++it) {
        if (!name.empty()) out[name] = html.substr(from, static_cast<std::size_t>(it->position()) - from);
        EXPECT_FALSE(out.count((*it)[1].str())) << "anchor twice: " << (*it)[1].str();
        name = (*it)[1].str();
        from = static_cast<std::size_t>(it->position() + it->length());
    }
    if (!name.empty()) out[name] = html.substr(from);
    return out;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The text of the first <pre> block that begins with head, as the browser reads it.
std::string example(const std::string& html, const std::string& head) {
    const auto at = html.find("<pre>" + head);
    if (at == std::string::npos) return {};
    const auto end = html.find("</pre>", at);
    std::string text = html.substr(at + 5, end - at - 5) + "\n";
    for (auto amp = text.find("&amp;"); amp != std::string::npos; amp = text.find("&amp;", amp + 1)) text.erase(amp + 1, 4);
    return text;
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
    const std::string html = helpDocument(Language::Japanese);
    ASSERT_FALSE(html.empty());
    int seen = 0;
    for (const msg::Entry& e : msg::kCatalogue) {
        EXPECT_NE(html.find(e.text), std::string::npos) << e.text;
        ++seen;
    }
    EXPECT_GT(seen, 20);
    EXPECT_NE(html.find("固有値 λ における近似が不良です。"), std::string::npos);
}

// The English edition names every message in the catalogue's English words.
// An entry whose English text is not written yet is shown in Japanese and
// has nothing to be named by; the catalogue's own test requires both texts.
TEST(HelpDocument, EnglishEditionNamesEveryEnglishMessage) {
    const std::string html = helpDocument(Language::English);
    ASSERT_FALSE(html.empty());
    for (const msg::Entry& e : msg::kCatalogue) {
        if (!*e.english) continue;
        EXPECT_NE(html.find(e.english), std::string::npos) << e.name << ": " << e.english;
    }
}

// The messages each edition quotes (class="msg"), in the order they stand.
std::vector<std::string> quotedMessages(const std::string& html) {
    static const std::regex quoted(R"re(class="msg">([^<]*)</(td|span)>)re");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), quoted); it != std::sregex_iterator(); ++it) {
        std::string text = (*it)[1].str();
        for (auto amp = text.find("&amp;"); amp != std::string::npos; amp = text.find("&amp;", amp + 1)) text.erase(amp + 1, 4);
        out.push_back(text);
    }
    return out;
}

// The English edition quotes each message where the Japanese one quotes it,
// in the catalogue's English words (once the catalogue has them).
TEST(HelpDocument, EnglishEditionQuotesEachMessageInItsPlace) {
    const auto ja = quotedMessages(helpDocument(Language::Japanese));
    const auto en = quotedMessages(helpDocument(Language::English));
    ASSERT_GT(ja.size(), 100u);
    ASSERT_EQ(ja.size(), en.size());
    for (std::size_t i = 0; i < ja.size(); ++i) {
        EXPECT_FALSE(en[i].empty());
        for (const msg::Entry& e : msg::kCatalogue)
            if (ja[i] == e.text && *e.english) {
                EXPECT_EQ(en[i], e.english) << e.name << " (message " << i + 1 << ")";
            }
    }
}

// The two editions have the same sections under the same anchors, in the same
// order, and each section the same tables, rows and worked examples; every
// link leads to a section of its own edition.
TEST(HelpDocument, EditionsHaveTheSameSections) {
    const std::string ja = helpDocument(Language::Japanese), en = helpDocument(Language::English);
    ASSERT_FALSE(ja.empty());
    ASSERT_FALSE(en.empty());
    const auto sj = sections(ja), se = sections(en);
    EXPECT_GT(sj.size(), 40u);
    for (const auto& [name, text] : sj) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(se.count(name)) << "the English edition lacks the section " << name;
        const std::string& other = se.at(name);
        for (const char* tag : {"<table>", "<tr>", "<pre>", "<li>", "<h2>", "<h3>", "href=\"#"})
            EXPECT_EQ(count(text, tag), count(other, tag)) << tag;
    }
    for (const auto& [name, text] : se) EXPECT_TRUE(sj.count(name)) << "the Japanese edition lacks the section " << name;
    const std::regex order(R"re(<a name="([a-z]+)"></a>)re");
    auto anchors = [&](const std::string& html) {
        std::vector<std::string> v;
        for (auto it = std::sregex_iterator(html.begin(), html.end(), order); it != std::sregex_iterator(); ++it)
            v.push_back((*it)[1].str());
        return v;
    };
    EXPECT_EQ(anchors(ja), anchors(en));
    const std::regex link(R"re(href="#([a-z]+)")re");
    for (const std::string* html : {&ja, &en}) {
        const auto s = sections(*html);
        std::set<std::string> linked;
        for (auto it = std::sregex_iterator(html->begin(), html->end(), link); it != std::sregex_iterator(); ++it) {
            EXPECT_TRUE(s.count((*it)[1].str())) << "a link to no section: " << (*it)[1].str();
            linked.insert((*it)[1].str());
        }
        for (const auto& [name, text] : s)
            EXPECT_TRUE(name == "top" || linked.count(name)) << "the contents do not lead to " << name;
    }
    EXPECT_NE(en.find(R"(<html lang="en">)"), std::string::npos);
}

// The English edition is English throughout: a Japanese word stands only in
// an element marked lang="ja" (the menu 表示言語 / Language names itself in
// both languages; the full-width characters the number boxes take and the
// headings of result texts, which do not change with the language, are shown
// as they are).
TEST(HelpDocument, EnglishEditionHasNoJapaneseOutsideMarkedWords) {
    std::string en = helpDocument(Language::English);
    ASSERT_FALSE(en.empty());
    const std::regex marked(R"(<span lang="ja">[^<]*</span>)");
    const auto found = std::distance(std::sregex_iterator(en.begin(), en.end(), marked), std::sregex_iterator());
    EXPECT_GE(found, 2);
    EXPECT_LE(found, 8);  // a few shown words, not a way around the rule
    EXPECT_NE(en.find(R"(<span lang="ja">表示言語</span> / Language)"), std::string::npos);
    en = std::regex_replace(en, marked, "");
    std::istringstream lines(en);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        EXPECT_EQ(velmora::testing::firstJapanese(line), 0u) << "line " << number << ": " << line;
    }
    EXPECT_NE(velmora::testing::firstJapanese(helpDocument(Language::Japanese)), 0u);
}

// The worked example of the step list in each edition is what the step list
// of that language shows for it.
TEST(HelpDocument, StepListExamplesAreTheProgramsOwn) {
    const report::Steps s = report::recordSteps(report::StepsCommand::Inverse, "2\t1\r\n1\t3", "");
    EXPECT_EQ(example(helpDocument(Language::Japanese), "逆行列の計算:"), report::stepsText(s));
    EXPECT_EQ(example(helpDocument(Language::English), "Inverse matrix:"), report::stepsText(s, Language::English));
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
