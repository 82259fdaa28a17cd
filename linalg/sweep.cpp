/*
 * Subtracts a row's recorded sweeps in one pass. Each block of 16 columns stays in registers
 * through sweeps t = 0, 1, ..., so every element gets the same operations in the same order as it
 * would sweep by sweep. chooseSweep returns one of two builds of the same body: the base one, or
 * the wide-vector one when simd::wide() allows it.
 */
#include "linalg/sweep.h"

#include <cstddef>

#include "linalg/simd.h"

namespace velmora::sweep {

namespace {

constexpr int kLanes = 16;  // columns of one row kept in registers across the steps

[[gnu::always_inline]] inline void sweepBody(double* row, int w, const double* P, const double* F, int sweeps) {
    int c = 0;
    for (; c + kLanes <= w; c += kLanes) {
        double x[kLanes];
        for (int k = 0; k < kLanes; ++k) x[k] = row[c + k];
        for (int t = 0; t < sweeps; ++t) {
            const double f = F[t];
            // Row t of P is a pivot-row copy kept at stride kChunk. Column c of sweep t is at
            // t*kChunk + c.
            const double* p = P + static_cast<std::size_t>(t) * kChunk + c;
            for (int k = 0; k < kLanes; ++k) x[k] = x[k] - f * p[k];
        }
        for (int k = 0; k < kLanes; ++k) row[c + k] = x[k];
    }
    // The columns left after the last full block of 16 are done one at a time, with the terms in
    // the same order.
    for (; c < w; ++c) {
        double x = row[c];
        for (int t = 0; t < sweeps; ++t) x = x - F[t] * P[static_cast<std::size_t>(t) * kChunk + c];
        row[c] = x;
    }
}

void sweepBase(double* row, int w, const double* P, const double* F, int sweeps) { sweepBody(row, w, P, F, sweeps); }

#if VELMORA_HAS_WIDE
VELMORA_WIDE void sweepWide(double* row, int w, const double* P, const double* F, int sweeps) {
    sweepBody(row, w, P, F, sweeps);
}
#endif

}  // namespace

SweepFn chooseSweep() {
#if VELMORA_HAS_WIDE
    if (simd::wide()) return sweepWide;
#endif
    return sweepBase;
}

}  // namespace velmora::sweep
