#include "checks/checks.h"

#include <cblas.h>
#include <lapacke.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "core/progress.h"

namespace velmora::checks {

namespace {

// The checks run on the program's one thread: matrices of a few hundred rows
// gain nothing from more, and one thread gives the same results whatever the
// number of cores.
void singleThreaded() {
    static const bool once = [] {
        openblas_set_num_threads(1);
        return true;
    }();
    (void)once;
}

using Vec = std::vector<double>;
constexpr double kInf = std::numeric_limits<double>::infinity();

std::size_t sz(int n) { return static_cast<std::size_t>(n); }

bool allFinite(const double* a, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (!std::isfinite(a[i])) return false;
    return true;
}

double maxAbs(const double* a, std::size_t count) {
    double m = 0;
    for (std::size_t i = 0; i < count; ++i) m = std::max(m, std::fabs(a[i]));
    return m;
}

// The exponent e with 2^e * maxabs in [1, 2): an exact scaling.
int scaleExponent(double maxabs) { return maxabs > 0 ? -std::ilogb(maxabs) : 0; }

Vec scaled(const double* a, std::size_t count, int e) {
    Vec out(a, a + count);
    for (double& x : out) x = std::ldexp(x, e);
    return out;
}

// Infinity norm (largest row sum) of a rows x cols row-major matrix.
double normInf(const double* a, int rows, int cols) {
    double m = 0;
    for (int i = 0; i < rows; ++i) {
        double s = 0;
        for (int j = 0; j < cols; ++j) s += std::fabs(a[sz(i) * sz(cols) + sz(j)]);
        m = std::max(m, s);
    }
    return m;
}

// 1-norm (largest column sum) of an n x n row-major matrix.
double norm1(const double* a, int n) {
    Vec col(sz(n), 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) col[sz(j)] += std::fabs(a[sz(i) * sz(n) + sz(j)]);
    return n > 0 ? *std::max_element(col.begin(), col.end()) : 0;
}

// LU factorization with partial pivoting of A equilibrated by powers of two,
// As = Dr A Dc, with the condition estimate of As. The row-major buffer of As
// is the column-major buffer of As^T, so LAPACK factors As^T = P L U without
// any transposition; solves use the transposed system, and the infinity-norm
// condition of As^T is the 1-norm condition of As.
struct Lu {
    Vec dr, dc;  // row and column factors, powers of two
    Vec lu;
    std::vector<lapack_int> ipiv;
    bool zeroLine = false;  // a row or a column of A is zero
    bool singular = false;
    double condition = 0;
};

// Above this order the factorization goes by panels, with a progress poll
// between LAPACK calls, so that no stretch without one lasts long.
constexpr int kSplitOrder = 500;
constexpr int kPanel = 128;

// dgetrf on the column-major n x n buffer, by panels of kPanel columns for a
// large matrix: each panel factored (dgetrf), its exchanges applied to the
// columns on both sides (dlaswp), the block row right of it solved (dtrsm) and
// the trailing matrix updated (dgemm) in slices of columns. The pivots and
// factors are those of a right-looking blocked LU, as dgetrf's own.
lapack_int factorInPlace(double* a, int n, lapack_int* ipiv) {
    if (n <= kSplitOrder) return LAPACKE_dgetrf(LAPACK_COL_MAJOR, n, n, a, n, ipiv);
    lapack_int info = 0;
    const std::size_t ld = sz(n);
    for (int j = 0; j < n; j += kPanel) {
        progress::poll(j, n);
        const int jb = std::min(kPanel, n - j);
        double* panel = a + sz(j) * ld + sz(j);
        const lapack_int pinfo = LAPACKE_dgetrf(LAPACK_COL_MAJOR, n - j, jb, panel, n, ipiv + j);
        if (pinfo > 0 && info == 0) info = pinfo + j;
        for (int i = j; i < j + jb; ++i) ipiv[i] += j;
        // The panel's exchanges on the columns left and right of it.
        if (j > 0) LAPACKE_dlaswp(LAPACK_COL_MAJOR, j, a, n, j + 1, j + jb, ipiv, 1);
        if (j + jb < n) {
            double* right = a + sz(j + jb) * ld;
            LAPACKE_dlaswp(LAPACK_COL_MAJOR, n - j - jb, right, n, j + 1, j + jb, ipiv, 1);
            cblas_dtrsm(CblasColMajor, CblasLeft, CblasLower, CblasNoTrans, CblasUnit, jb, n - j - jb, 1.0, panel, n,
                        right + j, n);
            if (j + jb < n) {
                // The trailing update in slices, a poll between them.
                const int rows = n - j - jb;
                const int slice = std::max(kPanel, static_cast<int>(2e7 / (static_cast<double>(rows) * jb + 1)));
                for (int c = j + jb; c < n; c += slice) {
                    progress::poll(j, n);
                    const int cols = std::min(slice, n - c);
                    cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, rows, cols, jb, -1.0, panel + jb, n,
                                a + sz(c) * ld + sz(j), n, 1.0, a + sz(c) * ld + sz(j + jb), n);
                }
            }
        }
    }
    return info;
}

// A (row-major, consumed) equilibrated in its own place and factored into a
// copy; `as` keeps the equilibrated matrix.
Lu factorEquilibrated(Vec& as, int n) {
    singleThreaded();
    Lu f;
    f.dr.assign(sz(n), 1.0);
    f.dc.assign(sz(n), 1.0);
    double rowcnd = 0, colcnd = 0, amax = 0;
    // The column-major view of the row-major A is A^T: its row factors scale
    // the columns of A, its column factors the rows.
    const lapack_int einfo =
        LAPACKE_dgeequb(LAPACK_COL_MAJOR, n, n, as.data(), n, f.dc.data(), f.dr.data(), &rowcnd, &colcnd, &amax);
    progress::poll();
    if (einfo != 0) {
        f.zeroLine = einfo > 0;
        f.singular = true;
        f.condition = kInf;
        return f;
    }
    for (int i = 0; i < n; ++i) {
        double* row = as.data() + sz(i) * sz(n);
        for (int j = 0; j < n; ++j) row[j] = row[j] * f.dr[sz(i)] * f.dc[sz(j)];
    }
    f.lu = as;
    const double anorm = norm1(f.lu.data(), n);
    f.ipiv.assign(sz(n), 0);
    const lapack_int info = factorInPlace(f.lu.data(), n, f.ipiv.data());
    progress::poll();
    if (info != 0) {
        f.singular = true;
        f.condition = kInf;
        return f;
    }
    double rcond = 0;
    LAPACKE_dgecon(LAPACK_COL_MAJOR, 'I', n, f.lu.data(), n, anorm, &rcond);
    progress::poll();
    if (!(rcond >= DBL_MIN)) {
        f.singular = rcond == 0;
        f.condition = kInf;
    } else {
        f.condition = 1 / rcond;
    }
    return f;
}

// Y with As Y = C for a row-major n x m C, in place.
void solveInPlace(const Lu& f, int n, Vec& c, int m) {
    Vec col(sz(n) * sz(m));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j) col[sz(j) * sz(n) + sz(i)] = c[sz(i) * sz(m) + sz(j)];
    // Columns in groups, a poll between them.
    const int group = std::max(1, static_cast<int>(4e6 / (static_cast<double>(n) * n + 1)) * 8);
    for (int j = 0; j < m; j += group) {
        progress::poll(j, m);
        const int g = std::min(group, m - j);
        LAPACKE_dgetrs(LAPACK_COL_MAJOR, 'T', n, g, f.lu.data(), n, f.ipiv.data(), col.data() + sz(j) * sz(n), n);
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j) c[sz(i) * sz(m) + sz(j)] = col[sz(j) * sz(n) + sz(i)];
}

