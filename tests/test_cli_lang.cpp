// velmora-cli in English (--lang en, VELMORA_LANG=en) and in Japanese, its
// default: messages, JSON message texts, usage errors and --help.

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "commands/english_summaries.h"
#include "commands/register_all.h"
#include "core/messages.h"
#include "tests/cli_support.h"
#include "tests/japanese_text.h"

using nlohmann::json;
using namespace velmora;
using namespace velmora::testing;

namespace {

class Lang : public CliScratch {};

// velmora-cli with the environment given (no VELMORA_LANG and the C locale
// unless it says otherwise), standard input from `input`.
CliRun cliIn(const std::string& env, const std::string& args, const std::string& input = "") {
    // Standard input is always a file, empty unless `input` is given. VELMORA_LANG, LC_ALL and
    // LC_MESSAGES are removed and LANG is set to C before the words of `env`. A later assignment
    // such as "LANG=en_US.UTF-8" therefore replaces LANG=C for that run.
    const fs::path in = writeFile("run-in", input);
    return runShell("env -u VELMORA_LANG -u LC_ALL -u LC_MESSAGES LANG=C " + env + " '" + VELMORA_CLI + "' " + args,
                    in.string());
}

// Builds an n by n matrix of 1/(i+j+1), one row per line with CR LF ends. For example, the first
// row starts "1", "0.5". %.17g keeps every value at full double precision. With n = 12 the matrix
// is nearly singular, which brings on the condition-number note.
std::string hilbert(int n) {
    std::string t;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.17g", 1.0 / (i + j + 1));
            t += (j ? "\t" : "") + std::string(buf);
        }
        t += "\r\n";
    }
    return t;
}

}  // namespace

