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

// OpenBLAS's own control of its threads.
extern "C" void openblas_set_num_threads(int);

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

// LU factorization with partial pivoting of a scaled copy of A, with the
// condition estimate. The row-major buffer of A is the column-major buffer of
// A^T, so LAPACK factors A^T = P L U without any transposition; solves use the
// transposed system, and the infinity-norm condition of A^T is the 1-norm
// condition of A.
struct Lu {
    int e = 0;  // A was scaled by 2^e
    Vec lu;
    std::vector<lapack_int> ipiv;
    bool singular = false;
    double condition = 0;
};

// The factorization of lu, a copy of A already scaled by 2^e.
Lu factorScaled(Vec lu, int e, int n) {
    singleThreaded();
    Lu f;
    f.e = e;
    f.lu = std::move(lu);
    const double anorm = norm1(f.lu.data(), n);
    f.ipiv.assign(sz(n), 0);
    const lapack_int info = LAPACKE_dgetrf(LAPACK_COL_MAJOR, n, n, f.lu.data(), n, f.ipiv.data());
    if (info != 0) {
        f.singular = true;
        f.condition = kInf;
        return f;
    }
    double rcond = 0;
    LAPACKE_dgecon(LAPACK_COL_MAJOR, 'I', n, f.lu.data(), n, anorm, &rcond);
    if (!(rcond >= DBL_MIN)) {
        f.singular = rcond == 0;
        f.condition = kInf;
    } else {
        f.condition = 1 / rcond;
    }
    return f;
}

Lu factor(const double* a, int n) {
    const int e = scaleExponent(maxAbs(a, sz(n) * sz(n)));
    return factorScaled(scaled(a, sz(n) * sz(n), e), e, n);
}

// Y with (2^e A) Y = B for a row-major n x m B (nullptr: the identity). The
// inverse is formed in the place of f.lu, which is then gone.
Vec solveWith(Lu& f, int n, const Vec* b, int m) {
    if (!b) {
        // The inverse of A^T, column-major, is the inverse of A, row-major.
        Vec inv = std::move(f.lu);
        LAPACKE_dgetri(LAPACK_COL_MAJOR, n, inv.data(), n, f.ipiv.data());
        return inv;
    }
    Vec col(sz(n) * sz(m));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j) col[sz(j) * sz(n) + sz(i)] = (*b)[sz(i) * sz(m) + sz(j)];
    LAPACKE_dgetrs(LAPACK_COL_MAJOR, 'T', n, m, f.lu.data(), n, f.ipiv.data(), col.data(), n);
    Vec y(sz(n) * sz(m));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j) y[sz(i) * sz(m) + sz(j)] = col[sz(j) * sz(n) + sz(i)];
    return y;
}

// 1-norm (largest column sum) of a rows x cols row-major matrix.
double norm1Rect(const double* a, int rows, int cols) {
    Vec col(sz(cols), 0.0);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) col[sz(j)] += std::fabs(a[sz(i) * sz(cols) + sz(j)]);
    return cols > 0 ? *std::max_element(col.begin(), col.end()) : 0;
}