// One vector: As y = v (trans false) or As^T y = v (trans true), in place.
void solveVector(const Lu& f, int n, double* v, bool trans) {
    LAPACKE_dgetrs(LAPACK_COL_MAJOR, trans ? 'N' : 'T', n, 1, f.lu.data(), n, f.ipiv.data(), v, n);
}

// 1-norm (largest column sum) of a rows x cols row-major matrix.
double norm1Rect(const double* a, int rows, int cols) {
    Vec col(sz(cols), 0.0);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) col[sz(j)] += std::fabs(a[sz(i) * sz(cols) + sz(j)]);
    return cols > 0 ? *std::max_element(col.begin(), col.end()) : 0;
}

// Dr B for a row-major n x m B (nullptr: the identity).
Vec scaledRhs(const Lu& f, int n, const double* b, int m) {
    Vec r(sz(n) * sz(m), 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j)
            r[sz(i) * sz(m) + sz(j)] = b ? f.dr[sz(i)] * b[sz(i) * sz(m) + sz(j)] : (i == j ? f.dr[sz(i)] : 0.0);
    return r;
}

// The reference X = Dc Y, As Y = Dr B, with one step of refinement when the
// condition number exceeds kRefineLimit. Empty when something is not finite.
Vec referenceSolution(const Lu& f, const Vec& as, int n, const double* b, int m) {
    progress::setStage("recompute");
    const Vec rhs = scaledRhs(f, n, b, m);
    if (!allFinite(rhs.data(), rhs.size())) return {};
    Vec y = rhs;
    solveInPlace(f, n, y, m);
    if (!allFinite(y.data(), y.size())) return {};
    if (f.condition > kRefineLimit) {
        Vec r = rhs;
        // R = Dr B - As Y by slices of rows, a poll between them.
        const int rows = std::max(1, static_cast<int>(2e7 / (static_cast<double>(n) * m + 1)));
        for (int i = 0; i < n; i += rows) {
            progress::poll(i, n);
            const int k = std::min(rows, n - i);
            cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, k, m, n, -1.0, as.data() + sz(i) * sz(n), n,
                        y.data(), m, 1.0, r.data() + sz(i) * sz(m), m);
        }
        solveInPlace(f, n, r, m);
        if (allFinite(r.data(), r.size()))
            for (std::size_t i = 0; i < y.size(); ++i) y[i] += r[i];
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j) y[sz(i) * sz(m) + sz(j)] *= f.dc[sz(i)];
    if (!allFinite(y.data(), y.size())) return {};
    return y;
}

