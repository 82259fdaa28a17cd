#pragma once
// The register tile shared by the product and the replays of the elimination
// engines. A block of rows of C takes a run of terms a(i, k) b(k, j), k in
// ascending order; each term is added to (or subtracted from) C(i, j) on its
// own, a multiply and then an add, so every C(i, j) gets exactly the
// operations of the plain loop
//     for k: C(i, j) = C(i, j) + a(i, k) * b(k, j)      (or - for sub)
// in that order, whatever the tile's shape, the instruction set or the thread.
//
// Both operands come packed: A in strips of mr rows, each strip term after
// term (mr values per term), B in strips of nr columns, each strip term after
// term (nr values per term). Rows and columns missing from the last strip are
// packed as 0; their sums are never stored.

#include <cstddef>

namespace velmora::tile {

// C(i, j0 + j) +/-= a b over kc terms for i < mc, j < nc; C[i] is row i of C.
using TilesFn = void (*)(const double* Ap, const double* Bp, int kc, int mc, int nc, double* const* C, int j0);

// r[c] = r[c] - f * p[c] for c in [a, b); r and p are different rows.
using SubtractFn = void (*)(double* r, const double* p, double f, int a, int b);
// r[c] = r[c] / v for c in [a, b).
using DivideFn = void (*)(double* r, double v, int a, int b);
// One sweep on rows r0 .. r1-1 of R: each row's value in column col is its
// factor f (kept in factors[r - r0]), then R[r][c] = R[r][c] - f * piv[c] for
// c in [a, b). piv is none of these rows.
using EliminateFn = void (*)(double* const* R, int r0, int r1, const double* piv, int col, int a, int b,
                             double* factors);

// Sweeps t = 0 .. g-1 of a panel on rows r0 .. r1-1, taken a row at a time:
// sweep t has the (divided) pivot row piv[t] and the pivot column col + t; a
// row's value there, after the sweeps before t, is its factor f, kept in
// fout[t][r], then R[r][c] = R[r][c] - f * piv[t][c] for c in [col + t, b).
// Per element the same operations in the same order as g calls of eliminate.
// b - col is at most 64.
using EliminateGroupFn = void (*)(double* const* R, int r0, int r1, const double* const* piv, int g, int col, int b,
                                  double* const* fout);

// One row of a replay chunk that is itself a pivot row: row[c] for c < nc
// takes the kept pivot rows' terms k = 0 .. t-1 in order,
// row[c] = row[c] - f[k] * B(k, c), and is then divided by v. B is packed as
// for the tile (kc terms in strips of nr columns, zeros past nc). Per element
// the same operations in the same order as t calls of subtract and one of
// divide.
using PivotRowFn = void (*)(double* row, const double* B, const double* f, int t, int kc, int nc, int nr, double v);
// The same for the terms k = k0 .. k1-1, without a division.
using RowTermsFn = void (*)(double* row, const double* B, const double* f, int k0, int k1, int kc, int nc, int nr);

struct Kernel {
    int mr, nr;   // the tile: rows of a strip of A, columns of a strip of B
    TilesFn add;  // C = C + a b
    TilesFn sub;  // C = C - a b
    // The single-row operations of the step-by-step parts, in the same vectors.
    SubtractFn subtract;
    DivideFn divide;
    EliminateFn eliminate;
    EliminateGroupFn eliminateGroup;
    PivotRowFn pivotRow;
    RowTermsFn rowTerms;
};

// The kernel of the instruction set in use (simd::level()).
const Kernel& kernel();

// Values of a packed block of rows rows (or columns) and kc terms.
inline std::size_t packedSize(int rows, int kc, int strip) {
    return static_cast<std::size_t>((rows + strip - 1) / strip) * static_cast<std::size_t>(strip) *
           static_cast<std::size_t>(kc);
}

// Packs A(i, k) = L[i0 + i][k0 + k] for i < mc, k < kc into strips of mr rows.
void packA(const double* const* L, int i0, int mc, int k0, int kc, int mr, double* out);

// Packs B(k, j) = R[k0 + k][j0 + j] for k < kc, j < nc into strips of nr columns.
void packB(const double* const* R, int k0, int kc, int j0, int nc, int nr, double* out);

// Puts row k (values src[0 .. nc-1]) of a B block of kc terms into its strips;
// the columns of the last strip past nc must already be 0.
void packBRow(const double* src, int k, int kc, int nc, int nr, double* out);

}  // namespace velmora::tile
