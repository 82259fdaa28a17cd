// Linear algebra commands: worked examples, refusals, stores too small,
// overflow, properties on random matrices, and the blocked elimination
// against a plain step-by-step transcription, bit for bit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "core/messages.h"
#include "core/parallel.h"
#include "fixture.h"
#include "linalg/arith.h"
#include "linalg/det.h"
#include "linalg/gauss.h"
#include "linalg/inverse.h"
#include "linalg/simd.h"

using namespace velmora;
using velmora::testing::Desktop;

namespace {

using Matrix = std::vector<std::vector<double>>;

// ---------------------------------------------------------------- helpers

std::string textOf(const Matrix& m) {
    // Prints every value with %.17g, which is enough digits for the text to read back as the same
    // double. Values in a row are joined by TAB and every row, the last one included, ends in CR
    // LF. For example, {{1, 0.5}} becomes "1\t0.5\r\n".
    std::string s;
    char buf[40];
    for (const auto& row : m) {
        for (std::size_t j = 0; j < row.size(); ++j) {
            if (j > 0) s += '\t';
            std::snprintf(buf, sizeof buf, "%.17g", row[j]);
            s += buf;
        }
        s += "\r\n";
    }
    return s;
}

// Reads a result text written by the program (TAB between values, CR LF rows).
Matrix parse(const std::string& text) {
    // Splits the text on CR LF, then each line on TAB, and converts every field with strtod.
    // strtod skips the leading space the program puts before non-negative values, and it reads
    // ".5" as 0.5. An empty text gives an empty matrix.
    Matrix m;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        // Steps over the CR LF. When the last row has no CR LF, this moves pos past the end and
        // the outer loop stops.
        pos = end + 2;
        std::vector<double> row;
        std::size_t p = 0;
        // The <= makes sure the field after the last TAB, or a whole line without a TAB, is read.
        // An empty line therefore becomes one value, 0.
        while (p <= line.size()) {
            std::size_t tab = line.find('\t', p);
            if (tab == std::string::npos) tab = line.size();
            row.push_back(std::strtod(line.substr(p, tab - p).c_str(), nullptr));
            p = tab + 1;
        }
        m.push_back(row);
    }
    return m;
}

Matrix multiply(const Matrix& a, const Matrix& b) {
    // The result has as many rows as a and as many columns as b[0], so b must not be empty. Each
    // sum runs over k in ascending order.
    Matrix c(a.size(), std::vector<double>(b[0].size(), 0.0));
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b[0].size(); ++j)
            for (std::size_t k = 0; k < b.size(); ++k) c[i][j] += a[i][k] * b[k][j];
    return c;
}

// A shape mismatch is recorded as a non-fatal failure. After that, only cells present in both
// matrices are compared, so a wrong shape never reads out of range.
double maxDiff(const Matrix& a, const Matrix& b) {
    double d = 0;
    EXPECT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        EXPECT_EQ(a[i].size(), b[i].size());
        for (std::size_t j = 0; j < a[i].size() && j < b[i].size(); ++j) d = std::max(d, std::fabs(a[i][j] - b[i][j]));
    }
    return d;
}

Matrix identity(int n) {
    Matrix m(n, std::vector<double>(n, 0.0));
    for (int i = 0; i < n; ++i) m[i][i] = 1;
    return m;
}

// A random matrix made well conditioned by a dominant diagonal.
Matrix wellConditioned(std::mt19937_64& rng, int n) {
    // Entries are drawn from (-1, 1). Each diagonal entry is then pushed away from zero by n,
    // keeping its sign. The diagonal's magnitude is then at least n, while the rest of its row
    // sums to less than n - 1. Each row is therefore strictly dominant. For n = 3, the diagonal is
    // at least 3 and the other two entries together are below 2.
    std::uniform_real_distribution<double> u(-1, 1);
    Matrix m(n, std::vector<double>(n));
    for (auto& row : m)
        for (auto& x : row) x = u(rng);
    for (int i = 0; i < n; ++i) m[i][i] += (m[i][i] < 0 ? -1 : 1) * n;
    return m;
}

// The click opens the exponent box, and only then is N typed into txtN and Enter sent. This order
// is also what the visibility checks on lblN, picArrow and txtN rely on.
void power(Desktop& d, const std::string& n) {
    d.click("frmMain.cmdN");
    d.p.setText("frmMain.txtN", n);
    d.enter("frmMain.txtN");
}

// ------------------------------------------------ worked examples and refusals

enum class Target { A, B, C };

// One command run: the control to press, the A and B texts to load, N for the power, and which
// text must hold the expected result afterwards.
struct Example {
    const char* name;
    const char* control;  // a button, or "txtN" for the power
    // The A text loaded before the command runs; an empty string leaves A empty.
    const char* a;
    const char* b;
    const char* n;  // txtN for the power
    // Chooses the text that expected is compared with. It also decides whether C is preset and
    // whether frmC's state is checked.
    Target target;
    const char* expected;               // the target text afterwards
    // The message texts are compared in order, as a whole vector, so an empty vector means that no
    // message box may appear.
    std::vector<std::string> messages;  // every message box, in order
};

// Preset in B or C when the command must not write there, so that an untouched text can be told
// apart from an emptied one.
const char* kKeep = "keep\r\n";  // a text a refusal must leave alone

