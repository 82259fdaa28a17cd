/*
 * Computes the eigenvalues of a square row-major matrix with LAPACK and checks specified
 * eigenvalues against them. scaleInput feeds both solvers a copy of A scaled by a power of two,
 * and each result is scaled back by the same exponent. quickSpectrum (dgeev, one shared tolerance)
 * is tried first. spectrum (dgeevx, a per-value bound) is run only when the quick look does not
 * settle the match. expand and confirmsReal consume a finished Spectrum.
 */
#include "checks/eigen.h"

#include <lapacke.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "checks/scaling.h"
#include "core/progress.h"

namespace velmora::checks {

namespace {

// A times 2^e, its largest entry in [1, 2), and ||A||_1; false (nothing
// computed) for bad input.
struct ScaledInput {
    Vec as;
    int e = 0;
    double anorm = 0;
};

// Returns false before touching `in` when n is not positive or any entry is not finite.
bool scaleInput(const double* a, int n, ScaledInput& in) {
    singleThreaded();
    if (n <= 0 || !allFinite(a, sz(n) * sz(n))) return false;
    in.e = scaleExponent(maxAbs(a, sz(n) * sz(n)));
    in.as = scaled(a, sz(n) * sz(n), in.e);
    // Scaling by 2^e is exact in the normal range, so undoing it on the 1-norm of the scaled copy
    // gives ||A||_1 without a second pass over `a`.
    in.anorm = std::ldexp(norm1(in.as.data(), n, n), -in.e);
    return true;
}

}  // namespace

Spectrum spectrum(const double* a, int n) {
    Spectrum sp;
    ScaledInput in;
    if (!scaleInput(a, n, in)) return sp;
    Vec& as = in.as;
    const int e = in.e;
    Vec wr(sz(n)), wi(sz(n)), vl(sz(n) * sz(n)), vr(sz(n) * sz(n)), scale(sz(n)), rconde(sz(n)), rcondv(sz(n));
    lapack_int ilo = 0, ihi = 0;
    double abnrm = 0;
    // The 'B' option balances the matrix, and 'E' asks only for eigenvalue condition numbers
    // (rconde); dgeevx overwrites `as`.
    const lapack_int info =
        LAPACKE_dgeevx(LAPACK_ROW_MAJOR, 'B', 'V', 'V', 'E', n, as.data(), n, wr.data(), wi.data(), vl.data(), n,
                       vr.data(), n, &ilo, &ihi, scale.data(), &abnrm, rconde.data(), rcondv.data());
    if (info != 0) return sp;
    sp.norm = in.anorm;
    // abnrm is the norm of the balanced scaled matrix, so it is brought back to the scale of A
    // like the values.
    const double balanced = std::ldexp(abnrm, -e);
    sp.values.resize(sz(n));
    sp.tolerance.resize(sz(n));
    for (int i = 0; i < n; ++i) {
        sp.values[sz(i)] = Complex(std::ldexp(wr[sz(i)], -e), std::ldexp(wi[sz(i)], -e));
        // A non-finite value returns early with valid still false.
        if (!std::isfinite(sp.values[sz(i)].real()) || !std::isfinite(sp.values[sz(i)].imag())) return sp;
        // LAPACK's own error bound of the eigenvalue: u ||A_balanced|| / s_i.
        const double bound = rconde[sz(i)] > 0 ? kUnit * balanced / rconde[sz(i)] : kInf;
        sp.tolerance[sz(i)] = acceptedError(sp.norm, bound);
    }
    sp.valid = true;
    return sp;
}

Spectrum quickSpectrum(const double* a, int n) {
    Spectrum sp;
    ScaledInput in;
    if (!scaleInput(a, n, in)) return sp;
    Vec& as = in.as;
    const int e = in.e;
    Vec wr(sz(n)), wi(sz(n));
    if (LAPACKE_dgeev(LAPACK_ROW_MAJOR, 'N', 'N', n, as.data(), n, wr.data(), wi.data(), nullptr, n, nullptr, n) != 0)
        return sp;
    sp.norm = in.anorm;
    for (int i = 0; i < n; ++i) {
        const Complex v(std::ldexp(wr[sz(i)], -e), std::ldexp(wi[sz(i)], -e));
        if (!std::isfinite(v.real()) || !std::isfinite(v.imag())) return sp;
        sp.values.push_back(v);
    }
    // No LAPACK bound is passed, so every value gets the same tolerance, depending only on
    // ||A||_1.
    sp.tolerance.assign(sz(n), acceptedError(sp.norm, 0));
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
    // With no specified values there is nothing to accept, so keep turns false while the reference
    // values are still reported.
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
    // The verdict and the displayed values come from the full spectrum and replace the quick ones.
    out.keep = matches(given, full.values, full.tolerance);
    out.values = full.values;
    sortForDisplay(out.values);
    return out;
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
    // With values {2, 1+i, 1-i} and s = 1: c goes {1} → {1, -2} → {1, -4, 6, -4}. The value 1-i is
    // skipped because its partner already brought in the quadratic factor.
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
        // The floor covers rounding in a typed lambda; with norm 10 and lambda 3 it is at least
        // 1e-11, even where the spectrum's tolerance is smaller.
        const double tol = std::max(sp.tolerance[j], kTypedRounding * std::max(sp.norm, std::fabs(lambda)));
        if (std::fabs(sp.values[j].imag()) <= tol && std::fabs(sp.values[j].real() - lambda) <= tol) return true;
    }
    return false;
}

}  // namespace velmora::checks
