#include "checks/roots.h"

#include <lapacke.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "checks/scaling.h"

namespace velmora::checks {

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

// The accepted distance of a root r: acceptedError(max(1, |r|), b(r)), with
// b(r) = n u sum |a_i| |r|^(n-i) / |p'(r)| the first-order error bound of the
// root, at most the cube root of n u max(1, |r|) for a root in a cluster.
double rootTolerance(const std::vector<double>& coef, Complex r, bool isolated) {
    const int n = static_cast<int>(coef.size()) - 1;
    const double scale = std::max(1.0, std::abs(r));
    const Horner h = horner(coef, r);
    const double dp = std::abs(h.dp);
    double bound = dp > 0 ? n * kUnit * h.absSum / dp : kInf;
    if (!isolated) bound = std::min(bound, std::cbrt(n * kUnit) * scale);
    return acceptedError(scale, bound);
}

// |a - b|, quicker than std::abs where nothing overflows.
double dist(Complex a, Complex b) {
    const double dx = a.real() - b.real(), dy = a.imag() - b.imag();
    const double d = std::sqrt(dx * dx + dy * dy);
    return std::isfinite(d) && d > 0 ? d : std::hypot(dx, dy);
}

// Roots closer than this to roots[j], relative to max(1, |roots[j]|), make it
// one of a cluster.
constexpr double kClusterRadius = 1e-4;

bool isolatedAmong(const std::vector<Complex>& roots, std::size_t j) {
    const double scale = std::max(1.0, std::abs(roots[j]));
    for (std::size_t k = 0; k < roots.size(); ++k)
        if (k != j && dist(roots[k], roots[j]) <= kClusterRadius * scale) return false;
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
        // a_0 prod |z_i - z_j|.
        double denom = std::fabs(coef[0]);
        for (std::size_t j = 0; j < z.size(); ++j) {
            if (j == i) continue;
            const double d = dist(z[i], z[j]);
            if (d == 0) return false;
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
        if (!(radius[i] <= rootTolerance(coef, z[i], isolatedAmong(z, i)))) return false;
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

}  // namespace velmora::checks
