// The checks at the edges of their rules: the condition estimate against the
// true condition over a table of matrices, and every tolerance of the checks
// met from both sides (just inside: the specified result stands; just
// outside: the sound one with its note). The limits are written out here as
// numbers, not taken from the checks, so that a changed limit fails a test.

#include <gtest/gtest.h>
#include <lapacke.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "checks/eigen.h"
#include "checks/linear.h"
#include "checks/null_space.h"
#include "checks/roots.h"

using namespace velmora;

namespace {

using Complex = std::complex<double>;
using Dense = std::vector<double>;  // row-major n x n

constexpr double kU = 1.1102230246251565e-16;  // 2^-53
constexpr double kPlain = 1e-8;                 // plainly wrong: relative to the problem's scale
constexpr double kFactor = 100;                 // times the reference's own error bound
// Inside and outside a tolerance: well clear of the rounding of the
// reference, and well within the factor 100 a loosened limit would add.
constexpr double kInside = 0.5, kOutside = 2;

double colSum1(const Dense& a, int rows, int cols) {
    double m = 0;
    for (int j = 0; j < cols; ++j) {
        double s = 0;
        for (int i = 0; i < rows; ++i) s += std::fabs(a[static_cast<std::size_t>(i * cols + j)]);
        m = std::max(m, s);
    }
    return m;
}

// The true 1-norm condition number of A scaled as the checks scale it (rows
// and columns by powers of two, dgeequb on the row-major buffer read as A^T),
// from the explicit inverse.
double trueCondition(Dense a, int n) {
    std::vector<double> r(static_cast<std::size_t>(n)), c(static_cast<std::size_t>(n));
    double rowcnd = 0, colcnd = 0, amax = 0;
    EXPECT_EQ(LAPACKE_dgeequb(LAPACK_COL_MAJOR, n, n, a.data(), n, c.data(), r.data(), &rowcnd, &colcnd, &amax), 0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) a[static_cast<std::size_t>(i * n + j)] *= r[i] * c[j];
    Dense inv = a;
    std::vector<lapack_int> ipiv(static_cast<std::size_t>(n));
    EXPECT_EQ(LAPACKE_dgetrf(LAPACK_ROW_MAJOR, n, n, inv.data(), n, ipiv.data()), 0);
    EXPECT_EQ(LAPACKE_dgetri(LAPACK_ROW_MAJOR, n, inv.data(), n, ipiv.data()), 0);
    return colSum1(a, n, n) * colSum1(inv, n, n);
}

Dense identity(int n) {
    Dense a(static_cast<std::size_t>(n * n), 0.0);
    for (int i = 0; i < n; ++i) a[static_cast<std::size_t>(i * n + i)] = 1;
    return a;
}

Dense randomMatrix(int n, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> d(-1, 1);
    Dense a(static_cast<std::size_t>(n * n));
    for (double& x : a) x = d(rng);
    return a;
}

// [[1, 1], [1, 1 + delta]]: det delta exactly for delta a power of two,
// 1-norm condition (2 + delta)^2 / delta.
Dense nearlySingular(double delta) { return {1, 1, 1, 1 + delta}; }

}  // namespace

// ------------------------------------------------------------- the condition estimate