// The expected texts show how results are written: a space before non-negative values, "-" before
// negative ones, no leading zero before the point (".5"), and no CR LF after the scalar results of
// det, hermite and gram. For N, 2.5 gives 2 and 3.5 gives 4, so a half goes to the even integer.
std::vector<Example> examples() {
    using namespace msg;
    return {
        // Gauss-Jordan
        {"gauss exchange", "cmdGauss", "0\t2\r\n1\t1", "", nullptr, Target::B, " 1\t 0\r\n 0\t 1\r\n", {}},
        {"gauss rank one", "cmdGauss", "1\t2\t3\r\n2\t4\t6", "", nullptr, Target::B, " 1\t 2\t 3\r\n 0\t 0\t 0\r\n", {}},
        {"gauss skipped column", "cmdGauss", "0\t1\r\n0\t2", "", nullptr, Target::B, " 0\t 1\r\n 0\t 0\r\n", {}},
        {"gauss single row", "cmdGauss", "1E-11\t2\t4", "", nullptr, Target::B, " 5E-12\t 1\t 2\r\n", {}},
        {"gauss below threshold", "cmdGauss", "1E-11\t0\r\n0\t1E-11", "", nullptr, Target::B,
         " 1E-11\t 0\r\n 0\t 1E-11\r\n", {}},
        {"gauss empty", "cmdGauss", "", kKeep, nullptr, Target::B, "", {kGaussCmdNoData}},
        // Inverse
        {"inverse diagonal", "cmdInverse", "2\t0\r\n0\t4", kKeep, nullptr, Target::B, " .5\t 0\r\n 0\t .25\r\n", {}},
        {"inverse exchange", "cmdInverse", "0\t1\r\n1\t0", kKeep, nullptr, Target::B, " 0\t 1\r\n 1\t 0\r\n", {}},
        {"inverse singular", "cmdInverse", "1\t2\r\n2\t4", kKeep, nullptr, Target::B, "", {kNoInverse}},
        {"inverse not square", "cmdInverse", "1\t2\t3\r\n4\t5\t6", kKeep, nullptr, Target::B, "", {kNoInverse}},
        {"inverse empty", "cmdInverse", "", kKeep, nullptr, Target::B, "", {kNoInverse}},
        // AX = B
        {"axb two right-hand sides", "cmdAXB", "2\t0\r\n0\t4", "2\t4\r\n4\t8", nullptr, Target::C,
         " 1\t 2\r\n 1\t 2\r\n", {}},
        {"axb singular consistent", "cmdAXB", "1\t1\r\n1\t1", "2\r\n2", nullptr, Target::C, "", {kAxbNoSolution}},
        {"axb singular inconsistent", "cmdAXB", "1\t1\r\n1\t1", "2\r\n3", nullptr, Target::C, "", {kAxbNoSolution}},
        {"axb A not square", "cmdAXB", "1\t2", "1", nullptr, Target::C, "", {kAxbNoInverse}},
        {"axb A empty", "cmdAXB", "", "1", nullptr, Target::C, "", {kAxbNoInverse}},
        {"axb rows differ", "cmdAXB", "1\t0\r\n0\t1", "1\r\n2\r\n3", nullptr, Target::C, "", {kAxbUndefined}},
        // A^-1BA
        {"aba example", "cmdABA", "1\t0\r\n0\t2", "0\t1\r\n1\t0", nullptr, Target::C, " 0\t 2\r\n .5\t 0\r\n", {}},
        {"aba both empty", "cmdABA", "", "", nullptr, Target::C, "", {kAbaNoInverse}},
        {"aba singular", "cmdABA", "1\t1\r\n1\t1", "1\t0\r\n0\t1", nullptr, Target::C, "", {kAbaNoInverse}},
        {"aba sizes differ", "cmdABA", "1\t0\r\n0\t1", "1", nullptr, Target::C, "", {kShapeInvalid}},
        {"aba B not square", "cmdABA", "1", "1\t2", nullptr, Target::C, "", {kShapeInvalid}},
        // Determinant
        {"det 2x2", "cmdDet", "1\t2\r\n3\t4", kKeep, nullptr, Target::B, "-2", {}},
        {"det exchange", "cmdDet", "0\t1\r\n1\t0", kKeep, nullptr, Target::B, "-1", {}},
        {"det 1x1", "cmdDet", "2", kKeep, nullptr, Target::B, " 2", {}},
        {"det singular", "cmdDet", "1\t2\r\n2\t4", kKeep, nullptr, Target::B, " 0", {}},
        {"det first column", "cmdDet", "0\t0\r\n0\t1", kKeep, nullptr, Target::B, " 0", {}},
        // Below the threshold, but well scaled: the checks compute it again.
        {"det below threshold", "cmdDet", "1E-16", kKeep, nullptr, Target::B, " 1E-16", {msg::kCheckScaled}},
        {"det empty", "cmdDet", "", kKeep, nullptr, Target::B, " 1", {}},
        {"det not square", "cmdDet", "1\t2\t3\r\n4\t5\t6", kKeep, nullptr, Target::B, kKeep, {kNotSquare}},
        // Transpose
        {"trans empty", "cmdTrans", "", "", nullptr, Target::A, "", {}},
        {"trans row", "cmdTrans", "1\t2\t3", "", nullptr, Target::A, " 1\r\n 2\r\n 3\r\n", {}},
        {"trans 2x3", "cmdTrans", "1\t2\t3\r\n4\t5\t6", "", nullptr, Target::A, " 1\t 4\r\n 2\t 5\r\n 3\t 6\r\n", {}},
        // Sum, difference
        {"sum", "cmdSum", "1\t2\r\n3\t4", "10\t20\r\n30\t40", nullptr, Target::C, " 11\t 22\r\n 33\t 44\r\n", {}},
        {"sum empty", "cmdSum", "", "", nullptr, Target::C, "", {}},
        {"sum sizes differ", "cmdSum", "1\t2", "1", nullptr, Target::C, "", {kSumUndefined}},
        {"diff", "cmdDiff", "1\t2", "3\t1", nullptr, Target::C, "-2\t 1\r\n", {}},
        {"diff sizes differ", "cmdDiff", "1\r\n2", "1", nullptr, Target::C, "", {kDiffUndefined}},
        // Product
        {"product 2x3 by 3x1", "cmdProduct", "1\t2\t3\r\n4\t5\t6", "1\r\n0\r\n-1", nullptr, Target::C,
         "-2\r\n-2\r\n", {}},
        {"product both empty", "cmdProduct", "", "", nullptr, Target::C, "", {kMatrixAInvalid}},
        {"product A empty", "cmdProduct", "", "1", nullptr, Target::C, "", {kProductUndefined}},
        {"product undefined", "cmdProduct", "1\t2", "1\t2", nullptr, Target::C, "", {kProductUndefined}},
        // N-th power
        {"power 1", "txtN", "1\t2\r\n3\t4", kKeep, "1", Target::B, " 1\t 2\r\n 3\t 4\r\n", {}},
        {"power 2.5 is 2", "txtN", "1\t1\r\n0\t1", kKeep, "2.5", Target::B, " 1\t 2\r\n 0\t 1\r\n", {}},
        {"power 3.5 is 4", "txtN", "1\t1\r\n0\t1", kKeep, "3.5", Target::B, " 1\t 4\r\n 0\t 1\r\n", {}},
        {"power 1x1", "txtN", "2", kKeep, "10", Target::B, " 1024\r\n", {}},
        {"power 3", "txtN", "1\t2\r\n3\t4", kKeep, "3", Target::B, " 37\t 54\r\n 81\t 118\r\n", {}},
        {"power N empty", "txtN", "2", kKeep, "", Target::B, kKeep, {kPowerBadN}},
        {"power N text", "txtN", "2", kKeep, "abc", Target::B, kKeep, {kPowerBadN}},
        {"power N half", "txtN", "2", kKeep, "0.5", Target::B, kKeep, {kPowerBadN}},
        {"power N negative", "txtN", "2", kKeep, "-3", Target::B, kKeep, {kPowerBadN}},
        {"power N too large", "txtN", "2", kKeep, "2147483648", Target::B, kKeep, {kPowerBadN}},
        {"power N far too large", "txtN", "2", kKeep, "1E400", Target::B, kKeep, {kPowerBadN}},
        {"power A empty", "txtN", "", kKeep, "2", Target::B, kKeep, {kPowerBadA}},
        {"power A not square", "txtN", "1\t2", kKeep, "2", Target::B, kKeep, {kPowerNotSquare}},
        // Hermitian inner product
        {"hermite", "cmdHermite", "1\t2", "3\t4", nullptr, Target::C, " 11\t 2", {}},
        {"hermite two terms", "cmdHermite", "1\t2\r\n3\t-1", "2\t1\r\n0\t5", nullptr, Target::C, "-1\t-12", {}},
        {"hermite 3 columns", "cmdHermite", "1\t2\t3", "3\t4", nullptr, Target::C, "", {kHermiteShape}},
        {"hermite rows differ", "cmdHermite", "1\t2\r\n1\t2\r\n1\t2", "1\t2\r\n1\t2\r\n1\t2\r\n1\t2", nullptr,
         Target::C, "", {kHermiteShape}},
        {"hermite empty", "cmdHermite", "", "", nullptr, Target::C, "", {kHermiteShape}},
        // Gramian inner product
        {"gram identity", "cmdGram", "1\t0\r\n0\t1", "1\t0\r\n0\t1", nullptr, Target::C, " 1", {}},
        {"gram dependent", "cmdGram", "1\t2\r\n2\t4", "1\t2\r\n2\t4", nullptr, Target::C, " 0", {}},
        {"gram empty", "cmdGram", "", "", nullptr, Target::C, " 1", {}},
        {"gram A^T B", "cmdGram", "1\t0\r\n0\t2\r\n0\t0", "3\t0\r\n0\t1\r\n5\t7", nullptr, Target::C, " 6", {}},
        {"gram sizes differ", "cmdGram", "1\t2", "1\r\n2", nullptr, Target::C, "", {kGramUndefined}},
        // Orthogonalization
        {"orth unit", "cmdOrth", "1\t1\r\n0\t1", kKeep, nullptr, Target::B, " 1\t 0\r\n 0\t 1\r\n", {}},
        {"orth 3 4", "cmdOrth", "3\t1\r\n4\t0", kKeep, nullptr, Target::B, " 3\t .64\r\n 4\t-.48\r\n", {}},
        {"orth empty", "cmdOrth", "", kKeep, nullptr, Target::B, kKeep, {kMatrixAInvalid}},
        // a zero last column needs no division
        {"orth last column zero", "cmdOrth", "1\t2\r\n1\t2", kKeep, nullptr, Target::B, " 1\t 0\r\n 1\t 0\r\n", {}},
        // a zero column that a later one must be projected on
        {"orth zero column", "cmdOrth", "0\t1\r\n0\t2", kKeep, nullptr, Target::B, kKeep, {kZeroVector}},
        {"orth dependent column", "cmdOrth", "1\t2\t1\r\n1\t2\t0", kKeep, nullptr, Target::B, kKeep, {kZeroVector}},
        // Orthonormalization
        {"normal 3x2", "cmdNormal", "1\t0\r\n0\t1\r\n0\t0", kKeep, nullptr, Target::B,
         " 1\t 0\r\n 0\t 1\r\n 0\t 0\r\n", {}},
        {"normal 2x3", "cmdNormal", "1\t0\t1\r\n0\t1\t1", kKeep, nullptr, Target::B, " 1\t 0\r\n 0\t 1\r\n", {}},
        // columns beyond the dimension are not needed, zero or not
        {"normal 2x4", "cmdNormal", "1\t0\t1\t1\r\n0\t1\t1\t2", kKeep, nullptr, Target::B, " 1\t 0\r\n 0\t 1\r\n", {}},
        {"normal scaled", "cmdNormal", "3\r\n4", kKeep, nullptr, Target::B, " .6\r\n .8\r\n", {}},
        {"normal zero vector", "cmdNormal", "1\t2\r\n1\t2", kKeep, nullptr, Target::B, kKeep, {kZeroVector}},
        {"normal zero first column", "cmdNormal", "0\t1\r\n0\t1", kKeep, nullptr, Target::B, kKeep, {kZeroVector}},
        {"normal empty", "cmdNormal", "", kKeep, nullptr, Target::B, kKeep, {kMatrixAInvalid}},
    };
}

}  // namespace

