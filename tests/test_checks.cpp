// The numerical checks: results the specified methods get wrong are replaced
// by sound ones with a message, results they get right keep their bits.

#include <gtest/gtest.h>
#include <lapacke.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "checks/eigen.h"
#include "checks/linear.h"
#include "checks/null_space.h"
#include "checks/roots.h"
#include "core/messages.h"
#include "fixture.h"
#include "linalg/checked.h"

using namespace velmora;
using velmora::testing::Desktop;

namespace {

// Heavy property loops run fewer cases under the sanitizers.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Compilers that report AddressSanitizer only through __has_feature, not through
// __SANITIZE_ADDRESS__, land here, so the property loops below are trimmed on them too.
constexpr bool kSanitized = true;
#else
// A compiler that has __has_feature but runs without AddressSanitizer gets the full loops.
constexpr bool kSanitized = false;
#endif
#else
// Without __has_feature, only __SANITIZE_ADDRESS__ can tell, so a build without that macro runs
// the full loops.
constexpr bool kSanitized = false;
#endif

using Matrix = std::vector<std::vector<double>>;
using Complex = std::complex<double>;

// Writes a matrix in the text-area layout the Desktop reads: entries separated by tabs, each row
// ended by CRLF. %.17g keeps enough digits for strtod to read back the same double, so the program
// sees exactly the generated matrix. For example, {{0.5, 2}} becomes "0.5\t2\r\n". Forty bytes
// hold the longest %.17g form of a double.
std::string textOf(const Matrix& m) {
    std::string t;
    char buf[40];
    for (const auto& row : m) {
        for (std::size_t j = 0; j < row.size(); ++j) {
            std::snprintf(buf, sizeof buf, "%.17g", row[j]);
            // The tab goes before every entry but the first, so no row ends in a tab.
            t += (j ? "\t" : "") + std::string(buf);
        }
        // The last row is ended by CRLF too; parse gets an empty piece after it and skips it.
        t += "\r\n";
    }
    return t;
}

// Reads tab- and CRLF-separated numbers back into rows, both from textOf and from the program's
// own output. That output writes positive numbers with a leading space and may drop the leading
// zero, as in " .5\t 0", and strtod accepts both. Blank lines give no row, so a list closed by
// "\r\n\r\n" reads as its rows alone.
Matrix parse(const std::string& text) {
    Matrix m;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find("\r\n", pos);
        // A last line without CRLF runs to the end of the text.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        // Steps past the CRLF; after the last piece pos lies beyond the text and the loop ends.
        pos = end + 2;
        // Blank separators, such as the line that closes a root list or an eigenvector block, add
        // no row.
        if (line.empty()) continue;
        std::vector<double> row;
        const char* s = line.c_str();
        while (*s) {
            char* e = nullptr;
            // strtod skips the leading blank the program writes before positive numbers, so "
            // 1E+16" reads as 1E+16.
            row.push_back(std::strtod(s, &e));
            // A tab moves on to the next entry; in well-formed text, anything else leaves s at the
            // line's end, which ends the row.
            s = *e == '\t' ? e + 1 : e;
        }
        m.push_back(row);
    }
    return m;
}

// Row-major concatenation, the layout every LAPACKE call below takes with LAPACK_ROW_MAJOR and a
// leading dimension of n.
std::vector<double> flat(const Matrix& m) {
    std::vector<double> f;
    for (const auto& r : m) f.insert(f.end(), r.begin(), r.end());
    return f;
}

// The Frobenius norm, which scales the eigenvalue tolerances of the random general matrices.
double normFro(const Matrix& a) {
    double s = 0;
    for (const auto& r : a)
        for (double x : r) s += x * x;
    return std::sqrt(s);
}