// The estimate is LAPACK's 1-norm estimator on the equilibrated matrix: within
// a factor 10 of the true condition number, for well- and ill-conditioned,
// badly scaled and non-symmetric matrices whose 1- and infinity-norm
// conditions lie far apart (either way round), and for a matrix whose LU
// factors grow far beyond its entries.
TEST(ChecksBounds, ConditionEstimateWithinTenOfTheTrueCondition) {
    struct Case {
        const char* name;
        int n;
        Dense a;
    };
    std::vector<Case> cases;
    cases.push_back({"random 6 x 6", 6, randomMatrix(6, 7)});
    cases.push_back({"random 40 x 40", 40, randomMatrix(40, 11)});
    {
        Dense h(64);
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j) h[static_cast<std::size_t>(i * 8 + j)] = 1.0 / (i + j + 1);
        cases.push_back({"Hilbert 8", 8, h});
    }
    {
        // Rows and columns of very different size around a random matrix.
        Dense a = randomMatrix(5, 3);
        const double rs[] = {1e8, 1, 1e-8, 1e100, 1e-100}, cs[] = {1e-5, 1, 1e5, 1e-150, 1e150};
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) a[static_cast<std::size_t>(i * 5 + j)] *= rs[i] * cs[j];
        cases.push_back({"badly scaled", 5, a});
    }
    {
        // I plus a first row of ones: 1-norm condition 3, infinity-norm
        // condition about n^2 / 2; and its transpose the other way round.
        const int n = 60;
        Dense row = identity(n), col = identity(n);
        for (int j = 0; j < n; ++j) {
            row[static_cast<std::size_t>(j)] += 1;
            col[static_cast<std::size_t>(j * n)] += 1;
        }
        cases.push_back({"row of ones", n, row});
        cases.push_back({"column of ones", n, col});
    }
    {
        // The transpose of the matrix of maximal growth (unit diagonal, -1
        // below it, a last column of ones): the checks factor its transpose,
        // whose U reaches 2^(n-1) with condition about n.
        const int n = 24;
        Dense w = identity(n);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < i; ++j) w[static_cast<std::size_t>(j * n + i)] = -1;
            w[static_cast<std::size_t>((n - 1) * n + i)] = 1;
        }
        cases.push_back({"growth", n, w});
    }
    cases.push_back({"nearly singular", 2, nearlySingular(std::ldexp(1.0, -20))});
    {
        // Upper triangular, non-symmetric, entries 1 .. 1E+6 apart.
        const Dense t{1, 1e3, 1e6, 0, 1, 1e3, 0, 0, 1};
        cases.push_back({"triangular", 3, t});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double truth = trueCondition(c.a, c.n);
        ASSERT_TRUE(std::isfinite(truth) && truth >= 1);
        const checks::SystemCheck s = checks::checkSystem(c.a.data(), c.n, nullptr, c.n, nullptr);
        EXPECT_GE(s.condition, truth / 10) << truth;
        EXPECT_LE(s.condition, truth * 10) << truth;
        // The determinant's check estimates the same number.
        const checks::DeterminantCheck d = checks::checkDeterminant(c.a.data(), c.n, 1.0);
        EXPECT_GE(d.condition, truth / 10) << truth;
        EXPECT_LE(d.condition, truth * 10) << truth;
    }
}

// The warning from 1E+12 on, and the rescue of a refused matrix only below it.
TEST(ChecksBounds, ConditionLimit) {
    EXPECT_FALSE(checks::illConditioned(0.9e12));
    EXPECT_FALSE(checks::illConditioned(1e12));
    EXPECT_TRUE(checks::illConditioned(1.1e12));
    EXPECT_FALSE(checks::illConditioned(INFINITY));  // singular: the refusal says it
    // Condition about 5.5E+11 and 8.8E+12, each refused by the specified path
    // (no solution given to the check).
    const Dense inside = nearlySingular(std::ldexp(1.0, -37)), outside = nearlySingular(std::ldexp(1.0, -41));
    const checks::SystemCheck in = checks::checkSystem(inside.data(), 2, nullptr, 2, nullptr);
    EXPECT_EQ(in.verdict, checks::Verdict::Rescaled);
    EXPECT_FALSE(checks::illConditioned(in.condition)) << in.condition;
    const checks::SystemCheck out = checks::checkSystem(outside.data(), 2, nullptr, 2, nullptr);
    EXPECT_EQ(out.verdict, checks::Verdict::Keep);
    EXPECT_TRUE(checks::illConditioned(out.condition)) << out.condition;
    // A determinant made 0 by the threshold: found again only below the limit.
    const checks::DeterminantCheck din = checks::checkDeterminant(inside.data(), 2, 0.0);
    EXPECT_EQ(din.verdict, checks::Verdict::Rescaled);
    EXPECT_EQ(din.det, std::ldexp(1.0, -37));
    EXPECT_EQ(checks::checkDeterminant(outside.data(), 2, 0.0).verdict, checks::Verdict::Keep);
}

// A determinant made 0 by the specified threshold is found again when the
// reference reaches 1E-15 of the product of the row norms (the equilibrated
// matrix well conditioned), and stays 0 below that. Two nearly singular
// blocks: |det| / prod ||row|| is about 2^-21 delta / 2.
TEST(ChecksBounds, ZeroDeterminantLimit) {
    auto blocks = [](double delta) {
        const double d1 = 1 + std::ldexp(1.0, -20), d2 = 1 + delta;
        return Dense{1, 1, 0, 0, 1, d1, 0, 0, 0, 0, 1, 1, 0, 0, 1, d2};
    };
    // 2^-49 (1.8E-15) and 2^-51 (4.4E-16), condition about 2^29 and 2^31.
    const Dense inside = blocks(std::ldexp(1.0, -27)), outside = blocks(std::ldexp(1.0, -29));
    const checks::DeterminantCheck in = checks::checkDeterminant(inside.data(), 4, 0.0);
    EXPECT_EQ(in.verdict, checks::Verdict::Rescaled);
    EXPECT_EQ(in.det, std::ldexp(1.0, -47));
    EXPECT_EQ(checks::checkDeterminant(outside.data(), 4, 0.0).verdict, checks::Verdict::Keep);
}