// An estimate of ||X - A^-1 B||_1 = ||Dc As^-1 (As Dc^-1 X - Dr B)||_1 for a
// square X (m = n) by LAPACK's 1-norm estimator (dlacn2, a few products with
// the operator and its transpose, O(n^2) each); formed outright for m != n.
// Infinite when anything on the way is not finite.
double forwardErrorEstimate(const Lu& f, const Vec& as, int n, const Vec& x, const double* b, int m) {
    // v := As Dc^-1 X w - Dr B w for an m-vector w.
    Vec t(sz(n)), v(sz(n));
    auto apply = [&](const double* w) {
        cblas_dgemv(CblasRowMajor, CblasNoTrans, n, m, 1.0, x.data(), m, w, 1, 0.0, t.data(), 1);
        for (int i = 0; i < n; ++i) t[sz(i)] /= f.dc[sz(i)];
        cblas_dgemv(CblasRowMajor, CblasNoTrans, n, n, 1.0, as.data(), n, t.data(), 1, 0.0, v.data(), 1);
        for (int i = 0; i < n; ++i) {
            double bw = 0;
            if (b)
                for (int j = 0; j < m; ++j) bw += b[sz(i) * sz(m) + sz(j)] * w[j];
            else
                bw = w[i];
            v[sz(i)] -= f.dr[sz(i)] * bw;
        }
    };
    if (m != n) {
        double worst = 0;
        Vec e(sz(m), 0.0);
        for (int c = 0; c < m; ++c) {
            progress::poll(c, m);
            std::fill(e.begin(), e.end(), 0.0);
            e[sz(c)] = 1;
            apply(e.data());
            solveVector(f, n, v.data(), false);
            double s = 0;
            for (int i = 0; i < n; ++i) s += std::fabs(f.dc[sz(i)] * v[sz(i)]);
            if (!std::isfinite(s)) return kInf;
            worst = std::max(worst, s);
        }
        return worst;
    }
    Vec work(sz(n)), w(sz(n)), s(sz(n));
    std::vector<lapack_int> isgn(sz(n));
    std::array<lapack_int, 3> isave{};
    double est = 0;
    lapack_int kase = 0;
    for (int rounds = 0; rounds < 20; ++rounds) {
        progress::poll();
        LAPACKE_dlacn2(n, work.data(), w.data(), isgn.data(), &est, &kase, isave.data());
        if (kase == 0) break;
        if (!allFinite(w.data(), w.size())) return kInf;
        if (kase == 1) {  // w := Dc As^-1 (As Dc^-1 X w - Dr B w)
            apply(w.data());
            solveVector(f, n, v.data(), false);
            for (int i = 0; i < n; ++i) w[sz(i)] = f.dc[sz(i)] * v[sz(i)];
        } else {  // w := X^T Dc^-1 As^T y - B^T Dr y, y = As^-T Dc w
            for (int i = 0; i < n; ++i) v[sz(i)] = f.dc[sz(i)] * w[sz(i)];
            solveVector(f, n, v.data(), true);
            cblas_dgemv(CblasRowMajor, CblasTrans, n, n, 1.0, as.data(), n, v.data(), 1, 0.0, t.data(), 1);
            for (int i = 0; i < n; ++i) t[sz(i)] /= f.dc[sz(i)];
            cblas_dgemv(CblasRowMajor, CblasTrans, n, n, 1.0, x.data(), n, t.data(), 1, 0.0, s.data(), 1);
            for (int i = 0; i < n; ++i) v[sz(i)] *= f.dr[sz(i)];
            if (b)
                cblas_dgemv(CblasRowMajor, CblasTrans, n, n, -1.0, b, n, v.data(), 1, 1.0, s.data(), 1);
            else
                for (int i = 0; i < n; ++i) s[sz(i)] -= v[sz(i)];
            w = s;
        }
    }
    return std::isfinite(est) ? est : kInf;
}

// The accepted forward error of a solution whose reference has the norm xnorm.
double systemTolerance(double condition, double xnorm) {
    return std::max(kPlainRelative, kReferenceFactor * kUnit * condition) * xnorm;
}

// The product of the 2-norms of the rows, as log2.
double log2RowNormProduct(const double* a, int n) {
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const double* row = a + sz(i) * sz(n);
        const double mx = maxAbs(row, sz(n));
        if (mx == 0) return -kInf;
        const int e = scaleExponent(mx);
        const double f = std::ldexp(1.0, e);  // exact unless a value falls below the normal range
        double s = 0;
        for (int j = 0; j < n; ++j) {
            const double v = row[j] * f;
            s += v * v;
        }
        sum += 0.5 * std::log2(s) - e;
    }
    return sum;
}

}  // namespace

bool illConditioned(double condition) { return condition > kConditionLimit && std::isfinite(condition); }

