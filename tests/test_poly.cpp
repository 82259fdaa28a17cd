// Root finder, algebraic equation, eigenvalues and eigenvectors.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/parallel.h"
#include "fixture.h"
#include "poly/solveq.h"

using namespace velmora;
using velmora::testing::Desktop;
using velmora::testing::DesktopTest;

namespace {

// Exercises the polynomial root finder and the three commands built on it: the algebraic equation,
// eigenvalues and eigenvectors. loadCoefficients puts the degree in rowA and the coefficients in
// vecX(0..n), highest power first. rootsOf reads root k from rootTbl, with the real part in column
// 1 and the imaginary part in column 2, for rows 1 to rowA. Desktop tests press buttons by name
// and compare the B and C texts, the messages and the enabled state of the eigenvector button.
// kKeep is preset into B or C so that a refused command can be shown to leave the text untouched.
const std::string kKeep = "keep\r\n";
const std::string kEigenVector = "frmMain.cmdEigenVector";

// The coefficient count must be at least one; an empty vector would give degree -1.
void loadCoefficients(Workspace& ws, const std::vector<double>& c) {
    const int n = static_cast<int>(c.size()) - 1;
    ws.vecX.replace(n, 0);
    for (int i = 0; i <= n; ++i) ws.vecX(i) = c[static_cast<std::size_t>(i)];
    ws.rowA = n;
}

std::vector<std::complex<double>> rootsOf(const Workspace& ws) {
    std::vector<std::complex<double>> r;
    for (int k = 1; k <= ws.rowA; ++k) r.emplace_back(ws.rootTbl(1, k), ws.rootTbl(2, k));
    return r;
}

}  // namespace

// ---------------------------------------------------------------- root finder

TEST(BairstowPass, FirstPassOfCubic) {
    Workspace ws;
    ws.startUp("/tmp");
    loadCoefficients(ws, {1, -6, 11, -6});
    // The pass reads b0 and c0 from these stores, so they are sized to the degree and seeded with
    // 1 before the call.
    ws.bairB.replace(3, 0);
    ws.bairC.replace(3, 0);
    ws.bairB(0) = 1;
    ws.bairC(0) = 1;
    const BairstowPass s = bairstowPass(ws, 3, 0.1, -0.1);
    // The expected values fit b_k = a_k - p·b_{k-1} - q·b_{k-2} with p = 0.1 and q = -0.1. This
    // gives b1 = -6 - 0.1 = -6.1, b2 = 11 + 0.61 + 0.1 = 11.71 and b3 = -6 - 1.171 - 0.61 =
    // -7.781.
    EXPECT_NEAR(ws.bairB(1), -6.1, 1e-12);
    EXPECT_NEAR(ws.bairB(2), 11.71, 1e-12);
    EXPECT_NEAR(ws.bairB(3), -7.781, 1e-12);
    // The same recurrence runs over the b values: c1 = -6.1 - 0.1 = -6.2, and c2 = 11.71 + 0.62 +
    // 0.1 = 12.43.
    EXPECT_NEAR(ws.bairC(1), -6.2, 1e-12);
    EXPECT_NEAR(ws.bairC(2), 12.43, 1e-12);
    // The figures fit t = c2 - b2 = 0.72 and D = c1² - t·c0 = 38.44 - 0.72 = 37.72. They also fit
    // dp = (b2·c1 - b3·c0) / D = -64.821 / 37.72 and dq = (b3·c1 - b2·t) / D = 39.811 / 37.72.
    EXPECT_NEAR(s.t, 0.72, 1e-12);
    EXPECT_NEAR(s.D, 37.72, 1e-12);
    EXPECT_NEAR(s.dp, -1.718478, 5e-7);
    EXPECT_NEAR(s.dq, 1.055435, 5e-7);
    // The corrected trial factor after one pass, which is where the next pass would start.
    EXPECT_NEAR(0.1 + s.dp, -1.618478, 5e-7);
    EXPECT_NEAR(-0.1 + s.dq, 0.955435, 5e-7);
}

struct RootCase {
    const char* name;
    std::vector<double> coef;
    std::string b;  // the root list written to B
};