// Runs every example against a fresh Desktop, checks the messages and the target text, and checks
// that the texts a command only reads are left as they were.
TEST(LinalgCommands, WorkedExamplesAndRefusals) {
    for (const Example& e : examples()) {
        SCOPED_TRACE(e.name);
        // A new Desktop per example, so no text, store or form state carries over from the case
        // before.
        Desktop d;
        d.setA(e.a);
        d.setB(e.b);
        // C is preset only for commands that write C. Its text must survive a refusal, except for
        // AX = B.
        if (e.target == Target::C) d.p.setTextC(kKeep);  // loads C hidden
        // The power is started by Enter in txtN, not by a click, so it goes through the helper
        // with the example's N.
        if (std::string(e.control) == "txtN")
            power(d, e.n);
        else
            d.click(std::string("frmMain.") + e.control);
        EXPECT_EQ(d.messages(), e.messages);
        switch (e.target) {
            case Target::A: EXPECT_EQ(d.A(), e.expected); break;
            case Target::B: EXPECT_EQ(d.B(), e.expected); break;
            case Target::C:
                // A refusal leaves the C text, except AX = B, which empties it first.
                if (!e.messages.empty() && std::string(e.control) != "cmdAXB")
                    EXPECT_EQ(d.C(), kKeep);
                else
                    EXPECT_EQ(d.C(), e.expected);
                break;
        }
        // Only transpose writes A. Every other command must leave the A text byte for byte as
        // loaded.
        if (e.target != Target::A) {
            EXPECT_EQ(d.A(), e.a) << "the A text is never changed";
        }
        if (e.target == Target::C) {
            EXPECT_EQ(d.B(), e.b) << "the B text is never changed";
            // frmC ends up Shown only when no message appeared. After a refusal it must be Hidden.
            EXPECT_EQ(d.desk.formState("frmC"), e.messages.empty() ? FormState::Shown : FormState::Hidden);
        }
    }
}

// For valid 2 x 2 inputs, checks which commands show frmC and move the focus into its text box,
// then checks when the exponent box stays visible.
TEST(LinalgCommands, WindowsFocusAndExponentBox) {
    struct Case {
        const char* control;
        bool focusC;
    };
    // focusC marks the commands whose result box must get the focus. For the others, only that
    // frmC is shown is checked.
    for (Case c : {Case{"cmdSum", true}, Case{"cmdDiff", true}, Case{"cmdProduct", true}, Case{"cmdAXB", false},
                   Case{"cmdABA", false}, Case{"cmdHermite", false}, Case{"cmdGram", false}}) {
        SCOPED_TRACE(c.control);
        Desktop d;
        d.setA("1\t2\r\n3\t4");
        d.setB("5\t6\r\n7\t8");
        d.click(std::string("frmMain.") + c.control);
        EXPECT_TRUE(d.messages().empty());
        EXPECT_EQ(d.desk.formState("frmC"), FormState::Shown);
        if (c.focusC) {
            EXPECT_EQ(d.desk.focus(), "frmC.rtxtC");
        }
    }

    // The exponent box stays open after a result and after a bad N, and closes
    // after a message about A.
    struct PowerCase {
        const char* a;
        const char* n;
        bool open;
    };
    // N = 3 gives a result and N = 0 is a bad N, and both keep the box open. An empty A and a
    // non-square A are refused with a message about A, which closes the box.
    for (PowerCase c : {PowerCase{"2", "3", true}, PowerCase{"2", "0", true}, PowerCase{"", "2", false},
                        PowerCase{"1\t2", "2", false}}) {
        Desktop d;
        d.setA(c.a);
        power(d, c.n);
        for (const char* ctl : {"frmMain.lblN", "frmMain.picArrow", "frmMain.txtN"})
            EXPECT_EQ(d.desk.visible(ctl), c.open) << c.a << " / " << c.n << " " << ctl;
    }

    // Other keys do nothing.
    Desktop d;
    d.setA("2");
    d.click("frmMain.cmdN");
    d.p.setText("frmMain.txtN", "3");
    // A key down that is not Enter is dispatched to txtN. With N typed, nothing may be computed: B
    // stays empty and no message appears.
    d.p.dispatch("frmMain.txtN", Event::KeyDown, 65);
    EXPECT_EQ(d.B(), "");
    EXPECT_TRUE(d.messages().empty());
}

// Checks the workspace values a command leaves behind: store extents, sizes, which store holds
// what after the power, and the threshold each command sets.
TEST(LinalgCommands, WorkspaceAfterCommands) {
    Desktop d;
    d.setA("1\t2\t3\r\n4\t5\t6");
    d.setB("1\t2\t3\r\n4\t5\t6");
    d.click("frmMain.cmdSum");
    // With 2 x 3 inputs, the sum's C store is one wider and one taller than the result.
    EXPECT_EQ(d.ws.MatC.xMax(), 4);  // colB + 1
    EXPECT_EQ(d.ws.MatC.yMax(), 3);  // rowA + 1
    EXPECT_EQ(d.ws.memCTate, 200);
    EXPECT_EQ(d.ws.rowC, 2);
    EXPECT_EQ(d.ws.colC, 3);

    // 2I cubed is 8I. The power keeps A as read in MatB and leaves the N-th power in MatA, so the
    // two (0, 0) entries are 2 and 8.
    d.setA("2\t0\r\n0\t2");
    power(d, "3");
    EXPECT_EQ(d.ws.MatC.xMax(), 2);
    EXPECT_EQ(d.ws.rowB, 2);
    EXPECT_EQ(d.ws.colC, 2);
    EXPECT_EQ(d.ws.MatB(0, 0), 2);  // A as read
    EXPECT_EQ(d.ws.MatA(0, 0), 8);  // A to the N-th power

    d.setA("1\t2\r\n3\t4");
    d.setB("1\t2\r\n3\t4");
    d.click("frmMain.cmdGram");
    EXPECT_EQ(d.ws.MatC.xMax(), 3);
    EXPECT_EQ(d.ws.MatC.yMax(), 3);
    // The comparison is exact, so the threshold must be computed as std::pow(0.1, 15), not written
    // as a literal that might differ in its last bit. Gram uses 1e-15 and the inverse 1e-10.
    EXPECT_EQ(d.ws.eps, std::pow(0.1, 15));

    d.click("frmMain.cmdInverse");
    EXPECT_EQ(d.ws.eps, std::pow(0.1, 10));
    // A 2 x 2 inverse works on [A | I], which is 2n = 4 columns wide, and colA is left at that
    // width.
    EXPECT_EQ(d.ws.colA, 4);  // left at the augmented width
}

// A store too small for the work stops the command with one message and no
// text changed.
TEST(LinalgCommands, StoreTooSmall) {
    // Each case shrinks one store before the texts are loaded, so the command finds too little
    // room for its work.
    struct Case {
        const char* name;
        const char* control;
        const char* a;
        const char* b;
        // Replaces a store with a smaller one. It sets the matching size fields too, where the
        // case needs them, before the texts are loaded.
        void (*shrink)(Workspace&);
        Target target;
    };
    // replace takes the column extent first and the row extent second. For example, the Gram case
    // gives A five columns but only two rows, which is too few for the 5 x 5 work.
    const Case cases[] = {
        {"inverse wider than A's store", "cmdInverse", "1\t0\t0\r\n0\t1\t0\r\n0\t0\t1", "",
         [](Workspace& ws) { ws.MatA.replace(4, 4), ws.memATate = ws.memAYoko = 4; }, Target::B},
        {"axb wider than A's store", "cmdAXB", "1\t0\r\n0\t1", "1\t2\r\n3\t4",
         [](Workspace& ws) { ws.MatA.replace(2, 5), ws.memATate = 5, ws.memAYoko = 2; }, Target::C},
        {"aba product larger than C's store", "cmdABA", "1\t0\t0\r\n0\t1\t0\r\n0\t0\t1", "1\t0\t0\r\n0\t1\t0\r\n0\t0\t1",
         [](Workspace& ws) { ws.MatC.replace(1, 1); }, Target::C},
        {"power larger than B's store", "txtN", "1\t2\t3\r\n4\t5\t6\r\n7\t8\t9", "",
         [](Workspace& ws) { ws.MatB.replace(1, 1), ws.memBTate = ws.memBYoko = 1; }, Target::B},
        {"gram taller than A's store", "cmdGram", "1\t2\t3\t4\t5", "1\t2\t3\t4\t5",
         [](Workspace& ws) { ws.MatA.replace(5, 2), ws.memATate = 2, ws.memAYoko = 5; }, Target::C},
        {"orth larger than B's store", "cmdOrth", "1\t2\t3\r\n4\t5\t6\r\n7\t8\t10", "",
         [](Workspace& ws) { ws.MatB.replace(1, 1), ws.memBTate = ws.memBYoko = 1; }, Target::B},
        {"normal larger than B's store", "cmdNormal", "1\t2\t3\r\n4\t5\t6\r\n7\t8\t10", "",
         [](Workspace& ws) { ws.MatB.replace(1, 1), ws.memBTate = ws.memBYoko = 1; }, Target::B},
    };
    // A fresh Desktop per case, shrunk first, so the texts are loaded into the smaller stores.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desktop d;
        c.shrink(d.ws);
        d.setA(c.a);
        // When the command writes B, B is preset with kKeep so that an untouched B can be checked.
        // Otherwise B holds the command's real second operand.
        d.setB(c.target == Target::B ? kKeep : c.b);
        d.p.setTextC(kKeep);
        if (std::string(c.control) == "txtN")
            power(d, "2");
        else
            d.click(std::string("frmMain.") + c.control);
        // Exactly one message, and it is the store message: no partial result and no second
        // message may follow.
        EXPECT_EQ(d.messages(), std::vector<std::string>{msg::kStoreTooSmall});
        EXPECT_EQ(d.A(), c.a);
        EXPECT_EQ(d.B(), c.target == Target::B ? kKeep : c.b);
        EXPECT_EQ(d.C(), kKeep);
        EXPECT_NE(d.desk.formState("frmC"), FormState::Shown);
    }
}