SystemCheck checkSystem(const double* a, int n, const double* b, int m, const double* xGiven) {
    if (n <= 0 || m <= 0) return {};
    const std::size_t nn = sz(n) * sz(n), xs = sz(n) * sz(m);
    return checkSystem(Vec(a, a + nn), n, b, m, xGiven ? Vec(xGiven, xGiven + xs) : Vec());
}

SystemCheck checkSystem(std::vector<double> a, int n, const double* b, int m, std::vector<double> xGiven) {
    SystemCheck out;
    if (n <= 0 || m <= 0) return out;
    const std::size_t nn = sz(n) * sz(n), xs = sz(n) * sz(m);
    const bool given = !xGiven.empty();
    if (a.size() != nn || (given && xGiven.size() != xs) || (!b && m != n))
        throw std::invalid_argument("checkSystem: sizes");
    if (!allFinite(a.data(), nn) || (b && !allFinite(b, xs)) || (given && !allFinite(xGiven.data(), xs))) return out;

    progress::setStage("check");
    const Lu f = factorEquilibrated(a, n);
    const Vec& as = a;
    out.condition = f.condition;
    if (f.singular) {
        // LAPACK meets an exact zero pivot: a result the specified path found
        // is none; its refusal stands.
        if (given) out.verdict = Verdict::Singular;
        return out;
    }
    if (!given) {
        // Refused by the absolute threshold: the sound result where the
        // equilibrated matrix is well conditioned.
        if (!(f.condition <= kConditionLimit)) return out;
        Vec x = referenceSolution(f, as, n, b, m);
        if (x.empty()) return out;
        out.verdict = Verdict::Rescaled;
        out.x = std::move(x);
        return out;
    }
    // The estimate settles the common case: far within the tolerance.
    const double xnorm = norm1Rect(xGiven.data(), n, m);
    if (std::isfinite(xnorm)) {
        const double est = forwardErrorEstimate(f, as, n, xGiven, b, m);
        if (est <= systemTolerance(f.condition, xnorm) / 10) return out;
    }
    Vec x = referenceSolution(f, as, n, b, m);
    if (x.empty()) return out;
    const double refNorm = norm1Rect(x.data(), n, m);
    for (std::size_t i = 0; i < xs; ++i) xGiven[i] -= x[i];
    const double err = norm1Rect(xGiven.data(), n, m);
    if (std::isfinite(refNorm) && err <= systemTolerance(f.condition, refNorm)) return out;
    out.verdict = Verdict::Replace;
    out.x = std::move(x);
    return out;
}

DeterminantCheck checkDeterminant(const double* a, int n, double dGiven) {
    DeterminantCheck out;
    if (n <= 0 || !std::isfinite(dGiven) || !allFinite(a, sz(n) * sz(n))) return out;
    progress::setStage("check");
    Vec as(a, a + sz(n) * sz(n));
    Lu f = factorEquilibrated(as, n);
    out.condition = f.condition;
    const double log2Rows = log2RowNormProduct(a, n);
    if (f.singular) {
        // LAPACK meets an exact zero pivot (or a zero row or column): the
        // determinant is 0, and a specified one plainly apart from it goes.
        if (dGiven != 0 && (f.zeroLine || std::log2(std::fabs(dGiven)) > std::log2(kPlainRelative) + log2Rows)) {
            out.verdict = Verdict::Replace;
            out.det = 0;
        }
        return out;
    }
    // The product of the pivots over the scale factors, kept as mantissa and
    // exponent against overflow.
    double mant = 1;
    long long ex = 0;
    for (int i = 0; i < n; ++i) {
        int e = 0;
        mant = std::frexp(mant * f.lu[sz(i) * sz(n) + sz(i)], &e);
        ex += e;
        if (f.ipiv[sz(i)] != i + 1) mant = -mant;
        ex -= std::ilogb(f.dr[sz(i)]) + std::ilogb(f.dc[sz(i)]);
    }
    if (ex > 5000 || ex < -5000) return out;
    const double dRef = std::ldexp(mant, static_cast<int>(ex));
    if (!std::isfinite(dRef)) return out;
    if (dGiven == 0) {
        // Made 0 by the absolute threshold: stays 0 unless the scaled matrix
        // is well conditioned and the determinant is not negligible against
        // the product of the row norms.
        const double log2Ref = std::log2(std::fabs(mant)) + static_cast<double>(ex);
        if (dRef != 0 && f.condition <= kConditionLimit && log2Ref >= std::log2(kZeroDeterminant) + log2Rows) {
            out.verdict = Verdict::Rescaled;
            out.det = dRef;
        }
        return out;
    }
    // sum |a_ij (A^-1)_ji| >= |trace(A A^-1)| = n: a difference within
    // kPlainRelative n |det| passes without the inverse.
    const double diff = std::fabs(dGiven - dRef);
    if (diff <= kPlainRelative * n * std::fabs(dRef)) return out;
    // The sensitivity, invariant under the scaling: sum |As_ij (As^-1)_ji|.
    Vec inv = std::move(f.lu);
    LAPACKE_dgetri(LAPACK_COL_MAJOR, n, inv.data(), n, f.ipiv.data());
    progress::poll();
    // inv is As^-1 row-major: (As^-1)_ji = inv[j n + i].
    double sens = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) sens += std::fabs(as[sz(i) * sz(n) + sz(j)] * inv[sz(j) * sz(n) + sz(i)]);
    const double scale = sens * std::fabs(dRef);
    if (std::isfinite(scale) && diff <= std::max(kPlainRelative, kReferenceFactor * n * kUnit) * scale) return out;
    out.verdict = Verdict::Replace;
    out.det = dRef;
    return out;
}

