// velmora-cli's command mode through the real binary: one table of command
// lines, every command by its control name, every output target and option,
// and every alias running the command of its control name.
//
// The expected outputs are worked out by hand from small examples (the
// numbers written as the application writes them: a blank before a value that
// is not negative, no zero before the point, at most 15 significant digits).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/english_summaries.h"
#include "commands/register_all.h"
#include "core/messages.h"
#include "core/registry.h"
#include "core/version.h"
#include "tests/cli_support.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// How an expected text is compared with what the program wrote.
enum class Match {
    Exact,    // byte for byte
    Near,     // byte for byte outside numbers; numbers within an absolute tolerance
    Has,      // the expected text is a piece of the output
    Ignored,  // not looked at
};

struct Expect {
    Expect() = default;  // nothing at all
    Expect(Match m, std::string t, double tol = 0) : how(m), text(std::move(t)), tolerance(tol) {}
    Match how = Match::Exact;
    std::string text;
    double tolerance = 0;
};

Expect exact(std::string text) { return {Match::Exact, std::move(text)}; }
Expect near(std::string text, double tolerance) { return {Match::Near, std::move(text), tolerance}; }
Expect has(std::string text) { return {Match::Has, std::move(text)}; }

// A value as the application writes it: %.15g with a blank for a value that
// is not negative and no zero before the point (for magnitudes that need no
// exponent).
std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", std::fabs(v));
    std::string m = buf;
    if (m.rfind("0.", 0) == 0) m.erase(0, 1);
    return (v < 0 ? "-" : " ") + m;
}

// A number of the output starts here: a digit or point, or a blank or minus
// sign (the sign position of a value) just before one.
bool numberAt(const std::string& s, std::size_t i) {
    auto digitOrPoint = [&](std::size_t k) {
        return k < s.size() && (std::isdigit(static_cast<unsigned char>(s[k])) || s[k] == '.');
    };
    return digitOrPoint(i) || ((s[i] == ' ' || s[i] == '-') && digitOrPoint(i + 1));
}

// Reads the number at i (sign position, digits, point, exponent) and moves past it.
double readNumber(const std::string& s, std::size_t& i) {
    std::string text;
    if (s[i] == ' ' || s[i] == '-') text += s[i++] == '-' ? "-" : "";
    while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) text += s[i++];
    if (i + 1 < s.size() && s[i] == 'E' && (s[i + 1] == '+' || s[i + 1] == '-')) {
        text += s.substr(i, 2);
        i += 2;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) text += s[i++];
    }
    return std::strtod(text.c_str(), nullptr);
}

// Equal outside numbers, and number for number within the tolerance.
bool sameUpToRounding(const std::string& expected, const std::string& actual, double tolerance) {
    std::size_t i = 0, j = 0;
    while (i < expected.size() && j < actual.size()) {
        if (numberAt(expected, i) && numberAt(actual, j)) {
            if (std::fabs(readNumber(expected, i) - readNumber(actual, j)) > tolerance) return false;
        } else if (expected[i++] != actual[j++]) {
            return false;
        }
    }
    return i == expected.size() && j == actual.size();
}

void check(const Expect& e, const std::string& actual, const char* what) {
    switch (e.how) {
        case Match::Exact: EXPECT_EQ(actual, e.text) << what; break;
        case Match::Near:
            EXPECT_TRUE(sameUpToRounding(e.text, actual, e.tolerance))
                << what << " is not within " << e.tolerance << " of\n" << e.text << "but\n" << actual;
            break;
        case Match::Has: EXPECT_NE(actual.find(e.text), std::string::npos) << what << " lacks " << e.text << ":\n" << actual; break;
        case Match::Ignored: break;
    }
}

// One command line. The texts a, b and c are written to files and given with
// -a, -b and -c (an empty text is not given); `in` is standard input (for
// "-a -" and the like). In the options, {out} and {svg} stand for files of the
// test's folder, whose content `file` describes.
struct Row {
    std::string name{};  // the command as typed; empty for --help and --version
    std::string a{}, b{}, c{}, options{}, in{};
    int exit = 0;
    Expect out{}, err{};
    Expect file{Match::Ignored, ""};
};

constexpr double kRounding = 1e-12;

