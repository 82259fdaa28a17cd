// The message catalogue in both languages, and messages as shown turned into
// English by msg::localize.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "cli/cli_text.h"
#include "core/errors.h"
#include "core/messages.h"
#include "files/problem.h"
#include "fixture.h"
#include "linalg/checked.h"
#include "report/render.h"
#include "tests/japanese_text.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// Checks that every catalogue entry carries a Japanese and an English text, and that msg::localize
// turns what the program shows back into English. The first test checks each entry on its own:
// both texts are non-empty, the English holds no Japanese characters, both hold the same number of
// "{}" slots, and the whole Japanese text maps to the English one. The later tests build messages
// the way the commands do, from catalogue pieces, filled-in values and line breaks. They also take
// the text of a thrown CommandError and the desktop status line, and compare each result with the
// expected English. Asking for Japanese must always return the input unchanged.
std::size_t placeholders(std::string_view text) {
    std::size_t n = 0;
    // Each search resumes two characters past the last match, so "{}{}" counts 2 while "{{}}"
    // counts only its inner pair.
    for (auto at = text.find("{}"); at != std::string_view::npos; at = text.find("{}", at + 2)) ++n;
    return n;
}

// Shorthand used by every test below, so each expectation reads as one comparison against a
// literal English sentence.
std::string en(std::string_view shown) { return msg::localize(shown, Language::English); }

}  // namespace

TEST(Catalogue, EveryEntryHasBothTexts) {
    // The first check pins down the detector: ×, curly quotes and the ellipsis must count as
    // non-Japanese, while full-width Latin letters and the ideographic comma count as Japanese.
    // Otherwise the English texts of the entries would fail or pass for the wrong reason.
    EXPECT_EQ(firstJapanese("A × B “x”…"), 0u);  // the detector itself: typography is not Japanese
    EXPECT_NE(firstJapanese("ａ"), 0u);
    EXPECT_NE(firstJapanese("、"), 0u);
    for (const msg::Entry& e : msg::kCatalogue) {
        SCOPED_TRACE(e.name);
        const std::string_view ja = e.text, english = e.english;
        EXPECT_FALSE(ja.empty());
        EXPECT_FALSE(english.empty());
        EXPECT_EQ(firstJapanese(english), 0u) << english;
        // cli::fill substitutes the same arguments into whichever language is active, so a count
        // mismatch would drop a value or leave a bare "{}" in one language.
        EXPECT_EQ(placeholders(english), placeholders(ja)) << english;
        // A whole catalogue text is shown in English as it stands.
        EXPECT_EQ(en(ja), english);
        EXPECT_EQ(msg::localize(ja, Language::Japanese), ja);
    }
}