// ||B - A X||_1 for row-major n x n A, n x m X and B (nullptr: the identity).
// Square residuals are estimated with LAPACK's 1-norm estimator (dlacn2, a few
// products with R and R^T, O(n^2) each); others are formed.
double residualNorm1(const Vec& a, const Vec& x, const Vec* b, int n, int m) {
    if (m != n) {
        Vec r = *b;
        cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, n, m, n, -1.0, a.data(), n, x.data(), m, 1.0,
                    r.data(), m);
        return norm1Rect(r.data(), n, m);
    }
    Vec work(sz(n)), v(sz(n)), t(sz(n)), w(sz(n));
    std::vector<lapack_int> isgn(sz(n));
    std::array<lapack_int, 3> isave{};
    double est = 0;
    lapack_int kase = 0;
    for (;;) {
        LAPACKE_dlacn2(n, work.data(), w.data(), isgn.data(), &est, &kase, isave.data());
        if (kase == 0) break;
        if (kase == 1) {  // w := R w = B w - A (X w)
            cblas_dgemv(CblasRowMajor, CblasNoTrans, n, n, 1.0, x.data(), n, w.data(), 1, 0.0, t.data(), 1);
            if (b)
                cblas_dgemv(CblasRowMajor, CblasNoTrans, n, n, 1.0, b->data(), n, w.data(), 1, 0.0, v.data(), 1);
            else
                v = w;
        } else {  // w := R^T w = B^T w - X^T (A^T w)
            cblas_dgemv(CblasRowMajor, CblasTrans, n, n, 1.0, a.data(), n, w.data(), 1, 0.0, t.data(), 1);
            Vec s(sz(n));
            cblas_dgemv(CblasRowMajor, CblasTrans, n, n, 1.0, x.data(), n, t.data(), 1, 0.0, s.data(), 1);
            if (b)
                cblas_dgemv(CblasRowMajor, CblasTrans, n, n, 1.0, b->data(), n, w.data(), 1, 0.0, v.data(), 1);
            else
                v = w;
            for (int i = 0; i < n; ++i) w[sz(i)] = v[sz(i)] - s[sz(i)];
            continue;
        }
        cblas_dgemv(CblasRowMajor, CblasNoTrans, n, n, 1.0, a.data(), n, t.data(), 1, 0.0, w.data(), 1);
        for (int i = 0; i < n; ++i) w[sz(i)] = v[sz(i)] - w[sz(i)];
    }
    return est;
}

// Normwise backward error ||B - A X|| / (||A|| ||X|| + ||B||) in the 1-norm.
// A is given scaled by 2^ea; X and B are scaled here so that nothing
// overflows (the measure does not change under a common scaling). b nullptr:
// the identity. X is scaled in place: its values are gone afterwards.
double backwardErrorOf(const Vec& as, int ea, int n, Vec& X, const double* b, int m) {
    const std::size_t xs = sz(n) * sz(m);
    if (!allFinite(X.data(), xs)) return kInf;  // never handed to BLAS
    const int ex = scaleExponent(maxAbs(X.data(), xs));
    for (double& v : X) v = std::ldexp(v, ex);
    Vec B;
    double bnorm = 0;
    if (b) {
        B = scaled(b, xs, ea + ex);
        if (!allFinite(B.data(), xs)) return kInf;
        bnorm = norm1Rect(B.data(), n, m);
    } else if (m != n) {
        return kInf;
    } else {
        bnorm = std::ldexp(1.0, ea + ex);
        if (!std::isfinite(bnorm)) return kInf;
        if (ea + ex != 0) {
            // The identity scaled: kept as a matrix.
            B.assign(xs, 0.0);
            for (int i = 0; i < n; ++i) B[sz(i) * sz(m) + sz(i)] = bnorm;
        }
    }
    const double r = residualNorm1(as, X, B.empty() ? nullptr : &B, n, m);
    const double denom = norm1(as.data(), n) * norm1Rect(X.data(), n, m) + bnorm;
    if (!std::isfinite(r)) return kInf;
    if (denom == 0) return r == 0 ? 0 : kInf;
    return r / denom;
}