// ---------------------------------------------------------------- eigenvalues

Spectrum spectrum(const double* a, int n) {
    singleThreaded();
    Spectrum sp;
    if (n <= 0 || !allFinite(a, sz(n) * sz(n))) return sp;
    const int e = scaleExponent(maxAbs(a, sz(n) * sz(n)));
    Vec as = scaled(a, sz(n) * sz(n), e);
    const double anorm = std::ldexp(norm1(as.data(), n), -e);
    Vec wr(sz(n)), wi(sz(n)), vl(sz(n) * sz(n)), vr(sz(n) * sz(n)), scale(sz(n)), rconde(sz(n)), rcondv(sz(n));
    lapack_int ilo = 0, ihi = 0;
    double abnrm = 0;
    const lapack_int info =
        LAPACKE_dgeevx(LAPACK_ROW_MAJOR, 'B', 'V', 'V', 'E', n, as.data(), n, wr.data(), wi.data(), vl.data(), n,
                       vr.data(), n, &ilo, &ihi, scale.data(), &abnrm, rconde.data(), rcondv.data());
    if (info != 0) return sp;
    sp.norm = anorm;
    const double balanced = std::ldexp(abnrm, -e);
    sp.values.resize(sz(n));
    sp.tolerance.resize(sz(n));
    for (int i = 0; i < n; ++i) {
        sp.values[sz(i)] = Complex(std::ldexp(wr[sz(i)], -e), std::ldexp(wi[sz(i)], -e));
        if (!std::isfinite(sp.values[sz(i)].real()) || !std::isfinite(sp.values[sz(i)].imag())) return sp;
        // LAPACK's own error bound of the eigenvalue: u ||A_balanced|| / s_i.
        const double bound = rconde[sz(i)] > 0 ? kUnit * balanced / rconde[sz(i)] : kInf;
        sp.tolerance[sz(i)] = std::max(kPlainRelative * sp.norm, kReferenceFactor * bound);
    }
    sp.valid = true;
    return sp;
}

Spectrum quickSpectrum(const double* a, int n) {
    singleThreaded();
    Spectrum sp;
    if (n <= 0 || !allFinite(a, sz(n) * sz(n))) return sp;
    const int e = scaleExponent(maxAbs(a, sz(n) * sz(n)));
    Vec as = scaled(a, sz(n) * sz(n), e);
    const double anorm = std::ldexp(norm1(as.data(), n), -e);
    Vec wr(sz(n)), wi(sz(n));
    if (LAPACKE_dgeev(LAPACK_ROW_MAJOR, 'N', 'N', n, as.data(), n, wr.data(), wi.data(), nullptr, n, nullptr, n) != 0)
        return sp;
    sp.norm = anorm;
    for (int i = 0; i < n; ++i) {
        const Complex v(std::ldexp(wr[sz(i)], -e), std::ldexp(wi[sz(i)], -e));
        if (!std::isfinite(v.real()) || !std::isfinite(v.imag())) return sp;
        sp.values.push_back(v);
    }
    sp.tolerance.assign(sz(n), kPlainRelative * sp.norm);
    sp.valid = true;
    return sp;
}

EigenCheck checkEigenvalues(const double* a, int n, const std::vector<Complex>& given) {
    return checkEigenvalues(a, n, given, quickSpectrum(a, n));
}

EigenCheck checkEigenvalues(const double* a, int n, const std::vector<Complex>& given, const Spectrum& quick) {
    EigenCheck out;
    if (!quick.valid) return out;
    out.checked = true;
    out.values = quick.values;
    sortForDisplay(out.values);
    if (given.empty()) {
        out.keep = false;
        return out;
    }
    // Within kPlainRelative ||A|| of the quick look: within the rule whatever
    // LAPACK's error bounds are.
    if (matches(given, quick.values, quick.tolerance)) return out;
    progress::poll();
    const Spectrum full = spectrum(a, n);
    if (!full.valid) return out;
    out.keep = matches(given, full.values, full.tolerance);
    out.values = full.values;
    sortForDisplay(out.values);
    return out;
}

bool matches(const std::vector<Complex>& given, const std::vector<Complex>& ref, const std::vector<double>& tol) {
    if (given.size() != ref.size() || tol.size() != ref.size()) return false;
    // Nearest pairs first, each value used once.
    std::vector<std::tuple<double, std::size_t, std::size_t>> pairs;
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (!std::isfinite(given[i].real()) || !std::isfinite(given[i].imag())) return false;
        for (std::size_t j = 0; j < ref.size(); ++j) {
            const double d = std::abs(given[i] - ref[j]);
            if (d <= tol[j]) pairs.emplace_back(d, i, j);
        }
    }
    std::sort(pairs.begin(), pairs.end());
    std::vector<char> usedG(given.size(), 0), usedR(ref.size(), 0);
    std::size_t matched = 0;
    for (const auto& [d, i, j] : pairs) {
        if (usedG[i] || usedR[j]) continue;
        usedG[i] = usedR[j] = 1;
        ++matched;
    }
    return matched == given.size();
}