// Roots are written one per line as real, tab, imaginary, followed by a blank line. Numbers carry
// a space in place of a plus sign, have no leading zero before the point and use 15 significant
// digits. Degree 0 writes only the closing blank line.
TEST(SolvEq, RootListsOfWorkedExamples) {
    const RootCase cases[] = {
        {"cubic with three real roots", {1, -6, 11, -6}, " 2\t 0\r\n 1\t 0\r\n 3\t 0\r\n\r\n"},
        {"x^3 - 1", {1, 0, 0, -1}, "-.5\t .866025403784439\r\n-.5\t-.866025403784439\r\n 1\t 0\r\n\r\n"},
        {"complex pair without iteration", {1, -2, 5}, " 1\t 2\r\n 1\t-2\r\n\r\n"},
        {"double root", {1, -2, 1}, " 1\t 0\r\n 1\t 0\r\n\r\n"},
        {"purely imaginary pair (no minus zero)", {1, 0, 1}, " 0\t 1\r\n 0\t-1\r\n\r\n"},
        {"degree 1 is normalised", {2, -4}, " 2\t 0\r\n\r\n"},
        {"degree 0 has no roots", {5}, "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Desktop d;
        d.setB(kKeep);
        loadCoefficients(d.ws, c.coef);
        solvEq(d.p);
        EXPECT_EQ(d.B(), c.b);
        EXPECT_TRUE(d.messages().empty());
        // The coefficients are divided by the leading one in place; this is why {2, -4} gives the
        // root 2.
        EXPECT_EQ(d.ws.vecX(0), 1);
    }
}

TEST(SolvEq, RootTableLayout) {
    Workspace ws;
    ws.startUp("/tmp");
    loadCoefficients(ws, {2, -12, 22, -12});  // 2(x - 1)(x - 2)(x - 3)
    ASSERT_EQ(findRoots(ws, ws.rowA), RootStatus::Done);
    // rootTbl spans columns 0 to 3 and rows 0 to n, but only columns 1 and 2 of rows 1 to n hold
    // roots; everything else must stay 0.
    EXPECT_EQ(ws.rootTbl.xMax(), 3);
    EXPECT_EQ(ws.rootTbl.yMax(), 3);
    const double re[] = {2, 1, 3};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(ws.rootTbl(1, k), re[k - 1]);
        EXPECT_EQ(ws.rootTbl(2, k), 0);
        EXPECT_EQ(ws.rootTbl(0, k), 0);
        EXPECT_EQ(ws.rootTbl(3, k), 0);
    }
    for (int col = 0; col <= 3; ++col) EXPECT_EQ(ws.rootTbl(col, 0), 0);
    // After the call vecX holds 2, -12, 22, -12 divided by 2.
    EXPECT_EQ(ws.vecX(0), 1);
    EXPECT_EQ(ws.vecX(1), -6);
}

TEST(SolvEq, HigherDegreesWithDeflation) {
    struct Case {
        const char* name;
        std::vector<double> coef;
        std::vector<std::complex<double>> roots;  // as a set
    };
    using C = std::complex<double>;
    // The cubic is built from its roots by Vieta's formulas: -(sum), the sum of pairwise products,
    // and -(product).
    const double a = 123.4, b = 1234.5, c = 1;
    const Case cases[] = {
        {"(x-1)(x-2)(x-3)(x-4)(x-5)", {1, -15, 85, -225, 274, -120}, {1, 2, 3, 4, 5}},
        {"(x^2+1)(x^2+4)", {1, 0, 5, 0, 4}, {C(0, 1), C(0, -1), C(0, 2), C(0, -2)}},
        {"(x^2-2x+2)(x+3)(x-0.5)(x^2+x+1)",
         // (x^2-2x+2)(x^2+2.5x-1.5)(x^2+x+1)
         {1, 1.5, -3, 4, 0.5, 5, -3},
         {C(1, 1), C(1, -1), C(-3, 0), C(0.5, 0), C(-0.5, std::sqrt(3) / 2), C(-0.5, -std::sqrt(3) / 2)}},
        // The corrections settle at the rounding level of p near 1357.9 and never
        // both fall below 1E-15: the search uses its last pass, without a message.
        {"search runs out of passes", {1, -(a + b + c), a * b + a * c + b * c, -a * b * c}, {a, b, c}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Workspace ws;
        ws.startUp("/tmp");
        loadCoefficients(ws, k.coef);
        ASSERT_EQ(findRoots(ws, ws.rowA), RootStatus::Done);
        auto found = rootsOf(ws);
        ASSERT_EQ(found.size(), k.roots.size());
        // Each wanted root claims the nearest found root, which is then removed, so repeated roots
        // have to be found as many times as they occur. The tolerance is relative for roots larger
        // than 1.
        for (const auto& want : k.roots) {
            auto it = std::min_element(found.begin(), found.end(), [&](C x, C y) {
                return std::abs(x - want) < std::abs(y - want);
            });
            EXPECT_LT(std::abs(*it - want), 1e-9 * std::max(1.0, std::abs(want))) << want;
            found.erase(it);
        }
        // Each pair is conjugate with the positive imaginary part first.
        for (int i = 1; i + 1 <= ws.rowA; i += 2)
            if (ws.rootTbl(2, i) != 0) {
                EXPECT_GT(ws.rootTbl(2, i), 0);
                EXPECT_EQ(ws.rootTbl(1, i), ws.rootTbl(1, i + 1));
                EXPECT_EQ(ws.rootTbl(2, i), -ws.rootTbl(2, i + 1));
            }
    }
}

TEST(SolvEq, RefusalsLeaveBAsItWas) {
    struct Case {
        const char* name;
        std::vector<double> coef;
        const char* message;
    };
    const Case cases[] = {
        {"leading coefficient 0", {0, 1, 2, 3}, msg::kPolyEquationInvalid},
        {"leading 0 of degree 0", {0}, msg::kPolyEquationInvalid},
        // x^3 (x^2 + 3x - 3): after every turn of the trial factor the search
        // runs into an exact 0 denominator again; the turns are bounded.
        {"zero denominator again and again", {1, 3, -3, 0, 0, 0}, msg::kPolyZeroDenominator},
        {"normalisation overflows", {1e-300, 1e300, 1}, msg::kNonFinite},
        {"search overflows", {1, 1e200, 1e200, 1}, msg::kNonFinite},
    };
    // A refusal must leave B unchanged and show exactly one message, the expected one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Desktop d;
        d.setB(kKeep);
        loadCoefficients(d.ws, c.coef);
        solvEq(d.p);
        EXPECT_EQ(d.B(), kKeep);
        EXPECT_EQ(d.messages(), std::vector<std::string>{c.message});
    }
}

