// One-file cases of velmora-cli's command mode (tests/golden/cli/*.txt): a
// command line, its input files inline, and the standard output, standard
// error and exit status it must give. The format is described in
// tests/golden/cli/README.md.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/cli_support.h"

namespace fs = std::filesystem;
using namespace velmora::testing;

namespace {

// One case file after parsing. exit starts at -1, but parseCase refuses a case without "exit:", so
// -1 never reaches a comparison. files lists the inputs to create beside the run. input is absent
// unless there is a stdin block.
struct GoldenCase {
    std::string args;
    int exit = -1;
    // A nonzero value turns a mismatch into a skip and a match into a failure (see judge).
    // parseCase refuses an explicit 0, so 0 always means "no issue".
    int knownIssue = 0;                                       // 0: none
    std::vector<std::pair<std::string, std::string>> files;  // name, contents
    std::optional<std::string> input;                        // standard input; /dev/null when absent
    std::string out, err;
};

// Trims blanks at both ends. The unsigned char parameter keeps std::isspace defined for bytes
// above 127, such as UTF-8 text. An all-blank string ends up empty: the first erase removes
// everything, and the reverse search then finds nothing more.
std::string trimmed(std::string s) {
    const auto notBlank = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notBlank));
    s.erase(std::find_if(s.rbegin(), s.rend(), notBlank).base(), s.end());
    return s;
}

int wholeNumber(const std::string& value, const std::string& where) {
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos)
        throw std::runtime_error(where + ": not a whole number: \"" + value + "\"");
    return std::stoi(value);
}

// Reads a case; throws std::runtime_error naming the file and line of a
// malformed one.
GoldenCase parseCase(const std::string& text, const std::string& name) {
    GoldenCase c;
    std::vector<std::string> lines;
    std::istringstream in(text);
    // std::getline drops each '\n' but keeps a '\r' before it. The head loop loses that '\r'
    // through trimmed, and the block loop removes it explicitly.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    bool argsSeen = false, exitSeen = false;
    std::size_t i = 0;
    // The head: comments and "key: value" lines up to the first block.
    for (; i < lines.size() && !lines[i].starts_with("---"); ++i) {
        // The location is 1-based, so the third line of t.txt is reported as "t.txt:3".
        const std::string where = name + ":" + std::to_string(i + 1);
        const std::string line = trimmed(lines[i]);
        if (line.empty() || line.starts_with("#")) continue;
        // The split is at the first colon, so "args: a:b" gives the key "args" and the value
        // "a:b".
        const auto colon = line.find(':');
        if (colon == std::string::npos) throw std::runtime_error(where + ": expected \"key: value\"");
        const std::string key = trimmed(line.substr(0, colon)), value = trimmed(line.substr(colon + 1));
        if (key == "args") {
            c.args = value;
            argsSeen = true;
        } else if (key == "exit") {
            c.exit = wholeNumber(value, where);
            exitSeen = true;
        } else if (key == "known-issue") {
            c.knownIssue = wholeNumber(value, where);
            if (c.knownIssue == 0) throw std::runtime_error(where + ": known-issue needs the issue's number");
        } else {
            throw std::runtime_error(where + ": unknown key \"" + key + "\"");
        }
    }
    // This is checked once the head ends, so a text that starts straight with a block is refused
    // here and never reaches the block loop.
    if (!argsSeen || !exitSeen) throw std::runtime_error(name + ": needs both \"args:\" and \"exit:\"");
    // The blocks: "--- NAME [ARG] [crlf] [noeol]" and the lines up to the next block.
    bool outSeen = false, errSeen = false;
    // On entry, i points at a "---" line. substr(3) leaves "NAME [ARG] [options]", which is split
    // on blanks. Only "file" takes an argument, so in "--- stdout lf" the word "lf" is read as an
    // option and refused.
    while (i < lines.size()) {
        const std::string where = name + ":" + std::to_string(i + 1);
        std::istringstream head(lines[i].substr(3));
        std::string kind, file, word;
        head >> kind;
        // The file name is a single blank-free word.
        if (kind == "file" && !(head >> file)) throw std::runtime_error(where + ": \"--- file\" needs a file name");
        std::string eol = "\n";
        bool lastEol = true;
        while (head >> word) {
            if (word == "crlf") eol = "\r\n";
            else if (word == "noeol") lastEol = false;
            else throw std::runtime_error(where + ": unknown block option \"" + word + "\"");
        }
        std::string body;
        // Every line of the block, the last one included, is ended with eol. Under "crlf", the
        // lines "4\t1" and "2\t3" give "4\t1\r\n2\t3\r\n". A block with no lines gives "".
        for (++i; i < lines.size() && !lines[i].starts_with("---"); ++i) {
            std::string line = lines[i];
            if (!line.empty() && line.back() == '\r') line.pop_back();  // a case file saved with CR LF
            body += line + eol;
        }
        // noeol removes only the final line end, so a block holding "x" becomes "x". An empty
        // block stays empty.
        if (!lastEol && body.ends_with(eol)) body.resize(body.size() - eol.size());
        // file blocks may repeat, and a repeated stdin block replaces the earlier one. A second
        // stdout or stderr block falls through to the error branch.
        if (kind == "file") c.files.emplace_back(file, body);
        else if (kind == "stdin") c.input = body;
        else if (kind == "stdout" && !outSeen) c.out = body, outSeen = true;
        else if (kind == "stderr" && !errSeen) c.err = body, errSeen = true;
        else throw std::runtime_error(where + ": unknown or repeated block \"" + kind + "\"");
    }
    return c;
}