void sortForDisplay(std::vector<Complex>& values) {
    std::stable_sort(values.begin(), values.end(), [](const Complex& x, const Complex& y) {
        if (x.real() != y.real()) return x.real() > y.real();
        return x.imag() > y.imag();
    });
}

std::vector<double> expand(const std::vector<Complex>& values, double s) {
    std::vector<double> c{s};
    auto multiply = [&c](std::initializer_list<double> f) {
        std::vector<double> r(c.size() + f.size() - 1, 0.0);
        for (std::size_t i = 0; i < c.size(); ++i) {
            std::size_t k = 0;
            for (double fk : f) r[i + k++] += c[i] * fk;
        }
        c.swap(r);
    };
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Complex v = values[i];
        if (v.imag() == 0) {
            multiply({1.0, -v.real()});
        } else if (v.imag() > 0) {
            // With its conjugate: x^2 - 2 Re x + |v|^2.
            multiply({1.0, -2 * v.real(), v.real() * v.real() + v.imag() * v.imag()});
        }
    }
    for (double x : c)
        if (!std::isfinite(x)) return {};
    return c;
}

bool confirmsReal(const Spectrum& sp, double lambda) {
    if (!sp.valid || !std::isfinite(lambda)) return false;
    for (std::size_t j = 0; j < sp.values.size(); ++j) {
        const double tol = std::max(sp.tolerance[j], 1e-12 * std::max(sp.norm, std::fabs(lambda)));
        if (std::fabs(sp.values[j].imag()) <= tol && std::fabs(sp.values[j].real() - lambda) <= tol) return true;
    }
    return false;
}

// ---------------------------------------------------------------- roots

namespace {

// p(z) and p'(z) by Horner, and sum |a_i| |z|^(n-i).
struct Horner {
    Complex p, dp;
    double absSum;
};

Horner horner(const std::vector<double>& a, Complex z) {
    // Complex products written out: std::complex's own guard against
    // infinities costs a library call per product.
    const double x = z.real(), y = z.imag(), r = std::abs(z);
    double pr = a[0], pi = 0, dr = 0, di = 0, absSum = std::fabs(a[0]);
    for (std::size_t i = 1; i < a.size(); ++i) {
        const double ndr = dr * x - di * y + pr, ndi = dr * y + di * x + pi;
        const double npr = pr * x - pi * y + a[i], npi = pr * y + pi * x;
        dr = ndr;
        di = ndi;
        pr = npr;
        pi = npi;
        absSum = absSum * r + std::fabs(a[i]);
    }
    return Horner{Complex(pr, pi), Complex(dr, di), absSum};
}

// A few Newton steps, each kept only when it lowers |p|.
Complex refine(const std::vector<double>& a, Complex z) {
    Horner h = horner(a, z);
    for (int step = 0; step < 6; ++step) {
        if (h.p == Complex(0, 0) || h.dp == Complex(0, 0)) break;
        Complex next = z - h.p / h.dp;
        if (z.imag() == 0) next.imag(0);
        if (!std::isfinite(next.real()) || !std::isfinite(next.imag())) break;
        const Horner hn = horner(a, next);
        if (!(std::abs(hn.p) < std::abs(h.p))) break;
        z = next;
        h = hn;
    }
    return z;
}

// The accepted distance of a root r: max(kPlainRelative, kReferenceFactor b)
// times max(1, |r|) in effect, with b(r) = n u sum |a_i| |r|^(n-i) / |p'(r)|
// the first-order error bound of the root, at most the cube root of n u
// max(1, |r|) for a root in a cluster.
double rootTolerance(const std::vector<double>& coef, Complex r, bool isolated) {
    const int n = static_cast<int>(coef.size()) - 1;
    const double scale = std::max(1.0, std::abs(r));
    const Horner h = horner(coef, r);
    const double dp = std::abs(h.dp);
    double bound = dp > 0 ? n * kUnit * h.absSum / dp : kInf;
    if (!isolated) bound = std::min(bound, std::cbrt(n * kUnit) * scale);
    return std::max(kPlainRelative * scale, kReferenceFactor * bound);
}

// |a - b|, quicker than std::abs where nothing overflows.
double dist(Complex a, Complex b) {
    const double dx = a.real() - b.real(), dy = a.imag() - b.imag();
    const double d = std::sqrt(dx * dx + dy * dy);
    return std::isfinite(d) && d > 0 ? d : std::hypot(dx, dy);
}

bool isolatedAmong(const std::vector<Complex>& roots, std::size_t j) {
    const double scale = std::max(1.0, std::abs(roots[j]));
    for (std::size_t k = 0; k < roots.size(); ++k)
        if (k != j && dist(roots[k], roots[j]) <= 1e-4 * scale) return false;
    return true;
}

// An inclusion test on the specified roots alone (Smith's theorem): with the
// Weierstrass corrections W_i = p(z_i) / (a_0 prod_{j != i} (z_i - z_j)), every
// zero lies in the union of the disks |z - z_i| <= n |W_i|, and a disk apart
// from all others holds exactly one zero. |p(z_i)| is bounded by its computed
// value plus the rounding of the evaluation, 2 n u sum |a_k| |z_i|^k. True when
// the disks are pairwise apart and each radius is within the root's tolerance,
// so the specified roots lie one to one within their tolerances of the zeros.
bool enclosed(const std::vector<double>& coef, const std::vector<Complex>& z) {
    const int n = static_cast<int>(coef.size()) - 1;
    if (static_cast<int>(z.size()) != n) return false;
    std::vector<double> radius(z.size());
    for (std::size_t i = 0; i < z.size(); ++i) {
        if (!std::isfinite(z[i].real()) || !std::isfinite(z[i].imag())) return false;
        const Horner h = horner(coef, z[i]);
        const double bound = std::abs(h.p) + 2 * n * kUnit * h.absSum;
        // a_0 prod |z_i - z_j|, and whether another root lies close by.
        const double scale = std::max(1.0, std::abs(z[i]));
        bool isolated = true;
        double denom = std::fabs(coef[0]);
        for (std::size_t j = 0; j < z.size(); ++j) {
            if (j == i) continue;
            const double d = dist(z[i], z[j]);
            if (d == 0) return false;
            if (d <= 1e-4 * scale) isolated = false;
            denom *= d;
        }
        if (!(std::isnormal(denom) && std::isfinite(denom))) {
            // The product over- or underflowed: once more as mantissa and exponent.
            int exponent = 0;
            double mant = std::frexp(std::fabs(coef[0]), &exponent);
            for (std::size_t j = 0; j < z.size(); ++j) {
                if (j == i) continue;
                int e = 0;
                mant = std::frexp(mant * dist(z[i], z[j]), &e);
                exponent += e;
            }
            int eb = 0;
            const double mb = std::frexp(n * bound, &eb);
            const long long shift = static_cast<long long>(eb) - exponent;
            radius[i] = bound == 0      ? 0
                        : shift > 2000  ? kInf
                        : shift < -2000 ? 0
                                        : std::ldexp(mb / mant, static_cast<int>(shift));
        } else {
            radius[i] = n * bound / denom;
        }
        if (!(radius[i] <= rootTolerance(coef, z[i], isolated))) return false;
    }
    for (std::size_t i = 0; i < z.size(); ++i)
        for (std::size_t j = i + 1; j < z.size(); ++j)
            if (!(dist(z[i], z[j]) > radius[i] + radius[j])) return false;
    return true;
}

}  // namespace

