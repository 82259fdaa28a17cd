#pragma once
// Row kernels shared by the elimination routines. Each does, per element, the
// one operation its name says, so a blocked sweep gives the same bits as a
// plain one. Written as simple loops over row pointers that the compiler
// vectorises (separate multiply and subtract: the build forbids contraction).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace velmora::rowops {

// r[c] = r[c] - f * p[c] for c in [a, b); r and p are different rows.
inline void subtract(double* __restrict r, const double* __restrict p, double f, int a, int b) {
    for (int c = a; c < b; ++c) r[c] = r[c] - f * p[c];
}

// o[c] = o[c] + a * r[c] for c in [a0, b); o and r are different rows.
inline void addScaled(double* __restrict o, const double* __restrict r, double a, int a0, int b) {
    for (int c = a0; c < b; ++c) o[c] = o[c] + a * r[c];
}

// r[c] = r[c] / v for c in [a, b).
inline void divide(double* r, double v, int a, int b) {
    for (int c = a; c < b; ++c) r[c] = r[c] / v;
}

inline void exchange(double* x, double* y, int a, int b) {
    if (x != y) std::swap_ranges(x + a, x + b, y + a);
}

// True when every cell of columns [0, cols) of the rows is finite.
// A row at a time without a branch per cell (so the loop runs in vectors):
// a value is infinite or undefined exactly when its exponent bits are all set.
template <class RowPtr>
bool allFinite(const RowPtr* rows, int nrows, int cols) {
    constexpr std::uint64_t kExponent = 0x7FF0000000000000u;
    for (int r = 0; r < nrows; ++r) {
        const double* row = rows[r];
        std::uint64_t bad = 0;
        for (int c = 0; c < cols; ++c) {
            std::uint64_t bits;
            std::memcpy(&bits, row + c, sizeof bits);
            bad |= static_cast<std::uint64_t>((bits & kExponent) == kExponent);
        }
        if (bad) return false;
    }
    return true;
}

}  // namespace velmora::rowops