const std::string kUnit = "1\t1\r\n0\t1\r\n";  // [[1, 1], [0, 1]]: its N-th power is [[1, N], [0, 1]]
const std::string kTwoRows = "1\t2\t3\r\n4\t6\t8\r\n";
const std::string kRow123 = "1\t2\t3\r\n";
const std::string kFrac = "2\t1\r\n1\t3\r\n";  // its inverse is [[3, -1], [-1, 2]] / 5

std::string messageLine(const char* message) { return std::string(message) + "\n"; }
std::string toolLine(const std::string& note) { return "velmora-cli: " + note + "\n"; }

// Every command by its control name, each output target (A, B, C, B of the
// commands that write C and B, none) and every option of command mode.
const std::vector<Row>& table() {
    static const std::vector<Row> rows = {
        // ---- result in A: the transpose, the exchange of A and B, the homotopy (-t, -b, -c)
        {.name = "cmdTrans", .a = kRow123, .out = exact(" 1\n 2\n 3\n")},
        {.name = "cmdExch", .a = "1\t2\r\n", .b = "3\t4\r\n", .out = exact("3\t4\n")},
        // tB + (1 - t)C of B = (1, 2) and C = (3, 6)
        {.name = "txtT", .b = "1\t2\r\n", .c = "3\t6\r\n", .options = "-t .25", .out = exact(" 2.5\t 5\n")},
        {.name = "txtT", .b = "1\t2\r\n", .c = "3\t6\r\n", .options = "-t 1", .out = exact(" 1\t 2\n")},
        {.name = "txtT", .b = "1\t2\r\n", .c = "3\t6\r\n", .options = "-t 0", .out = exact(" 3\t 6\n")},
        {.name = "txtT", .b = "1\t2\r\n", .c = "1\t2\t3\r\n", .options = "-t 1", .exit = 1, .out = exact(""),
         .err = exact(messageLine(msg::kShapeBC))},

        // ---- result in B
        {.name = "cmdGauss", .a = "1\t2\t3\r\n2\t4\t7\r\n", .out = exact(" 1\t 2\t 0\n 0\t 0\t 1\n")},
        {.name = "cmdInverse", .a = "2\t1\r\n1\t1\r\n", .out = exact(" 1\t-1\n-1\t 2\n")},
        {.name = "cmdInverse", .a = "1\t2\r\n2\t4\r\n", .exit = 1, .out = exact(""), .err = exact(messageLine(msg::kNoInverse))},
        {.name = "cmdDet", .a = "4\t1\r\n2\t3\r\n", .out = exact(" 10\n")},
        {.name = "cmdOrth", .a = "3\t1\r\n4\t0\r\n", .out = near(" 3\t .64\n 4\t-.48\n", kRounding)},
        {.name = "cmdNormal", .a = "1\t0\t1\r\n0\t1\t1\r\n", .out = exact(" 1\t 0\n 0\t 1\n")},
        {.name = "cmdMean", .a = kTwoRows, .out = exact(" 2\n 6\n")},
        {.name = "cmdVar", .a = kTwoRows, .out = exact(num(2.0 / 3) + "\n" + num(8.0 / 3) + "\n")},
        {.name = "cmdStd", .a = kTwoRows, .out = exact(num(std::sqrt(2.0 / 3)) + "\n" + num(std::sqrt(8.0 / 3)) + "\n")},
        // The spectrum of 1, 2, 3, 4 falls as 1/k: the fluctuation is 1.
        {.name = "cmdFluc", .a = "1\r\n2\r\n3\r\n4\r\n", .out = near("A のゆらぎ\n 1\n", kRounding)},
        {.name = "cmdFourie", .a = "1\r\n0\r\n0\r\n0\r\n", .out = exact(" .25\t 0\n .25\t 0\n .25\t 0\n .25\t 0\n")},
        {.name = "cmdFInv", .a = ".25\t0\r\n.25\t0\r\n.25\t0\r\n.25\t0\r\n",
         .out = near(" 1\t 0\n 0\t 0\n 0\t 0\n 0\t 0\n", 1e-14)},
        {.name = "cmdPower", .a = "1\r\n0\r\n0\r\n0\r\n", .out = exact(" .0625\n .0625\n .0625\n .0625\n")},
        // The N-th power (-n): N rounded to the nearest whole number, halves to the even one.
        {.name = "txtN", .a = kUnit, .options = "-n 3", .out = exact(" 1\t 3\n 0\t 1\n")},
        {.name = "txtN", .a = kUnit, .options = "-n 5", .out = exact(" 1\t 5\n 0\t 1\n")},
        {.name = "txtN", .a = kUnit, .options = "-n 2.5", .out = exact(" 1\t 2\n 0\t 1\n")},
        {.name = "txtN", .a = kUnit, .options = "-n 3.5", .out = exact(" 1\t 4\n 0\t 1\n")},
        {.name = "txtN", .a = "2\r\n", .options = "-n 10", .out = exact(" 1024\n")},
        {.name = "txtN", .a = kUnit, .options = "-n 0", .exit = 1, .out = exact(""), .err = exact(messageLine(msg::kPowerBadN))},
        {.name = "txtN", .a = kUnit, .exit = 1, .out = exact(""), .err = exact(messageLine(msg::kPowerBadN))},

        // ---- the equation in C, the roots in B: B by default, C with --print
        {.name = "cmdAEq", .a = "1\t-6\t11\t-6\r\n", .out = near(" 2\t 0\n 1\t 0\n 3\t 0\n\n", kRounding)},
        {.name = "cmdAEq", .a = "1\t-6\t11\t-6\r\n", .options = "--print C",
         .out = exact("方程式\n 1*x^ 3 - 6*x^ 2 + 11*x^ 1 -6 = 0\n\n")},
        {.name = "cmdEigenValue", .a = "2\t0\r\n0\t3\r\n", .out = near(" 3\t 0\n 2\t 0\n\n", kRounding)},
        {.name = "cmdEigenValue", .a = "2\t0\r\n0\t3\r\n", .options = "--print C",
         .out = exact("行列 A の固有方程式\nx^ 2 - 5*x^ 1 + 6 = 0\n\n")},

        // ---- result in C
        {.name = "cmdAXB", .a = "2\t0\r\n0\t4\r\n", .b = "2\r\n8\r\n", .out = exact(" 1\n 2\n")},
        // diag(1/2, 1) [[1, 1], [1, 1]] diag(2, 1)
        {.name = "cmdABA", .a = "2\t0\r\n0\t1\r\n", .b = "1\t1\r\n1\t1\r\n", .out = exact(" 1\t .5\n 2\t 1\n")},
        {.name = "cmdSum", .a = "1\t2\r\n", .b = "3\t5\r\n", .out = exact(" 4\t 7\n")},
        {.name = "cmdSum", .a = "1\t2\r\n", .b = "3\r\n", .exit = 1, .out = exact(""), .err = exact(messageLine(msg::kSumUndefined))},
        {.name = "cmdDiff", .a = "1\t2\r\n", .b = "3\t5\r\n", .out = exact("-2\t-3\n")},
        {.name = "cmdProduct", .a = "1\t2\r\n", .b = "3\r\n4\r\n", .out = exact(" 11\n")},
        // (1 + 2i) times the conjugate of (3 + 4i)
        {.name = "cmdHermite", .a = "1\t2\r\n", .b = "3\t4\r\n", .out = exact(" 11\t 2\n")},
        {.name = "cmdGram", .a = "1\t0\r\n0\t1\r\n", .b = "1\t0\r\n0\t1\r\n", .out = exact(" 1\n")},
        {.name = "cmdGram", .a = "1\t2\r\n2\t4\r\n", .b = "1\t2\r\n2\t4\r\n", .out = exact(" 0\n")},
        // [[4, 1], [2, 3]] has the eigenvectors (1, 1) for 5 and (-1/2, 1) for 2.
        {.name = "cmdEigenVector", .a = "4\t1\r\n2\t3\r\n", .b = " 5\t 0\r\n 2\t 0\r\n",
         .out = exact("固有値  5\n 1\n 1\n\n固有値  2\n-.5\n 1\n\n")},
        {.name = "cmdCov", .a = kRow123, .b = "1\r\n2\r\n3\r\n", .out = exact(num(2.0 / 3) + "\n")},
        {.name = "cmdCor", .a = kRow123, .b = "3\t2\t1\r\n", .out = near("-1\n", kRounding)},
        {.name = "cmdRegLine", .a = kRow123, .b = "2\r\n3\r\n4\r\n",
         .out = exact("B の A への回帰直線\nB= 1*A + 1\n\nA の B への回帰直線\nA= 1*B -1\n")},
        {.name = "cmdCorFunc", .a = "1\r\n0\r\n0\r\n", .b = "0\r\n1\r\n0\r\n",
         .out = exact(" 0\t 0\n 0\t 0\n" + num(1.0 / 3) + "\t 0\n")},
        {.name = "mnuGraphAB", .a = kRow123, .b = "2\r\n3\r\n4\r\n",
         .out = exact("B の A への回帰直線\nB= 1*A + 1\n\nA の B への回帰直線\nA= 1*B -1\n")},

        // ---- no text result
        {.name = "cmdEnd", .a = kRow123, .out = exact("")},
        {.name = "cmdLP", .a = kRow123, .b = kRow123, .out = exact("")},
        {.name = "mnuGraphA", .a = kRow123, .exit = 2, .out = exact(""), .err = exact(toolLine(msg::kCliGraphHint))},
        {.name = "mnuGraphComplex", .a = "1\t2\r\n", .exit = 2, .out = exact(""), .err = exact(toolLine(msg::kCliGraphHint))},

        // ---- every option
        {.name = "cmdDet", .options = "-a -", .in = "4\t1\r\n2\t3", .out = exact(" 10\n")},
        {.name = "cmdSum", .a = "1\t2\r\n", .options = "-b -", .in = "3\t5\r\n", .out = exact(" 4\t 7\n")},
        {.name = "txtT", .b = "1\t2\r\n", .options = "-c - -t .5", .in = "3\t6\r\n", .out = exact(" 2\t 4\n")},
        {.name = "cmdMean", .a = "1 2  3\n4 6 8\n", .options = "--sep space", .out = exact(" 2\n 6\n")},
        {.name = "cmdMean", .a = "x,y,z\n1,2,3\n", .options = "--sep comma --header", .out = exact(" 2\n")},
        {.name = "cmdMean", .a = "x\ty\tz\r\n1\t2\t3\r\n", .options = "--header", .out = exact(" 2\n")},
        {.name = "cmdMean", .a = "1,3\n", .options = "--sep auto", .out = exact(" 2\n"), .err = has("comma")},
        {.name = "cmdTrans", .a = "1\t0\t0\r\n0\t1\t0\r\n0\t0\t1\r\n", .options = "--capacity 4x4",
         .out = exact(" 1\t 0\t 0\n 0\t 1\t 0\n 0\t 0\t 1\n")},
        {.name = "cmdTrans", .a = "1\t2\t3\r\n4\t5\t6\r\n7\t8\t9\r\n", .options = "--capacity 3x3", .exit = 1,
         .out = exact(" 1\t 4\t 7\n 2\t 5\t 8\n 3\t 6\t 9\n"),
         .err = exact(messageLine(msg::kEnlargeA) + toolLine(msg::kCliCapacityHint))},
        {.name = "cmdDet", .a = "4\t1\r\n2\t3\r\n", .options = "--eol crlf", .out = exact(" 10\r\n")},
        {.name = "cmdDet", .a = "4\t1\r\n2\t3\r\n", .options = "--eol lf", .out = exact(" 10\n")},
        {.name = "cmdProduct", .a = "1\t2\r\n", .b = "3\r\n4\r\n", .options = "--print B,a,C",
         .out = exact("3\n4\n\n1\t2\n\n 11\n")},
        {.name = "cmdInverse", .a = "2\t1\r\n1\t1\r\n", .options = "--format csv", .out = exact("1,-1\n-1,2\n")},
        {.name = "cmdInverse", .a = "2\t1\r\n1\t1\r\n", .options = "--format text", .out = exact(" 1\t-1\n-1\t 2\n")},
        {.name = "cmdDet", .a = "4\t1\r\n2\t3\r\n", .options = "--format json",
         .out = exact("{\n  \"command\": \"cmdDet\",\n  \"texts\": {\n    \"B\": \" 10\\n\"\n  },\n"
                      "  \"matrix\": [\n    [\n      10.0\n    ]\n  ],\n"
                      "  \"result\": {\n    \"B\": [\n      [\n        10.0\n      ]\n    ]\n  },\n"
                      "  \"messages\": []\n}\n")},
        {.name = "cmdInverse", .a = kFrac, .options = "--format fraction", .out = exact(" 3/5  -1/5\n-1/5   2/5\n")},
        {.name = "cmdInverse", .a = kFrac, .options = "--format latex",
         .out = exact("\\begin{bmatrix}\n\\frac{3}{5} & -\\frac{1}{5} \\\\\n-\\frac{1}{5} & \\frac{2}{5}\n\\end{bmatrix}\n")},
        {.name = "cmdInverse", .a = kFrac, .options = "--format markdown",
         .out = exact("| 1 | 2 |\n|---:|---:|\n| 3/5 | -1/5 |\n| -1/5 | 2/5 |\n")},
        {.name = "cmdInverse", .a = kFrac, .options = "--steps", .out = has("3/5  -1/5\n    -1/5   2/5\n")},
        {.name = "cmdDet", .a = kFrac, .options = "--steps", .exit = 2, .out = exact(""), .err = exact(toolLine(msg::kStepsNone))},
        {.name = "cmdInverse", .a = "2\t1\r\n1\t1\r\n", .options = "--out {out}", .out = exact(""),
         .file = exact(" 1\t-1\r\n-1\t 2\r\n")},
        {.name = "mnuGraphA", .a = kRow123, .options = "--image {svg}", .out = exact(""), .file = has("<svg ")},
        {.name = "", .options = "--version", .out = exact(std::string("velmora-cli ") + kVersion + "\n")},
        {.name = "", .options = "--help", .out = has("使い方: velmora-cli コマンド")},
        {.name = "", .options = "-h", .out = has("使い方: velmora-cli コマンド")},
    };
    return rows;
}