// Overflow stops the command with one message; no text gets an infinite value
// and the texts keep what they held.
TEST(LinalgCommands, OverflowIsRefused) {
    // Every input is finite, but some step exceeds the range of a double. The command must stop
    // with one non-finite message and leave A, B and C as they were before.
    struct Case {
        const char* control;
        const char* a;
        const char* b;
    };
    // Worked values: det multiplies the pivots 1E300 × 1E300 = 1E600. Gauss accepts the pivot
    // 1E-9, which is above the threshold 1E-10, and divides 1E300 by it, giving 1E309. 1.7E308 +
    // 1.7E308 = 3.4E308 is beyond the largest double, and so is 1E200 × 1E200.
    const Case cases[] = {
        {"cmdDet", "1E300\t0\r\n0\t1E300", ""},
        {"cmdGauss", "1E-9\t1E300\r\n1\t1", ""},
        {"cmdInverse", "1E-9\t1E300\r\n1\t1", ""},
        {"cmdAXB", "1E-9\t1E300\r\n1\t1", "1\r\n1"},
        {"cmdABA", "1E200\t0\r\n0\t1", "1E200\t0\r\n0\t1"},
        {"cmdSum", "1.7E308", "1.7E308"},
        {"cmdDiff", "1.7E308", "-1.7E308"},
        {"cmdProduct", "1E200", "1E200"},
        {"txtN", "1E200", ""},
        {"cmdHermite", "1E200\t0", "1E200\t0"},
        {"cmdGram", "1E200\r\n1", "1E200\r\n1"},
        {"cmdOrth", "1E200\t1\r\n0\t1", ""},
        {"cmdNormal", "1E200\t1\r\n0\t1", ""},
        {"cmdNormal", "1E200\r\n1E200", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + c.a);
        Desktop d;
        d.setA(c.a);
        // An empty B in a case means B is loaded with kKeep, which then must survive unchanged.
        const std::string b = *c.b ? c.b : kKeep;
        d.setB(b);
        if (std::string(c.control) == "txtN")
            power(d, "2");
        else
            d.click(std::string("frmMain.") + c.control);
        EXPECT_EQ(d.messages(), std::vector<std::string>{msg::kNonFinite});
        EXPECT_EQ(d.A(), c.a);
        EXPECT_EQ(d.B(), b);
        // C was never preset here, so it must simply stay empty.
        EXPECT_EQ(d.C(), "");
        EXPECT_NE(d.desk.formState("frmC"), FormState::Shown);
    }
}

// A value equal to the threshold is swept when it stands in the current row.
TEST(LinalgCommands, GaussValueAtThreshold) {
    // %.17g writes the threshold so it reads back as exactly std::pow(0.1, 10).
    char text[64];
    std::snprintf(text, sizeof text, "%.17g\t1", std::pow(0.1, 10));
    Desktop d;
    d.setA(text);
    d.click("frmMain.cmdGauss");
    // The pivot test counts a value as too small only when it is strictly below the threshold. A
    // value equal to it is therefore used as the pivot. Its row is divided by it: the first entry
    // becomes 1 and the second becomes 1 / 1e-10.
    EXPECT_EQ(d.ws.MatA(0, 0), 1);
    EXPECT_EQ(d.ws.MatA(1, 0), 1 / std::pow(0.1, 10));
}

// Calls GaussA on the program object directly, with zero rows and columns. It must show its own
// no-data message, which is a different one from the command's.
TEST(LinalgCommands, GaussAMessageOnEmptyMatrix) {
    Desktop d;
    d.ws.rowA = 0;
    d.ws.colA = 0;
    GaussA(d.p, std::pow(0.1, 10));
    EXPECT_EQ(d.messages(), std::vector<std::string>{msg::kGaussNoData});
}

// ------------------------------------------------------------- properties

TEST(LinalgProperties, InverseSolveAndSimilarity) {
    // Fixed seeds make the random matrices the same on every run. For each size, the test checks
    // the inverse, AX = B with three right-hand sides, and A^-1 S A. It always reads the results
    // back from the printed texts.
    std::mt19937_64 rng(7);
    for (int n : {1, 3, 8, 25, 60}) {
        SCOPED_TRACE(n);
        const Matrix a = wellConditioned(rng, n);
        Desktop d;
        d.setA(textOf(a));
        d.click("frmMain.cmdInverse");
        ASSERT_TRUE(d.messages().empty());
        // A times the parsed B text must be within 1e-12 of I, so the check includes the rounding
        // in printing and reading.
        EXPECT_LT(maxDiff(multiply(a, parse(d.B())), identity(n)), 1e-12);

        std::uniform_real_distribution<double> u(-5, 5);
        Matrix b(n, std::vector<double>(3));
        for (auto& row : b)
            for (auto& x : row) x = u(rng);
        d.setB(textOf(b));
        d.click("frmMain.cmdAXB");
        ASSERT_TRUE(d.messages().empty());
        // The solution X read from C must reproduce the random right-hand sides to 1e-11.
        EXPECT_LT(maxDiff(multiply(a, parse(d.C())), b), 1e-11);

        const Matrix s = wellConditioned(rng, n);
        d.setB(textOf(s));
        d.click("frmMain.cmdABA");
        ASSERT_TRUE(d.messages().empty());
        // A (A^-1 S A) = S A
        EXPECT_LT(maxDiff(multiply(a, parse(d.C())), multiply(s, a)), 1e-9 * n);
    }
}

// The determinant of a triangular matrix is the product of its diagonal. Diagonal magnitudes lie
// in [0.5, 2) with a random sign, so no pivot falls below the threshold. The tolerance is
// relative, because the product for n = 80 can be far from 1.
TEST(LinalgProperties, DeterminantOfTriangularMatrices) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> u(-1, 1), diag(0.5, 2);
    for (int n : {1, 2, 7, 30, 80}) {
        for (bool upper : {true, false}) {
            Matrix a(n, std::vector<double>(n, 0.0));
            double expected = 1;
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j)
                    if (upper ? j > i : j < i) a[i][j] = u(rng);
                // The sign is drawn first, then the magnitude. The same value goes into the matrix
                // and into the expected product.
                a[i][i] = (u(rng) < 0 ? -1 : 1) * diag(rng);
                expected *= a[i][i];
            }
            Desktop d;
            d.setA(textOf(a));
            d.click("frmMain.cmdDet");
            ASSERT_TRUE(d.messages().empty());
            EXPECT_NEAR(std::strtod(d.B().c_str(), nullptr), expected, 1e-12 * std::fabs(expected))
                << n << (upper ? " upper" : " lower");
        }
    }
}

// Runs both Gram-Schmidt commands on random matrices with at least as many rows as columns. It
// checks that the result columns are pairwise orthogonal, of unit length for cmdNormal, and that
// the first column keeps its direction.
TEST(LinalgProperties, GramSchmidtColumnsAreOrthogonal) {
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> u(-1, 1);
    for (auto [rows, cols] : {std::pair{2, 2}, {6, 4}, {10, 10}, {30, 12}}) {
        Matrix a(rows, std::vector<double>(cols));
        for (auto& row : a)
            for (auto& x : row) x = u(rng);
        for (const char* cmd : {"frmMain.cmdOrth", "frmMain.cmdNormal"}) {
            SCOPED_TRACE(std::string(cmd) + " " + std::to_string(rows) + "x" + std::to_string(cols));
            Desktop d;
            d.setA(textOf(a));
            d.click(cmd);
            ASSERT_TRUE(d.messages().empty());
            const Matrix b = parse(d.B());
            ASSERT_EQ(static_cast<int>(b.size()), rows);
            // The result's column count is read from the parsed text.
            const int q = static_cast<int>(b[0].size());
            // Dot product of result columns i and j over all rows.
            auto dot = [&b, n = rows](int i, int j) {
                double s = 0;
                for (int r = 0; r < n; ++r) s += b[r][i] * b[r][j];
                return s;
            };
            for (int i = 0; i < q; ++i) {
                for (int j = 0; j < i; ++j)
                    EXPECT_LT(std::fabs(dot(i, j)), 1e-10 * std::sqrt(dot(i, i) * dot(j, j))) << i << "," << j;
                if (std::string(cmd) == "frmMain.cmdNormal") {
                    EXPECT_NEAR(dot(i, i), 1, 1e-12);
                }
            }
            // The first vector keeps the direction of the first column.
            for (int r = 0; r < rows; ++r)
                EXPECT_NEAR(b[r][0] * std::sqrt(dot(0, 0)) / b[0][0], a[r][0] * std::sqrt(dot(0, 0)) / a[0][0],
                            1e-9);
        }
    }
}

// The product of a random 4 x 3 and 3 x 5 is compared with plain sums to 1e-13. The Gram
// determinant is then checked on a matrix whose value is worked out by hand.
TEST(LinalgProperties, ProductAndGramAgreeWithDirectSums) {
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> u(-3, 3);
    Matrix a(4, std::vector<double>(3)), b(3, std::vector<double>(5));
    for (auto& row : a)
        for (auto& x : row) x = u(rng);
    for (auto& row : b)
        for (auto& x : row) x = u(rng);
    Desktop d;
    d.setA(textOf(a));
    d.setB(textOf(b));
    d.click("frmMain.cmdProduct");
    EXPECT_LT(maxDiff(parse(d.C()), multiply(a, b)), 1e-13);

    // The Gram determinant of the columns of A is det(A^T A).
    Matrix sq = {{2, 1}, {0, 3}, {1, 1}};  // columns (2,0,1) and (1,3,1): A^T A = [[5, 3], [3, 11]]
    d.setA(textOf(sq));
    d.setB(textOf(sq));
    d.click("frmMain.cmdGram");
    // det of [[5, 3], [3, 11]] is 5 × 11 - 3 × 3 = 46.
    EXPECT_NEAR(std::strtod(d.C().c_str(), nullptr), 46, 1e-12);
}