// Each message built of catalogue pieces and values as the commands build it,
// then shown in English.
TEST(Localize, MessagesBuiltOfPiecesAndValues) {
    // The expected English embeds std::strerror(EIO), so this case follows the running C library's
    // wording instead of a fixed string.
    const std::string ioReason = fileProblem("/tmp/velmora-no-such-file.mat", true, EIO);
    // Each case pairs the Japanese text as shown with its English form. Values keep their leading
    // sign slot, so " 2.5" yields two spaces after "eigenvalue". Text outside the catalogue, and
    // the empty string, must pass through unchanged.
    const struct {
        std::string shown, english;
    } cases[] = {
        {conditionWarning(1.6e17),
         "The condition number of the matrix is very large (about 1.6E+17), so the accuracy of the result cannot be "
         "guaranteed."},
        {msg::kEigenPoorHead + std::string(" 2.5") + msg::kEigenPoorTail,
         "The approximation at the eigenvalue  2.5 is poor."},
        {std::string(msg::kProgressHead) + "Inverse" + msg::kProgressTail, "Running “Inverse”…"},
        {fileErrorText("/home/u/a: b.mat", fileProblem("/nowhere/a.mat", false, ENOENT)),
         "File error\n/home/u/a: b.mat: the folder does not exist"},
        {fileErrorText("/tmp/x.mat", ioReason),
         std::string("File error\n/tmp/x.mat: reading or writing failed (") + std::strerror(EIO) + ")"},
        {std::string(msg::kOverwriteQuestion) + "\n/tmp/行列.mat",
         "A file with the same name already exists. Overwrite it?\n/tmp/行列.mat"},
        {cli::fill(msg::kCliUnknownCommand, "invrse") + cli::fill(msg::kCliDidYouMean, "inverse"),
         "Unknown command: invrse (did you mean inverse?)"},
        {cli::fill(msg::kCliUnknownCommand, "zzz"), "Unknown command: zzz"},
        {cli::fill(msg::kCliBadCommandLine, "The following argument was not expected: x") + msg::kCliUsageHint,
         "The command line is not valid (The following argument was not expected: x). See velmora-cli --help for "
         "the usage."},
        {cli::fill(msg::kCliNotNumber, "a.csv", 1, 2, "x") + msg::kCliHeaderHint,
         "a.csv: row 1, column 2: \"x\" is not a number. If it is a header line, add --header."},
        {cli::fill(msg::kCliNotNumber, msg::kCliStdinName, 3, 1, "1,5") + msg::kCliDecimalHint,
         "standard input: row 3, column 1: \"1,5\" is not a number. If the decimal mark is a comma, add --decimal "
         "comma."},
        {cli::fill(msg::kCliWarnNotNumber, "a.mat", 1, 1, "x") + msg::kCliHeaderHint,
         "Warning: a.mat, row 1, column 1: \"x\" is not a number and was read as 0 (or as its leading digits). If "
         "it is a header line, add --header."},
        {cli::fill(msg::kCliWarnJoined, "a.mat", 2, 1, "1 2", msg::kCliBlank, "space"),
         "Warning: a.mat, row 2, column 1: \"1 2\" contains blanks and was read as one value. --sep space reads it "
         "as separate values."},
        {cli::fill(msg::kCliWarnJoined, "a.mat", 1, 3, "１", msg::kCliFullWidth, "space"),
         "Warning: a.mat, row 1, column 3: \"１\" contains full-width characters and was read as one value. --sep "
         "space reads it as separate values."},
        {cli::fill(msg::kCliAutoSep, "r.csv", std::string("semicolon") + msg::kCliDecimalChosen),
         "r.csv: the separator was taken to be semicolon (decimal comma)."},
        {cli::fill(msg::kCliAutoHeader, msg::kCliStdinName, "comma"),
         "standard input: the separator was taken to be comma, and line 1 was skipped as a header."},
        {cli::fill(msg::kCliCannotRead, "読めない.mat", "No such file or directory"),
         "読めない.mat: cannot read (No such file or directory)"},
        {cli::fill(msg::kCliRagged, "m.csv", 4, 2, 3), "m.csv: line 4 has 2 values, but the first line has 3."},
        {cli::fill(msg::kCliBadLangVariable, "english"),
         "VELMORA_LANG is \"english\", which names no language of this program; Japanese is used (the choices are "
         "ja and en)."},
        // Lines of several messages, each on its own.
        {std::string(msg::kCheckPivoting) + "\n" + conditionWarning(2e17),
         "The computation was redone with partial pivoting because elimination without pivoting was not "
               "accurate enough.\nThe condition number of the matrix is very large (about 2E+17), so the accuracy "
               "of the result cannot be guaranteed."},
        // Not a message of the program: as it is.
        {"どこにもない文", "どこにもない文"},
        {"", ""},
    };
    // Localizing is done on the finished text, so values and file names (including Japanese ones)
    // embedded in it must survive untouched.
    for (const auto& c : cases) EXPECT_EQ(en(c.shown), c.english) << c.shown;
    for (const auto& c : cases) EXPECT_EQ(msg::localize(c.shown, Language::Japanese), c.shown);
}

TEST(Localize, ReportTooLarge) {
    std::string wide;
    // 201 tab-terminated values make one row of 201 columns, one more than the 200 × 200 limit
    // quoted in the expected message.
    for (int i = 0; i < 201; ++i) wide += "1\t";
    try {
        (void)report::renderAs("latex", wide);
        // Reaching this line means renderAs returned normally, which fails the test.
        FAIL() << "a matrix of 201 columns was rendered";
    } catch (const CommandError& e) {
        EXPECT_EQ(en(e.what()), "This matrix is too large to show (the largest shown is a 200 × 200 matrix).");
    }
}

// The status line of the main window after a command read A and B, one of
// which holds a value with blanks.
TEST(Localize, StatusLine) {
    Desktop d;
    std::string status;
    // The callback stores the latest status line, so each check below sees the text from the most
    // recent click only.
    d.p.onRead = [&](const std::string& s) { status = s; };
    d.setA("1\t2\r\n3\t4\r\n");
    // "1 2" is one tab-separated cell with a blank in it; the expected note shows it was read as
    // 12.
    d.setB("1 2\t3\r\n4\t5\r\n");
    d.click("frmMain.cmdSum");
    EXPECT_EQ(en(status), "A: 2 × 2 matrix, B: 2 × 2 matrix  Note: B has the value “1 2”, which contains blanks and "
                          "was read as 12.")
        << status;
    // With the blank gone, the note disappears while the size summary stays the same.
    d.setB("1\t3\r\n4\t5\r\n");
    d.click("frmMain.cmdSum");
    EXPECT_EQ(en(status), "A: 2 × 2 matrix, B: 2 × 2 matrix") << status;
    // The determinant reads only A, so the status line names A alone.
    d.click("frmMain.cmdDet");
    EXPECT_EQ(en(status), "A: 2 × 2 matrix") << status;
}