class CommandTable : public CliScratch {
protected:
    // Runs the row with the command called `name`.
    CliRun run(const Row& row, const std::string& name) {
        std::string args = name;
        auto give = [&](const char* flag, const std::string& text, const char* file) {
            if (!text.empty()) args += std::string(" ") + flag + " " + quoted(writeFile(file, text));
        };
        give("-a", row.a, "a.mat");
        give("-b", row.b, "b.mat");
        give("-c", row.c, "c.mat");
        std::string options = row.options;
        for (const auto& [mark, file] : {std::pair{"{out}", "out.mat"}, std::pair{"{svg}", "graph.svg"}})
            if (const auto at = options.find(mark); at != std::string::npos) {
                options.replace(at, std::string(mark).size(), quoted(scratch() / file));
                fileWritten = scratch() / file;
            }
        return cli(args + " " + options, row.in);
    }
    fs::path fileWritten;
};

std::string describe(const Row& row) { return (row.name.empty() ? "velmora-cli" : row.name) + " " + row.options; }

// The names a command answers to besides its control name: the control with
// its form, and its aliases.
std::vector<std::string> otherNames(const Entry& e) {
    std::vector<std::string> names{e.control};
    names.insert(names.end(), e.aliases.begin(), e.aliases.end());
    return names;
}

}  // namespace