// What differs between a run and its case; empty when it is as expected.
std::string differences(const GoldenCase& c, const CliRun& r) {
    // Each stream that differs is shown whole, the actual text followed by the expected one. An
    // empty result means all three of exit status, output and error matched.
    std::string d;
    if (r.exit != c.exit) d += "exit status " + std::to_string(r.exit) + ", expected " + std::to_string(c.exit) + "\n";
    if (r.out != c.out) d += "standard output:\n" + r.out + "expected:\n" + c.out;
    if (r.err != c.err) d += "standard error:\n" + r.err + "expected:\n" + c.err;
    return d;
}

enum class Verdict { Pass, Fail, KnownIssue, KnownIssueFixed };

// There are four outcomes. Without a known issue, a match passes and a difference fails. With one,
// a difference is expected and a match means the issue no longer shows.
Verdict judge(const GoldenCase& c, const std::string& differing) {
    if (c.knownIssue) return differing.empty() ? Verdict::KnownIssueFixed : Verdict::KnownIssue;
    return differing.empty() ? Verdict::Pass : Verdict::Fail;
}

// The folder is taken from VELMORA_GOLDEN_CLI, which this file uses but does not define.
fs::path caseFolder() { return fs::path(VELMORA_GOLDEN_CLI); }

std::vector<std::string> caseNames() {
    std::vector<std::string> names;
    std::error_code ec;
    // Passing an error_code makes a missing or unreadable folder give an empty list instead of
    // throwing while the tests are being instantiated. HoldsCases then reports the problem.
    // Sorting fixes the test order, which directory iteration leaves unspecified.
    for (const auto& entry : fs::directory_iterator(caseFolder(), ec))
        if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs a case in a folder of its own, with its files there and no
// VELMORA_LANG (messages in Japanese unless the case says --lang en).
CliRun runCase(const GoldenCase& c) {
    // The shell changes into this folder, so relative names in args find the case's files. Binary
    // mode writes CR LF contents byte for byte.
    const fs::path dir = scratch() / "case";
    fs::create_directories(dir);
    for (const auto& [name, text] : c.files) std::ofstream(dir / name, std::ios::binary) << text;
    // Without a stdin block, standard input is /dev/null, so a command that reads it sees an empty
    // input and does not wait.
    std::string input = "/dev/null";
    if (c.input) input = writeFile("case-stdin", *c.input).string();
    // args is pasted into the shell unquoted, so any quoting or redirection written in a case is
    // interpreted by the shell. LC_ALL=C keeps the locale fixed.
    return runShell("cd " + quoted(dir) + " && exec env -u VELMORA_LANG LC_ALL=C '" + std::string(VELMORA_CLI) + "' " +
                        c.args,
                    input);
}

class GoldenCli : public CliScratch, public ::testing::WithParamInterface<std::string> {};

}  // namespace