// Draws the lower triangle and the diagonal, then mirrors each entry, so the matrix is exactly
// symmetric. Integers from -9 to 9 are exact in double and in the %.17g text.
Matrix symmetricInts(std::mt19937_64& rng, int n) {
    std::uniform_int_distribution<int> d(-9, 9);
    Matrix a(n, std::vector<double>(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) a[i][j] = a[j][i] = d(rng);
    return a;
}

// Entries drawn from the half-open range [-1, 1).
Matrix uniform(std::mt19937_64& rng, int n) {
    std::uniform_real_distribution<double> d(-1, 1);
    Matrix a(n, std::vector<double>(n));
    for (auto& r : a)
        for (double& x : r) x = d(rng);
    return a;
}

// Zero-based indices, so a[i][j] = 1 / (i + j + 1). For n = 2 this gives {{1, .5}, {.5, 1/3}}.
Matrix hilbert(int n) {
    Matrix a(n, std::vector<double>(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) a[i][j] = 1.0 / (i + j + 1);
    return a;
}

// Each row of a root list is (real part, imaginary part). at() throws when a row has fewer than
// two numbers, so the test fails instead of reading past the row.
std::vector<Complex> rootList(const std::string& b) {
    std::vector<Complex> out;
    for (const auto& row : parse(b)) out.emplace_back(row.at(0), row.at(1));
    return out;
}

// dsyev overwrites its matrix, hence the flat copy. 'N' asks for eigenvalues only, and 'U' reads
// the upper triangle, which equals the lower because the matrix is symmetric. LAPACK returns the
// values in ascending order; multisetDistance does not depend on that order.
std::vector<double> symmetricEigenvalues(const Matrix& a) {
    const int n = static_cast<int>(a.size());
    std::vector<double> f = flat(a), w(n);
    EXPECT_EQ(LAPACKE_dsyev(LAPACK_ROW_MAJOR, 'N', 'U', n, f.data(), n, w.data()), 0);
    return w;
}

// Takes the flat matrix by value because dgeev overwrites it. With 'N', 'N' no eigenvectors are
// formed, so the vector arrays may be null. Complex eigenvalues come back as conjugate pairs in wr
// and wi.
std::vector<Complex> generalEigenvalues(std::vector<double> f, int n) {
    std::vector<double> wr(n), wi(n);
    EXPECT_EQ(LAPACKE_dgeev(LAPACK_ROW_MAJOR, 'N', 'N', n, f.data(), n, wr.data(), wi.data(), nullptr, n, nullptr, n),
              0);
    std::vector<Complex> out;
    for (int i = 0; i < n; ++i) out.emplace_back(wr[i], wi[i]);
    return out;
}

// Largest distance of a one-to-one nearest matching of two multisets.
double multisetDistance(std::vector<Complex> a, std::vector<Complex> b) {
    // When the counts differ the distance is infinite, so any EXPECT_LE or EXPECT_LT on it fails.
    if (a.size() != b.size()) return INFINITY;
    // Greedy matching in the order of a: each x takes the nearest element of b still left, and
    // that element is removed, so no element is used twice. For a = {0, 1} and b = {0.9, 0.1}, 0
    // takes 0.1 and 1 takes 0.9, so the result is 0.1.
    double worst = 0;
    for (const Complex& x : a) {
        auto it = std::min_element(b.begin(), b.end(), [&](const Complex& u, const Complex& v) {
            return std::abs(u - x) < std::abs(v - x);
        });
        worst = std::max(worst, std::abs(*it - x));
        b.erase(it);
    }
    return worst;
}

// Columns of the eigenvector blocks of the C text: (lambda, vector).
std::vector<std::pair<double, std::vector<double>>> eigenvectorColumns(const std::string& c, int n) {
    // Scans the C text for each block head and reads the eigenvalue written after it. The block is
    // the set of rows up to the next blank line, and each column of that block is one vector.
    std::vector<std::pair<double, std::vector<double>>> out;
    std::size_t pos = 0;
    // The head is followed by one space in the text; the program's leading blank for positive
    // numbers follows it, and strtod skips that blank.
    const std::string head = "固有値 ";
    while ((pos = c.find(head, pos)) != std::string::npos) {
        pos += head.size();
        const double lambda = std::strtod(c.c_str() + pos, nullptr);
        // Moves to the first row under the head line.
        pos = c.find("\r\n", pos) + 2;
        // The search starts at pos - 2, that is at the head line's own CRLF. A head followed at
        // once by a blank line, as in "固有値  2.5\r\n\r\n", therefore gives end = pos - 2, an empty
        // substring and an empty block.
        const std::size_t end = c.find("\r\n\r\n", pos - 2);
        // end + 2 keeps the last row's CRLF, so parse sees complete lines.
        const Matrix block = parse(c.substr(pos, end + 2 - pos));
        // A value with no vector under it, one that is no eigenvalue, adds no column; pos is
        // already past its head, so the scan goes on.
        if (block.empty()) continue;
        // Every vector has one component per row of A.
        EXPECT_EQ(static_cast<int>(block.size()), n);
        // A block with several columns contributes each column as its own (lambda, vector) pair,
        // all with the same lambda.
        for (std::size_t m = 0; m < block[0].size(); ++m) {
            std::vector<double> v;
            for (const auto& row : block) v.push_back(row.at(m));
            out.emplace_back(lambda, v);
        }
        // The next search starts at the blank line that ends this block.
        pos = end;
    }
    return out;
}

}  // namespace

// ------------------------------------------------------------- failing cases

// The cases the specified methods get wrong: each shows the sound result with
// exactly one message of its own.
TEST(Checks, FailingCasesGetTheSoundResult) {
    {
        SCOPED_TRACE("inverse without row exchange loses seven digits");
        Desktop d;
        // The leading pivot is 1E-9, so elimination that never exchanges rows divides by it; the
        // trace names the digits lost that way.
        d.setA("1E-9\t1\r\n1\t1");
        d.click("frmMain.cmdInverse");
        // Exactly one message, the pivoting note: no condition warning, since this matrix is well
        // conditioned.
        EXPECT_EQ(d.messages(), std::vector<std::string>{msg::kCheckPivoting});
        const Matrix x = parse(d.B());
        ASSERT_EQ(x.size(), 2u);
        // For [[a, 1], [1, 1]] the inverse is (1 / (a - 1)) [[1, -1], [-1, a]], with a = 1E-9
        // here.
        const double det = 1e-9 - 1;
        const Matrix exact = {{1 / det, -1 / det}, {-1 / det, 1e-9 / det}};
        // A relative tolerance of 1E-15 on each entry asks for agreement at rounding level.
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) EXPECT_NEAR(x[i][j], exact[i][j], 1e-15 * std::fabs(exact[i][j])) << i << j;
    }
    {
        SCOPED_TRACE("small regular matrix refused by the absolute threshold");
        Desktop d;
        // 1E-11 times the identity is regular, with determinant 1E-22; the trace says an absolute
        // threshold refuses it.
        d.setA("1E-11\t0\r\n0\t1E-11");
        d.click("frmMain.cmdInverse");
        EXPECT_EQ(d.messages(), std::vector<std::string>{msg::kCheckScaled});
        // The exact text: 1E11 is written out in full, with a leading blank for the positive sign.
        EXPECT_EQ(d.B(), " 100000000000\t 0\r\n 0\t 100000000000\r\n");
    }
    {
        SCOPED_TRACE("the same matrix in AX = B and A^-1BA");
        Desktop d;
        // The same scaled identity as above, now in the two commands that solve with A.
        d.setA("1E-11\t0\r\n0\t1E-11");
        d.setB("1\r\n2");
        d.click("frmMain.cmdAXB");
        EXPECT_EQ(d.messages(), std::vector<std::string>{msg::kCheckScaled});
        // x = A^-1 b = (1, 2) / 1E-11 = (1E11, 2E11).
        EXPECT_EQ(d.C(), " 100000000000\r\n 200000000000\r\n");
        d.setB("1\t2\r\n3\t4");
        // A is a multiple of the identity, so A^-1 B A equals B.
        d.click("frmMain.cmdABA");
        const Matrix r = parse(d.C());
        ASSERT_EQ(r.size(), 2u);
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) EXPECT_NEAR(r[i][j], 2 * i + j + 1, 1e-14) << i << j;
    }
    {
        SCOPED_TRACE("quintic with a wrong quadratic factor");
        Desktop d;
        // Coefficients are given leading first, so this is 5x^5 - 3x^4 - 4x^3 + 4x^2 - 5x + 9.
        d.setA("5\t-3\t-4\t4\t-5\t9");
        d.click("frmMain.cmdAEq");
        EXPECT_EQ(d.messages(), std::vector<std::string>{msg::kCheckBairstow});
        const std::vector<Complex> r = rootList(d.B());
        ASSERT_EQ(r.size(), 5u);
        // The first listed root is pinned to seven digits, and the next one is its exact
        // conjugate.
        EXPECT_NEAR(r[0].real(), 1.0928028, 1e-7);
        EXPECT_NEAR(r[0].imag(), 0.4762694, 1e-7);
        EXPECT_EQ(r[1], std::conj(r[0]));
        // Every listed root is a root: |p(z)| tiny against the sum of |a_i||z|^i.
        const double a[] = {5, -3, -4, 4, -5, 9};
        // Horner's rule evaluates p(z) and, alongside it, the bound sum |a_i| |z|^i on the
        // rounding in that evaluation. A residual below 1E-14 of that bound means z is a root to
        // working precision.
        for (const Complex& z : r) {
            Complex p = 0;
            double s = 0;
            for (double c : a) {
                p = p * z + c;
                s = s * std::abs(z) + std::fabs(c);
            }
            EXPECT_LT(std::abs(p), 1e-14 * s) << z;
        }
    }
    {
        SCOPED_TRACE("root finder gives up: the companion roots instead");
        Desktop d;
        // x^5 + 3x^4 - 3x^3 = x^3 (x^2 + 3x - 3): a triple zero root and (-3 ± sqrt 21) / 2.
        d.setA("1\t3\t-3\t0\t0\t0");
        // B holds text beforehand; the root list must replace it.
        d.setB("keep");
        d.click("frmMain.cmdAEq");
        EXPECT_EQ(d.messages(), std::vector<std::string>{msg::kCheckBairstow});
        const std::vector<Complex> r = rootList(d.B());
        ASSERT_EQ(r.size(), 5u);
        // The list order is the positive root first, then the zeros, then the negative root last;
        // r[2] is not checked.
        EXPECT_NEAR(r[0].real(), (-3 + std::sqrt(21.0)) / 2, 1e-15);
        EXPECT_EQ(r[1], Complex(0, 0));
        EXPECT_EQ(r[3], Complex(0, 0));
        EXPECT_NEAR(r[4].real(), (-3 - std::sqrt(21.0)) / 2, 1e-14);
    }
    {
        SCOPED_TRACE("root finder gives up on the characteristic polynomial");
        Desktop d;
        // Only the trailing 2 x 2 block [[0, 1], [3, -3]] is nonzero. Its characteristic
        // polynomial, times the x^3 from the three zero rows, has the same roots as the quintic
        // above.
        d.setA("0\t0\t0\t0\t0\r\n0\t0\t0\t0\t0\r\n0\t0\t0\t0\t0\r\n0\t0\t0\t0\t1\r\n0\t0\t0\t3\t-3");
        d.click("frmMain.cmdEigenValue");
        EXPECT_EQ(d.messages(), std::vector<std::string>{msg::kCheckEigenQr});
        // The equation line is written with a leading -x^5, that is det(A - xI) for this odd
        // order.
        EXPECT_EQ(d.C(), "行列 A の固有方程式\r\n-x^ 5 - 3*x^ 4 + 3*x^ 3 + 0*x^ 2 + 0*x^ 1 + 0 = 0\r\n\r\n");
        const std::vector<Complex> r = rootList(d.B());
        ASSERT_EQ(r.size(), 5u);
        EXPECT_NEAR(r[0].real(), (-3 + std::sqrt(21.0)) / 2, 1e-14);
        EXPECT_NEAR(r[4].real(), (-3 - std::sqrt(21.0)) / 2, 1e-14);
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(r[k], Complex(0, 0));
        // After the replacement the eigenvalue list is usable, so the eigenvector command is
        // enabled.
        EXPECT_TRUE(d.desk.enabled("frmMain.cmdEigenVector"));
    }
    {
        SCOPED_TRACE("Vandermonde system without a solution");
        std::string a;
        // Builds the 100 x 100 identity, whose one eigenvalue 1 has multiplicity 100.
        for (int i = 0; i < 100; ++i) {
            for (int j = 0; j < 100; ++j) a += (j > 0 ? "\t" : "") + std::string(i == j ? "1" : "0");
            a += "\r\n";
        }
        Desktop d;
        d.setA(a);
        d.click("frmMain.cmdEigenValue");
        EXPECT_EQ(d.messages(), std::vector<std::string>{msg::kCheckEigenQr});
        std::string ones;
        // Each of the 100 eigenvalues is shown as real part 1 and imaginary part 0.
        for (int i = 0; i < 100; ++i) ones += " 1\t 0\r\n";
        EXPECT_EQ(d.B(), ones + "\r\n");
        // (x - 1)^100 expanded.
        EXPECT_EQ(d.C().rfind("行列 A の固有方程式\r\nx^ 100 - 100*x^ 99 + 4950*x^ 98 ", 0), 0u);
        EXPECT_TRUE(d.desk.enabled("frmMain.cmdEigenVector"));
    }
    {
        SCOPED_TRACE("eigenvector scan reports a poor approximation at an eigenvalue");
        Desktop d;
        // A is upper triangular with diagonal 1.000005 and 1. B lists the values to scan as (real,
        // imaginary) rows: 1, 2 and 1 + 5i.
        d.setA("1.000005\t.1\r\n0\t1");
        d.setB("1\t0\r\n2\t0\r\n1\t5");
        d.p.dispatch("frmMain.cmdEigenVector", Event::Click);
        EXPECT_EQ(d.messages(), std::vector<std::string>{msg::kCheckEigenvectorSvd});
        // A - I = [[5E-6, .1], [0, 0]]: the vector (1, -5E-5); 2 is no eigenvalue.
        const std::string head = "固有値  1\r\n 1\r\n";
        // The block for 1 starts with the component 1.
        ASSERT_EQ(d.C().rfind(head, 0), 0u);
        // (A - I)v = 0 reads 5E-6 v1 + .1 v2 = 0, so v2 = -5E-5 when v1 = 1.
        EXPECT_NEAR(std::strtod(d.C().c_str() + head.size(), nullptr), -5e-5, 1e-15);
        // 2 is no eigenvalue, so its head is followed at once by a blank line.
        EXPECT_NE(d.C().find("\r\n\r\n固有値  2\r\n\r\n"), std::string::npos);
    }
    {
        SCOPED_TRACE("eigenvector block that is no eigenvector");
        // A - I = [[9E-6, 1], [0, 0]]: the scan counts 9E-6 as zero and writes
        // (1, 0), whose residual 9E-6 exceeds 1E-6 |A|; the sound vector is (1, -9E-6).
        Desktop d;
        d.setA("1.000009\t1\r\n0\t1");
        d.setB("1\t0");
        d.p.dispatch("frmMain.cmdEigenVector", Event::Click);
        EXPECT_EQ(d.messages(), std::vector<std::string>{msg::kCheckEigenvectorSvd});
        const std::string head = "固有値  1\r\n 1\r\n";
        ASSERT_EQ(d.C().rfind(head, 0), 0u);
        // The second component carries the sign and size the comment above derives.
        EXPECT_NEAR(std::strtod(d.C().c_str() + head.size(), nullptr), -9e-6, 1e-15);
    }
    {
        SCOPED_TRACE("eigenvalues of a random 16 x 16 matrix");
        // The seed fixes a 16 x 16 matrix that the specified method gets wrong, so the note
        // appears.
        std::mt19937_64 rng(16);
        const Matrix a = uniform(rng, 16);
        Desktop d;
        d.setA(textOf(a));
        d.click("frmMain.cmdEigenValue");
        EXPECT_EQ(d.messages(), std::vector<std::string>{msg::kCheckEigenQr});
        // The replaced list matches dgeev's to 1E-12 of the Frobenius norm, far tighter than the
        // property tests below.
        EXPECT_LT(multisetDistance(rootList(d.B()), generalEigenvalues(flat(a), 16)), 1e-12 * normFro(a));
        EXPECT_TRUE(d.desk.enabled("frmMain.cmdEigenVector"));
        // The equation is expanded from the eigenvalues: leading term and constant.
        EXPECT_EQ(d.C().rfind("行列 A の固有方程式\r\nx^ 16 ", 0), 0u);
    }
}