TEST(SolvEq, LeadingZeroLeavesCoefficients) {
    Workspace ws;
    ws.startUp("/tmp");
    loadCoefficients(ws, {0, 4, 2});
    // This status is returned before normalising, so the coefficients stay as they were loaded.
    EXPECT_EQ(findRoots(ws, ws.rowA), RootStatus::LeadingZero);
    EXPECT_EQ(ws.vecX(1), 4);
    EXPECT_EQ(ws.vecX(2), 2);
}

// x^4 + 0.2x^3 - 0.19x^2 - x - 1 meets an exact 0 denominator at once
// (bairC(1) = 0.2 - 0.1 - 0.1 = 0 and bairC(2) = 0), so the trial factor is
// turned: p = 0.995p - 0.099833q, then q from the p just computed. From there
// the search finds the real pair first; a turn that took q from the old p
// would start elsewhere and find the complex pair first.
TEST(SolvEq, TurnAfterZeroDenominatorUsesTheNewP) {
    Workspace ws;
    ws.startUp("/tmp");
    loadCoefficients(ws, {1, 0.2, -0.19, -1, -1});
    ws.bairB.replace(4, 0);
    ws.bairC.replace(4, 0);
    ws.bairB(0) = 1;
    ws.bairC(0) = 1;
    // D exactly 0 confirms that this start meets the zero denominator before findRoots runs.
    ASSERT_EQ(bairstowPass(ws, 4, 0.1, -0.1).D, 0.0);

    ASSERT_EQ(findRoots(ws, ws.rowA), RootStatus::Done);
    // The order matters here: the real pair must come out before the complex pair.
    const std::complex<double> want[] = {
        {1.20850222196417, 0},
        {-0.806052211369566, 0},
        {-0.3012250052973, 0.967385857757599},
        {-0.3012250052973, -0.967385857757599},
    };
    const auto found = rootsOf(ws);
    ASSERT_EQ(found.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(found[k].real(), want[k].real(), 1e-12) << "root " << k + 1;
        EXPECT_NEAR(found[k].imag(), want[k].imag(), 1e-12) << "root " << k + 1;
    }
}

// ---------------------------------------------------------------- algebraic equation

struct EquationCase {
    const char* name;
    std::string a;
    std::string c;  // C text
    std::string b;  // B text (kKeep when solvEq refused)
    std::vector<std::string> messages;
};