double backwardError(const Vec& as, int ea, int n, const double* x, const double* b, int m) {
    Vec X(x, x + sz(n) * sz(m));
    return backwardErrorOf(as, ea, n, X, b, m);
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
    if (a.size() != nn || (given && xGiven.size() != xs)) throw std::invalid_argument("checkSystem: sizes");
    if (!allFinite(a.data(), nn) || (b && !allFinite(b, xs)) || (given && !allFinite(xGiven.data(), xs))) return out;

    // A scaled in its own place; the specified solution is measured and
    // released before the factorization needs its copy of A.
    singleThreaded();
    const int e = scaleExponent(maxAbs(a.data(), nn));
    for (double& v : a) v = std::ldexp(v, e);
    const Vec& as = a;
    double givenError = kInf;
    if (given) {
        givenError = backwardErrorOf(as, e, n, xGiven, b, m);
        Vec().swap(xGiven);
    }
    Lu f = factorScaled(as, e, n);
    out.condition = f.condition;

    if (given) {
        if (givenError <= kPivotingFactor * kUnit) return out;  // passes whatever partial pivoting gives
    } else if (f.singular || !(f.condition <= kConditionLimit)) {
        return out;  // the refusal stands: LAPACK finds A singular or nearly so
    }
    if (f.singular) {
        out.verdict = Verdict::Singular;
        return out;
    }

    // Partial pivoting: solve (2^e A) Y = 2^eb B, so X = 2^(e - eb) Y.
    const int eb = b ? scaleExponent(maxAbs(b, xs)) : 0;
    Vec rhs;
    if (b) rhs = scaled(b, xs, eb);
    const Vec Y = solveWith(f, n, b ? &rhs : nullptr, m);

    // Partial pivoting's own backward error matters only where it could excuse
    // the specified one: beyond kPivotingFactor n u it is taken to be below n u.
    if (given && givenError <= kPivotingFactor * n * kUnit) {
        const double ppError = backwardError(as, 0, n, Y.data(), b ? rhs.data() : nullptr, m);
        if (givenError <= kPivotingFactor * std::max(ppError, kUnit)) return out;
    }
    out.verdict = Verdict::Replace;
    out.x.resize(xs);
    for (std::size_t i = 0; i < xs; ++i) out.x[i] = std::ldexp(Y[i], f.e - eb);
    return out;
}

