/*
 * Holds the list matching and the display order that the checks share. matches pairs the given
 * values with the reference values greedily, one to one.
 */
#include "checks/rule.h"

#include <cmath>
#include <cstddef>
#include <tuple>

namespace velmora::checks {

bool matches(const std::vector<Complex>& given, const std::vector<Complex>& ref, const std::vector<double>& tol) {
    if (given.size() != ref.size() || tol.size() != ref.size()) return false;
    // Nearest pairs first, each value used once.
    std::vector<std::tuple<double, std::size_t, std::size_t>> pairs;
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (!std::isfinite(given[i].real()) || !std::isfinite(given[i].imag())) return false;
        for (std::size_t j = 0; j < ref.size(); ++j) {
            const double d = std::abs(given[i] - ref[j]);
            // Only a pair within the reference value's own tolerance is a candidate.
            if (d <= tol[j]) pairs.emplace_back(d, i, j);
        }
    }
    // The tuples sort by distance first, so the nearest candidates are taken first; equal
    // distances fall back to index order.
    std::sort(pairs.begin(), pairs.end());
    std::vector<char> usedG(given.size(), 0), usedR(ref.size(), 0);
    std::size_t matched = 0;
    for (const auto& [d, i, j] : pairs) {
        if (usedG[i] || usedR[j]) continue;
        usedG[i] = usedR[j] = 1;
        ++matched;
    }
    // The sizes are equal, so matching every given value also uses every reference value once.
    return matched == given.size();
}

void sortForDisplay(std::vector<Complex>& values) {
    // Descending by real part, then by imaginary part, so a conjugate pair shows +i first.
    // stable_sort keeps the order of equal values.
    std::stable_sort(values.begin(), values.end(), [](const Complex& x, const Complex& y) {
        if (x.real() != y.real()) return x.real() > y.real();
        return x.imag() > y.imag();
    });
}

}  // namespace velmora::checks