RootCheck checkRoots(const std::vector<double>& coef, const std::vector<Complex>& given) {
    singleThreaded();
    RootCheck out;
    const int n = static_cast<int>(coef.size()) - 1;
    if (n < 1 || coef[0] == 0 || !allFinite(coef.data(), coef.size())) return out;
    // Roots that pass the inclusion test need no reference at all.
    if (enclosed(coef, given)) {
        out.checked = true;
        return out;
    }
    int zeros = 0;
    while (zeros < n && coef[sz(n - zeros)] == 0) ++zeros;
    const int m = n - zeros;
    std::vector<Complex> roots(sz(zeros), Complex(0, 0));
    if (m >= 1) {
        // Companion matrix of the monic polynomial of degree m.
        Vec c(sz(m) * sz(m), 0.0);
        for (int j = 0; j < m; ++j) c[sz(j)] = -coef[sz(j + 1)] / coef[0];
        for (int i = 1; i < m; ++i) c[sz(i) * sz(m) + sz(i - 1)] = 1;
        if (!allFinite(c.data(), c.size())) return out;
        Vec wr(sz(m)), wi(sz(m));
        if (LAPACKE_dgeev(LAPACK_ROW_MAJOR, 'N', 'N', m, c.data(), m, wr.data(), wi.data(), nullptr, m, nullptr, m) !=
            0)
            return out;
        const std::vector<double> reduced(coef.begin(), coef.begin() + m + 1);
        for (int i = 0; i < m; ++i) {
            if (wi[sz(i)] < 0) continue;  // the conjugate follows its partner
            const Complex z = refine(reduced, Complex(wr[sz(i)], wi[sz(i)]));
            roots.push_back(z);
            if (wi[sz(i)] > 0) roots.push_back(std::conj(z));
        }
    }
    for (const Complex& z : roots)
        if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) return out;
    sortForDisplay(roots);
    out.checked = true;
    out.roots = roots;
    if (given.size() != roots.size()) {
        out.keep = false;
        return out;
    }

    std::vector<double> tol(roots.size());
    for (std::size_t j = 0; j < roots.size(); ++j) tol[j] = rootTolerance(coef, roots[j], isolatedAmong(roots, j));
    out.keep = matches(given, roots, tol);
    return out;
}