TEST_F(CommandTable, EveryRowThroughTheBinary) {
    for (const auto& row : table()) {
        SCOPED_TRACE(describe(row));
        fileWritten.clear();
        const CliRun r = run(row, row.name);
        EXPECT_EQ(r.exit, row.exit) << r.err;
        check(row.out, r.out, "standard output");
        check(row.err, r.err, "standard error");
        if (row.file.how != Match::Ignored) {
            ASSERT_FALSE(fileWritten.empty());
            check(row.file, slurp(fileWritten), "the file written");
            fs::remove(fileWritten);
        }
    }
}

// Every alias (and the control name with its form) runs the command of its
// control name: the same output, messages and exit code as the first row of
// that command. Every command that command mode offers has a row.
TEST_F(CommandTable, EveryAliasRunsTheCommandOfItsControlName) {
    Registry registry;
    registerAll(registry);
    int commands = 0;
    for (const auto& e : registry.entries()) {
        if (e.aliases.empty()) continue;  // not offered in command mode
        ++commands;
        const std::string control = e.control.substr(e.control.find('.') + 1);
        SCOPED_TRACE(control);
        const Row* row = nullptr;
        for (const auto& candidate : table())
            if (candidate.name == control && !row) row = &candidate;
        ASSERT_NE(row, nullptr) << "no row of the command table runs " << control;
        const CliRun byControl = run(*row, control);
        EXPECT_EQ(byControl.exit, row->exit) << byControl.err;
        for (const auto& name : otherNames(e)) {
            const CliRun r = run(*row, name);
            EXPECT_EQ(r.exit, byControl.exit) << name << ": " << r.err;
            EXPECT_EQ(r.out, byControl.out) << name;
            EXPECT_EQ(r.err, byControl.err) << name;
        }
    }
    EXPECT_GT(commands, 30) << "command mode offers every command of the main and C windows";
}

// The comparison the table relies on for rounded numbers: blanks and signs are
// the sign position of a number, other characters must be equal.
TEST(CommandTableCompare, NumbersWithinTheToleranceTextExactly) {
    EXPECT_TRUE(sameUpToRounding(" 1\t 0\n", " .999999999999996\t-7.6E-16\n", 1e-12));
    EXPECT_TRUE(sameUpToRounding("A= 1*B -1\n", "A= 1*B -1\n", 0));
    EXPECT_FALSE(sameUpToRounding(" 1\t 0\n", " 1.1\t 0\n", 1e-12));
    EXPECT_FALSE(sameUpToRounding(" 1\t 0\n", " 1\t 0\n\n", 1e-12));
    EXPECT_FALSE(sameUpToRounding("B= 1*A + 1\n", "B= 1*A - 1\n", 1e-12));
    EXPECT_FALSE(sameUpToRounding(" 1\n", " 1\t 0\n", 1e-12));
    EXPECT_EQ(num(2.0 / 3), " .666666666666667");
    EXPECT_EQ(num(-0.5), "-.5");
    EXPECT_EQ(num(1024), " 1024");
}

// The English summaries: one for every command that command mode offers, none
// for anything else, plain ASCII, in the form "Label: what it does".
TEST(EnglishSummaries, OnePerCommandOfCommandMode) {
    Registry registry;
    registerAll(registry);
    std::vector<std::string> offered;
    for (const auto& e : registry.entries())
        if (!e.aliases.empty()) {
            offered.push_back(e.control);
            EXPECT_FALSE(englishSummary(e.control).empty()) << e.control << " has no English summary";
        }
    for (const auto& row : englishSummaries()) {
        const std::string control(row.control);
        SCOPED_TRACE(control);
        EXPECT_EQ(std::count(offered.begin(), offered.end(), control), 1) << "not a command of command mode";
        int rows = 0;
        for (const auto& other : englishSummaries()) rows += other.control == row.control;
        EXPECT_EQ(rows, 1);
        EXPECT_TRUE(std::all_of(row.text.begin(), row.text.end(), [](char c) { return c >= ' ' && c <= '~'; }))
            << row.text;
        EXPECT_NE(row.text.find(": "), std::string_view::npos) << row.text;
    }
    EXPECT_EQ(englishSummary("frmMain.cmdAM"), "");  // not offered in command mode
}