// The N-th power skips multiplications once the powers repeat; the result
// must be that of N - 1 plain multiplications.
TEST(LinalgProperties, PowerMatchesRepeatedMultiplication) {
    struct Case {
        Matrix a;
        int n;
    };
    const Case cases[] = {
        {{{0.6, -0.8}, {0.8, 0.6}}, 300},                       // rotation: no repetition
        {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, 1000},              // period 3
        {{{0.5, 0.5}, {0.5, 0.5}}, 100},                        // idempotent
        {{{0, 1}, {0, 0}}, 7},                                  // nilpotent
        {{{0.5}}, 1500},                                        // decays through subnormals to 0
        {{{-1}}, 1001},                                         // period 2
        {{{0.9, 0.1, 0}, {0.2, 0.7, 0.1}, {0, 0.3, 0.7}}, 2000},  // converges
    };
    // Random matrices on both sides of the order where the power leaves the
    // blocked product for plain arrays.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    std::mt19937_64 rng(2024);
    // Bounding each entry by 1.3 / order keeps every absolute row sum below 1.3. The 41st power is
    // then at most 1.3^40, about 3.6e4, in that norm, so it stays finite.
    for (int order : {2, 7, 23, 24, 25, 31}) {
        std::uniform_real_distribution<double> u(-1.3 / order, 1.3 / order);
        Matrix a(order, std::vector<double>(order));
        for (auto& row : a)
            for (auto& x : row) x = u(rng);
        all.push_back({a, 41});
    }
    for (const Case& c : all) {
        const int n = static_cast<int>(c.a.size());
        // Builds A^N by N - 1 left-to-right multiplications. Each entry is summed over l in
        // ascending order and written as s = s + term, the plain order the program's result must
        // match bit for bit.
        Matrix expected = c.a;
        for (int k = 1; k < c.n; ++k) {
            Matrix next(n, std::vector<double>(n, 0.0));
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    double s = 0;
                    for (int l = 0; l < n; ++l) s = s + expected[i][l] * c.a[l][j];
                    next[i][j] = s;
                }
            expected = next;
        }
        Desktop d;
        d.setA(textOf(c.a));
        power(d, std::to_string(c.n));
        ASSERT_TRUE(d.messages().empty());
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                EXPECT_EQ(std::memcmp(&d.ws.MatC(j, i), &expected[i][j], sizeof(double)), 0)
                    << "N = " << c.n << " at " << i << "," << j;
    }

    // The largest N finishes when the powers repeat.
    Desktop d;
    d.setA("0\t1\r\n1\t0");
    // 2147483647 is the largest N accepted; 2147483648 is refused above. The exchange matrix has
    // period 2, so this odd power equals the matrix itself.
    power(d, "2147483647");
    EXPECT_TRUE(d.messages().empty());
    EXPECT_EQ(d.B(), " 0\t 1\r\n 1\t 0\r\n");
    d.setA("1\t0\r\n0\t1");
    // The fraction .4 rounds down to the largest N. The identity stays the identity whatever the
    // power.
    power(d, "2147483647.4");
    EXPECT_EQ(d.B(), " 1\t 0\r\n 0\t 1\r\n");
}

// ----------------------------------- blocked elimination against plain steps

namespace {

// Counts what the plain elimination did, so the tests can insist that exchanges and skipped
// columns really happened, also at columns from 40 on.
struct Counts {
    int exchanges = 0, skips = 0, lateExchanges = 0, lateSkips = 0;  // late: column >= 40
};

// Gauss-Jordan exactly as the steps read, one whole row at a time.
void plainGauss(Matrix& a, int rows, int cols, double eps, Counts& n) {
    // i counts the pivot rows done and s the columns skipped, so the current pivot sits at row i,
    // column s + i. With [[0, 2], [1, 1]], the zero pivot leads to an exchange, and two sweeps
    // then give I.
    int i = 0, s = 0;
    do {
        const int pr = i, pc = s + i;
        const double x = a[i][s + i];
        // Too small means strictly below eps. A value equal to eps in the current row is used as
        // the pivot.
        if (std::fabs(x) < eps) {
            int found = -1;
            // The search starts at the pivot row itself, which is already known to be too small,
            // and accepts only values strictly above eps. A value equal to eps below the pivot row
            // is therefore not taken.
            for (int r = pr; r < rows; ++r)
                if (std::fabs(a[r][pc]) > eps) {
                    found = r;
                    break;
                }
            // No usable row below: the column is skipped and the same pivot row is tried in the
            // next column.
            if (found < 0) {
                ++s;
                ++n.skips;
                if (pc >= 40) ++n.lateSkips;
            } else {
                // Exchanges whole rows and does not advance. The next pass finds the new pivot
                // large enough and sweeps.
                for (int c = 0; c < cols; ++c) std::swap(a[found][c], a[pr][c]);
                ++n.exchanges;
                if (pc >= 40) ++n.lateExchanges;
            }
        } else {
            // The pivot is read once before its row is divided, so every entry is divided by the
            // same value and the pivot itself becomes exactly 1.
            const double v = a[pr][pc];
            for (int c = 0; c < cols; ++c) a[pr][c] = a[pr][c] / v;
            for (int r = 0; r < rows; ++r) {
                if (r == pr) continue;
                // f is read before row r changes. The pivot column then becomes f - f × 1, which
                // is exactly 0, in every other row, above the pivot as well as below.
                const double f = a[r][pc];
                for (int c = 0; c < cols; ++c) a[r][c] = a[r][c] - f * a[pr][c];
            }
            ++i;
        }
    } while (i <= rows - 1 && s + i <= cols - 1);
}

// Forward elimination only: the result is the product of the pivots, with the sign flipped for
// each exchange. The matrix is left in its reduced state, which the bit comparison also checks.
double plainDet(Matrix& a, int n, double eps, Counts& k) {
    double D = 1;
    for (int i = 0; i < n; ++i) {
        if (std::fabs(a[i][i]) < eps) {
            int r = i + 1;
            while (r < n && !(std::fabs(a[r][i]) > eps)) ++r;
            // A column with no usable pivot ends the work at once with 0. The rows below stay as
            // they are, so the blocked routine must stop at the same step.
            if (r >= n) return 0;
            // Swaps whole row vectors; the columns before i are zero in both rows below the
            // diagonal, or hold the same leftovers as the plain steps leave them.
            std::swap(a[i], a[r]);
            D = -D;
            ++k.exchanges;
            if (i >= 40) ++k.lateExchanges;
        }
        const double p = a[i][i];
        // The determinant takes the pivot before its row is divided by it.
        D = D * p;
        // Only the columns from i on are divided and reduced. Columns to the left are not written
        // again and keep what earlier steps left there.
        for (int c = i; c < n; ++c) a[i][c] = a[i][c] / p;
        for (int r = i + 1; r < n; ++r) {
            const double f = a[r][i];
            for (int c = i; c < n; ++c) a[r][c] = a[r][c] - f * a[i][c];
        }
    }
    return D;
}

// Random matrices with exact zeros, small integers and zero blocks, so that
// exchanges, skipped columns and early ends happen, also far from the first
// panel.
Matrix patterned(std::mt19937_64& rng, int rows, int cols, int kind) {
    // Kinds: 0 is dense; 1 is about 60% zeros and small integers; 2 is half zeros and values of
    // order 1e-9, some below the threshold 1e-10; 3, the default case, has a zero block, zero
    // columns and a repeated row; 4 is upper triangular with diagonal entries 1 to 10 and shuffled
    // lower rows.
    std::uniform_real_distribution<double> u(-1, 1);
    std::uniform_int_distribution<int> small(-2, 2), pick(0, 9);
    Matrix m(rows, std::vector<double>(cols));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            switch (kind) {
                case 0: m[r][c] = u(rng); break;                                // dense
                case 1: m[r][c] = pick(rng) < 6 ? 0.0 : small(rng); break;     // sparse integers
                case 2: m[r][c] = pick(rng) < 5 ? 0.0 : u(rng) * 1e-9; break;  // near the threshold
                case 4: m[r][c] = c < r ? 0.0 : (c == r ? 1 + pick(rng) : u(rng)); break;  // upper triangular
                default:
                    // a zero block below the diagonal from row 45 on, and
                    // columns of zeros: late exchanges and skips
                    m[r][c] = (r >= 45 && c < 50) || c % 17 == 5 ? 0.0 : (pick(rng) < 3 ? 0.0 : small(rng));
            }
        }
    // Row 60 copies row 47, so elimination runs out of pivots before the last row.
    if (kind == 3 && rows > 60)
        for (int c = 0; c < cols; ++c) m[60][c] = m[47][c];  // a repeated row
    // The rows are triangular to start with, so moving rows from 40 on forces exchanges only in
    // that late part.
    if (kind == 4 && rows > 40)  // rows from 40 on shuffled: exchanges late in the elimination
        std::shuffle(m.begin() + 40, m.end(), rng);
    return m;
}

