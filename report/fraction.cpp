#include "report/fraction.h"

#include <cmath>

#include "core/mattext.h"

namespace velmora::report {

std::optional<Fraction> toFraction(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    const double ax = std::fabs(x);
    if (ax >= 1e15) return std::nullopt;
    const long double scale = ax > 1 ? ax : 1.0L;
    const long double tol = 1e-12L * scale;
    const long double chance = 1e-2L * scale;

    // Convergents h/k of the continued fraction of |x|, in growing k.
    long double y = ax;
    long long h0 = 1, k0 = 0;  // the previous convergent (1/0 before the first)
    long long h1 = 0, k1 = 1;  // the one before it (0/1)
    for (int step = 0; step < 64; ++step) {
        const long double a = std::floor(y);
        // The next denominator a*k0 + k1 must stay within the limit.
        if (k0 > 0 && a > static_cast<long double>(kMaxDenominator - k1) / k0) break;
        if (a * static_cast<long double>(h0) + h1 > 9.0e18L) break;  // the numerator must fit
        const long long ai = static_cast<long long>(a);
        const long long h = ai * h0 + h1;
        const long long k = ai * k0 + k1;
        if (k > kMaxDenominator) break;
        const long double err = std::fabs(static_cast<long double>(ax) - static_cast<long double>(h) / k);
        if (err <= tol && static_cast<long double>(k) * k * err <= chance) {
            if (h == 0) return Fraction{0, 1};
            return Fraction{x < 0 ? -h : h, k};
        }
        const long double frac = y - a;
        if (frac <= 0) break;  // the expansion ended: x is h/k, which failed the tests
        y = 1 / frac;
        h1 = h0;
        k1 = k0;
        h0 = h;
        k0 = k;
    }
    return std::nullopt;
}

std::string decimalText(double x) {
    std::string t = numText(x);
    if (!t.empty() && t[0] == ' ') t.erase(0, 1);
    return t;
}

std::string fractionText(double x) {
    if (auto f = toFraction(x)) {
        std::string t = std::to_string(f->p);
        if (f->q != 1) t += "/" + std::to_string(f->q);
        return t;
    }
    return decimalText(x);
}

}  // namespace velmora::report