// ------------------------------------------------------------- determinants

// A determinant stands within 1E-8 times its sensitivity |det| sum |a_ij
// (A^-1)_ji| of the reference and goes beyond it; where LAPACK finds A
// singular, a determinant stands up to 1E-8 times the product of the row norms.
TEST(ChecksBounds, DeterminantTolerance) {
    struct Case {
        const char* name;
        int n;
        Dense a;
        double det;          // exact
        double sensitivity;  // sum |a_ij (A^-1)_ji|, exact or nearly
        double rows;         // product of the row 2-norms (singular matrices)
    };
    const double delta = std::ldexp(1.0, -10);
    const Case cases[] = {
        // Diagonal: the sensitivity is n.
        {"diagonal", 3, {2, 0, 0, 0, 3, 0, 0, 0, 5}, 30, 3, 0},
        {"diagonal, negative", 2, {-4, 0, 0, 0.25}, -1, 2, 0},
        // Sensitivity (4 + 2 delta) / delta: far above n.
        {"nearly singular", 2, nearlySingular(delta), delta, (4 + 2 * delta) / delta, 0},
        {"general 3 x 3", 3, {2, 1, 1, 1, 3, 2, 1, 0, 0}, -1, 0, 0},
        // Singular for LAPACK: rows sqrt(5) and sqrt(20).
        {"singular", 2, {1, 2, 2, 4}, 0, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double tol = 0;
        if (c.det == 0) {
            tol = kPlain * c.rows;
        } else {
            double sens = c.sensitivity;
            if (sens == 0) {
                // From the explicit inverse.
                Dense inv = c.a;
                std::vector<lapack_int> ipiv(static_cast<std::size_t>(c.n));
                ASSERT_EQ(LAPACKE_dgetrf(LAPACK_ROW_MAJOR, c.n, c.n, inv.data(), c.n, ipiv.data()), 0);
                ASSERT_EQ(LAPACKE_dgetri(LAPACK_ROW_MAJOR, c.n, inv.data(), c.n, ipiv.data()), 0);
                for (int i = 0; i < c.n; ++i)
                    for (int j = 0; j < c.n; ++j)
                        sens += std::fabs(c.a[static_cast<std::size_t>(i * c.n + j)] *
                                          inv[static_cast<std::size_t>(j * c.n + i)]);
            }
            tol = std::max(kPlain, kFactor * c.n * kU) * sens * std::fabs(c.det);
        }
        for (double sign : {1.0, -1.0}) {
            const checks::DeterminantCheck in = checks::checkDeterminant(c.a.data(), c.n, c.det + sign * kInside * tol);
            EXPECT_EQ(in.verdict, checks::Verdict::Keep) << sign;
            const checks::DeterminantCheck out =
                checks::checkDeterminant(c.a.data(), c.n, c.det + sign * kOutside * tol);
            EXPECT_EQ(out.verdict, checks::Verdict::Replace) << sign;
            EXPECT_NEAR(out.det, c.det, 1e-12 * std::max(1.0, std::fabs(c.det))) << sign;
        }
    }
}

// ------------------------------------------------------------- systems and inverses

// A solution stands within max(1E-8, 100 u cond) ||X_ref||_1 of the reference
// (forward error, 1-norm) and goes beyond it.
TEST(ChecksBounds, SystemTolerance) {
    struct Case {
        const char* name;
        int n, m;
        Dense a, b;  // b empty: the inverse
        Dense x;     // the exact solution
    };
    const double delta = std::ldexp(1.0, -30);  // condition about 4.3E+9: the reference bound decides
    const Case cases[] = {
        {"tridiagonal", 3, 1, {4, 1, 0, 1, 3, 1, 0, 1, 2}, {6, 10, 8}, {1, 2, 3}},
        {"two right-hand sides", 3, 2, {4, 1, 0, 1, 3, 1, 0, 1, 2}, {6, -4, 10, 1, 8, 4}, {1, -1, 2, 0, 3, 2}},
        {"inverse", 2, 2, {2, 0, 0, 4}, {}, {0.5, 0, 0, 0.25}},
        {"ill-conditioned", 2, 1, nearlySingular(delta), {2, 2 + delta}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double cond = trueCondition(c.a, c.n);
        const double tol = std::max(kPlain, kFactor * kU * cond) * colSum1(c.x, c.n, c.m);
        const double* b = c.b.empty() ? nullptr : c.b.data();
        // The error in the first entry alone: its 1-norm is that entry's.
        for (double sign : {1.0, -1.0}) {
            Dense x = c.x;
            x[0] += sign * kInside * tol;
            const checks::SystemCheck in = checks::checkSystem(c.a.data(), c.n, b, c.m, x.data());
            EXPECT_EQ(in.verdict, checks::Verdict::Keep) << sign;
            x = c.x;
            x[0] += sign * kOutside * tol;
            const checks::SystemCheck out = checks::checkSystem(c.a.data(), c.n, b, c.m, x.data());
            EXPECT_EQ(out.verdict, checks::Verdict::Replace) << sign;
            ASSERT_EQ(out.x.size(), c.x.size());
            for (std::size_t i = 0; i < c.x.size(); ++i) EXPECT_NEAR(out.x[i], c.x[i], 0.1 * tol) << i;
        }
    }
}

// What a command shows from the verdict and whether its own threshold found a
// result: the check decides; an unchecked result stands as found.
TEST(ChecksBounds, RefusalFollowsTheVerdict) {
    using checks::Verdict;
    struct Case {
        Verdict verdict;
        bool found;
        bool refused, replaced;
    };
    const Case cases[] = {
        {Verdict::Keep, true, false, false},     {Verdict::Keep, false, true, false},
        {Verdict::Replace, true, false, true},   {Verdict::Replace, false, false, true},
        {Verdict::Rescaled, false, false, true}, {Verdict::Singular, true, true, false},
        {Verdict::Singular, false, true, false},
    };
    for (const Case& c : cases) {
        checks::SystemCheck s;
        s.verdict = c.verdict;
        EXPECT_EQ(s.refused(c.found), c.refused) << static_cast<int>(c.verdict) << c.found;
        EXPECT_EQ(s.replaced(), c.replaced) << static_cast<int>(c.verdict);
    }
}

// ------------------------------------------------------------- eigenvalues and roots

// Eigenvalues stand within max(1E-8 ||A||_1, 100 u ||A_bal||_1 / s_i) and go
// beyond it (a symmetric matrix: the first term decides; a non-normal one: the
// second); a real eigenvalue is confirmed within
// that, or 1E-12 ||A|| for a typed value.
TEST(ChecksBounds, EigenvalueTolerance) {
    // Whether {other, moved} pass as the eigenvalues of the 2 x 2 matrix m.
    auto keeps = [](const Dense& m, double other, Complex moved) {
        const checks::EigenCheck c = checks::checkEigenvalues(m.data(), 2, {Complex(other, 0), moved});
        EXPECT_TRUE(c.checked);
        return c.keep;
    };
    const Dense a{2, 1, 1, 2};  // eigenvalues 1 and 3, ||A||_1 = 3
    const double tol = kPlain * 3;
    // [[1, t], [0, 2]]: both eigenvalues of condition sqrt(1 + t^2), so that
    // LAPACK's bound 100 u ||A||_1 sqrt(1 + t^2) (about 0.1) decides over
    // 1E-8 ||A||_1 (0.03).
    const double t = 3e6;
    const Dense skew{1, t, 0, 2};
    const double skewTol = std::max(kPlain * (t + 2), kFactor * kU * (t + 2) * std::sqrt(1 + t * t));
    for (double sign : {1.0, -1.0}) {
        SCOPED_TRACE(sign);
        EXPECT_TRUE(keeps(a, 3, Complex(1 + sign * kInside * tol, 0)));
        EXPECT_FALSE(keeps(a, 3, Complex(1 + sign * kOutside * tol, 0)));
        // Off the real axis by as much.
        EXPECT_TRUE(keeps(a, 3, Complex(1, sign * kInside * tol)));
        EXPECT_FALSE(keeps(a, 3, Complex(1, sign * kOutside * tol)));
        EXPECT_TRUE(keeps(skew, 2, Complex(1 + sign * kInside * skewTol, 0)));
        EXPECT_FALSE(keeps(skew, 2, Complex(1 + sign * kOutside * skewTol, 0)));
    }
    const checks::Spectrum sp = checks::quickSpectrum(a.data(), 2);
    EXPECT_TRUE(checks::confirmsReal(sp, 3 + kInside * tol));
    EXPECT_FALSE(checks::confirmsReal(sp, 3 + kOutside * tol));
    // A typed value is confirmed within 1E-12 of the larger of ||A|| and
    // itself even where the tolerance is smaller (here 0, with ||A|| = 1E+6).
    checks::Spectrum exact;
    exact.valid = true;
    exact.values = {Complex(5, 0)};
    exact.tolerance = {0};
    exact.norm = 1e6;
    EXPECT_TRUE(checks::confirmsReal(exact, 5 + kInside * 1e-6));
    EXPECT_FALSE(checks::confirmsReal(exact, 5 + kOutside * 1e-6));
}

// Roots stand within max(1E-8 max(1, |r|), 100 b(r)) of the reference, b(r) =
// n u sum |a_i| |r|^(n-i) / |p'(r)|, and go beyond it; for the root 10 of
// (x - 1) ... (x - 10) the second term decides.
TEST(ChecksBounds, RootTolerance) {
    struct Case {
        const char* name;
        std::vector<double> roots;  // real, exact
        std::size_t moved;          // the root moved to the boundary
    };
    std::vector<double> ten;
    for (int k = 1; k <= 10; ++k) ten.push_back(k);
    const Case cases[] = {
        {"well apart, small", {1, 2, 3}, 0},
        {"well apart, large", {1, 2, 300}, 2},
        {"1 to 10", ten, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Coefficients of prod (x - r), highest first, exact integers.
        std::vector<double> coef{1};
        for (double r : c.roots) {
            coef.push_back(0);
            for (std::size_t i = coef.size() - 1; i > 0; --i) coef[i] -= r * coef[i - 1];
        }
        const int n = static_cast<int>(c.roots.size());
        const double r = c.roots[c.moved];
        double absSum = 0, dp = 1;
        for (double a : coef) absSum = absSum * std::fabs(r) + std::fabs(a);
        for (std::size_t k = 0; k < c.roots.size(); ++k)
            if (k != c.moved) dp *= r - c.roots[k];
        const double bound = n * kU * absSum / std::fabs(dp);
        const double tol = std::max(kPlain * std::max(1.0, std::fabs(r)), kFactor * bound);
        for (double sign : {1.0, -1.0}) {
            std::vector<Complex> given;
            for (double x : c.roots) given.emplace_back(x, 0);
            given[c.moved] = Complex(r + sign * kInside * tol, 0);
            const checks::RootCheck in = checks::checkRoots(coef, given);
            EXPECT_TRUE(in.checked);
            EXPECT_TRUE(in.keep) << sign;
            given[c.moved] = Complex(r + sign * kOutside * tol, 0);
            const checks::RootCheck out = checks::checkRoots(coef, given);
            EXPECT_TRUE(out.checked);
            EXPECT_FALSE(out.keep) << sign;
        }
    }
}

// ------------------------------------------------------------- eigenvectors

// A block of eigenvectors stands up to the residual 1E-6 ||A|| ||v||
// (infinity norms); the sound null space takes singular values up to 1E-10 of
// the largest.
TEST(ChecksBounds, EigenvectorResidualAndNullSpace) {
    // A = diag(1, 2) and lambda 1: the residual of v = (1, e) is e, ||A|| = 2.
    const Dense a{1, 0, 0, 2};
    const double limit = 1e-6 * 2;
    for (double sign : {1.0, -1.0}) {
        const Dense in{1, sign * kInside * limit}, out{1, sign * kOutside * limit};
        EXPECT_TRUE(checks::isEigenBasis(a.data(), 2, 1, in.data(), 1)) << sign;
        EXPECT_FALSE(checks::isEigenBasis(a.data(), 2, 1, out.data(), 1)) << sign;
    }
    // diag(1, s) - 0 I: s is a null direction up to 1E-10.
    for (double s : {kInside * 1e-10, kOutside * 1e-10}) {
        const Dense d{1, 0, 0, s};
        int r = -1;
        const std::vector<double> block = checks::nullSpace(d.data(), 2, 0, r, false);
        if (s < 1e-10) {
            ASSERT_EQ(r, 1) << s;
            EXPECT_EQ(block, (std::vector<double>{0, 1}));
        } else {
            EXPECT_EQ(r, 0) << s;
            EXPECT_TRUE(block.empty());
        }
    }
}