// Hilbert 10: the specified inverse is plainly wrong even against LAPACK's
// own error bound, and is replaced. Hilbert 12: no method gets a digit right
// (condition number about 1.7E+16), so nothing is plainly wrong and the
// specified bits stand. Both end with the condition warning.
TEST(Checks, HilbertMatricesEndWithTheWarning) {
    // The first order is wrong and gets replaced; the second has no digit right and is left as it
    // is.
    for (int n : {10, 12}) {
        SCOPED_TRACE(n);
        const Matrix h = hilbert(n);
        Desktop d;
        d.setA(textOf(h));
        d.click("frmMain.cmdInverse");
        const auto m = d.messages();
        // Order 10 gives the pivoting note and then the warning; order 12 gives the warning only.
        ASSERT_EQ(m.size(), n == 10 ? 2u : 1u);
        if (n == 10) {
            EXPECT_EQ(m[0], msg::kCheckPivoting);
        }
        // rfind at position 0 tests that the message begins with the warning head; the rest
        // carries the condition number.
        EXPECT_EQ(m.back().rfind(msg::kIllConditionedHead, 0), 0u);
        Desktop plain;
        // With the checks off, the Desktop shows what the specified method alone writes.
        plain.ws.checkResults = false;
        plain.setA(textOf(h));
        plain.click("frmMain.cmdInverse");
        if (n == 12) {
            // Order 12: the checked text equals the unchecked text bit for bit.
            EXPECT_EQ(d.B(), plain.B());
            continue;
        }
        // As accurate as LAPACK's partial pivoting (dgesv of the identity), both
        // measured against the exact inverse, whose entries are integers.
        std::vector<double> lu = flat(h), x(static_cast<std::size_t>(n * n), 0.0);
        std::vector<lapack_int> ipiv(n);
        for (int i = 0; i < n; ++i) x[i * n + i] = 1;
        ASSERT_EQ(LAPACKE_dgesv(LAPACK_ROW_MAJOR, n, n, lu.data(), n, ipiv.data(), x.data(), n), 0);
        // Builds C(a, b) as a running product; each step r = C(a - b + k, k) stays an integer. For
        // binom(4, 2): k = 1 gives 3, and k = 2 gives 3 * 4 / 2 = 6.
        auto binom = [](int a, int b) {
            long double r = 1;
            for (int k = 1; k <= b; ++k) r = r * (a - b + k) / k;
            return r;
        };
        const Matrix shown = parse(d.B());
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(n));
        double errShown = 0, errLapack = 0;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                // The exact Hilbert inverse entry, with indices from 1, is (-1)^(i+j) (i+j-1)
                // C(n+i-1, n-j) C(n+j-1, n-i) C(i+j-2, i-1)^2. It is computed in long double, then
                // rounded once to double.
                const long double b = binom(i + j - 2, i - 1);
                const long double sign = (i + j) % 2 ? -1 : 1;
                const double exact =
                    static_cast<double>(sign * (i + j - 1) * binom(n + i - 1, n - j) * binom(n + j - 1, n - i) * b * b);
                // Both errors are the largest relative error over all entries.
                errShown = std::max(errShown, std::fabs(shown[i - 1][j - 1] - exact) / std::fabs(exact));
                errLapack = std::max(errLapack, std::fabs(x[(i - 1) * n + j - 1] - exact) / std::fabs(exact));
            }
        // The shown inverse may be at most ten times as far off as LAPACK's, plus 1E-12.
        EXPECT_LE(errShown, 10 * errLapack + 1e-12) << errLapack;
        // The specified elimination alone is far off.
        const Matrix given = parse(plain.B());
        ASSERT_EQ(given.size(), static_cast<std::size_t>(n));
        // The unchecked first entry differs from the shown one by more than a thousandth of it, so
        // the replacement is real.
        EXPECT_GT(std::fabs(given[0][0] - shown[0][0]), 1e-3 * std::fabs(shown[0][0]));
    }
}