// ---------------------------------------------------------------- eigenvectors

bool isEigenBasis(const double* a, int n, double lambda, const double* block, int r) {
    if (r <= 0) return false;
    if (!std::isfinite(lambda) || !allFinite(a, sz(n) * sz(n)) || !allFinite(block, sz(n) * sz(r))) return false;
    const int e = scaleExponent(std::max(maxAbs(a, sz(n) * sz(n)), std::fabs(lambda)));
    const Vec as = scaled(a, sz(n) * sz(n), e);
    const double ls = std::ldexp(lambda, e);
    const double anorm = normInf(as.data(), n, n);
    for (int c = 0; c < r; ++c) {
        Vec v(sz(n));
        for (int g = 0; g < n; ++g) v[sz(g)] = block[sz(g) * sz(r) + sz(c)];
        const int ev = scaleExponent(maxAbs(v.data(), v.size()));
        for (double& x : v) x = std::ldexp(x, ev);
        const double vnorm = maxAbs(v.data(), v.size());
        double res = 0;
        for (int i = 0; i < n; ++i) {
            double s = -ls * v[sz(i)];
            for (int j = 0; j < n; ++j) s += as[sz(i) * sz(n) + sz(j)] * v[sz(j)];
            res = std::max(res, std::fabs(s));
        }
        if (!(res <= kEigenvectorResidual * anorm * vnorm)) return false;
    }
    return true;
}

std::vector<double> nullSpace(const double* a, int n, double lambda, int& r, bool atLeastOne) {
    singleThreaded();
    r = 0;
    if (n <= 0 || !std::isfinite(lambda) || !allFinite(a, sz(n) * sz(n))) return {};
    Vec mtx(a, a + sz(n) * sz(n));
    for (int i = 0; i < n; ++i) mtx[sz(i) * sz(n) + sz(i)] -= lambda;
    if (!allFinite(mtx.data(), mtx.size())) return {};
    const int e = scaleExponent(maxAbs(mtx.data(), mtx.size()));
    for (double& x : mtx) x = std::ldexp(x, e);

    Vec s(sz(n)), vt(sz(n) * sz(n)), superb(sz(n) > 1 ? sz(n) - 1 : 1);
    if (LAPACKE_dgesvd(LAPACK_ROW_MAJOR, 'N', 'A', n, n, mtx.data(), n, s.data(), nullptr, 1, vt.data(), n,
                       superb.data()) != 0)
        return {};
    // Numerically null directions, relative to the largest singular value.
    const double limit = kNullSingular * s[0];
    int k = 0;
    while (k < n && s[sz(n - 1 - k)] <= limit) ++k;
    if (atLeastOne) k = std::max(k, 1);
    if (k == 0) return {};

    // W: the k right singular vectors (rows). Reduced row echelon form with
    // complete pivoting picks the free variables.
    std::vector<Vec> w(sz(k));
    for (int t = 0; t < k; ++t) w[sz(t)].assign(vt.begin() + static_cast<std::ptrdiff_t>(sz(n - k + t) * sz(n)),
                                                vt.begin() + static_cast<std::ptrdiff_t>(sz(n - k + t + 1) * sz(n)));
    std::vector<int> pivots;
    std::vector<char> used(sz(n), 0);
    for (int t = 0; t < k; ++t) {
        int bi = t, bj = -1;
        double best = -1;
        for (int i = t; i < k; ++i)
            for (int j = 0; j < n; ++j)
                if (!used[sz(j)] && std::fabs(w[sz(i)][sz(j)]) > best) {
                    best = std::fabs(w[sz(i)][sz(j)]);
                    bi = i;
                    bj = j;
                }
        if (best <= 0) return {};
        std::swap(w[sz(t)], w[sz(bi)]);
        used[sz(bj)] = 1;
        pivots.push_back(bj);
        const double p = w[sz(t)][sz(bj)];
        for (double& x : w[sz(t)]) x /= p;
        for (int i = 0; i < k; ++i) {
            if (i == t) continue;
            const double f = w[sz(i)][sz(bj)];
            if (f == 0) continue;
            for (int j = 0; j < n; ++j) w[sz(i)][sz(j)] -= f * w[sz(t)][sz(j)];
        }
    }
    // Exact 1 and 0 in the free rows, vectors ordered by their free variable.
    std::vector<int> order(sz(k));
    for (int t = 0; t < k; ++t) order[sz(t)] = t;
    std::sort(order.begin(), order.end(), [&](int x, int y) { return pivots[sz(x)] < pivots[sz(y)]; });
    Vec block(sz(n) * sz(k));
    for (int c = 0; c < k; ++c) {
        Vec& v = w[sz(order[sz(c)])];
        for (int t = 0; t < k; ++t) v[sz(pivots[sz(t)])] = pivots[sz(t)] == pivots[sz(order[sz(c)])] ? 1 : 0;
        for (int g = 0; g < n; ++g) block[sz(g) * sz(k) + sz(c)] = v[sz(g)];
    }
    if (!allFinite(block.data(), block.size())) return {};
    r = k;
    return block;
}

}  // namespace velmora::checks