TEST(GoldenCliFolder, HoldsCases) {
    // A lower bound on the number of cases, so that a misplaced or empty folder cannot quietly
    // produce no parameterised tests.
    EXPECT_GE(caseNames().size(), 15u) << "cases in " << caseFolder();
}

// The reading of the format and the known-issue rule, on cases written here.
TEST(GoldenCliFormat, ReadsBlocksAndJudgesKnownIssues) {
    // The crlf option turns the file's lines into CR LF. The leading blank of " 10" survives
    // because block lines are never trimmed. noeol leaves stderr as "x" with no line end.
    const GoldenCase c = parseCase("# a comment\nargs: det -a a.mat\nexit: 0\n--- file a.mat crlf\n4\t1\n2\t3\n"
                                   "--- stdout\n 10\n--- stderr noeol\nx\n",
                                   "t.txt");
    EXPECT_EQ(c.args, "det -a a.mat");
    EXPECT_EQ(c.exit, 0);
    ASSERT_EQ(c.files.size(), 1u);
    EXPECT_EQ(c.files[0].second, "4\t1\r\n2\t3\r\n");
    EXPECT_EQ(c.out, " 10\n");
    EXPECT_EQ(c.err, "x");
    EXPECT_FALSE(c.input);
    EXPECT_EQ(judge(c, ""), Verdict::Pass);
    EXPECT_EQ(judge(c, "exit status 1, expected 0\n"), Verdict::Fail);
    // An empty stdin block makes input an empty string rather than absent, so the run reads an
    // empty file instead of /dev/null.
    const GoldenCase pinned = parseCase("args: det\nexit: 2\nknown-issue: 12\n--- stdin\n--- stdout\n", "k.txt");
    EXPECT_EQ(pinned.knownIssue, 12);
    EXPECT_EQ(pinned.input, "");
    EXPECT_EQ(judge(pinned, "standard output differs"), Verdict::KnownIssue);
    EXPECT_EQ(judge(pinned, ""), Verdict::KnownIssueFixed);
    // Each text hits a different refusal: missing args, a non-numeric exit, an unknown key, a
    // repeated stdout, a file without a name, an unknown block option, and known-issue 0.
    for (const char* bad : {"exit: 0\n", "args: x\nexit: zero\n", "args: x\nexit: 0\ncolour: red\n",
                            "args: x\nexit: 0\n--- stdout\n--- stdout\n", "args: x\nexit: 0\n--- file\n",
                            "args: x\nexit: 0\n--- stdout lf\n", "args: x\nexit: 0\nknown-issue: 0\n"})
        EXPECT_THROW(parseCase(bad, "bad.txt"), std::runtime_error) << bad;
}

TEST_P(GoldenCli, GivesWhatTheCaseExpects) {
    const fs::path file = caseFolder() / (GetParam() + ".txt");
    GoldenCase c;
    // A malformed case becomes a failure naming its file and line. FAIL returns, so a case that
    // cannot be parsed is never run.
    try {
        c = parseCase(slurp(file), file.string());
    } catch (const std::runtime_error& e) {
        FAIL() << e.what();
    }
    const std::string differing = differences(c, runCase(c));
    switch (judge(c, differing)) {
        case Verdict::Pass: break;
        case Verdict::Fail: ADD_FAILURE() << file.string() << ": " << c.args << "\n" << differing; break;
        // GTEST_SKIP returns from the test, so a known issue is reported as skipped.
        case Verdict::KnownIssue: GTEST_SKIP() << "issue " << c.knownIssue << " (" << file.string() << ")";
        // A known-issue case that now matches fails, so that the stale "known-issue:" line gets
        // noticed.
        case Verdict::KnownIssueFixed:
            ADD_FAILURE() << file.string() << " passes now: issue " << c.knownIssue
                          << " is mended, remove its \"known-issue:\" line";
            break;
    }
}

// Each case becomes one test, named after its file stem.
INSTANTIATE_TEST_SUITE_P(Cases, GoldenCli, ::testing::ValuesIn(caseNames()),
                         [](const ::testing::TestParamInfo<std::string>& one) {
                             // Every character that is not a letter or digit becomes '_'. For
                             // example, "det-3x3.v2" becomes "det_3x3_v2". Two stems that differ
                             // only in such characters map to the same name.
                             std::string name = one.param;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });
