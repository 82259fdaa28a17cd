#include "checks/linear.h"

#include <cblas.h>
#include <lapacke.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <utility>

#include "checks/scaling.h"
#include "core/progress.h"

namespace velmora::checks {

namespace {

// Above this condition number the reference solution takes one step of
// iterative refinement.
constexpr double kRefineLimit = 1e8;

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
    const double anorm = norm1(f.lu.data(), n, n);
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

// The accepted forward error of a solution whose reference has the norm xnorm:
// the reference's own bound is u times the condition number, relative to it.
double systemTolerance(double condition, double xnorm) { return acceptedRelative(kUnit * condition) * xnorm; }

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
    const double xnorm = norm1(xGiven.data(), n, m);
    if (std::isfinite(xnorm)) {
        const double est = forwardErrorEstimate(f, as, n, xGiven, b, m);
        if (est <= systemTolerance(f.condition, xnorm) / 10) return out;
    }
    Vec x = referenceSolution(f, as, n, b, m);
    if (x.empty()) return out;
    const double refNorm = norm1(x.data(), n, m);
    for (std::size_t i = 0; i < xs; ++i) xGiven[i] -= x[i];
    const double err = norm1(xGiven.data(), n, m);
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
    if (std::isfinite(scale) && diff <= acceptedRelative(n * kUnit) * scale) return out;
    out.verdict = Verdict::Replace;
    out.det = dRef;
    return out;
}

}  // namespace velmora::checks
