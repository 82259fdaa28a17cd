// velmora-cli with the files other programs write, machine output that
// round-trips, and writes and reads of special targets, through the binary.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "core/messages.h"
#include "tests/cli_support.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace velmora::testing;

namespace {

class CliFiles : public CliScratch {};

using Matrix = std::vector<std::vector<double>>;

// Counts newline bytes, so a message ending in one newline counts as 1 and a last line without one
// is not counted; the tests use it to require exactly one line of standard error.
int lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

// Wraps the binary path in single quotes so the bash lines built below keep it as one word even
// when it contains blanks.
std::string exe() { return "'" + std::string(VELMORA_CLI) + "'"; }

// Swaps rows and columns and takes the column count from the first row, so each row must be as
// long as the first; {{1,2,3},{4,5,6}} becomes {{1,4},{2,5},{3,6}}.
Matrix transposed(const Matrix& m) {
    // An empty matrix gives an empty result without reading m[0].
    Matrix t(m.empty() ? 0 : m[0].size(), std::vector<double>(m.size()));
    for (std::size_t i = 0; i < m.size(); ++i)
        for (std::size_t j = 0; j < m[i].size(); ++j) t[j][i] = m[i][j];
    return t;
}

std::string shortest(double v) {
    char buf[32];
    // r.ptr marks the end of the written characters; the buffer is not null-terminated, so the
    // string is built from the range.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Runs velmora-cli with standard input and output set up by the caller's
// function in the child (after fork, before exec); returns the exit code and
// what went to standard error.
template <typename Setup>
CliRun spawn(const std::vector<std::string>& args, Setup setup) {
    // The child's standard error goes to this one file in the scratch directory, and each call
    // truncates it, so one spawn must finish before the next starts.
    const fs::path err = scratch() / "spawn-err";
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Opened in the child, so only the child's descriptor 2 is replaced and the test process
        // keeps its own standard error.
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(e, 2);
        ::close(e);
        // The caller's setup runs after standard error is redirected and before exec, so the
        // descriptors it moves onto 0 or 1 and any ignored signals, which stay ignored across
        // exec, are what the program starts with.
        setup();
        // argv[0] is the binary path itself; execv takes char* const[], hence the casts, and the
        // strings of args stay alive until exec replaces the process.
        std::vector<char*> argv{const_cast<char*>(VELMORA_CLI)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        // execv needs a null-terminated array; if exec fails the child leaves through _exit(127)
        // without running the test framework's exit handlers copied by fork.
        argv.push_back(nullptr);
        ::execv(VELMORA_CLI, argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    CliRun r;
    // A child ended by a signal reports -1, which matches none of the 0 or 2 exit codes the tests
    // expect.
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = slurp(err);
    return r;
}

}  // namespace

// Files in the exact layouts of NumPy, pandas, R, LibreOffice and Notepad: with
// --sep auto (or the options named) each gives the values written, or a clear
// refusal with exit 2. None gives a wrong number with exit 0.
TEST_F(CliFiles, TheLayoutsOfOtherProgramsReadRightOrRefused) {
    // numpy.savetxt writes each value with "%.18e" and a blank (or the delimiter) between.
    const Matrix numpyValues{{0.1, 2, -1.0 / 3}, {4, 5, 1e-20}};
    // Builds the text numpy.savetxt gives with its default format: each row on a line, values
    // separated by single blanks.
    std::string numpyE;
    for (const auto& row : numpyValues) {
        for (std::size_t j = 0; j < row.size(); ++j) {
            char buf[40];
            // %.18e prints 19 significant digits, more than the 17 that identify a double, so the
            // reader must round each decimal back to the nearest double to match numpyValues.
            std::snprintf(buf, sizeof buf, "%.18e", row[j]);
            numpyE += (j ? " " : "") + std::string(buf);
        }
        numpyE += "\n";
    }
    // Checks the built text itself: 0.1 written with 18 decimals shows its binary error,
    // 1.000000000000000056e-01, followed by the blank.
    EXPECT_EQ(numpyE.substr(0, 25), "1.000000000000000056e-01 ");
    std::string numpyComma = numpyE;
    // The same text with commas, the layout savetxt gives with a comma delimiter.
    std::replace(numpyComma.begin(), numpyComma.end(), ' ', ',');
    std::string lineOf10MB;
    // 5,242,880 copies of "1;" and a final "1" make one line of 10,485,762 bytes holding 5,242,881
    // values.
    for (int i = 0; i < 5 * 1024 * 1024; ++i) lineOf10MB += "1;";
    lineOf10MB += "1\n";
    // A case with an empty values list expects a refusal; errHas, when not empty, must appear in
    // standard error for refusals and successes alike.
    struct Case {
        const char* what;
        std::string bytes;
        std::string options;
        Matrix values;        // the values written; empty for a refusal
        std::string errHas;   // a piece of standard error
    } cases[] = {
        {"pandas to_csv with its index", ",a,b\n0,0.1,2.5\n1,-3.25,4e-05\n", "--sep auto", {{0.1, 2.5}, {-3.25, 4e-05}},
         "1 列目を行の名前と判断し"},
        {"R write.csv, named rows", "\"\",\"x\",\"y\"\n\"r1\",1.5,2\n\"r2\",3,4.75\n", "--sep auto", {{1.5, 2}, {3, 4.75}}, ""},
        {"R write.csv, numbered rows", "\"\",\"x\",\"y\"\n\"1\",1.5,2\n\"2\",3,4.75\n", "--sep auto", {{1.5, 2}, {3, 4.75}},
         ""},
        {"R write.table", "\"x\" \"y\"\n\"1\" 1.5 2\n\"2\" 3 4.75\n", "--sep auto", {{1.5, 2}, {3, 4.75}}, ""},
        {"R write.csv2", "\"\";\"x\";\"y\"\r\n\"1\";1,5;2\r\n\"2\";3;4,75\r\n", "--sep auto", {{1.5, 2}, {3, 4.75}},
         "semicolon (小数点はコンマ)"},
        {"R write.csv2, options named", "\"\";\"x\";\"y\"\r\n\"1\";1,5;2\r\n\"2\";3;4,75\r\n",
         "--sep semicolon --decimal comma --header --row-names", {{1.5, 2}, {3, 4.75}}, ""},
        {"LibreOffice ; export with header", "x;y;z\r\n1,5;2;3\r\n4;5,25;-6\r\n", "--sep auto",
         {{1.5, 2, 3}, {4, 5.25, -6}}, "1 行目を見出しとして"},
        {"LibreOffice ; export", "1;2;3\r\n4;5;6\r\n", "--sep auto", {{1, 2, 3}, {4, 5, 6}}, "semicolon"},
        {"; export, semicolon named", "1;2;3\r\n4;5;6\r\n", "--sep semicolon", {{1, 2, 3}, {4, 5, 6}}, ""},
        {"Notepad: BOM and CR LF, tab", "\xEF\xBB\xBF" "1\t2\r\n3\t4\r\n", "", {{1, 2}, {3, 4}}, ""},
        {"Notepad: BOM and CR LF, auto", "\xEF\xBB\xBF" "1\t2\r\n3\t4\r\n", "--sep auto", {{1, 2}, {3, 4}}, "tab"},
        {"BOM before a CSV header", "\xEF\xBB\xBFx,y\r\n1,2\r\n", "--sep auto", {{1, 2}}, "1 行目を見出しとして"},
        {"TAB with a header line", "x\ty\n1\t2\n3\t4\n", "--sep auto", {{1, 2}, {3, 4}}, "tab"},
        {"TAB with a header line, --header", "x\ty\n1\t2\n3\t4\n", "--header", {{1, 2}, {3, 4}}, ""},
        {"TAB with an index column", "\tx\ty\n0\t1\t2\n1\t3\t4\n", "--header", {{1, 2}, {3, 4}}, "行の名前"},
        {"TAB and decimal commas", "1,5\t2,5\n3,5\t4\n", "--sep auto", {{1.5, 2.5}, {3.5, 4}}, "tab (小数点はコンマ)"},
        // Each option does its part where nothing else would.
        {"row labels, no header, --row-names", "a,1,2\nb,3,4\n", "--sep comma --row-names", {{1, 2}, {3, 4}}, ""},
        {"row labels in TAB, --row-names", "a\t1\t2\nb\t3\t4\n", "--row-names", {{1, 2}, {3, 4}}, ""},
        {"decimal commas in TAB, --decimal comma", "1,5\t2\n", "--decimal comma", {{1.5, 2}}, ""},
        {"space, --sep space", "1 2\n3 4\n", "--sep space", {{1, 2}, {3, 4}}, ""},
        {"TAB file with commas in its header", "a, b\tc\n1\t2\n", "--sep auto", {{1, 2}}, "tab"},
        {"NumPy savetxt, space, %.18e", numpyE, "--sep auto", numpyValues, "space"},
        {"NumPy savetxt, comma, %.18e", numpyComma, "--sep auto", numpyValues, "comma"},
        {"NumPy savetxt, %g", "0.1 2\n3 4\n", "--sep auto", {{0.1, 2}, {3, 4}}, "space"},
        // Bad input: one clear line, exit 2.
        {"ragged ;", "1;2;3\n4;5\n", "--sep auto", {}, "2 行目の値は 2 個で、最初の行の 3 個と合いません"},
        {"a header only", "x;y\n", "--sep semicolon --header", {}, "データの行がありません"},
        {"a header only, auto", "x;y\n", "--sep auto", {}, "数値ではありません"},
        {"a row label missing", ",a,b\n0,1,2\n,3,4\n", "--sep auto", {}, "3 行目の行の名前 (1 列目) が空です"},
        {"decimal commas and points", "x;y\n1,5;2.5\n", "--sep auto", {}, "小数点のコンマと点が混ざっています"},
        {"decimal commas and points in TAB", "1,5\t2.5\n", "--decimal comma", {}, "小数点のコンマと点が混ざっています"},
        {"row labels without the option", "a,1,2\nb,3,4\n", "--sep comma", {}, "--row-names を付けてください"},
        {"decimal commas without the option", "1,5;2\n", "--sep semicolon", {}, "--decimal comma を付けてください"},
        {"a BOM in the middle", "1\t2\r\n\xEF\xBB\xBF" "3\t4\r\n", "", {}, "2 行目にバイト順マーク"},
    };
    for (const auto& c : cases) {
        // All cases run in one test, so the trace labels every failure with the case name.
        SCOPED_TRACE(c.what);
        // Each case overwrites the same input.txt with its bytes.
        const fs::path f = writeFile("input.txt", c.bytes);
        // JSON output carries full doubles, so the values can be compared exactly, transposed
        // because trans is the command.
        const CliRun r = cli("trans --format json " + c.options + " -a " + quoted(f));
        if (c.values.empty()) {
            // A refusal must be exit 2, one line of standard error and an empty standard output,
            // so no partial matrix is written.
            EXPECT_EQ(r.exit, 2) << r.err;
            EXPECT_EQ(lines(r.err), 1) << r.err;
            EXPECT_TRUE(r.out.empty()) << r.out;
        } else {
            // ASSERT ends the test here, so json::parse is not reached with the output of a failed
            // run.
            ASSERT_EQ(r.exit, 0) << r.err;
            // The very doubles written, transposed.
            EXPECT_EQ(json::parse(r.out)["matrix"].get<Matrix>(), transposed(c.values)) << r.out;
        }
        // Successful runs with --sep auto also report what they chose, e.g. "space" for the
        // savetxt text or "tab" for the Notepad file.
        if (!c.errHas.empty()) {
            EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
        }
    }
    // 10 MB in a single line: its store holds one row of five million values.
    const fs::path f = writeFile("input.txt", lineOf10MB);
    // mean turns the 5,242,881 values into one small output instead of megabytes of text.
    const CliRun r = cli("mean --sep auto -a " + quoted(f));
    EXPECT_EQ(r.exit, 0) << r.err;
    // Every value is 1, so the only row's mean is exactly 1, printed with a blank where a minus
    // sign would go.
    EXPECT_EQ(r.out, " 1\n");
}

// The default reader is the application's; what it reads as 0 or joins gets
// one warning that names the line and the option that reads it.
TEST_F(CliFiles, TheTabReaderWarnsWithTheOptionThatReadsTheFile) {
    // Each case gives the bytes read with no --sep, the exact output of mean, and a piece of the
    // single warning line, or an empty warning when standard error must be empty.
    struct Case {
        const char* what;
        std::string bytes, out, warning;
    } cases[] = {
        {"; file", "1;2;3\n4;5;6\n", " 1\n 4\n", "1 行 1 列目「1;2;3」はセミコロンを含み、一つの値として読みました。--sep semicolon で読めます。"},
        {"; file with decimal commas", "1,5;2,5\n", " 1\n",
         "「1,5;2,5」はセミコロンを含み、一つの値として読みました。--sep semicolon --decimal comma で読めます。"},
        {"header line", "x\ty\n1\t2\n", " 0\n 1.5\n", "1 行 1 列目「x」は数値ではなく、0 (または先頭の数字) として読みました。見出しの行なら --header"},
        {"words further down", "1\t2\nabc\t4\n", " 1.5\n 2\n", "2 行 1 列目「abc」は数値ではなく"},
        {"CSV", "1,2\n", " 1\n", "はコンマを含み、一つの値として読みました。--sep comma で読めます。"},
        {"numbers the application writes", " .5\t-1.5E-07\r\n&H10\t2D1\r\n", " .249999925\n 18\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // mean prints one value per row: for "1\t2\nabc\t4\n" the rows give 1.5 and (0 + 4) / 2 =
        // 2, abc being read as 0.
        const CliRun r = cli("mean -a " + quoted(writeFile("tab.txt", c.bytes)));
        EXPECT_EQ(r.exit, 0) << r.err;
        // In the last case .5 and -1.5E-07 average to 0.249999925, and &H10 and 2D1, read as 16
        // and 20, average to 18.
        EXPECT_EQ(r.out, c.out);
        if (c.warning.empty()) {
            // Numbers in the application's own forms read without any warning.
            EXPECT_EQ(r.err, "");
        } else {
            // One line even when several cells are suspect: the header case has both x and y
            // unreadable and still yields a single warning.
            EXPECT_EQ(lines(r.err), 1) << r.err;
            EXPECT_NE(r.err.find(c.warning), std::string::npos) << r.err;
        }
    }
}

// trans --format csv twice gives back the input doubles bit for bit; JSON
// numbers parse to the same doubles.
TEST_F(CliFiles, MachineOutputRoundTrips) {
    // The fixed seed gives the same values, and so the same expected text, on every run.
    std::mt19937_64 random(20231);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    // Exponents from -30 to 30 spread the values over 61 decades, mixing plain and exponent forms
    // in the shortest text.
    std::uniform_int_distribution<int> exponent(-30, 30);
    Matrix values(7, std::vector<double>(5));
    std::string csv;
    for (auto& row : values) {
        for (std::size_t j = 0; j < row.size(); ++j) {
            row[j] = mantissa(random) * std::pow(10.0, exponent(random));
            // The first column of every row holds this value, which needs 17 significant digits.
            if (j == 0) row[j] = 0.1 + 0.2;  // 0.30000000000000004: beyond 15 digits
            // The input is written in shortest round-trip form, so the final text can be compared
            // with this string byte for byte.
            csv += (j ? "," : "") + shortest(row[j]);
        }
        csv += "\n";
    }
    const fs::path in = writeFile("values.csv", csv);
    // The first trans gives the 5 by 7 transpose.
    const CliRun once = cli("trans --sep comma --format csv -a " + quoted(in));
    ASSERT_EQ(once.exit, 0) << once.err;
    // Transposing back restores the 7 by 5 shape, so the text matches the input only if neither
    // pass lost a bit.
    const CliRun twice = cli("trans --sep comma --format csv -a " + quoted(writeFile("once.csv", once.out)));
    ASSERT_EQ(twice.exit, 0) << twice.err;
    EXPECT_EQ(twice.out, csv) << "the shortest text of each double, as written";
    // Every CSV number has its zero before the point, so it passes into JSON as it is.
    EXPECT_EQ(once.out.find(",."), std::string::npos) << once.out;
    EXPECT_EQ(once.out.find("-."), std::string::npos) << once.out;
    // Brackets around the first line make a JSON array; with exceptions off, a number that JSON
    // rejects, such as a leading ".3", gives a discarded value instead of a throw.
    const json firstRow = json::parse("[" + once.out.substr(0, once.out.find('\n')) + "]", nullptr, false);
    EXPECT_FALSE(firstRow.is_discarded()) << once.out;

    const CliRun j = cli("trans --sep comma --format json -a " + quoted(in));
    ASSERT_EQ(j.exit, 0) << j.err;
    // The JSON path is checked separately, against the doubles themselves rather than text.
    const Matrix back = json::parse(j.out)["matrix"].get<Matrix>();
    const Matrix expected = transposed(values);
    // Sizes are checked first so the loops below index only existing rows.
    ASSERT_EQ(back.size(), expected.size());
    // memcmp compares bit patterns, so -0.0 against 0.0 would fail here though EXPECT_EQ on
    // doubles treats them as equal.
    for (std::size_t i = 0; i < back.size(); ++i)
        for (std::size_t k = 0; k < back[i].size(); ++k)
            EXPECT_EQ(std::memcmp(&back[i][k], &expected[i][k], sizeof(double)), 0) << back[i][k] << " " << expected[i][k];
    // Plain text keeps the application's 15 digits.
    const CliRun text = cli("trans --sep comma -a " + quoted(in));
    // The first output value is 0.30000000000000004 rounded to 15 digits, printed as " .3": a
    // blank for the sign and no zero before the point.
    EXPECT_EQ(text.out.substr(0, text.out.find('\t')), " .3");
}

// Every command's result in structure under --format json; CSV where it is a
// table, a usage error otherwise; never the plain text under a machine format.
TEST_F(CliFiles, MachineFormatsForEveryResultOrARefusal) {
    // a is 2 by 2, x and b are 3 by 1 columns, row is 1 by 8.
    const fs::path a = writeFile("a.mat", "4\t1\r\n2\t3\r\n"), b = writeFile("b.mat", "2\r\n4\r\n7\r\n");
    const fs::path x = writeFile("x.mat", "1\r\n2\r\n3\r\n"), row = writeFile("row.mat", "1\t3\t2\t5\t4\t6\t5\t8\r\n");
    struct Refusal {
        std::string args;
    } refusals[] = {
        {"eigvec --format csv -a " + quoted(a) + " -b -"},
        {"reg --format csv -a " + quoted(x) + " -b " + quoted(b)},
        {"graphab --format csv -a " + quoted(x) + " -b " + quoted(b)},
        {"fluc --format csv -a " + quoted(row)},
        {"eig --print C --format csv -a " + quoted(a)},
        {"inv --steps --format csv -a " + quoted(a)},
        {"inv --steps --format latex -a " + quoted(a)},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.args);
        // The second argument supplies text for -b -, so a refusal comes from the output format
        // rather than from missing input.
        const CliRun r = cli(c.args, " 5\t 0\r\n");
        // The refusal rule: exit 2, one line with the shared message piece, and nothing on
        // standard output.
        EXPECT_EQ(r.exit, 2);
        EXPECT_EQ(lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find("の結果には使えません"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }

    // A = [[4,1],[2,3]] has eigenvalues 5 and 2; for 2, (A − 2I)v = 0 gives 2v1 + v2 = 0, hence
    // the vector [-0.5, 1].
    CliRun r = cli("eigvec --format json -a " + quoted(a) + " -b -", " 5\t 0\r\n 2\t 0\r\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(json::parse(r.out)["result"]["C"][1], json::parse(R"({"eigenvalue": 2, "vectors": [[-0.5, 1]]})"));

    r = cli("reg --format json -a " + quoted(x) + " -b " + quoted(b));
    ASSERT_EQ(r.exit, 0) << r.err;
    // With x = (1,2,3) and b = (2,4,7), slope = Σ(x−2)(b−13/3) / Σ(x−2)² = 5 / 2 = 2.5 and
    // intercept = 13/3 − 2.5 × 2.
    json reg = json::parse(r.out)["result"]["C"];
    EXPECT_EQ(reg["BonA"]["slope"].get<double>(), 2.5);
    EXPECT_EQ(reg["BonA"]["intercept"].get<double>(), 13 / 3.0 - 2.5 * 2) << reg;
    // For the reverse regression only the presence of a numeric slope is required.
    EXPECT_TRUE(reg["AonB"]["slope"].is_number()) << reg;

    r = cli("fluc --format json -a " + quoted(row));
    // fluc may end with exit 1 on this row; either way its standard output must parse as JSON, and
    // only on exit 0 is the fluctuation required to be a number.
    EXPECT_TRUE(r.exit == 0 || r.exit == 1) << r.err;
    json fluc = json::parse(r.out);
    if (r.exit == 0) {
        EXPECT_TRUE(fluc["result"]["B"]["fluctuation"].is_number()) << r.out;
    }

    r = cli("eig --print C,B --format json -a " + quoted(a));
    ASSERT_EQ(r.exit, 0) << r.err;
    json eig = json::parse(r.out);
    // C carries its equation as a string, while B must be exactly [[5, 0], [2, 0]], the first
    // column holding A's eigenvalues 5 and 2.
    EXPECT_TRUE(eig["result"]["C"]["equation"].is_string()) << r.out;
    EXPECT_EQ(eig["result"]["B"], json::parse("[[5, 0], [2, 0]]"));

    r = cli("inv --steps --format json -a " + quoted(a));
    ASSERT_EQ(r.exit, 0) << r.err;
    json steps = json::parse(r.out);
    ASSERT_TRUE(steps["steps"].is_array()) << r.out;
    // The first recorded step sweeps on the top-left entry of A, 4.
    EXPECT_EQ(steps["steps"][0]["step"], "sweep");
    EXPECT_EQ(steps["steps"][0]["pivot"], 4);
    ASSERT_EQ(steps["result"].size(), 2u) << r.out;
    // A's determinant is 4 × 3 − 1 × 2 = 10, so the inverse is [[3,−1],[−2,4]] / 10 with diagonal
    // 0.3 and 0.4; the tolerance allows for rounding in the sweeps.
    EXPECT_NEAR(steps["result"][0][0].get<double>(), 0.3, 1e-15);
    EXPECT_NEAR(steps["result"][1][1].get<double>(), 0.4, 1e-15);
}

// Standard output, --out targets and inputs that are not plain files.
TEST_F(CliFiles, SpecialTargetsAndSources) {
    // det of [[1,2],[3,4]] is 1 × 4 − 2 × 3 = -2.
    const fs::path ok = writeFile("ok.mat", "1\t2\r\n3\t4\r\n");
    const std::string v = exe();
    struct Case {
        const char* what;
        // bash exits with the status of its last command, so in the "| cat" case the status is
        // cat's and in the log case it is that of the final cat.
        std::string line;  // run by bash
        int exit;
        std::string out, errHas;
    } cases[] = {
        {"a full disk", v + " det -a " + quoted(ok) + " >/dev/full", 2, "", "標準出力に書き込めません (No space left on device)"},
        {"standard output closed", v + " det -a " + quoted(ok) + " >&-", 2, "", "標準出力に書き込めません"},
        {"--out /dev/stdout inside a file with other lines",
         "{ echo header; " + v + " trans -a " + quoted(ok) + " --out /dev/stdout; echo footer; } > " +
             quoted(scratch() / "log.txt") + " && cat " + quoted(scratch() / "log.txt"),
         0, "header\n 1\t 3\n 2\t 4\nfooter\n", ""},
        {"--out /dev/stdout into a pipe", v + " det -a " + quoted(ok) + " --out /dev/stdout | cat", 0, "-2\n", ""},
        {"--out -", v + " det -a " + quoted(ok) + " --out -", 0, "-2\n", ""},
        {"--out /dev/stdout closed", v + " det -a " + quoted(ok) + " --out /dev/stdout >&-", 2, "", "書き込めません"},
        {"--out /dev/null", v + " det -a " + quoted(ok) + " --out /dev/null", 0, "", ""},
        {"--out \"\"", v + " det -a " + quoted(ok) + " --out ''", 2, "", "--out にはファイル名を指定してください"},
        {"--out a folder", v + " det -a " + quoted(ok) + " --out " + quoted(scratch()), 2, "", "フォルダーです"},
        {"process substitution", v + " det -a <(printf '1\\t2\\n3\\t4\\n')", 0, "-2\n", ""},
        {"piped input without -a", "printf '1\\t2\\n3\\t4\\n' | " + v + " det", 0, "-2\n", ""},
        {"piped input as B", "printf '1\\n2\\n' | " + v + " sum -a " + quoted(writeFile("col.mat", "3\r\n4\r\n")), 0,
         " 4\n 6\n", ""},
        {"/dev/stdin", "printf '2\\t0\\n0\\t2\\n' | " + v + " det -a /dev/stdin", 0, " 4\n", ""},
        {"a closed standard input", v + " det <&-", 2, "", "-a で指定してください"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Writing the line to a script and running it with bash gives >&-, <&-, <(...) and
        // /dev/full their bash meaning; case.sh is overwritten for each case.
        const fs::path script = writeFile("case.sh", c.line + "\n");
        const CliRun r = shell("bash " + quoted(script));
        EXPECT_EQ(r.exit, c.exit) << r.err;
        EXPECT_EQ(r.out, c.out);
        if (c.errHas.empty()) {
            // Cases with no expected message require a silent standard error.
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_EQ(lines(r.err), 1) << r.err;
            EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
        }
    }

    // A pipe whose reader has gone, with SIGPIPE ignored: one line, exit 2.
    int fds[2];
    // The read end is closed before the child starts, so the program's first write to the pipe
    // fails.
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    // spawn, not a shell, lets the child ignore SIGPIPE before exec; the ignored disposition
    // survives exec, so the write fails with EPIPE instead of killing the process.
    const CliRun broken = spawn({"det", "-a", ok.string()}, [&] {
        ::signal(SIGPIPE, SIG_IGN);
        ::dup2(fds[1], 1);
    });
    ::close(fds[1]);
    EXPECT_EQ(broken.exit, 2);
    // The whole line is fixed: the program name, the message piece and the system's text for the
    // error in parentheses.
    EXPECT_EQ(broken.err, "velmora-cli: 標準出力に書き込めません (Broken pipe)\n");
}

// With no -a from a terminal: a usage error naming the option, not a result.
TEST_F(CliFiles, NoInputFromATerminalIsAUsageError) {
    // A pseudo-terminal lets the child's standard input be a terminal rather than a file or a
    // pipe.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    // grantpt and unlockpt must both succeed before the slave side can be opened.
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    // ptsname returns a static buffer, so the name is copied into a string at once.
    const std::string slave = ::ptsname(master);
    struct Case {
        std::vector<std::string> args;
        std::string errHas;
    } cases[] = {
        {{"det"}, "行列 A のファイルを -a で指定してください"},
        {{"sum", "-a", writeFile("a.mat", "1\r\n").string()}, "行列 B のファイルを -b で指定してください"},
        {{"eigvec", "-a", writeFile("a.mat", "1\r\n").string()}, "-b で与えてください"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const fs::path out = scratch() / "tty-out";
        // In the child, standard input is the terminal's slave side and standard output a file, so
        // any result printed can be checked after the run.
        const CliRun r = spawn(c.args, [&] {
            const int s = ::open(slave.c_str(), O_RDWR);
            ::dup2(s, 0);
            const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(o, 1);
        });
        EXPECT_EQ(r.exit, 2);
        EXPECT_EQ(lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
        // An empty tty-out shows no result was written alongside the usage error.
        EXPECT_EQ(slurp(out), "");
    }
    ::close(master);
}

// A named pipe is read once a program writes into it, in command and session
// mode; without a writer it is refused after a bounded wait.
TEST_F(CliFiles, NamedPipes) {
    const fs::path fifo = scratch() / "pipe.mat";
    // The named pipe stays in the scratch directory and every run below uses it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string v = exe();
    // The writer runs in a background subshell; opening a FIFO for writing blocks until a reader
    // opens it, so printf waits for the program, which must print det = -2.
    CliRun r = shell("(printf '1\\t2\\r\\n3\\t4\\r\\n' > " + quoted(fifo) + " &); " + v + " det -a " + quoted(fifo));
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, "-2\n");
    // session reads a JSON event list from the pipe; the set event's text must appear under forms,
    // frmMain, texts, rtxtA in the output.
    r = shell("(printf '%s' '{\"events\": [{\"set\": \"frmMain.rtxtA\", \"text\": \"1\"}]}' > " + quoted(fifo) + " &); " + v +
              " session " + quoted(fifo));
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(json::parse(r.out)["forms"]["frmMain"]["texts"]["rtxtA"], "1");

    // With no writer, both modes must give up with exit 2, one line and no output.
    for (const std::string& args : {" det -a " + quoted(fifo), " session " + quoted(fifo)}) {
        SCOPED_TRACE(args);
        const auto start = std::chrono::steady_clock::now();
        r = shell(v + args);
        // The run is timed so that a wait of 60 seconds or more fails the check.
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(r.exit, 2);
        EXPECT_EQ(lines(r.err), 1) << r.err;
        EXPECT_TRUE(r.out.empty());
        EXPECT_LT(waited, std::chrono::seconds(60)) << "the wait is bounded";
    }
}

// --out replaces a file only once the new contents are complete: the old file
// is never opened for writing (a new file is renamed over it).
TEST_F(CliFiles, OutReplacesAFileWhole) {
    // The inverse of diag(2, 4) is diag(0.5, 0.25), printed as " .5" and " .25".
    const fs::path a = writeFile("a.mat", "2\t0\r\n0\t4\r\n");
    const fs::path target = writeFile("result.mat", "old\r\n");
    struct stat before {};
    // The inode is recorded first: a new file renamed over the name has a different inode, while a
    // file rewritten in place keeps its own.
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    // A descriptor open on the old file sees the old bytes after the save.
    const int old = ::open(target.c_str(), O_RDONLY);
    ASSERT_GE(old, 0);
    const CliRun r = cli("inv --out " + quoted(target) + " -a " + quoted(a));
    ASSERT_EQ(r.exit, 0) << r.err;
    char buf[16] = {};
    // pread from offset 0 reads the 5 old bytes "old\r\n"; the last byte of buf stays zero so the
    // string ends there.
    EXPECT_EQ(::pread(old, buf, sizeof buf - 1, 0), 5);
    EXPECT_EQ(std::string(buf), "old\r\n");
    ::close(old);
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "the file was rewritten in place";
    // The new file has CR LF line ends and the application's number format.
    EXPECT_EQ(slurp(target), " .5\t 0\r\n 0\t .25\r\n");
}