// C always shows the equation, even when solving is refused. Each term is written as sign, number,
// "*x^ " and power. A positive leading coefficient gets a space in place of its sign. B then gets
// the root list, or stays kKeep when a leading zero is refused.
TEST(AlgebraicEquation, EquationAndRoots) {
    const EquationCase cases[] = {
        {"row of the cubic", "1\t-6\t11\t-6", "方程式\r\n 1*x^ 3 - 6*x^ 2 + 11*x^ 1 -6 = 0\r\n\r\n",
         " 2\t 0\r\n 1\t 0\r\n 3\t 0\r\n\r\n", {}},
        {"column of two numbers", "2\r\n-4\r\n", "方程式\r\n 2*x^ 1 -4 = 0\r\n\r\n", " 2\t 0\r\n\r\n", {}},
        {"zero middle coefficient", "1\t0\t1", "方程式\r\n 1*x^ 2 + 0*x^ 1 + 1 = 0\r\n\r\n",
         " 0\t 1\r\n 0\t-1\r\n\r\n", {}},
        {"negative leading coefficient", "-2\t3", "方程式\r\n- 2*x^ 1 + 3 = 0\r\n\r\n", " 1.5\t 0\r\n\r\n", {}},
        {"fractions", "4\t-.5\t0", "方程式\r\n 4*x^ 2 - .5*x^ 1 + 0 = 0\r\n\r\n", " .125\t 0\r\n 0\t 0\r\n\r\n",
         {}},
        {"single number", "5", "方程式\r\n 5 = 0\r\n\r\n", "\r\n", {}},
        {"single negative number", "-3", "方程式\r\n-3 = 0\r\n\r\n", "\r\n", {}},
        {"leading zero", "0\t1\t2", "方程式\r\n 0*x^ 2 + 1*x^ 1 + 2 = 0\r\n\r\n", kKeep,
         {msg::kPolyEquationInvalid}},
        {"single zero", "0", "方程式\r\n 0 = 0\r\n\r\n", kKeep, {msg::kPolyEquationInvalid}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Desktop d;
        d.setA(c.a);
        d.setB(kKeep);
        d.click("frmMain.cmdAEq");
        EXPECT_EQ(d.C(), c.c);
        EXPECT_EQ(d.B(), c.b);
        EXPECT_EQ(d.messages(), c.messages);
        // The command reads A but must not rewrite it, and it shows the C form in every case.
        EXPECT_EQ(d.A(), c.a);
        EXPECT_EQ(d.desk.formState("frmC"), FormState::Shown);
    }
}

TEST(AlgebraicEquation, NeitherRowNorColumn) {
    // A 2 × 2 matrix, an empty text and lines holding only blanks are neither one row nor one
    // column. All are refused before C is loaded.
    for (const std::string a : {"1\t2\r\n3\t4", "", "\r\n \r\n"}) {
        SCOPED_TRACE(a);
        Desktop d;
        d.setA(a);
        d.setB(kKeep);
        d.click("frmMain.cmdAEq");
        EXPECT_EQ(d.messages(), std::vector<std::string>{msg::kPolyEquationInput});
        EXPECT_EQ(d.B(), kKeep);
        EXPECT_EQ(d.desk.formState("frmC"), FormState::NotLoaded);
    }
}

TEST_F(DesktopTest, AlgebraicEquationLeavesDegreeInRowA) {
    d.setA("1\t-3\t2");
    d.click("frmMain.cmdAEq");
    // The degree of the equation stays in rowA after the command.
    EXPECT_EQ(d.ws.rowA, 2);
    EXPECT_EQ(d.B(), " 2\t 0\r\n 1\t 0\r\n\r\n");
}

// ---------------------------------------------------------------- eigenvalues

struct EigenValueCase {
    const char* name;
    std::string a;
    std::string c;
    std::string b;
};

// C shows the characteristic equation. For 2 × 2 it starts with x^ 2, but for 1 × 1 it starts with
// -x^ 1, as for det(A - xI) = 5 - x. B gets the roots. Each successful run enables the eigenvector
// button, sets eps to 0.1^15 and leaves colA = rowA + 1.
TEST(EigenValue, WorkedExamples) {
    const EigenValueCase cases[] = {
        {"diagonal 2 x 2", "2\t0\r\n0\t3", "行列 A の固有方程式\r\nx^ 2 - 5*x^ 1 + 6 = 0\r\n\r\n",
         " 3\t 0\r\n 2\t 0\r\n\r\n"},
        {"1 x 1", "5", "行列 A の固有方程式\r\n-x^ 1 + 5 = 0\r\n\r\n", " 5\t 0\r\n\r\n"},
        {"rotation", "0\t-1\r\n1\t0", "行列 A の固有方程式\r\nx^ 2 + 0*x^ 1 + 1 = 0\r\n\r\n",
         " 0\t 1\r\n 0\t-1\r\n\r\n"},
        {"symmetric 2 x 2", "2\t1\r\n1\t2", "行列 A の固有方程式\r\nx^ 2 - 4*x^ 1 + 3 = 0\r\n\r\n",
         " 3\t 0\r\n 1\t 0\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Desktop d;
        d.setA(c.a);
        d.click("frmMain.cmdEigenValue");
        EXPECT_EQ(d.C(), c.c);
        EXPECT_EQ(d.B(), c.b);
        EXPECT_TRUE(d.messages().empty());
        EXPECT_EQ(d.A(), c.a);
        EXPECT_TRUE(d.desk.enabled(kEigenVector));
        EXPECT_EQ(d.desk.formState("frmC"), FormState::Shown);
        EXPECT_EQ(d.ws.eps, std::pow(0.1, 15));
        EXPECT_EQ(d.ws.colA, d.ws.rowA + 1);
    }
}

TEST_F(DesktopTest, EigenValueSamplesTheDeterminant) {
    d.setA("2\t0\r\n0\t3");
    d.click("frmMain.cmdEigenValue");
    // The coefficients handed to the root finder, normalised: 1, -5, 6.
    EXPECT_EQ(d.ws.vecX(0), 1);
    EXPECT_EQ(d.ws.vecX(1), -5);
    EXPECT_EQ(d.ws.vecX(2), 6);
    // B keeps the copy of A.
    EXPECT_EQ(d.ws.MatB(0, 0), 2);
    EXPECT_EQ(d.ws.MatB(1, 1), 3);
}

TEST_F(DesktopTest, EigenValuesOfLargerMatrix) {
    // Upper triangular: eigenvalues 1, 2, 3, 4 whatever lies above the diagonal.
    d.setA("1\t5\t-2\t7\r\n0\t2\t3\t1\r\n0\t0\t3\t4\r\n0\t0\t0\t4");
    d.click("frmMain.cmdEigenValue");
    ASSERT_TRUE(d.messages().empty());
    std::vector<double> re;
    for (int k = 1; k <= 4; ++k) {
        EXPECT_NEAR(d.ws.rootTbl(2, k), 0, 1e-9);
        re.push_back(d.ws.rootTbl(1, k));
    }
    // The order in which the root finder returns the eigenvalues is not fixed, so they are sorted
    // before comparing with 1 to 4.
    std::sort(re.begin(), re.end());
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(re[static_cast<std::size_t>(k)], k + 1, 1e-9);
}

TEST(EigenValue, Refusals) {
    // A 2 × 3 matrix, an empty text and a single row of two values are all not square. Each is
    // refused with nothing written, and the eigenvector button stays disabled.
    for (const std::string a : {"1\t2\t3\r\n4\t5\t6", "", "1\t2"}) {
        SCOPED_TRACE(a);
        Desktop d;
        d.setA(a);
        d.setB(kKeep);
        d.click("frmMain.cmdEigenValue");
        EXPECT_EQ(d.messages(), std::vector<std::string>{msg::kNotSquare});
        EXPECT_EQ(d.B(), kKeep);
        EXPECT_EQ(d.desk.formState("frmC"), FormState::NotLoaded);
        EXPECT_FALSE(d.desk.enabled(kEigenVector));
    }
}

TEST_F(DesktopTest, EigenValueRootFinderFailureStillEnablesEigenVectors) {
    // Characteristic polynomial -x^3 (x^2 + 3x - 3): the root finder gives up.
    // The specified computation alone; with the checks the eigenvalues come
    // from LAPACK instead (test_checks).
    d.ws.checkResults = false;
    d.setA("0\t0\t0\t0\t0\r\n0\t0\t0\t0\t0\r\n0\t0\t0\t0\t0\r\n0\t0\t0\t0\t1\r\n0\t0\t0\t3\t-3");
    d.setB(kKeep);
    d.click("frmMain.cmdEigenValue");
    EXPECT_EQ(d.messages(), std::vector<std::string>{msg::kPolyZeroDenominator});
    EXPECT_EQ(d.C(), "行列 A の固有方程式\r\n-x^ 5 - 3*x^ 4 + 3*x^ 3 + 0*x^ 2 + 0*x^ 1 + 0 = 0\r\n\r\n");
    EXPECT_EQ(d.B(), kKeep);
    // Even though the root finder gave up, the equation is shown and the eigenvector button is
    // enabled; B keeps its old text.
    EXPECT_TRUE(d.desk.enabled(kEigenVector));
}

TEST_F(DesktopTest, EigenValueUnsolvedVandermondeSystemWritesNothing) {
    // With 100 sample points in [0, 2) the threshold 1E-15 leaves a column of
    // the Vandermonde system without pivot: its last column is no solution.
    // The specified computation alone, as above.
    d.ws.checkResults = false;
    // Builds the 100 × 100 identity as tab-separated text with CRLF line ends.
    std::string a;
    for (int i = 0; i < 100; ++i) {
        for (int j = 0; j < 100; ++j) a += (j > 0 ? "\t" : "") + std::string(i == j ? "1" : "0");
        a += "\r\n";
    }
    d.setA(a);
    d.setB(kKeep);
    d.click("frmMain.cmdEigenValue");
    EXPECT_EQ(d.messages(), std::vector<std::string>{msg::kEigenNoEquation});
    EXPECT_EQ(d.B(), kKeep);
    EXPECT_EQ(d.C(), "");
    EXPECT_FALSE(d.desk.enabled(kEigenVector));
}

TEST_F(DesktopTest, EigenValueStoreOfBTooSmall) {
    // After the 3 × 3 refusal, a 2 × 2 matrix still fits the same store and succeeds.
    d.ws.MatB.replace(1, 1);  // room for 2 x 2 only
    d.setA("1\t0\t0\r\n0\t2\t0\r\n0\t0\t3");
    d.setB(kKeep);
    d.click("frmMain.cmdEigenValue");
    EXPECT_EQ(d.messages(), std::vector<std::string>{msg::kStoreTooSmall});
    EXPECT_EQ(d.B(), kKeep);
    EXPECT_EQ(d.desk.formState("frmC"), FormState::NotLoaded);
    EXPECT_FALSE(d.desk.enabled(kEigenVector));
    d.setA("1\t0\r\n0\t2");
    d.click("frmMain.cmdEigenValue");
    EXPECT_EQ(d.B(), " 2\t 0\r\n 1\t 0\r\n\r\n");
}

// The sampling overflows: without the checks nothing is written; with them
// the eigenvalues are listed, and C says the equation is beyond the range.
TEST_F(DesktopTest, EigenValueOverflowListsTheEigenvalues) {
    d.ws.checkResults = false;
    d.setA("1E200\t0\r\n0\t1E200");
    d.setB(kKeep);
    d.click("frmMain.cmdEigenValue");
    EXPECT_EQ(d.messages(), std::vector<std::string>{msg::kNonFinite});
    EXPECT_EQ(d.B(), kKeep);
    EXPECT_EQ(d.C(), "");
    EXPECT_FALSE(d.desk.enabled(kEigenVector));
    // The same matrix is run again with the checks on. Now the last message is the QR note, B
    // lists 1E+200 twice and C states that the equation is out of range instead of writing it.
    d.ws.checkResults = true;
    d.click("frmMain.cmdEigenValue");
    EXPECT_EQ(d.messages().back(), msg::kCheckEigenQr);
    EXPECT_EQ(d.B(), " 1E+200\t 0\r\n 1E+200\t 0\r\n\r\n");
    EXPECT_EQ(d.C(), std::string("行列 A の固有方程式\r\n") + msg::kEigenEquationTooLarge + "\r\n\r\n");
    EXPECT_TRUE(d.desk.enabled(kEigenVector));
}

// The sampled determinants run on several threads; everything the command
// leaves is as on one thread: texts, messages, the coefficients, the last
// exchange's rows and the bits of every store.
TEST(EigenValue, ThreadsGiveTheSameResult) {
    struct Restore {
        // Restores the default thread count when the test ends, including on a failed ASSERT.
        ~Restore() { parallel::setThreads(0); }
    } restore;
    auto matrix = [](int n, auto entry) {
        std::string a;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                if (j > 0) a += "\t";
                // std::to_string writes six decimals, so every run parses exactly the same A text.
                a += std::to_string(entry(i, j));
            }
            a += "\r\n";
        }
        return a;
    };
    struct Case {
        const char* name;
        std::string a;
        bool checked;
    };
    const Case cases[] = {
        {"dense", matrix(50, [](int i, int j) { return ((i * 7 + j * 13) % 11 - 5) * 0.1 + (i == j ? 2 : 0); }), true},
        {"dense, the sampling alone", matrix(50, [](int i, int j) { return ((i * 3 + j * 5) % 7 - 3) * 0.2; }), false},
        // a zero diagonal: the determinant exchanges rows at x = 0
        {"exchanges", matrix(48, [](int i, int j) { return i == j ? 0.0 : ((i + 2 * j) % 5 == 0 ? 1.0 : 0.0) + (j == (i + 1) % 48 ? 3.0 : 0.0); }), true},
        // every determinant overflows
        {"overflow", matrix(45, [](int i, int j) { return (i == j ? 1e9 : 0.0) + ((i * j) % 3) * 1e8; }), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<Desktop>> runs;
        // Each thread count gets its own Desktop, kept alive by unique_ptr, so the two runs can be
        // compared after both finish.
        for (int t : {1, 3}) {
            parallel::setThreads(t);
            runs.push_back(std::make_unique<Desktop>());
            Desktop& d = *runs.back();
            d.ws.checkResults = c.checked;
            // Both runs start from the same pivot values, so any difference afterwards comes from
            // the command itself.
            d.ws.pivRow = d.ws.pivCol = -7;
            d.setA(c.a);
            d.click("frmMain.cmdEigenValue");
        }
        const Desktop &one = *runs[0], &many = *runs[1];
        EXPECT_EQ(one.messages(), many.messages());
        EXPECT_EQ(one.B(), many.B());
        EXPECT_EQ(one.C(), many.C());
        EXPECT_EQ(one.ws.pivRow, many.ws.pivRow);
        EXPECT_EQ(one.ws.pivCol, many.ws.pivCol);
        // The stores are compared with memcmp over rows 0 to yMax, each xMax + 1 doubles wide. A
        // difference in the last bit, or 0 against -0, fails even where == would pass.
        for (const auto& [x, y] : {std::pair{&one.ws.MatA, &many.ws.MatA}, std::pair{&one.ws.vecX, &many.ws.vecX}}) {
            ASSERT_EQ(x->xMax(), y->xMax());
            for (int r = 0; r <= x->yMax(); ++r)
                ASSERT_EQ(std::memcmp(x->row(r), y->row(r), sizeof(double) * (x->xMax() + 1)), 0) << x->name() << " row " << r;
        }
    }
}

// ---------------------------------------------------------------- eigenvectors

struct EigenVectorCase {
    const char* name;
    std::string a;
    std::string b;  // eigenvalue list
    std::string c;  // expected C text
    std::vector<std::string> messages;
    // Sets checkResults to false for cases that test the plain scan; the numerical checks would
    // otherwise supply a different block.
    bool unchecked = false;  // the specified scan alone, without the numerical checks
};

TEST(EigenVector, Blocks) {
    const EigenVectorCase cases[] = {
        {"symmetric 2 x 2", "2\t1\r\n1\t2", " 3\t 0\r\n 1\t 0\r\n\r\n",
         "固有値  3\r\n 1\r\n 1\r\n\r\n固有値  1\r\n-1\r\n 1\r\n\r\n", {}},
        {"diagonal", "2\t0\r\n0\t3", " 3\t 0\r\n 2\t 0\r\n\r\n",
         "固有値  3\r\n 0\r\n 1\r\n\r\n固有値  2\r\n 1\r\n 0\r\n\r\n", {}},
        {"whole space", "2\t0\r\n0\t2", " 2\t 0\r\n", "固有値  2\r\n 1\t 0\r\n 0\t 1\r\n\r\n", {}},
        {"not an eigenvalue", "2\t1\r\n1\t2", "2.5\t0", "固有値  2.5\r\n\r\n", {}},
        {"complex lines are skipped", "0\t-1\r\n1\t0", " 0\t 1\r\n 0\t-1\r\n\r\n", "", {}},
        {"one column of B", "2\t0\r\n0\t3", "3\r\n", "固有値  3\r\n 0\r\n 1\r\n\r\n", {}},
        // x = A(0, 0) after the reduction is 5E-5: neither a pivot nor a zero.
        // (1 is an eigenvalue: with the checks its block comes from the SVD, test_checks.)
        {"poor approximation", "1.000005\t.1\r\n0\t1", "1\t0\r\n2\t0\r\n1\t5", "\r\n固有値  2\r\n\r\n",
         {"固有値  1 における近似が不良です。"}, true},
    };
    // Each real line of B yields a block: a header with the eigenvalue, then the basis vectors
    // side by side as columns, then a blank line. A value that is not an eigenvalue gets a header
    // with no vectors. Complex lines add nothing. A poor approximation adds only a line break and
    // a message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Desktop d;
        d.ws.checkResults = !c.unchecked;
        d.setA(c.a);
        d.setB(c.b);
        // dispatch is used because the button starts disabled, and a click on a disabled button
        // does nothing (see EigenVectorButtonFollowsEigenValues).
        d.p.dispatch(kEigenVector, Event::Click);
        EXPECT_EQ(d.C(), c.c);
        EXPECT_EQ(d.messages(), c.messages);
        EXPECT_EQ(d.A(), c.a);
        EXPECT_EQ(d.B(), c.b);
        EXPECT_EQ(d.desk.formState("frmC"), FormState::Shown);
    }
}