DeterminantCheck checkDeterminant(const double* a, int n, double dGiven) {
    DeterminantCheck out;
    if (n <= 0 || !std::isfinite(dGiven) || !allFinite(a, sz(n) * sz(n))) return out;
    const Lu f = factor(a, n);
    out.condition = f.condition;
    if (f.singular) {
        // LAPACK meets an exact zero pivot: the determinant is 0.
        if (dGiven != 0) {
            out.verdict = Verdict::Replace;
            out.det = 0;
        }
        return out;
    }
    // The product of the pivots, kept as mantissa and exponent against overflow.
    double mant = 1;
    long long ex = 0;
    for (int i = 0; i < n; ++i) {
        int e = 0;
        mant = std::frexp(mant * f.lu[sz(i) * sz(n) + sz(i)], &e);
        ex += e;
        if (f.ipiv[sz(i)] != i + 1) mant = -mant;
    }
    ex -= static_cast<long long>(f.e) * n;
    if (ex > 5000 || ex < -5000) return out;
    const double dRef = std::ldexp(mant, static_cast<int>(ex));
    if (!std::isfinite(dRef)) return out;
    const double allowed = kBackwardFactor * n * kUnit * std::max(f.condition, 1.0) * std::fabs(dRef);
    if (std::fabs(dGiven - dRef) <= allowed || dGiven == dRef) return out;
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
    Vec wr(sz(n)), wi(sz(n)), vl(sz(n) * sz(n)), vr(sz(n) * sz(n)), scale(sz(n)), rconde(sz(n)), rcondv(sz(n));
    lapack_int ilo = 0, ihi = 0;
    double abnrm = 0;
    const lapack_int info =
        LAPACKE_dgeevx(LAPACK_ROW_MAJOR, 'B', 'V', 'V', 'E', n, as.data(), n, wr.data(), wi.data(), vl.data(), n,
                       vr.data(), n, &ilo, &ihi, scale.data(), &abnrm, rconde.data(), rcondv.data());
    if (info != 0) return sp;
    sp.norm = std::ldexp(abnrm, -e);
    sp.values.resize(sz(n));
    sp.tolerance.resize(sz(n));
    for (int i = 0; i < n; ++i) {
        sp.values[sz(i)] = Complex(std::ldexp(wr[sz(i)], -e), std::ldexp(wi[sz(i)], -e));
        if (!std::isfinite(sp.values[sz(i)].real()) || !std::isfinite(sp.values[sz(i)].imag())) return sp;
        const double cap = kIsolatedRelative * sp.norm;
        const double bound = kBackwardFactor * n * kUnit * sp.norm;
        sp.tolerance[sz(i)] = rconde[sz(i)] > 0 ? std::min(bound / rconde[sz(i)], std::max(cap, bound)) : cap;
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
    const double anorm = norm1(as.data(), n);
    Vec wr(sz(n)), wi(sz(n));
    if (LAPACKE_dgeev(LAPACK_ROW_MAJOR, 'N', 'N', n, as.data(), n, wr.data(), wi.data(), nullptr, n, nullptr, n) != 0)
        return sp;
    sp.norm = std::ldexp(anorm, -e);
    for (int i = 0; i < n; ++i) {
        const Complex v(std::ldexp(wr[sz(i)], -e), std::ldexp(wi[sz(i)], -e));
        if (!std::isfinite(v.real()) || !std::isfinite(v.imag())) return sp;
        sp.values.push_back(v);
    }
    sp.tolerance.assign(sz(n), 2 * kIsolatedRelative * sp.norm);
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
    out.keep = !given.empty() && matches(given, quick.values, quick.tolerance);
    if (!out.keep) return out;
    const std::vector<double> tight(sz(n), kBackwardFactor * n * kUnit * quick.norm);
    if (matches(given, quick.values, tight)) return out;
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

// The accepted distance of a root r: kBackwardFactor n^2 u times its condition
// sum |a_i| |r|^(n-i) / |p'(r)|, capped at kIsolatedRelative for a root apart
// from the others and at the cube root of kBackwardFactor n u in a cluster,
// relative to max(1, |r|); at least kBackwardFactor n u max(|r|, floor).
double rootTolerance(const std::vector<double>& coef, Complex r, bool isolated, double floor) {
    const int n = static_cast<int>(coef.size()) - 1;
    const double budget = kBackwardFactor * n * kUnit;
    const double scale = std::max(1.0, std::abs(r));
    const Horner h = horner(coef, r);
    const double dp = std::abs(h.dp);
    double t = dp > 0 ? budget * n * h.absSum / dp : kInf;
    t = std::min(t, (isolated ? kIsolatedRelative : std::cbrt(budget)) * scale);
    return std::max(t, budget * std::max(std::abs(r), floor));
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
    const double budget = kBackwardFactor * n * kUnit;
    std::vector<double> radius(z.size());
    for (std::size_t i = 0; i < z.size(); ++i) {
        if (!std::isfinite(z[i].real()) || !std::isfinite(z[i].imag())) return false;
        const Horner h = horner(coef, z[i]);
        // The root's own backward error first.
        if (h.absSum > 0 && !(std::abs(h.p) <= budget * h.absSum)) return false;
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
        const double dp = std::abs(h.dp);
        double t = dp > 0 ? budget * n * h.absSum / dp : kInf;
        t = std::min(t, (isolated ? kIsolatedRelative : std::cbrt(budget)) * scale);
        t = std::max(t, budget * std::max(std::abs(z[i]), 1.0));
        if (!(radius[i] <= t)) return false;
    }
    for (std::size_t i = 0; i < z.size(); ++i)
        for (std::size_t j = i + 1; j < z.size(); ++j)
            if (!(dist(z[i], z[j]) > radius[i] + radius[j])) return false;
    return true;
}

// Every root's backward error |p(z)| / sum |a_k| |z|^k is at most the budget.
bool smallBackwardErrors(const std::vector<double>& coef, const std::vector<Complex>& z) {
    const double budget = kBackwardFactor * (static_cast<double>(coef.size()) - 1) * kUnit;
    for (const Complex& r : z) {
        const Horner h = horner(coef, r);
        if (h.absSum > 0 && !(std::abs(h.p) <= budget * h.absSum)) return false;
    }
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

    double smallest = 1;
    for (const Complex& z : roots)
        if (std::abs(z) > 0) smallest = std::min(smallest, std::abs(z));
    std::vector<double> tol(roots.size());
    for (std::size_t j = 0; j < roots.size(); ++j)
        tol[j] = rootTolerance(coef, roots[j], isolatedAmong(roots, j), smallest);
    out.keep = matches(given, roots, tol) && smallBackwardErrors(coef, given);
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