TEST(Checks, ConditionWarningText) {
    // The condition number is shown to two significant digits: 1.60249...E13 becomes
    // 16000000000000 written in full, and 3.48E17 becomes 3.5E+17 in exponent form.
    EXPECT_EQ(conditionWarning(1.6024909625600e13),
              "行列の条件数が非常に大きいため (約 16000000000000)、結果の精度は保証できません。");
    EXPECT_EQ(conditionWarning(3.48e17), "行列の条件数が非常に大きいため (約 3.5E+17)、結果の精度は保証できません。");
    Desktop d;
    // The determinant is about 1E-13 against entries of 1, so the determinant is shown with the
    // warning as its only message.
    d.setA("1\t1\r\n1\t1.0000000000001");
    d.click("frmMain.cmdDet");
    ASSERT_EQ(d.messages().size(), 1u);
    EXPECT_EQ(d.messages()[0].rfind(msg::kIllConditionedHead, 0), 0u);
}

// ----------------------------------------------------------- untouched cases

// Where the specified result passes, the same bits and no message.
TEST(Checks, PassingCasesKeepTheirBits) {
    // One command on fixed input, with the exact text it must leave in B or C.
    struct Case {
        const char* name;
        const char* control;
        const char* a;
        const char* b;
        const char* target;  // "B" or "C"
        const char* expected;
    };
    // Expected texts are exact, so the program's number format counts: leading blanks for positive
    // values, no leading zero (" .5"), and a blank line closing root lists and eigenvector blocks.
    const Case cases[] = {
        {"inverse of a diagonal", "cmdInverse", "2\t0\r\n0\t4", "", "B", " .5\t 0\r\n 0\t .25\r\n"},
        {"inverse with an exchange", "cmdInverse", "0\t1\r\n1\t0", "", "B", " 0\t 1\r\n 1\t 0\r\n"},
        {"two right-hand sides", "cmdAXB", "2\t0\r\n0\t4", "2\t4\r\n4\t8", "C", " 1\t 2\r\n 1\t 2\r\n"},
        {"similarity", "cmdABA", "1\t0\r\n0\t2", "0\t1\r\n1\t0", "C", " 0\t 2\r\n .5\t 0\r\n"},
        {"determinant", "cmdDet", "1\t2\r\n3\t4", "", "B", "-2"},
        {"determinant with an exchange", "cmdDet", "0\t1\r\n1\t0", "", "B", "-1"},
        {"singular determinant", "cmdDet", "1\t2\r\n2\t4", "", "B", " 0"},
        {"determinant of a singular matrix with tiny entries", "cmdDet", "1E-16\t2E-16\r\n2E-16\t4E-16", "", "B", " 0"},
        {"cubic", "cmdAEq", "1\t-6\t11\t-6", "", "B", " 2\t 0\r\n 1\t 0\r\n 3\t 0\r\n\r\n"},
        {"double root", "cmdAEq", "1\t-2\t1", "", "B", " 1\t 0\r\n 1\t 0\r\n\r\n"},
        {"cube roots of unity", "cmdAEq", "1\t0\t0\t-1", "", "B",
         "-.5\t .866025403784439\r\n-.5\t-.866025403784439\r\n 1\t 0\r\n\r\n"},
        {"eigenvalues of a diagonal", "cmdEigenValue", "2\t0\r\n0\t3", "", "B", " 3\t 0\r\n 2\t 0\r\n\r\n"},
        {"eigenvalues of one number", "cmdEigenValue", "5", "", "B", " 5\t 0\r\n\r\n"},
        {"rotation", "cmdEigenValue", "0\t-1\r\n1\t0", "", "B", " 0\t 1\r\n 0\t-1\r\n\r\n"},
        {"defective", "cmdEigenValue", "2\t1\r\n0\t2", "", "B", " 2\t 0\r\n 2\t 0\r\n\r\n"},
        {"eigenvectors", "cmdEigenVector", "2\t1\r\n1\t2", " 3\t 0\r\n 1\t 0\r\n\r\n", "C",
         "固有値  3\r\n 1\r\n 1\r\n\r\n固有値  1\r\n-1\r\n 1\r\n\r\n"},
        {"defective eigenvectors", "cmdEigenVector", "2\t1\r\n0\t2", " 2\t 0\r\n 2\t 0\r\n\r\n", "C",
         "固有値  2\r\n 1\r\n 0\r\n\r\n固有値  2\r\n 1\r\n 0\r\n\r\n"},
        {"not an eigenvalue", "cmdEigenVector", "2\t1\r\n1\t2", "2.5\t0", "C", "固有値  2.5\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desktop d;
        d.setA(c.a);
        d.setB(c.b);
        d.p.dispatch(std::string("frmMain.") + c.control, Event::Click);
        // The whole text of the target area must match, character for character.
        EXPECT_EQ(std::string(c.target) == "B" ? d.B() : d.C(), c.expected);
        // A passing case shows no message at all.
        EXPECT_EQ(d.messages(), std::vector<std::string>{});
    }
}

// Small random cases where the specified path is accurate: the checked
// command writes exactly what the unchecked one writes.
TEST(Checks, AccurateRandomCasesAreBitIdentical) {
    std::mt19937_64 rng(5);
    // Five commands run on each generated pair of A and B.
    const char* commands[] = {"cmdInverse", "cmdAXB", "cmdABA", "cmdDet", "cmdEigenValue"};
    int compared = 0;
    for (int n = 1; n <= 6; ++n)
        for (int rep = 0; rep < 4; ++rep) {
            Matrix a = uniform(rng, n);
            // For n >= 2 each diagonal entry becomes at least n - 1, while the n - 1 other entries
            // of its row sum to less than n - 1 in size, so A is strictly diagonally dominant and
            // regular.
            for (int i = 0; i < n; ++i) a[i][i] += n;  // diagonally dominant
            const Matrix b = uniform(rng, n);
            for (const char* cmd : commands) {
                SCOPED_TRACE(std::string(cmd) + " " + std::to_string(n));
                std::string out[2];
                std::vector<std::string> msgs[2];
                // Each command runs twice on a fresh Desktop, unchecked then checked, on the same
                // text.
                for (int checked = 0; checked < 2; ++checked) {
                    Desktop d;
                    d.ws.checkResults = checked == 1;
                    d.setA(textOf(a));
                    d.setB(textOf(b));
                    d.p.dispatch(std::string("frmMain.") + cmd, Event::Click);
                    // B and C are joined by "|" so one comparison covers both areas.
                    out[checked] = d.B() + "|" + d.C();
                    msgs[checked] = d.messages();
                }
                // An eigenvalue case that draws the note is left out of the comparison; the trace
                // comment gives the reason.
                if (std::string(cmd) == "cmdEigenValue" && !msgs[1].empty()) continue;  // sampling too coarse
                EXPECT_EQ(out[1], out[0]);
                EXPECT_EQ(msgs[1], msgs[0]);
                ++compared;
            }
        }
    // 6 orders x 4 repeats x 5 commands give at most 120 comparisons; requiring more than 100 caps
    // the skipped eigenvalue cases at 19.
    EXPECT_GT(compared, 100);
}

// The root check on its own: right root sets pass, each kind of wrong one fails.
TEST(Checks, RootCheckDecides) {
    // x^3 - 6x^2 + 11x - 6 = (x - 1)(x - 2)(x - 3).
    const std::vector<double> cubic{1, -6, 11, -6};
    struct Case {
        const char* name;
        std::vector<double> coef;
        std::vector<Complex> roots;
        bool keep;
    };
    const Case cases[] = {
        {"exact roots", cubic, {2, 1, 3}, true},
        {"rounded roots", cubic, {2 + 4e-16, 1, 3 - 4e-16}, true},
        {"one root off by 1E-6", cubic, {2 + 1e-6, 1, 3}, false},
        {"a root twice, one missing", cubic, {2, 2, 3}, false},
        {"too few roots", cubic, {2, 1}, false},
        {"no roots", cubic, {}, false},
        {"double root", {1, -2, 1}, {1, 1}, true},
        {"double root split by rounding", {1, -2, 1}, {Complex(1, 1e-8), Complex(1, -1e-8)}, true},
        {"double root missed", {1, -2, 1}, {1, 1.01}, false},
        {"zero roots", {1, -1, 0, 0}, {1, 0, 0}, true},
        {"conjugate pair", {1, 0, 1}, {Complex(0, 1), Complex(0, -1)}, true},
        {"pair without its conjugate", {1, 0, 1}, {Complex(0, 1), Complex(0, 1)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result says whether the check ran, whether the given roots stand, and the
        // replacement roots when they do not.
        const checks::RootCheck r = checks::checkRoots(c.coef, c.roots);
        EXPECT_TRUE(r.checked);
        EXPECT_EQ(r.keep, c.keep);
        if (!r.keep) {
            // A rejected set is replaced by one root per degree, whatever number of roots was
            // given.
            EXPECT_EQ(r.roots.size(), c.coef.size() - 1);
        }
    }
}

// ------------------------------------------------------------- bad input

TEST(Checks, BadInputGivesAMessageOrACorrectResult) {
    struct Case {
        const char* name;
        const char* control;
        const char* a;
        const char* b;
    };
    // Extremes of magnitude, zero and singular matrices across every command; only the absence of
    // inf and nan is asserted for them.
    const Case cases[] = {
        {"huge inverse", "cmdInverse", "1E+300\t0\r\n0\t1E+300", ""},
        {"tiny inverse", "cmdInverse", "1E-300\t0\r\n0\t2E-300", ""},
        {"huge determinant", "cmdDet", "1E+300\t1\r\n1\t1", ""},
        {"tiny determinant", "cmdDet", "1E-300\t0\r\n0\t1E-300", ""},
        {"zero matrix inverse", "cmdInverse", "0\t0\r\n0\t0", ""},
        {"zero matrix system", "cmdAXB", "0\t0\r\n0\t0", "1\r\n1"},
        {"rank-deficient system", "cmdAXB", "1\t2\t3\r\n4\t5\t6\r\n7\t8\t9", "1\r\n2\r\n3"},
        {"rank-deficient inverse", "cmdInverse", "1\t2\t3\r\n4\t5\t6\r\n7\t8\t9", ""},
        {"rank-deficient similarity", "cmdABA", "1\t2\t3\r\n4\t5\t6\r\n7\t8\t9", "1\t0\t0\r\n0\t1\t0\r\n0\t0\t1"},
        {"huge eigenvalues", "cmdEigenValue", "1E+300\t0\r\n0\t1E+300", ""},
        {"tiny eigenvalues", "cmdEigenValue", "1E-300\t0\r\n0\t2E-300", ""},
        {"zero eigenvalues", "cmdEigenValue", "0\t0\r\n0\t0", ""},
        {"defective eigenvectors", "cmdEigenVector", "2\t1\r\n0\t2", "2\t0"},
        {"huge eigenvectors", "cmdEigenVector", "1E+300\t1\r\n0\t1E+300", "1E+300\t0"},
        {"huge equation", "cmdAEq", "1\t1E+300\t1", ""},
        {"tiny equation", "cmdAEq", "1E-300\t1\t1E-300", ""},
        {"zero roots", "cmdAEq", "1\t0\t0\t0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desktop d;
        d.setA(c.a);
        d.setB(c.b);
        d.p.dispatch(std::string("frmMain.") + c.control, Event::Click);
        // Neither area may show the text of an overflowed or undefined value.
        for (const std::string& t : {d.B(), d.C()}) {
            EXPECT_EQ(t.find("inf"), std::string::npos) << t;
            EXPECT_EQ(t.find("nan"), std::string::npos) << t;
        }
        // Any message that appears must have text.
        for (const std::string& m : d.messages()) EXPECT_FALSE(m.empty());
    }
    // Correct results where one exists.
    Desktop d;
    d.setA("1E-300\t0\r\n0\t2E-300");
    d.click("frmMain.cmdInverse");
    // The inverse of diag(1E-300, 2E-300) is diag(1E+300, 5E+299), written in exponent form.
    EXPECT_EQ(d.B(), " 1E+300\t 0\r\n 0\t 5E+299\r\n");
    d.setA("1E-300\t0\r\n0\t1E-300");
    d.click("frmMain.cmdDet");
    EXPECT_EQ(d.B(), " 0");  // below the zero threshold of the command
    d.setA("1\t2\t3\r\n4\t5\t6\r\n7\t8\t9");
    d.setB("1\r\n2\r\n3");
    // The rows 1 2 3, 4 5 6, 7 8 9 are linearly dependent, since the middle row is the average of
    // the others. The singular result gives the no-inverse message. The same Desktop is reused
    // from the case before.
    d.click("frmMain.cmdInverse");
    EXPECT_EQ(d.lastMessage(), msg::kNoInverse);
    // Upper triangular with diagonal 1, 1E-300 and 1: three eigenvalues must be listed, though
    // only their count is checked.
    d.setA("1\t0\t0\r\n0\t1E-300\t1\r\n0\t0\t1");
    d.click("frmMain.cmdEigenValue");
    EXPECT_EQ(rootList(d.B()).size(), 3u);
}

// ------------------------------------------------------------- properties

TEST(ChecksProperties, SymmetricIntegerEigenvaluesAndEigenvectors) {
    std::mt19937_64 rng(2024);
    // Without sanitizers, orders 2 to 60 one by one; with them, orders 2 to 23 in steps of 3.
    const int top = kSanitized ? 24 : 60;
    for (int n = 2; n <= top; n += kSanitized ? 3 : 1) {
        SCOPED_TRACE(n);
        const Matrix a = symmetricInts(rng, n);
        Desktop d;
        d.setA(textOf(a));
        d.click("frmMain.cmdEigenValue");
        std::vector<double> ref = symmetricEigenvalues(a);
        const std::vector<Complex> shown = rootList(d.B());
        ASSERT_EQ(shown.size(), ref.size());
        // The largest row sum, which equals the 1-norm here because A is symmetric.
        double anorm = 0;
        for (const auto& row : a) {
            double s = 0;
            for (double x : row) s += std::fabs(x);
            anorm = std::max(anorm, s);
        }
        // Symmetric: every eigenvalue is perfectly conditioned, so the rule
        // allows kPlainRelative ||A||_1 (and LAPACK's own error on top).
        std::vector<Complex> refC(ref.begin(), ref.end());
        EXPECT_LE(multisetDistance(shown, refC), 1.01e-8 * anorm);

        // The eigenvector command reads the eigenvalue list that the click above left in B.
        d.click("frmMain.cmdEigenVector");
        const auto cols = eigenvectorColumns(d.C(), n);
        // At least one column per listed eigenvalue; a repeated value can bring more.
        EXPECT_GE(static_cast<int>(cols.size()), n);
        // Checks ||Av - lambda v||_inf against 1E-8 ||A|| ||v||_inf, which does not depend on how
        // each vector is scaled.
        for (const auto& [lambda, v] : cols) {
            double res = 0, vnorm = 0;
            for (int i = 0; i < n; ++i) {
                double s = -lambda * v[i];
                for (int j = 0; j < n; ++j) s += a[i][j] * v[j];
                res = std::max(res, std::fabs(s));
                vnorm = std::max(vnorm, std::fabs(v[i]));
            }
            EXPECT_LE(res, 1e-8 * anorm * vnorm) << lambda;
        }
    }
}

TEST(ChecksProperties, RandomRealEigenvalues) {
    std::mt19937_64 rng(99);
    for (int n : {2, 3, 4, 5, 7, 10, 16, 25, 40, 60}) {
        // Orders above 25 are dropped under the sanitizers.
        if (kSanitized && n > 25) continue;
        SCOPED_TRACE(n);
        const Matrix a = uniform(rng, n);
        Desktop d;
        d.setA(textOf(a));
        d.click("frmMain.cmdEigenValue");
        // The tolerance is 1E-7 of the Frobenius norm, looser than for the single order 16 case
        // above.
        EXPECT_LE(multisetDistance(rootList(d.B()), generalEigenvalues(flat(a), n)), 1e-7 * normFro(a));
    }
}

TEST(ChecksProperties, IntegerPolynomialRoots) {
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> coef(-9, 9);
    for (int n = 2; n <= 40; n += kSanitized ? 2 : 1) {
        SCOPED_TRACE(n);
        // n + 1 coefficients for degree n. The loops that follow redraw the first and last until
        // both are nonzero, so the degree is n and no root is zero.
        std::vector<double> c(n + 1);
        for (double& x : c) x = coef(rng);
        while (c[0] == 0) c[0] = coef(rng);
        while (c[n] == 0) c[n] = coef(rng);
        // As a one-row matrix, textOf writes the coefficients as the single tab-separated line the
        // equation command reads.
        Matrix row{c};
        Desktop d;
        d.setA(textOf(row));
        d.click("frmMain.cmdAEq");
        // Companion matrix roots straight from dgeev.
        std::vector<double> comp(n * n, 0.0);
        for (int j = 0; j < n; ++j) comp[j] = -c[j + 1] / c[0];
        for (int i = 1; i < n; ++i) comp[i * n + i - 1] = 1;
        const std::vector<Complex> ref = generalEigenvalues(comp, n);
        std::vector<Complex> shown = rootList(d.B());
        ASSERT_EQ(shown.size(), ref.size());
        // Each reference root claims the nearest shown root, which is then removed. The tolerance
        // 1E-8 max(1, |r|) is absolute for small roots and relative for large ones.
        for (const Complex& r : ref) {
            auto it = std::min_element(shown.begin(), shown.end(), [&](const Complex& u, const Complex& v) {
                return std::abs(u - r) < std::abs(v - r);
            });
            EXPECT_LE(std::abs(*it - r), 1e-8 * std::max(1.0, std::abs(r))) << r;
            shown.erase(it);
        }
    }
}

// The shown inverse is within the rule of LAPACK's: a forward error of at
// most max(1E-8, 100 u cond) times the inverse's norm (and LAPACK's own error).
TEST(ChecksProperties, Inverse200) {
    std::mt19937_64 rng(200);
    for (int rep = 0; rep < (kSanitized ? 1 : 3); ++rep) {
        const Matrix a = uniform(rng, 200);
        Desktop d(400);  // room for the augmented matrix
        d.setA(textOf(a));
        d.click("frmMain.cmdInverse");
        const Matrix x = parse(d.B());
        ASSERT_EQ(x.size(), 200u);
        const int n = 200;
        // LAPACK's partial-pivoting inverse, from dgesv applied to the identity.
        std::vector<double> lu = flat(a), ref(static_cast<std::size_t>(n * n), 0.0);
        std::vector<lapack_int> ipiv(n);
        for (int i = 0; i < n; ++i) ref[i * n + i] = 1;
        ASSERT_EQ(LAPACKE_dgesv(LAPACK_ROW_MAJOR, n, n, lu.data(), n, ipiv.data(), ref.data(), n), 0);
        double err = 0, norm = 0, anorm = 0;
        // Column sums: err is the 1-norm of the difference, norm the 1-norm of the inverse, and
        // anorm the 1-norm of A.
        for (int j = 0; j < n; ++j) {
            double e = 0, s = 0, c = 0;
            for (int i = 0; i < n; ++i) {
                e += std::fabs(x[i][j] - ref[i * n + j]);
                s += std::fabs(ref[i * n + j]);
                c += std::fabs(a[i][j]);
            }
            err = std::max(err, e);
            norm = std::max(norm, s);
            anorm = std::max(anorm, c);
        }
        // The 1-norm condition number, built from the reference inverse.
        const double cond = anorm * norm;
        // The factor 2 leaves room for LAPACK's own error, as the comment above the test allows.
        EXPECT_LE(err, 2 * std::max(1e-8, 100 * checks::kUnit * cond) * norm);
    }
}

// The check on copies it may consume decides as the check on borrowed arrays
// does, and as the verdicts say: a sound inverse or solution stays, a wrong one
// is replaced by the partial pivoting result, a refusal of a regular matrix is
// overruled, a wrong result for a singular matrix is refused, bad input is not
// checked.
TEST(Checks, TheCheckOnConsumedCopiesDecidesAsTheCheckOnBorrowedOnes) {
    using checks::Verdict;
    // A = [[4, 1, 0], [1, 3, 1], [0, 1, 2]], with det = 4 * 5 - 1 * 2 = 18.
    const std::vector<double> a3 = {4, 1, 0, 1, 3, 1, 0, 1, 2};
    // Its inverse: adj(A) / det(A), det = 18.
    std::vector<double> inv3 = {5, -2, 1, -2, 8, -4, 1, -4, 11};
    for (double& v : inv3) v /= 18;
    std::vector<double> wrongInv3 = inv3;
    // Moves the middle entry of the inverse by 0.1, far beyond rounding.
    wrongInv3[4] += 0.1;
    // b32 is 3 x 2 in row-major order; its first column, A (1, 1, 1), is (5, 5, 3).
    const std::vector<double> b32 = {5, 6, 5, 8, 3, 4};  // A [1 1; 1 2; 1 1]
    // The wrong solution changes only the last entry, from 1 to 1.5.
    const std::vector<double> x32 = {1, 1, 1, 2, 1, 1}, wrongX32 = {1, 1, 1, 2, 1, 1.5};
    // det [[1, 2], [2, 4]] = 0; the identity stands in as a result the check must refuse.
    const std::vector<double> singular = {1, 2, 2, 4}, wrong2 = {1, 0, 0, 1};
    const std::vector<double> notFinite = {1, NAN, 0, 1};
    // A case gives A as n x n, the right-hand side b as n x m (null for an inverse, with m = n),
    // the specified result and the expected verdict.
    const struct {
        const char* what;
        const std::vector<double>& a;
        int n;
        const std::vector<double>* b;
        int m;
        std::vector<double> x;  // empty: the specified path refused A
        Verdict verdict;
        const std::vector<double>* sound;  // the replacement, when there is one
    } cases[] = {
        {"a sound inverse", a3, 3, nullptr, 3, inv3, Verdict::Keep, nullptr},
        {"a wrong inverse", a3, 3, nullptr, 3, wrongInv3, Verdict::Replace, &inv3},
        {"a refused regular matrix", a3, 3, nullptr, 3, {}, Verdict::Rescaled, &inv3},
        {"a sound solution", a3, 3, &b32, 2, x32, Verdict::Keep, nullptr},
        {"a wrong solution", a3, 3, &b32, 2, wrongX32, Verdict::Replace, &x32},
        {"a refused singular matrix", singular, 2, nullptr, 2, {}, Verdict::Keep, nullptr},
        {"a wrong inverse of a singular matrix", singular, 2, nullptr, 2, wrong2, Verdict::Singular, nullptr},
        {"an undefined entry", notFinite, 2, nullptr, 2, wrong2, Verdict::Keep, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A null b asks the check for an inverse rather than a solution.
        const double* b = c.b ? c.b->data() : nullptr;
        // The borrowed form takes raw pointers, with a null x standing for a refusal by the
        // specified path.
        const checks::SystemCheck borrowed =
            checks::checkSystem(c.a.data(), c.n, b, c.m, c.x.empty() ? nullptr : c.x.data());
        // The consumed form receives its own copies of A and x.
        const checks::SystemCheck consumed = checks::checkSystem(std::vector<double>(c.a), c.n, b, c.m, c.x);
        EXPECT_EQ(consumed.verdict, c.verdict);
        EXPECT_EQ(borrowed.verdict, consumed.verdict);
        // Comparing the condition numbers' bytes requires identical bits, and holds even for a
        // NaN.
        EXPECT_EQ(std::memcmp(&borrowed.condition, &consumed.condition, sizeof(double)), 0);
        EXPECT_TRUE(borrowed.x == consumed.x);
        if (c.sound) {
            ASSERT_EQ(consumed.x.size(), c.sound->size());
            // The replacement matches the exact inverse or solution to 1E-14.
            for (std::size_t i = 0; i < c.sound->size(); ++i) EXPECT_NEAR(consumed.x[i], (*c.sound)[i], 1e-14) << i;
        } else {
            // Without a replacement, the result vector is empty.
            EXPECT_TRUE(consumed.x.empty());
        }
    }
    // Five entries cannot form a 2 x 2 matrix, so the check throws instead of reading the data.
    EXPECT_THROW(checks::checkSystem(std::vector<double>(5, 1.0), 2, nullptr, 2, {}), std::invalid_argument);
    // Four entries cannot form the 3 x 3 inverse that nine would.
    EXPECT_THROW(checks::checkSystem(std::vector<double>(a3), 3, nullptr, 3, std::vector<double>(4, 1.0)),
                 std::invalid_argument);
}

// ------------------------------------------------------------- the rule

// Where the absolute thresholds call a well-scaled-after-all matrix singular or
// its determinant 0: the sound result with the scaling note, and the
// condition warning only from the equilibrated condition number.
TEST(Checks, ZeroTestsRespectScale) {
    struct Case {
        const char* name;
        const char* control;
        const char* a;
        const char* b;
        const char* target;  // "B" or "C"
        const char* expected;
        std::vector<std::string> messages;
    };
    const std::vector<std::string> scaled{msg::kCheckScaled};
    // Worked values: 1.602E-19 squared is 2.566404E-38; 1E-16 * 1E+20 = 1E+4; and 1 / 1.602E-19 is
    // shown as 6.24219725343321E+18, with fifteen significant digits.
    const Case cases[] = {
        {"1E-16 I3", "cmdDet", "1E-16\t0\t0\r\n0\t1E-16\t0\r\n0\t0\t1E-16", "", "B", " 1E-48", scaled},
        {"1.602E-19 I2", "cmdDet", "1.602E-19\t0\r\n0\t1.602E-19", "", "B", " 2.566404E-38", scaled},
        {"one tiny number", "cmdDet", "1E-16", "", "B", " 1E-16", scaled},
        {"rows of very different size", "cmdDet", "1E-16\t0\r\n0\t1E+20", "", "B", " 10000", scaled},
        {"its inverse", "cmdInverse", "1E-16\t0\r\n0\t1E+20", "", "B", " 1E+16\t 0\r\n 0\t 1E-20\r\n", scaled},
        {"its system", "cmdAXB", "1E-16\t0\r\n0\t1E+20", "1\r\n1E+20", "C", " 1E+16\r\n 1\r\n", scaled},
        {"1.602E-19 I2 inverted", "cmdInverse", "1.602E-19\t0\r\n0\t1.602E-19", "", "B",
         " 6.24219725343321E+18\t 0\r\n 0\t 6.24219725343321E+18\r\n", scaled},
        {"truly singular, tiny", "cmdDet", "1E-16\t2E-16\r\n2E-16\t4E-16", "", "B", " 0", {}},
        {"negligible against its rows", "cmdDet", "1\t1\r\n1\t1.0000000000000002", "", "B", " 0",
         {msg::kIllConditionedHead}},
        {"truly singular", "cmdInverse", "1\t2\r\n2\t4", "", "B", "", {msg::kNoInverse}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desktop d;
        d.setA(c.a);
        d.setB(c.b);
        d.p.dispatch(std::string("frmMain.") + c.control, Event::Click);
        // The text must match exactly, as in the passing cases.
        EXPECT_EQ(std::string(c.target) == "B" ? d.B() : d.C(), c.expected);
        // Each expected message is the shown one or its beginning.
        const auto m = d.messages();
        // The number of messages must match exactly, while their texts need only begin with the
        // expected ones.
        ASSERT_EQ(m.size(), c.messages.size());
        for (std::size_t i = 0; i < m.size(); ++i) EXPECT_EQ(m[i].rfind(c.messages[i], 0), 0u) << m[i];
    }
}

namespace {

// The rule itself, from LAPACK's dgeevx in the test: whether the specified
// eigenvalues lie one to one within max(1E-8 ||A||_1, 100 u ||A_bal||_1 / s_i)
// of LAPACK's; `margin` scales every tolerance.
bool withinRule(const Matrix& a, const std::vector<Complex>& given, double margin) {
    const int n = static_cast<int>(a.size());
    std::vector<double> f = flat(a), wr(n), wi(n), vl(n * n), vr(n * n), scale(n), rconde(n), rcondv(n);
    lapack_int ilo = 0, ihi = 0;
    double abnrm = 0;
    // 'B' permutes and scales A before the eigenvalues are computed. Both eigenvector sets ('V',
    // 'V') are needed for the 'E' option, which returns the reciprocal eigenvalue condition
    // numbers in rconde. abnrm is the 1-norm of the balanced matrix.
    EXPECT_EQ(LAPACKE_dgeevx(LAPACK_ROW_MAJOR, 'B', 'V', 'V', 'E', n, f.data(), n, wr.data(), wi.data(), vl.data(),
                             n, vr.data(), n, &ilo, &ihi, scale.data(), &abnrm, rconde.data(), rcondv.data()),
              0);
    double anorm = 0;
    // ||A||_1 is the largest column sum.
    for (int j = 0; j < n; ++j) {
        double s = 0;
        for (int i = 0; i < n; ++i) s += std::fabs(a[i][j]);
        anorm = std::max(anorm, s);
    }
    // A list of the wrong length, including the empty list given when the specified path refused
    // A, is never within the rule.
    if (given.size() != static_cast<std::size_t>(n)) return false;
    // Every one-to-one pairing is tried (n <= 5).
    std::vector<int> perm(n);
    // next_permutation over the sorted start visits all n! pairings, at most 120 for n = 5.
    for (int i = 0; i < n; ++i) perm[i] = i;
    do {
        bool ok = true;
        for (int i = 0; i < n && ok; ++i) {
            const int j = perm[i];
            // Dividing by the reciprocal condition number widens the tolerance for a poorly
            // conditioned eigenvalue. margin below 1 tightens every bound and margin above 1
            // loosens it.
            const double tol = std::max(1e-8 * anorm, 100 * checks::kUnit * abnrm / rconde[j]) * margin;
            ok = std::abs(given[i] - Complex(wr[j], wi[j])) <= tol;
        }
        if (ok) return true;
    } while (std::next_permutation(perm.begin(), perm.end()));
    return false;
}

}  // namespace

// Random integer matrices of order 2 to 5 (entries -9 .. 9, 40 % symmetric):
// the note wherever the specified list is plainly wrong by the rule, no note
// and the specified bits wherever it is not; the note stays rare.
TEST(ChecksProperties, SmallIntegerEigenvaluesFollowTheRule) {
    std::mt19937_64 rng(22);
    // Orders stop at 5 so that withinRule's brute-force pairing stays small.
    std::uniform_int_distribution<int> entry(-9, 9), order(2, 5);
    std::bernoulli_distribution symmetric(0.4);
    const int total = kSanitized ? 100 : 320;
    int notes = 0;
    for (int k = 0; k < total; ++k) {
        const int n = order(rng);
        Matrix a(n, std::vector<double>(n));
        const bool sym = symmetric(rng);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // For a symmetric draw, only the diagonal and the upper triangle are drawn, and
                // each entry is mirrored below.
                if (sym && j < i) continue;
                a[i][j] = entry(rng);
                if (sym) a[j][i] = a[i][j];
            }
        SCOPED_TRACE(textOf(a));
        Desktop plain, d;
        plain.ws.checkResults = false;
        plain.setA(textOf(a));
        plain.click("frmMain.cmdEigenValue");
        d.setA(textOf(a));
        d.click("frmMain.cmdEigenValue");
        // The only message allowed is the single eigenvalue note; any other set of messages fails
        // the assertion below.
        const bool noted = d.messages() == std::vector<std::string>{msg::kCheckEigenQr};
        if (noted) ++notes;
        ASSERT_TRUE(noted || d.messages().empty());
        // When the unchecked run showed a message, the empty list fails withinRule at any margin,
        // so the checked run must show the note.
        const std::vector<Complex> given = plain.messages().empty() ? rootList(plain.B()) : std::vector<Complex>();
        // Cases within a factor 2 of the boundary may go either way.
        if (withinRule(a, given, 0.5)) {
            EXPECT_FALSE(noted);
        } else if (!withinRule(a, given, 2)) {
            EXPECT_TRUE(noted);
        }
        // Without the note, both areas keep the unchecked bits.
        if (!noted) {
            EXPECT_EQ(d.B(), plain.B());
            EXPECT_EQ(d.C(), plain.C());
        }
    }
    // The count is printed so that the test log shows how rare the note is.
    std::printf("eigenvalue notes: %d of %d\n", notes, total);
    // 15 % of 320 is 48, so at most 47 notes are allowed in the full run.
    EXPECT_LT(notes, total * 15 / 100);
}

// Random matrices uniform in [-1, 1]: the inverse, the solution and the
// determinant keep the specified bits and show nothing. (The determinant of
// the order 1000 is about 1E+1000, beyond the number range: that message,
// with or without the checks.)
TEST(ChecksProperties, LargeRandomSystemsKeepTheirBits) {
    std::mt19937_64 rng(300);
    for (int n : {300, 1000}) {
        if (kSanitized && n > 300) continue;
        SCOPED_TRACE(n);
        const Matrix a = uniform(rng, n);
        // Two right-hand sides, so the system command solves for an n x 2 result.
        Matrix b(n, std::vector<double>(2));
        std::uniform_real_distribution<double> dist(-1, 1);
        for (auto& r : b)
            for (double& x : r) x = dist(rng);
        const std::string ta = textOf(a), tb = textOf(b);
        for (const char* cmd : {"cmdInverse", "cmdAXB", "cmdDet"}) {
            SCOPED_TRACE(cmd);
            std::string out[2];
            for (int checked = 0; checked < 2; ++checked) {
                // The Desktop gets room for 2n, as the 200 test's augmented matrix needs twice the
                // order.
                Desktop d(2 * n);
                d.ws.checkResults = checked == 1;
                d.setA(ta);
                d.setB(tb);
                d.p.dispatch(std::string("frmMain.") + cmd, Event::Click);
                const bool overflow = n == 1000 && std::string(cmd) == "cmdDet";
                // The overflow message appears in both runs alike, and for every other command
                // neither run shows any message.
                EXPECT_EQ(d.messages(), overflow ? std::vector<std::string>{msg::kNonFinite} : std::vector<std::string>{});
                out[checked] = d.B() + "|" + d.C();
            }
            // The checked text equals the unchecked text bit for bit, in B and C together.
            EXPECT_EQ(out[1], out[0]);
        }
    }
}

// Eigenvalues of an order whose characteristic equation leaves the number
// range: the eigenvalues in B, within the rule of dgeev's, the new line in C.
TEST(Checks, EigenvaluesAtAnyOrder) {
    std::mt19937_64 rng(400);
    const int n = 400;  // the sampling overflows at once: quick under the sanitizers too
    const Matrix a = uniform(rng, n);
    // The Desktop gets room for n + 1, one more than the order.
    Desktop d(n + 1);
    d.setA(textOf(a));
    d.click("frmMain.cmdEigenValue");
    // Other messages may come first; the note must be the last one.
    ASSERT_FALSE(d.messages().empty());
    EXPECT_EQ(d.messages().back(), msg::kCheckEigenQr);
    // C keeps its head line, but the equation itself is replaced by the too-large message.
    EXPECT_EQ(d.C(), std::string("行列 A の固有方程式\r\n") + msg::kEigenEquationTooLarge + "\r\n\r\n");
    // ||A||_1, the largest column sum, scales the tolerance.
    double anorm = 0;
    for (int j = 0; j < n; ++j) {
        double s = 0;
        for (int i = 0; i < n; ++i) s += std::fabs(a[i][j]);
        anorm = std::max(anorm, s);
    }
    // The list in B matches dgeev's to 1E-8 of ||A||_1, the same bound as the symmetric property
    // test.
    EXPECT_LE(multisetDistance(rootList(d.B()), generalEigenvalues(flat(a), n)), 1e-8 * anorm);
    // The eigenvector command stays enabled though the equation could not be shown.
    EXPECT_TRUE(d.desk.enabled("frmMain.cmdEigenVector"));
}
