#pragma once
// The inner kernel shared by the blocked Gauss-Jordan engine and the blocked
// determinant: one row takes several recorded sweeps in one pass, its values
// held in registers.

namespace velmora::sweep {

// Columns replayed together; the copies of the pivot rows are kept with this stride.
inline constexpr int kChunk = 128;

// row[c] = row[c] - F[t] * P[t * kChunk + c] for t = 0 .. sweeps-1, in this
// order for every column c < w.
using SweepFn = void (*)(double* row, int w, const double* P, const double* F, int sweeps);

// The plain or the wide-vector version, as the processor allows (simd::wide()).
SweepFn chooseSweep();

}  // namespace velmora::sweep