// Loads m into MatA as a rows × cols block and sets rowA and colA. The rest of the store keeps a
// known value, so writes outside the block show up.
void load(Workspace& ws, const Matrix& m, int rows, int cols) {
    // Sentinels around the block: nothing outside it may change.
    for (int r = 0; r <= ws.MatA.yMax(); ++r)
        for (int c = 0; c <= ws.MatA.xMax(); ++c) ws.MatA(c, r) = 1234.5 + r - c;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) ws.MatA(c, r) = m[r][c];
    ws.rowA = rows;
    ws.colA = cols;
}

// Compares every cell of the store, the block and the sentinels alike, with memcmp. -0 and +0
// therefore differ, and so do NaNs with different payloads. Only the first five mismatches are
// reported.
void expectSameBits(const Workspace& ws, const Matrix& m, int rows, int cols) {
    int mismatches = 0;
    for (int r = 0; r <= ws.MatA.yMax(); ++r)
        for (int c = 0; c <= ws.MatA.xMax(); ++c) {
            const double want = r < rows && c < cols ? m[r][c] : 1234.5 + r - c;
            const double got = ws.MatA(c, r);
            if (std::memcmp(&want, &got, sizeof(double)) != 0 && ++mismatches <= 5)
                ADD_FAILURE() << "cell (" << r << ", " << c << "): " << got << " instead of " << want;
        }
}

}  // namespace

// Runs GaussA and the plain steps on the same patterned matrices and demands identical bytes in
// the whole store. The shapes range from single rows and columns to tall and wide matrices well
// past column 40.
TEST(LinalgEngine, BlockedGaussMatchesPlainStepsBitForBit) {
    std::mt19937_64 rng(2024);
    const double eps = std::pow(0.1, 10);
    Counts total;
    const std::pair<int, int> shapes[] = {{1, 1}, {1, 70}, {70, 1}, {5, 7}, {33, 33}, {40, 80},
                                          {70, 150}, {100, 37}, {64, 200}, {120, 120}};
    for (auto [rows, cols] : shapes)
        for (int kind = 0; kind < 4; ++kind) {
            SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(cols) + " kind " + std::to_string(kind));
            Matrix m = patterned(rng, rows, cols, kind);
            Desktop d;
            load(d.ws, m, rows, cols);
            // GaussA must report success for every one of these inputs before the stores are
            // compared.
            ASSERT_TRUE(GaussA(d.ws, eps));
            // The plain steps change m in place and add to the shared counts, which the checks at
            // the end rely on.
            plainGauss(m, rows, cols, eps, total);
            expectSameBits(d.ws, m, rows, cols);
        }
    // The cases did exercise the paths that matter, past the first panel too.
    EXPECT_GT(total.exchanges, 0);
    EXPECT_GT(total.skips, 0);
    EXPECT_GT(total.lateExchanges, 0);
    EXPECT_GT(total.lateSkips, 0);
}

// Columns that are exactly a unit vector or zero (an appended identity, and
// every column once eliminated) are not replayed but written out: their bits,
// the signs of their zeros included, are still those of the plain steps.
TEST(LinalgEngine, UnitColumnsKeepEveryBit) {
    // Builds [A | I] with three extra columns and checks that the written-out unit and zero
    // columns match the plain steps bit for bit. In one case, a value near the largest double
    // leads to overflow part way through the elimination.
    std::mt19937_64 rng(7);
    const double eps = std::pow(0.1, 10);
    struct Case {
        const char* name;
        int n, kind;  // the left block: n x n of a patterned kind, or -1 for a permutation
        bool overflow;
    };
    const Case cases[] = {{"dense [A | I]", 130, 0, false},   {"sparse integers [A | I]", 120, 1, false},
                          {"late exchanges [A | I]", 110, 4, false}, {"zero block [A | I]", 100, 3, false},
                          {"permutation [P | I]", 120, -1, false},   {"overflow on the way", 100, 0, true}};
    Counts total;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Columns are A's n, the identity's n, one zero column, one unit column with some -0
        // entries, and one column with two 1s.
        const int n = c.n, cols = 2 * n + 3;
        Matrix m(n, std::vector<double>(cols, 0.0));
        const Matrix left = c.kind >= 0 ? patterned(rng, n, n, c.kind) : Matrix();
        std::vector<int> perm(n);
        for (int i = 0; i < n; ++i) perm[i] = i;
        std::shuffle(perm.begin(), perm.end(), rng);
        for (int r = 0; r < n; ++r) {
            // For the permutation case, each row holds -1 in one column, so the pivots are -1 and
            // dividing by them turns +0 into -0.
            for (int k = 0; k < n; ++k) m[r][k] = c.kind >= 0 ? left[r][k] : (perm[r] == k ? -1.0 : 0.0);
            m[r][n + r] = 1;  // the identity
        }
        // Beyond it: a column of zeros, a unit column whose zeros are partly
        // -0 (not a unit column), and a column with two 1s.
        for (int r = 0; r < n; ++r) {
            // Row 3 holds 1 and every row divisible by 5, row 0 included, holds -0. The column has
            // the pattern of a unit vector, but its signed zeros must come out as the plain steps
            // give them.
            m[r][2 * n + 1] = r == 3 ? 1.0 : (r % 5 == 0 ? -0.0 : 0.0);
            m[r][2 * n + 2] = r == 4 || r == n - 2 ? 1.0 : 0.0;
        }
        // Only the overflow case has n = 100, so row 90 exists.
        if (c.overflow) m[90][70] = 1.5e308;  // past the range in the second panel
        Desktop d(cols);
        load(d.ws, m, n, cols);
        bool overflowed = false;
        try {
            // GaussA signals overflow by throwing NonFiniteError. The store is compared afterwards
            // anyway.
            GaussA(d.ws, eps);
        } catch (const NonFiniteError&) {
            overflowed = true;
        }
        EXPECT_EQ(overflowed, c.overflow);
        // The plain steps run to the end regardless and produce the infinities and NaNs that the
        // blocked routine must also have left.
        plainGauss(m, n, cols, eps, total);
        if (!c.overflow) {
            expectSameBits(d.ws, m, n, cols);
            continue;
        }
        // Undefined values may differ in their payload only.
        for (int r = 0; r < n; ++r)
            for (int k = 0; k < cols; ++k) {
                const double got = d.ws.MatA(k, r), want = m[r][k];
                // Apart from NaN payloads, every cell, infinities included, must match the plain
                // steps, even though GaussA stopped by throwing.
                if (std::isnan(want)) {
                    ASSERT_TRUE(std::isnan(got)) << r << "," << k;
                } else {
                    ASSERT_EQ(std::memcmp(&got, &want, sizeof(double)), 0) << r << "," << k << ": " << got << " instead of " << want;
                }
            }
    }
    EXPECT_GT(total.exchanges, 0);
    EXPECT_GT(total.lateExchanges, 0);
}

TEST(LinalgEngine, BlockedDetMatchesPlainStepsBitForBit) {
    std::mt19937_64 rng(99);
    // The determinant uses the smaller threshold, 1e-15. Sizes 16 and 17, 128 to 130, and 500
    // straddle the panel and chunk sizes named in the comment.
    const double eps = std::pow(0.1, 15);
    Counts total;
    int zeros = 0;
    // Sizes around the panel (16 columns up to 479, then wider) and the replay
    // chunk (128 columns), several chunks right of every panel, and a size
    // with wider panels.
    for (int n : {1, 2, 15, 16, 17, 33, 65, 100, 129, 130, 161, 300, 500})
        for (int kind = 0; kind < 5; ++kind) {
            if (n == 500 && kind % 2 == 1) continue;  // the dense and late-exchange kinds suffice there
            SCOPED_TRACE(std::to_string(n) + " kind " + std::to_string(kind));
            Matrix m = patterned(rng, n, n, kind);
            // Adding 3 at one position per row lowers the chance of a singular sparse matrix.
            if (kind == 1)  // keep the sparse integer matrices regular
                for (int i = 0; i < n; ++i) m[i][(i * 7) % n] += 3;
            if (n == 500)  // keep the determinant within the range of a double
                for (auto& row : m)
                    for (double& x : row) x *= 0.1;
            Desktop d(std::max(n, 200));
            load(d.ws, m, n, n);
            // The blocked determinant's value must equal the plain one byte for byte, and so must
            // the whole store it leaves behind.
            const double got = det(d.ws, eps);
            const double want = plainDet(m, n, eps, total);
            EXPECT_EQ(std::memcmp(&got, &want, sizeof(double)), 0) << got << " instead of " << want;
            // Counts the cases that ended early with 0, so the final check can insist that this
            // path ran.
            if (want == 0) ++zeros;
            expectSameBits(d.ws, m, n, n);
        }
    EXPECT_GT(total.exchanges, 0);
    EXPECT_GT(total.lateExchanges, 0);
    EXPECT_GT(zeros, 0);  // an early end with 0 was among the cases
}