// Repeated eigenvalues leave several free columns after the reduction. Each free column gives one
// basis vector, and each column of the block is one vector. Equal lines in B each repeat the whole
// block.
TEST(EigenVector, RepeatedEigenvaluesScanPivotAndFreeColumns) {
    const EigenVectorCase cases[] = {
        // A - I = [[0, 1, 0], [0, 0, 0], [0, 0, 0]]: free, pivot, free.
        {"Jordan block and a 1", "1\t1\t0\r\n0\t1\t0\r\n0\t0\t1", "1\t0",
         "固有値  1\r\n 1\t 0\r\n 0\t 0\r\n 0\t 1\r\n\r\n", {}},
        // A - 2I = [[0, 1, 1], [0, 0, 0], [0, 0, 0]]: vectors (1, 0, 0) and (0, -1, 1).
        {"pivot row with a free entry", "2\t1\t1\r\n0\t2\t0\r\n0\t0\t2", "2\t0",
         "固有値  2\r\n 1\t 0\r\n 0\t-1\r\n 0\t 1\r\n\r\n", {}},
        // For 5 the free column 2 lies between the pivot columns 1 and 3.
        {"free column between pivots", "3\t0\t0\t0\r\n0\t3\t0\t0\r\n0\t0\t5\t1\r\n0\t0\t0\t5", "3\t0\r\n5\t0",
         "固有値  3\r\n 1\t 0\r\n 0\t 1\r\n 0\t 0\r\n 0\t 0\r\n\r\n固有値  5\r\n 0\r\n 0\r\n 1\r\n 0\r\n\r\n", {}},
        // A - 4I keeps about 1E-6 in the free column 0 of the pivot row; the scan
        // clears it, so the pivot line reads 0 instead of -1E-6.
        {"small remainder counts as 0", "4.000001\t1\r\n0\t4", "4\t0", "固有値  4\r\n 1\r\n 0\r\n\r\n", {}},
        // Eigenvalue 1 three times, eigenspace of dimension 2: (1, 0, 0), (0, -2, 1).
        {"three equal eigenvalues", "1\t3\t6\r\n0\t1\t0\r\n0\t0\t1", "1\t0\r\n1\t0\r\n1\t0",
         "固有値  1\r\n 1\t 0\r\n 0\t-2\r\n 0\t 1\r\n\r\n"
         "固有値  1\r\n 1\t 0\r\n 0\t-2\r\n 0\t 1\r\n\r\n"
         "固有値  1\r\n 1\t 0\r\n 0\t-2\r\n 0\t 1\r\n\r\n",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Desktop d;
        d.setA(c.a);
        d.setB(c.b);
        d.p.dispatch(kEigenVector, Event::Click);
        EXPECT_EQ(d.C(), c.c);
        EXPECT_EQ(d.messages(), c.messages);
    }
}

TEST(EigenVector, ImaginaryPartThreshold) {
    // 1E-5 as typed is just below 0.1 to the power 5 and counts as real.
    const struct {
        const char* im;
        bool real;
    } cases[] = {{"0.00002", false}, {"-0.00002", false}, {"0.000009", true}, {"0.00001", true}, {"-0.00001", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.im);
        Desktop d;
        d.setA("2\t0\r\n0\t3");
        d.setB(std::string("3\t") + c.im);
        d.p.dispatch(kEigenVector, Event::Click);
        EXPECT_EQ(d.C(), c.real ? "固有値  3\r\n 0\r\n 1\r\n\r\n" : "");
    }
}

TEST(EigenVector, Refusals) {
    struct Case {
        const char* name;
        std::string a;
        const char* message;
    };
    const Case cases[] = {
        {"empty A", "", msg::kNotSquare},
        {"A not square", "1\t2\t3\r\n4\t5\t6", msg::kNotSquare},
        {"A taller than wide", "1\t2\r\n3\t4\r\n5\t6", msg::kNotSquare},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Desktop d;
        // C is preset so the test can show that refusals leave it untouched.
        d.p.setTextC(kKeep);
        d.setA(c.a);
        d.setB("1\t0");
        d.p.dispatch(kEigenVector, Event::Click);
        EXPECT_EQ(d.messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(d.C(), kKeep);
    }
}

TEST_F(DesktopTest, EigenVectorStoreOfCTooSmall) {
    // MatC is too small for 3 × 3, so the command is refused before C is rewritten.
    d.ws.MatC.replace(1, 1);
    d.p.setTextC(kKeep);
    d.setA("1\t0\t0\r\n0\t2\t0\r\n0\t0\t3");
    d.setB("1\t0");
    d.p.dispatch(kEigenVector, Event::Click);
    EXPECT_EQ(d.messages(), std::vector<std::string>{msg::kStoreTooSmall});
    EXPECT_EQ(d.C(), kKeep);
}

TEST_F(DesktopTest, EigenVectorWithEmptyB) {
    d.p.setTextC(kKeep);
    d.setA("1\t0\r\n0\t2");
    d.p.dispatch(kEigenVector, Event::Click);
    // With an empty B no block is written: C is cleared and shown with no message, and eps is
    // still set to 0.1^5.
    EXPECT_EQ(d.C(), "");
    EXPECT_EQ(d.desk.formState("frmC"), FormState::Shown);
    EXPECT_TRUE(d.messages().empty());
    EXPECT_EQ(d.ws.eps, std::pow(0.1, 5));
}

// ---------------------------------------------------------------- the two buttons together

TEST_F(DesktopTest, EigenVectorButtonFollowsEigenValues) {
    d.setA("2\t1\r\n1\t2");
    d.click(kEigenVector);  // disabled at start: nothing happens
    EXPECT_EQ(d.desk.formState("frmC"), FormState::NotLoaded);
    d.click("frmMain.cmdEigenValue");
    ASSERT_TRUE(d.desk.enabled(kEigenVector));
    d.click(kEigenVector);
    EXPECT_EQ(d.C(), "固有値  3\r\n 1\r\n 1\r\n\r\n固有値  1\r\n-1\r\n 1\r\n\r\n");
    // A second run rebuilds C from the same A and B and gives identical text.
    d.click(kEigenVector);  // may run again
    EXPECT_EQ(d.C(), "固有値  3\r\n 1\r\n 1\r\n\r\n固有値  1\r\n-1\r\n 1\r\n\r\n");
    // Deleting A disables the eigenvector button again, so eigenvectors are only offered after a
    // fresh eigenvalue run.
    d.click("frmMain.cmdADel");
    EXPECT_FALSE(d.desk.enabled(kEigenVector));
}