// --help gives the summaries in Japanese under a Japanese locale of messages
// (LC_ALL, else LC_MESSAGES, else LANG) and in English under any other.
TEST_F(CommandTable, HelpSummariesFollowTheLocale) {
    const std::string japanese = "逆行列の計算: A の逆行列を B に書く";
    const std::string english(englishSummary("frmMain.cmdInverse"));
    ASSERT_FALSE(english.empty());
    const struct {
        const char* env;
        bool inJapanese;
    } cases[] = {
        {"LANG=ja_JP.UTF-8", true},
        {"LANG=ja_JP.eucJP", true},
        {"LC_ALL=ja_JP.UTF-8 LANG=C", true},
        {"LC_MESSAGES=ja_JP.UTF-8 LANG=en_US.UTF-8", true},
        {"LC_ALL=C LANG=ja_JP.UTF-8", false},
        {"LC_MESSAGES=C.UTF-8 LANG=ja_JP.UTF-8", false},
        {"LANG=C", false},
        {"LANG=en_US.UTF-8", false},
        {"LANG=", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env);
        const CliRun r = shell("env -u LC_ALL -u LC_MESSAGES -u LANG " + std::string(c.env) + " '" + VELMORA_CLI +
                               "' --help");
        EXPECT_EQ(r.exit, 0) << r.err;
        EXPECT_EQ(r.out.rfind("使い方: velmora-cli コマンド", 0), 0u);  // the rest stays as it was
        EXPECT_EQ(r.out.find("      " + japanese + "\n") != std::string::npos, c.inJapanese);
        EXPECT_EQ(r.out.find("      " + english + "\n") != std::string::npos, !c.inJapanese);
    }
}