// The four things a user of English meets: --help, a usage error, an error
// (exit 1) and a note (exit 0); the same run without --lang stays Japanese.
TEST_F(Lang, EnglishWhenAskedJapaneseOtherwise) {
    // The second row of singular is twice the first, so inv fails with exit 1. tiny has only 1E-11
    // on its diagonal, which brings on the note about scaling.
    const fs::path singular = writeFile("singular.mat", "1\t2\r\n2\t4\r\n");
    const fs::path tiny = writeFile("tiny.mat", "1E-11\t0\r\n0\t1E-11\r\n");
    const fs::path ill = writeFile("hilbert.mat", hilbert(12));
    const struct Case {
        std::string args;
        int exit;
        // When an expected text ends in "…", only the part before it is compared.
        std::string japaneseErr, englishErr;  // whole, or the beginning when it ends in "…"
    } cases[] = {
        {"invrse -a " + quoted(singular), 2, "velmora-cli: 不明なコマンドです: invrse (もしかして: inverse)\n",
         "velmora-cli: Unknown command: invrse (did you mean inverse?)\n"},
        {"inv --sep pipe -a " + quoted(singular), 2,
         "velmora-cli: --sep には tab, space, comma, semicolon, auto のどれかを指定してください: pipe\n",
         "velmora-cli: --sep takes one of tab, space, comma, semicolon, auto: pipe\n"},
        {"inv --bogus", 2, "velmora-cli: コマンド行が正しくありません (…",
         "velmora-cli: The command line is not valid (…"},
        {"axb -a - -b -", 2, "velmora-cli: 標準入力 (-) から読めるのは一つの入力だけです: -a と -b\n",
         "velmora-cli: Only one input can be read from standard input (-): -a and -b\n"},
        {"inv -a " + quoted(singular), 1, "この行列の逆行列は存在しません。\n", "The matrix has no inverse.\n"},
        {"inv -a " + quoted(tiny), 0, std::string("注意: ") + msg::kCheckScaled + "\n",
         "Note: The computation was redone with the rows and columns scaled because the entries differ extremely in "
         "magnitude.\n"},
        {"inv -a " + quoted(ill), 0, std::string("注意: ") + msg::kIllConditionedHead + "…",
         "Note: The condition number of the matrix is very large (about …"},
    };
    // For an abbreviated expectation, the output must start with the given head and contain
    // exactly one '\n'. The message must therefore be a single line, however it continues.
    auto expectErr = [](const std::string& err, const std::string& expected) {
        const std::string ellipsis = "…";
        if (expected.ends_with(ellipsis)) {
            const std::string head = expected.substr(0, expected.size() - ellipsis.size());
            EXPECT_EQ(err.rfind(head, 0), 0u) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        } else {
            EXPECT_EQ(err, expected);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // This run is the Japanese baseline that every other run of the case is compared against.
        const CliRun ja = cliIn("", c.args);
        EXPECT_EQ(ja.exit, c.exit);
        expectErr(ja.err, c.japaneseErr);
        // An empty environment, VELMORA_LANG=ja or an English LANG all leave both streams
        // unchanged: the locale never chooses the language.
        for (const char* env : {"", "VELMORA_LANG=ja", "LANG=en_US.UTF-8"}) {
            const CliRun same = cliIn(env, c.args);
            EXPECT_EQ(same.err, ja.err) << env;
            EXPECT_EQ(same.out, ja.out) << env;
        }
        // --lang ja outranks VELMORA_LANG=en.
        EXPECT_EQ(cliIn("VELMORA_LANG=en", "--lang ja " + c.args).err, ja.err);

        // There are four ways to ask for English: --lang before the command, --lang=en after its
        // arguments, VELMORA_LANG=en alone, and --lang en against a Japanese variable and locale.
        for (const auto& [env, args] : {std::pair<std::string, std::string>{"", "--lang en " + c.args},
                                        {"", c.args + " --lang=en"},
                                        {"VELMORA_LANG=en", c.args},
                                        {"VELMORA_LANG=ja LANG=ja_JP.UTF-8", "--lang en " + c.args}}) {
            SCOPED_TRACE(env + " " + args);
            const CliRun en = cliIn(env, args);
            EXPECT_EQ(en.exit, c.exit);
            expectErr(en.err, c.englishErr);
            EXPECT_EQ(firstJapanese(en.err), 0u) << en.err;
            // Standard output is compared with the Japanese run, so only standard error may change
            // with the language.
            EXPECT_EQ(en.out, ja.out);  // numbers never change with the language
        }
    }
}

// JSON: the texts of the messages in English, their kinds and everything else
// byte for byte as in Japanese.
TEST_F(Lang, JsonMessagesInEnglishKindsUnchanged) {
    const fs::path singular = writeFile("singular.mat", "1\t2\r\n2\t4\r\n");
    const fs::path tiny = writeFile("tiny.mat", "1E-11\t0\r\n0\t1E-11\r\n");
    const fs::path square = writeFile("square.mat", "2\t1\r\n1\t3\r\n");
    // square has determinant 5 and yields no message. The others give an error, a note, and an
    // error with --steps.
    for (const std::string& args : {"inv -a " + quoted(singular), "inv -a " + quoted(tiny),
                                   "inv --steps -a " + quoted(singular), "det -a " + quoted(square)}) {
        SCOPED_TRACE(args);
        const CliRun ja = cliIn("", args + " --format json");
        const CliRun en = cliIn("", args + " --format json --lang en");
        EXPECT_EQ(en.exit, ja.exit);
        json j = json::parse(ja.out), e = json::parse(en.out);
        ASSERT_EQ(e["messages"].size(), j["messages"].size());
        for (std::size_t i = 0; i < j["messages"].size(); ++i) {
            const json& jm = j["messages"][i];
            const json& em = e["messages"][i];
            // A message is either a plain string or an object with text and kind. Both forms are
            // reduced to the text, which in English must be msg::localize of the Japanese text and
            // must differ from it.
            const std::string jt = jm.is_object() ? jm["text"].get<std::string>() : jm.get<std::string>();
            const std::string et = em.is_object() ? em["text"].get<std::string>() : em.get<std::string>();
            EXPECT_EQ(et, msg::localize(jt, Language::English));
            EXPECT_NE(et, jt);
            EXPECT_EQ(firstJapanese(et), 0u) << et;
            if (jm.is_object()) {
                EXPECT_EQ(em["kind"], jm["kind"]);
            }
        }
        // Once the messages are removed, everything else must match. nlohmann::json keeps object
        // keys sorted, so comparing dump() is independent of the order the keys were written in.
        j.erase("messages");
        e.erase("messages");
        EXPECT_EQ(e.dump(), j.dump());
    }
    // VELMORA_LANG alone also switches JSON messages, checked here against the exact English form.
    const json e = json::parse(cliIn("VELMORA_LANG=en", "inv --format json -a " + quoted(singular)).out);
    EXPECT_EQ(e["messages"], json::parse(R"([{"text": "The matrix has no inverse.", "kind": "error"}])"));
}

// What the readers of input files say, with standard input by its English name.
TEST_F(Lang, ReaderMessagesInEnglish) {
    const struct {
        std::string args, input, englishErr;
        int exit;
    } cases[] = {
        {"mean --sep comma -a -", "1,2\n3,x\n",
         "velmora-cli: standard input: row 2, column 2: \"x\" is not a number.\n", 2},
        {"mean --sep comma -a -", "a,b\n1,2\n",
         "velmora-cli: standard input: row 1, column 1: \"a\" is not a number. If it is a header line, add "
         "--header.\n",
         2},
        {"mean --sep auto -a -", "1,5\t2,5\n3,5\t4,5\n",
         "velmora-cli: standard input: the separator was taken to be tab (decimal comma).\n", 0},
        {"mean -a -", "1 2\t3\n", "velmora-cli: Warning: standard input, row 1, column 1: \"1 2\" contains blanks "
                                  "and was read as one value. --sep space reads it as separate values.\n",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun en = cliIn("", "--lang en " + c.args, c.input);
        EXPECT_EQ(en.exit, c.exit);
        EXPECT_EQ(en.err, c.englishErr);
        const CliRun ja = cliIn("", c.args, c.input);
        EXPECT_EQ(ja.exit, c.exit);
        // Each line is the Japanese one in English.
        const std::string prefix = "velmora-cli: ";
        std::string expected;
        // Walks the Japanese error output line by line, requires the program-name prefix on each
        // line, and localizes the rest. Text after the last '\n' is not visited. The English
        // output must equal the rebuilt text exactly.
        for (std::size_t start = 0, end; (end = ja.err.find('\n', start)) != std::string::npos; start = end + 1) {
            ASSERT_EQ(ja.err.compare(start, prefix.size(), prefix), 0) << ja.err;
            const std::string line = ja.err.substr(start + prefix.size(), end - start - prefix.size());
            expected += prefix + msg::localize(line, Language::English) + "\n";
        }
        EXPECT_EQ(en.err, expected);
        EXPECT_EQ(ja.out, en.out);
    }
}

// --help: in English fully with --lang en (every command's English summary);
// by default the Japanese one, whatever the locale says about the language.
TEST_F(Lang, Help) {
    const CliRun en = cliIn("", "--lang en --help");
    EXPECT_EQ(en.exit, 0) << en.err;
    EXPECT_EQ(en.err, "");
    EXPECT_EQ(en.out.rfind("Usage: velmora-cli COMMAND", 0), 0u) << en.out.substr(0, 200);
    EXPECT_EQ(firstJapanese(en.out), 0u) << en.out;
    for (const char* piece : {"Input format:", "Examples:", "Exit status:", "--lang ja|en", "VELMORA_LANG",
                              "--sep tab|space|comma|semicolon|auto", "--format text|json|csv", "--steps"})
        EXPECT_NE(en.out.find(piece), std::string::npos) << piece;
    // The commands are registered in the test's own process. Entries with no aliases are skipped,
    // and every other entry's English summary must appear as a line indented six blanks.
    Registry registry;
    registerAll(registry);
    for (const auto& e : registry.entries()) {
        if (e.aliases.empty()) continue;
        EXPECT_NE(en.out.find("      " + std::string(englishSummary(e.control)) + "\n"), std::string::npos)
            << e.control;
    }
    // VELMORA_LANG=en alone, and -h with --lang en under a Japanese locale, give exactly the same
    // English help.
    EXPECT_EQ(cliIn("VELMORA_LANG=en", "--help").out, en.out);
    EXPECT_EQ(cliIn("LANG=ja_JP.UTF-8", "-h --lang en").out, en.out);

    const CliRun ja = cliIn("", "--help");
    EXPECT_EQ(ja.out.rfind("使い方: velmora-cli コマンド", 0), 0u);
    EXPECT_NE(ja.out.find("--lang ja|en"), std::string::npos);
    // Neither an English locale nor VELMORA_LANG=ja changes the Japanese help, and --lang ja
    // outranks VELMORA_LANG=en.
    for (const char* env : {"LANG=en_US.UTF-8", "VELMORA_LANG=ja"}) EXPECT_EQ(cliIn(env, "--help").out, ja.out) << env;
    EXPECT_EQ(cliIn("VELMORA_LANG=en", "--lang ja --help").out, ja.out);
}

// A --lang that names no language: one line, exit 2, nothing run; in the
// language of VELMORA_LANG when that names one. A VELMORA_LANG that names none:
// Japanese, and one line that says so.
TEST_F(Lang, BadChoices) {
    const fs::path a = writeFile("a.mat", "2\t0\r\n0\t4\r\n");
    // "EN" shows that the value is case-sensitive, and '' shows that an empty value is refused
    // rather than treated as absent.
    for (const std::string& lang : std::vector<std::string>{"xx", "EN", "english", ""}) {
        SCOPED_TRACE(lang);
        // --lang is refused in each position: before a command, in the --lang= form with --help,
        // and before session. Each gives exit 2, empty standard output and the Japanese message.
        for (const std::string& args : {"--lang '" + lang + "' inv -a " + quoted(a), "--lang='" + lang + "' --help",
                                       "--lang '" + lang + "' session"}) {
            // The standard input holds a session's input, so a session that wrongly started would
            // have something to read.
            const CliRun r = cliIn("", args, R"({"events": []})");
            EXPECT_EQ(r.exit, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, "velmora-cli: --lang には ja か en を指定してください: " + lang + "\n");
        }
        // When VELMORA_LANG=en names a language, the refusal itself is in English.
        const CliRun en = cliIn("VELMORA_LANG=en", "--lang '" + lang + "' inv -a " + quoted(a));
        EXPECT_EQ(en.exit, 2);
        EXPECT_EQ(en.err, "velmora-cli: --lang takes ja or en: " + lang + "\n");
    }
    const CliRun plain = cliIn("", "inv -a " + quoted(a));
    // An unknown VELMORA_LANG does not stop the run: the exit status and output are those of the
    // plain run, and standard error carries one Japanese line saying so.
    const CliRun garbage = cliIn("VELMORA_LANG=klingon", "inv -a " + quoted(a));
    EXPECT_EQ(garbage.exit, 0);
    EXPECT_EQ(garbage.out, plain.out);
    EXPECT_EQ(garbage.err, "velmora-cli: 環境変数 VELMORA_LANG の値「klingon」は言語の名前ではないため、日本語で表示します "
                           "(ja か en を指定できます)。\n");
    // --lang decides, and nothing is said of the variable then.
    EXPECT_EQ(cliIn("VELMORA_LANG=klingon", "--lang ja inv -a " + quoted(a)).err, "");
    // An empty VELMORA_LANG produces no warning.
    EXPECT_EQ(cliIn("VELMORA_LANG=", "inv -a " + quoted(a)).err, "");
}