// On a dense 50 x 90 matrix, each pivot must become exactly 1 and the rest of its column exactly
// 0. The single-step routines are then checked on small matrices worked out by hand.
TEST(LinalgEngine, ExactPivotsAndRoutines) {
    // Every pivot exactly 1, every other entry of a pivot column exactly 0.
    std::mt19937_64 rng(1);
    Matrix m = patterned(rng, 50, 90, 0);
    Desktop d;
    load(d.ws, m, 50, 90);
    GaussA(d.ws, std::pow(0.1, 10));
    int col = 0;
    for (int i = 0; i < 50; ++i, ++col) {
        while (d.ws.MatA(col, i) != 1) ++col;
        for (int r = 0; r < 50; ++r)
            if (r != i) {
                ASSERT_EQ(d.ws.MatA(col, r), 0.0) << r << "," << col;
            }
    }

    // The single-step routines.
    Desktop e;
    // MatA is indexed column first. The pivot candidate 0 is too small and 1E-10 is not strictly
    // above eps, so the exchange takes row 2, which holds 2.
    load(e.ws, {{0, 5}, {1e-10, 1}, {2, 3}}, 3, 2);
    const double eps = std::pow(0.1, 10);
    e.ws.pivRow = 0;
    e.ws.pivCol = 0;
    EXPECT_EQ(MatAExch(e.ws, eps), 1);  // 1E-10 does not pass: the row below it is taken
    EXPECT_EQ(e.ws.MatA(0, 0), 2);
    EXPECT_EQ(e.ws.MatA(1, 2), 5);
    // The sweep divides row 0, now {2, 3}, by 2, giving {1, 1.5}, and clears column 0 in the other
    // rows: 1E-10 - 1E-10 × 1 = 0 and 0 - 0 = 0.
    MatASweap(e.ws);
    EXPECT_EQ(e.ws.MatA(1, 0), 1.5);
    EXPECT_EQ(e.ws.MatA(0, 2), 0);
    e.ws.pivRow = 2;
    // From row 2, column 0 holds only 0, so no row qualifies and the routine returns 0.
    EXPECT_EQ(MatAExch(e.ws, eps), 0);

    // InvA refuses shapes without touching anything.
    Desktop f;
    // A 2 x 3 matrix is not square. InvA returns 0 and leaves colA at 3, whereas a successful
    // inverse widens it to 2n.
    load(f.ws, {{1, 2, 3}, {4, 5, 6}}, 2, 3);
    EXPECT_EQ(InvA(f.ws, 1e-10), 0);
    EXPECT_EQ(f.ws.colA, 3);

    // detAChange and detSub on their own.
    Desktop g;
    load(g.ws, {{1, 2}, {3, 4}}, 2, 2);
    g.ws.pivRow = 0;
    g.ws.pivCol = 1;
    // With pivRow 0 and pivCol 1, rows 0 and 1 change places, so the first entry becomes 3.
    detAChange(g.ws);
    EXPECT_EQ(g.ws.MatA(0, 0), 3);
    load(g.ws, {{1, 2}, {3, 4}}, 2, 2);
    // Eliminates below pivot 0, which is 1: row 1 becomes {3 - 3 × 1, 4 - 3 × 2} = {0, -2}.
    detSub(g.ws, 0);
    EXPECT_EQ(g.ws.MatA(1, 1), -2);
    EXPECT_EQ(g.ws.MatA(0, 1), 0);
}

// The product routine's blocking keeps each element's sum in ascending order.
TEST(LinalgEngine, ProductSumsInOrder) {
    // Scaling A's terms by powers of ten from 1 to 1e6 makes the rounding depend on the order of
    // summation. Any regrouping across blocks then shows in the bits.
    std::mt19937_64 rng(8);
    std::uniform_real_distribution<double> u(-1, 1);
    const int rows = 7, inner = 300, cols = 270;  // more than one block of terms and of columns
    Desktop d(300);
    d.ws.rowA = rows;
    d.ws.colA = inner;
    d.ws.colB = cols;
    for (int i = 0; i < rows; ++i)
        for (int k = 0; k < inner; ++k) d.ws.MatA(k, i) = u(rng) * std::pow(10, k % 7);
    for (int k = 0; k < inner; ++k)
        for (int j = 0; j < cols; ++j) d.ws.MatB(j, k) = u(rng);
    MProduct(d.ws);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            double s = 0;
            // The reference sums over k in ascending order, which the blocked product must
            // reproduce in each of its blocks.
            for (int k = 0; k < inner; ++k) s = s + d.ws.MatA(k, i) * d.ws.MatB(j, k);
            ASSERT_EQ(std::memcmp(&s, &d.ws.MatC(j, i), sizeof(double)), 0) << i << "," << j;
        }
}

// The packed, tiled product over shapes around its tiles (4 x 4, 6 x 8,
// 8 x 16), its blocks of terms (384), rows (96) and columns (768), against the
// sums written out; also with L's terms taken from an offset column, as the
// inverse does.
TEST(LinalgEngine, BlockedProductMatchesPlainSumsBitForBit) {
    // l0 is the column in L where the terms start, so L's columns before l0 are never read.
    struct Shape {
        int rows, inner, cols, l0;
    };
    const Shape shapes[] = {{1, 1, 1, 0},      {5, 3, 7, 0},       {8, 384, 16, 0},  {3, 385, 9, 2},
                            {97, 300, 33, 0},  {130, 769, 17, 5},  {7, 40, 770, 0},  {67, 70, 1600, 1},
                            {193, 20, 50, 0},  {16, 50, 24, 0},    {24, 30, 12, 1},  {8, 10, 6, 0}};
    std::mt19937_64 rng(15);
    std::uniform_real_distribution<double> u(-1, 1);
    std::uniform_int_distribution<int> pick(0, 9);
    for (const Shape& sh : shapes) {
        SCOPED_TRACE(std::to_string(sh.rows) + "x" + std::to_string(sh.inner) + "x" + std::to_string(sh.cols));
        Store L("L"), R("R"), out("out");
        // Every store is two larger than needed in each direction. The margins of out must keep
        // 99, so no tile may write beyond rows × cols.
        L.replace(sh.l0 + sh.inner + 2, sh.rows + 2);
        R.replace(sh.cols + 2, sh.inner + 2);
        out.replace(sh.cols + 2, sh.rows + 2);
        // Magnitudes that spread over many powers of ten, exact zeros and
        // negative zeros: any change of order shows in the last bits.
        for (int i = 0; i <= L.yMax(); ++i)
            for (int k = 0; k <= L.xMax(); ++k) L(k, i) = pick(rng) == 0 ? -0.0 : u(rng) * std::pow(10, k % 9 - 4);
        for (int k = 0; k <= R.yMax(); ++k)
            for (int j = 0; j <= R.xMax(); ++j) R(j, k) = pick(rng) == 0 ? 0.0 : u(rng);
        for (int i = 0; i <= out.yMax(); ++i)
            for (int j = 0; j <= out.xMax(); ++j) out(j, i) = 99;
        // Multiplies L, from column l0 on, by R into out, for rows × inner × cols.
        multiplyInto(L, sh.l0, R, out, sh.rows, sh.inner, sh.cols);
        int bad = 0;
        for (int i = 0; i <= out.yMax(); ++i)
            for (int j = 0; j <= out.xMax(); ++j) {
                double want = 99;
                if (i < sh.rows && j < sh.cols) {
                    want = 0;
                    // The reference adds from k = 0 up, starting at +0, the order the tiled kernel
                    // must keep.
                    for (int k = 0; k < sh.inner; ++k) want = want + L(sh.l0 + k, i) * R(j, k);
                }
                const double got = out(j, i);
                if (std::memcmp(&want, &got, sizeof(double)) != 0 && ++bad <= 5)
                    ADD_FAILURE() << "(" << i << ", " << j << "): " << got << " instead of " << want;
            }
    }
}

namespace {

// Random factors of a product, L rows x inner and R inner x cols, whose terms
// spread over many powers of ten, so that any change of order shows.
void productOperands(std::mt19937_64& rng, Store& L, Store& R, int rows, int inner, int cols) {
    // The stores are sized exactly to the operands. The powers of ten from 1e-4 to 1e4 make a
    // changed summation order visible in the last bits.
    std::uniform_real_distribution<double> u(-1, 1);
    L.replace(inner, rows);
    R.replace(cols, inner);
    for (int i = 0; i < rows; ++i)
        for (int k = 0; k < inner; ++k) L(k, i) = u(rng) * std::pow(10, k % 9 - 4);
    for (int k = 0; k < inner; ++k)
        for (int j = 0; j < cols; ++j) R(j, k) = u(rng);
}

}  // namespace

// The kernels give the same bytes on one thread as on several, for shapes
// large enough to run in parallel.
TEST(LinalgEngine, ThreadsGiveTheSameBits) {
    // The thread count is changed below. The Restore object sets it back when the test ends, also
    // on an early return from a failed assertion.
    const int before = parallel::threads();
    struct Restore {
        int n;
        ~Restore() { parallel::setThreads(n); }
    } restore{before};
    std::mt19937_64 rng(16);

    struct Shape {
        int rows, inner, cols;
    };
    for (const Shape sh : {Shape{130, 200, 150}, Shape{300, 70, 1100}}) {
        SCOPED_TRACE(std::to_string(sh.rows) + "x" + std::to_string(sh.inner) + "x" + std::to_string(sh.cols));
        Store L("L"), R("R");
        productOperands(rng, L, R, sh.rows, sh.inner, sh.cols);
        std::vector<std::vector<double>> results;
        // Each shape is computed with 1, 2 and 3 threads into a fresh store, and only the rows ×
        // cols results are kept.
        for (int t : {1, 2, 3}) {
            parallel::setThreads(t);
            Store out("out");
            out.replace(sh.cols, sh.rows);
            multiplyInto(L, 0, R, out, sh.rows, sh.inner, sh.cols);
            std::vector<double> flat;
            // row(i) points to the start of row i. Only the result's columns are copied, so the
            // comparison ignores any spare width.
            for (int i = 0; i < sh.rows; ++i) flat.insert(flat.end(), out.row(i), out.row(i) + sh.cols);
            results.push_back(std::move(flat));
        }
        EXPECT_EQ(std::memcmp(results[0].data(), results[1].data(), results[0].size() * sizeof(double)), 0);
        EXPECT_EQ(std::memcmp(results[0].data(), results[2].data(), results[0].size() * sizeof(double)), 0);
    }

    // Gauss-Jordan with exchanges, skipped columns and values near the
    // threshold, and determinants with late exchanges, large enough that the
    // panel replays run in parallel.
    auto snapshot = [](const Workspace& ws) {
        std::vector<double> flat;
        for (int r = 0; r <= ws.MatA.yMax(); ++r) flat.insert(flat.end(), ws.MatA.row(r), ws.MatA.row(r) + ws.MatA.xMax() + 1);
        return flat;
    };
    struct Case {
        int rows, cols, kind;
        bool isDet;
    };
    // Gauss and determinant cases on 300-wide stores with kinds 0, 2, 3 and 4. The kinds give
    // exchanges, skipped columns and values near the threshold.
    for (const Case c : {Case{150, 300, 3, false}, Case{200, 200, 0, false}, Case{160, 250, 2, false},
                         Case{300, 300, 4, true}, Case{300, 300, 0, true}, Case{280, 280, 3, true}}) {
        SCOPED_TRACE(std::string(c.isDet ? "det " : "Gauss ") + std::to_string(c.rows) + "x" + std::to_string(c.cols) +
                     " kind " + std::to_string(c.kind));
        const Matrix m = patterned(rng, c.rows, c.cols, c.kind);
        std::vector<std::vector<double>> results;
        std::vector<double> dets;
        for (int t : {1, 2, 3}) {
            parallel::setThreads(t);
            Desktop d(300);
            load(d.ws, m, c.rows, c.cols);
            if (c.isDet)
                dets.push_back(det(d.ws, std::pow(0.1, 10)));
            else
                GaussA(d.ws, std::pow(0.1, 10));
            results.push_back(snapshot(d.ws));
        }
        // Runs 2 and 3 threads are compared with the single-threaded run, both the stores and the
        // determinants.
        for (int t = 1; t < 3; ++t) {
            EXPECT_EQ(std::memcmp(results[0].data(), results[t].data(), results[0].size() * sizeof(double)), 0);
            if (c.isDet) {
                EXPECT_EQ(std::memcmp(&dets[0], &dets[t], sizeof(double)), 0);
            }
        }
    }
}

// The wider kernels (AVX2, AVX-512, where the processor has them) give the
// same bytes as the base ones: the product, Gauss-Jordan with exchanges and
// skipped columns, and determinants.
TEST(LinalgEngine, WideVectorsGiveTheSameBits) {
    // Without AVX2, only the base kernels exist and there is nothing to compare against.
    if (simd::best() == simd::Level::Base) GTEST_SKIP() << "this processor has no AVX2: only the base kernels run here";
    // Sets the kernels back to the best level when the test ends.
    struct Restore {
        ~Restore() { simd::useLevel(simd::best()); }
    } restore;
    std::vector<simd::Level> levels;
    // Collects the levels up to the best one, relying on the enumerators being ordered from narrow
    // to wide.
    for (simd::Level l : {simd::Level::Base, simd::Level::Avx2, simd::Level::Avx512})
        if (l <= simd::best()) levels.push_back(l);
    std::mt19937_64 rng(17);

    struct Shape {
        int rows, inner, cols;
    };
    for (const Shape sh : {Shape{3, 5, 7}, Shape{67, 300, 45}, Shape{130, 70, 1100}, Shape{24, 40, 44}}) {
        SCOPED_TRACE(std::to_string(sh.rows) + "x" + std::to_string(sh.inner) + "x" + std::to_string(sh.cols));
        Store L("L"), R("R");
        productOperands(rng, L, R, sh.rows, sh.inner, sh.cols);
        std::vector<std::vector<double>> results;
        for (simd::Level l : levels) {
            // useLevel returns the level now in use, which must be the one asked for.
            ASSERT_EQ(simd::useLevel(l), l);
            Store out("out");
            out.replace(sh.cols, sh.rows);
            multiplyInto(L, 0, R, out, sh.rows, sh.inner, sh.cols);
            results.emplace_back();
            for (int i = 0; i < sh.rows; ++i) results.back().insert(results.back().end(), out.row(i), out.row(i) + sh.cols);
        }
        for (std::size_t l = 1; l < levels.size(); ++l)
            EXPECT_EQ(std::memcmp(results[0].data(), results[l].data(), results[0].size() * sizeof(double)), 0)
                << simd::name(levels[l]);
    }

    struct Case {
        int rows, cols, kind;
        bool isDet;
    };
    for (const Case c : {Case{70, 150, 3, false}, Case{120, 120, 2, false}, Case{130, 130, 4, true},
                         Case{161, 161, 0, true}, Case{100, 100, 3, true}}) {
        SCOPED_TRACE(std::string(c.isDet ? "det " : "Gauss ") + std::to_string(c.rows) + "x" + std::to_string(c.cols) +
                     " kind " + std::to_string(c.kind));
        const Matrix m = patterned(rng, c.rows, c.cols, c.kind);
        std::vector<double> dets;
        // One Desktop per level, kept alive so all the stores can be compared after the runs.
        std::vector<Desktop> d(levels.size());
        for (std::size_t l = 0; l < levels.size(); ++l) {
            simd::useLevel(levels[l]);
            load(d[l].ws, m, c.rows, c.cols);
            if (c.isDet)
                dets.push_back(det(d[l].ws, std::pow(0.1, 10)));
            else
                GaussA(d[l].ws, std::pow(0.1, 10));
        }
        for (std::size_t l = 1; l < levels.size(); ++l) {
            SCOPED_TRACE(simd::name(levels[l]));
            if (c.isDet) {
                EXPECT_EQ(std::memcmp(&dets[0], &dets[l], sizeof(double)), 0);
            }
            // Each row of the store is compared over its whole extent with the base level's
            // result.
            for (int r = 0; r <= d[0].ws.MatA.yMax(); ++r)
                ASSERT_EQ(std::memcmp(d[0].ws.MatA.row(r), d[l].ws.MatA.row(r), sizeof(double) * (d[0].ws.MatA.xMax() + 1)), 0)
                    << "row " << r;
        }
    }
}

// The kernels' thread pool: every item exactly once, also with callers on
// several threads at once and a job started from inside a job; an exception
// from an item reaches the caller and leaves the pool usable.
TEST(LinalgEngine, ThreadPoolRunsEveryItemOnce) {
    // The test changes the thread count. The Restore object sets it back to 0 when the test ends.
    struct Restore {
        ~Restore() { parallel::setThreads(0); }
    } restore;
    for (int t : {1, 2, 4}) {
        parallel::setThreads(t);
        SCOPED_TRACE("threads " + std::to_string(t));
        // Each item increments its own counter, so a count of 2 would show an item run twice and 0
        // an item skipped.
        std::vector<std::atomic<int>> hits(1000);
        parallel::forEach(1000, true, [&](int i) {
            hits[i].fetch_add(1);
            // Every hundredth item starts a nested job that adds 0 to the next three counters. The
            // nested job must finish without changing any count. The largest index touched is 900
            // + 2 + 1 = 903.
            if (i % 100 == 0)  // a job inside a job runs on the item's own thread
                parallel::forEach(3, true, [&](int j) { hits[i + j + 1].fetch_add(0); });
        });
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(hits[i].load(), 1) << i;

        // Four caller threads run five jobs of 100 items each. Slot c × 500 + round × 100 + i is
        // distinct for every item, so every one of the 2000 counters must end at 1.
        std::vector<std::atomic<int>> shared(4 * 500);
        std::vector<std::thread> callers;
        for (int c = 0; c < 4; ++c)
            callers.emplace_back([&, c] {
                for (int round = 0; round < 5; ++round)
                    parallel::forEach(100, true, [&](int i) { shared[c * 500 + round * 100 + i].fetch_add(1); });
            });
        for (std::thread& th : callers) th.join();
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(shared[i].load(), 1) << i;

        std::atomic<int> ran{0};
        // Item 7 throws. The exception must reach this caller, and the pool must still serve the
        // next job.
        EXPECT_THROW(parallel::forEach(50, true,
                                       [&](int i) {
                                           ran.fetch_add(1);
                                           if (i == 7) throw std::runtime_error("item 7");
                                       }),
                     std::runtime_error);
        // At least items 0 to 7 are expected to have run before the exception reached the caller.
        EXPECT_GE(ran.load(), 8);
        int after = 0;
        // With false, the items run on the calling thread, so a plain int counter is enough.
        parallel::forEach(10, false, [&](int) { ++after; });  // on the calling thread
        EXPECT_EQ(after, 10);
    }
}
