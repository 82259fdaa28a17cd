/*
 * Supplies the vector kernels for blocked elimination: register-tiled updates of C rows by packed
 * A and B (add or subtract), single-row subtract and divide, row elimination that records its
 * factors, and pivot-row passes over packed pivot rows. Each kernel is built from shared templates
 * at vector widths of 2, 4 and 8 doubles, and kernel() returns the table for simd::level(). packA
 * and packB lay blocks out term by term, in zero-padded strips of mr rows or nr columns, which is
 * the layout the tiles walk. packBRow writes one term into that layout.
 */
#include "linalg/tile.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "linalg/simd.h"

namespace velmora::tile {

namespace {

// Vectors of 2, 4 and 8 doubles (GCC and clang vector extensions); each
// operation on them is the same operation on every lane.
typedef double V2 __attribute__((vector_size(16)));
typedef double V4 __attribute__((vector_size(32)));
typedef double V8 __attribute__((vector_size(64)));

// One full tile of MR rows and NV vectors of columns, over kc terms; b holds
// BS values per term.
template <class V, int MR, int NV, bool Sub, int BS = NV * static_cast<int>(sizeof(V) / sizeof(double))>
[[gnu::always_inline]] inline void tileFull(const double* a, const double* b, int kc, double* const* C, int j) {
    // L is the number of lanes per vector: 2, 4 or 8 doubles.
    constexpr int L = sizeof(V) / sizeof(double);
    // The MR x NV block of C is loaded into acc once, updated for all kc terms, and stored once,
    // so C is read and written only once whatever kc is.
    V acc[MR][NV];
#pragma GCC unroll 16
    for (int i = 0; i < MR; ++i)
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) std::memcpy(&acc[i][v], C[i] + j + v * L, sizeof(V));
    // For each term k, a holds one value per tile row and b holds BS values, of which the first
    // NV*L are used. Each lane of row i then gets b times a[i]. The result is C[i][j+c] plus or
    // minus the sum over k of a[k*MR+i]*b[k*BS+c], taken in increasing k.
    for (int k = 0; k < kc; ++k) {
        V bv[NV];
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) std::memcpy(&bv[v], b + v * L, sizeof(V));
#pragma GCC unroll 16
        for (int i = 0; i < MR; ++i) {
            const double x = a[i];
#pragma GCC unroll 8
            for (int v = 0; v < NV; ++v) {
                if constexpr (Sub)
                    acc[i][v] = acc[i][v] - bv[v] * x;
                else
                    acc[i][v] = acc[i][v] + bv[v] * x;
            }
        }
        // These are the packed strides. When only one vector of a wider strip is used, BS stays
        // NR, so b still steps whole strip rows.
        a += MR;
        b += BS;
    }
#pragma GCC unroll 16
    for (int i = 0; i < MR; ++i)
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) std::memcpy(C[i] + j + v * L, &acc[i][v], sizeof(V));
}

// Every tile of a packed block: strips of B outside, strips of A inside.
// Tiles at the lower or right edge run on a copy padded with zeros.
template <class V, int MR, int NV, bool Sub>
[[gnu::always_inline]] inline void tilesBody(const double* Ap, const double* Bp, int kc, int mc, int nc,
                                             double* const* C, int j0) {
    constexpr int NR = NV * static_cast<int>(sizeof(V) / sizeof(double));
    // Each strip of B is NR columns by kc terms, so strip s starts at s*kc. For example, with NR =
    // 8 the second strip (s = 8) starts at 8*kc.
    for (int s = 0; s < nc; s += NR) {
        const double* b = Bp + static_cast<std::size_t>(s) * kc;
        const int w = std::min(NR, nc - s);
        for (int t = 0; t < mc; t += MR) {
            const double* a = Ap + static_cast<std::size_t>(t) * kc;
            const int h = std::min(MR, mc - t);
            // A full tile needs no copying and writes straight into C.
            if (h == MR && w == NR) {
                tileFull<V, MR, NV, Sub>(a, b, kc, C + t, j0 + s);
                continue;
            }
            constexpr int L = sizeof(V) / sizeof(double);
            // With two vectors per strip and exactly L columns left, the full-height tile runs on
            // one vector and skips the padded copy. For example, on AVX2 with nc = 12: the strip
            // at s = 0 is full, and the strip at s = 8 has w = 4 = L.
            if (NV > 1 && h == MR && w == L) {  // one vector of columns left
                tileFull<V, MR, 1, Sub, NR>(a, b, kc, C + t, j0 + s);
                continue;
            }
            // A partial tile is copied into a zeroed MR x NR block and the full tile runs on that
            // block. Only h rows and w columns are copied back, so the cells of C outside the
            // block are never written and the extra lanes are discarded.
            double pad[MR][NR];
            double* rows[MR];
            for (int i = 0; i < MR; ++i) {
                rows[i] = pad[i];
                for (int q = 0; q < NR; ++q) pad[i][q] = i < h && q < w ? C[t + i][j0 + s + q] : 0.0;
            }
            tileFull<V, MR, NV, Sub>(a, b, kc, rows, 0);
            for (int i = 0; i < h; ++i) std::copy_n(pad[i], w, C[t + i] + j0 + s);
        }
    }
}

template <class V>
[[gnu::always_inline]] inline void subtractBody(double* __restrict r, const double* __restrict p, double f, int a,
                                                int b) {
    constexpr int L = sizeof(V) / sizeof(double);
    int c = a;
    // Whole vectors come first, then single values. Both compute r - f*p for each element, so the
    // vector and scalar parts agree bit for bit.
    for (; c + L <= b; c += L) {
        V x, y;
        std::memcpy(&x, r + c, sizeof(V));
        std::memcpy(&y, p + c, sizeof(V));
        x = x - y * f;
        std::memcpy(r + c, &x, sizeof(V));
    }
    for (; c < b; ++c) r[c] = r[c] - f * p[c];
}

template <class V>
[[gnu::always_inline]] inline void divideBody(double* r, double v, int a, int b) {
    constexpr int L = sizeof(V) / sizeof(double);
    int c = a;
    for (; c + L <= b; c += L) {
        V x;
        std::memcpy(&x, r + c, sizeof(V));
        // Only the lanes of whole vectors are divided here; the scalar tail below does the same
        // division one value at a time.
        x = x / v;
        std::memcpy(r + c, &x, sizeof(V));
    }
    for (; c < b; ++c) r[c] = r[c] / v;
}

template <class V>
[[gnu::always_inline]] inline void eliminateBody(double* const* R, int r0, int r1, const double* piv, int col, int a,
                                                 int b, double* factors) {
    for (int r = r0; r < r1; ++r) {
        double* row = R[r];
        // The factor is the row's own value in the pivot column, read before the subtraction
        // changes it. It is recorded in factors[r - r0] so the same step can be replayed later on
        // other columns.
        const double f = row[col];
        factors[r - r0] = f;
        subtractBody<V>(row, piv, f, a, b);
    }
}

// Sweep after sweep over all the rows: the same operations per element.
template <class V>
[[gnu::always_inline]] inline void eliminateGroupBody(double* const* R, int r0, int r1, const double* const* piv, int g,
                                                      int col, int b, double* const* fout) {
    // Sweep t runs over all the rows before sweep t+1 starts. It uses pivot row piv[t], takes its
    // factors from column col+t, subtracts from column col+t onward, and writes row r's factor to
    // fout[t][r].
    for (int t = 0; t < g; ++t) eliminateBody<V>(R, r0, r1, piv[t], col + t, col + t, b, fout[t] + r0);
}

// Blocks of NB vectors of the row stay in registers through terms k0 .. k1-1
// (and the division), then single vectors, then single values.
template <class V, int NB, bool Divide>
[[gnu::always_inline]] inline void rowTermsBody(double* __restrict row, const double* __restrict B,
                                                const double* __restrict f, int k0, int k1, int kc, int nc, int nr,
                                                double v) {
    constexpr int L = sizeof(V) / sizeof(double);
    // B is packed as packB and packBRow pack it: strips of nr columns, each kc terms long. Column
    // c of term k is at (c/nr)*nr*kc + k*nr + c%nr. For example, with nr = 8 and kc = 3, column 10
    // of term 2 is at 24 + 16 + 2 = 42.
    const std::size_t strip = static_cast<std::size_t>(nr) * static_cast<std::size_t>(kc);
    auto at = [&](int c) { return B + static_cast<std::size_t>(c / nr) * strip + c % nr; };
    int c = 0;
    // Each vector load reads L adjacent columns of one term. These never cross a strip, because c
    // is a multiple of L and each table's nr (4, 8 or 16) is a multiple of its L.
    for (; c + NB * L <= nc; c += NB * L) {
        V acc[NB];
        const double* b[NB];
#pragma GCC unroll 8
        for (int q = 0; q < NB; ++q) {
            std::memcpy(&acc[q], row + c + q * L, sizeof(V));
            b[q] = at(c + q * L);
        }
        // Terms k0..k1-1 are applied in increasing order, and the division comes last, after all
        // of them.
        for (int k = k0; k < k1; ++k) {
            const double x = f[k];
#pragma GCC unroll 8
            for (int q = 0; q < NB; ++q) {
                V y;
                std::memcpy(&y, b[q] + static_cast<std::size_t>(k) * nr, sizeof(V));
                acc[q] = acc[q] - y * x;
            }
        }
#pragma GCC unroll 8
        for (int q = 0; q < NB; ++q) {
            if constexpr (Divide) acc[q] = acc[q] / v;
            std::memcpy(row + c + q * L, &acc[q], sizeof(V));
        }
    }
    for (; c + L <= nc; c += L) {
        V acc;
        std::memcpy(&acc, row + c, sizeof(V));
        const double* b = at(c);
        for (int k = k0; k < k1; ++k) {
            V y;
            std::memcpy(&y, b + static_cast<std::size_t>(k) * nr, sizeof(V));
            acc = acc - y * f[k];
        }
        if constexpr (Divide) acc = acc / v;
        std::memcpy(row + c, &acc, sizeof(V));
    }
    // The last columns, fewer than L, are done one at a time in the same order, ending with the
    // division when it applies.
    for (; c < nc; ++c) {
        double x = row[c];
        const double* b = at(c);
        for (int k = k0; k < k1; ++k) x = x - f[k] * b[static_cast<std::size_t>(k) * nr];
        row[c] = Divide ? x / v : x;
    }
}

// The base kernels: SSE2 vectors of 2.
constexpr int kBaseMR = 4, kBaseNV = 2;
// The base tile is 4 rows by 2 vectors of 2, that is 4 columns, which is why kBase.nr is 4.
void baseAdd(const double* Ap, const double* Bp, int kc, int mc, int nc, double* const* C, int j0) {
    tilesBody<V2, kBaseMR, kBaseNV, false>(Ap, Bp, kc, mc, nc, C, j0);
}
void baseSub(const double* Ap, const double* Bp, int kc, int mc, int nc, double* const* C, int j0) {
    tilesBody<V2, kBaseMR, kBaseNV, true>(Ap, Bp, kc, mc, nc, C, j0);
}

void baseSubtract(double* r, const double* p, double f, int a, int b) { subtractBody<V2>(r, p, f, a, b); }
void baseDivide(double* r, double v, int a, int b) { divideBody<V2>(r, v, a, b); }
void baseEliminate(double* const* R, int r0, int r1, const double* piv, int col, int a, int b, double* factors) {
    eliminateBody<V2>(R, r0, r1, piv, col, a, b, factors);
}
// pivotRow applies terms 0..t-1 and then divides by v. rowTerms applies terms k0..k1-1 and never
// divides, so the v = 1.0 it passes is unused.
void basePivotRow(double* row, const double* B, const double* f, int t, int kc, int nc, int nr, double v) {
    rowTermsBody<V2, 4, true>(row, B, f, 0, t, kc, nc, nr, v);
}
void baseRowTerms(double* row, const double* B, const double* f, int k0, int k1, int kc, int nc, int nr) {
    rowTermsBody<V2, 4, false>(row, B, f, k0, k1, kc, nc, nr, 1.0);
}
void baseEliminateGroup(double* const* R, int r0, int r1, const double* const* piv, int g, int col, int b,
                        double* const* fout) {
    eliminateGroupBody<V2>(R, r0, r1, piv, g, col, b, fout);
}

#if VELMORA_HAS_WIDE
// AVX2: vectors of 4, a tile of 6 x 8 in 12 of the 16 registers.
constexpr int kAvx2MR = 6, kAvx2NV = 2;
// The AVX2 tile is 6 rows by 2 vectors of 4, that is 8 columns, matching kAvx2.nr.
VELMORA_AVX2 void avx2Add(const double* Ap, const double* Bp, int kc, int mc, int nc, double* const* C, int j0) {
    tilesBody<V4, kAvx2MR, kAvx2NV, false>(Ap, Bp, kc, mc, nc, C, j0);
}
VELMORA_AVX2 void avx2Sub(const double* Ap, const double* Bp, int kc, int mc, int nc, double* const* C, int j0) {
    tilesBody<V4, kAvx2MR, kAvx2NV, true>(Ap, Bp, kc, mc, nc, C, j0);
}

VELMORA_AVX2 void avx2Subtract(double* r, const double* p, double f, int a, int b) { subtractBody<V4>(r, p, f, a, b); }
VELMORA_AVX2 void avx2Divide(double* r, double v, int a, int b) { divideBody<V4>(r, v, a, b); }
VELMORA_AVX2 void avx2Eliminate(double* const* R, int r0, int r1, const double* piv, int col, int a, int b,
                                double* factors) {
    eliminateBody<V4>(R, r0, r1, piv, col, a, b, factors);
}
VELMORA_AVX2 void avx2PivotRow(double* row, const double* B, const double* f, int t, int kc, int nc, int nr,
                               double v) {
    rowTermsBody<V4, 4, true>(row, B, f, 0, t, kc, nc, nr, v);
}
VELMORA_AVX2 void avx2RowTerms(double* row, const double* B, const double* f, int k0, int k1, int kc, int nc,
                               int nr) {
    rowTermsBody<V4, 4, false>(row, B, f, k0, k1, kc, nc, nr, 1.0);
}
VELMORA_AVX2 void avx2EliminateGroup(double* const* R, int r0, int r1, const double* const* piv, int g, int col, int b,
                                     double* const* fout) {
    eliminateGroupBody<V4>(R, r0, r1, piv, g, col, b, fout);
}

// AVX-512: vectors of 8, a tile of 8 x 16 in 16 of the 32 registers.
constexpr int kAvx512MR = 8, kAvx512NV = 2;
VELMORA_AVX512 void avx512Add(const double* Ap, const double* Bp, int kc, int mc, int nc, double* const* C, int j0) {
    tilesBody<V8, kAvx512MR, kAvx512NV, false>(Ap, Bp, kc, mc, nc, C, j0);
}
VELMORA_AVX512 void avx512Sub(const double* Ap, const double* Bp, int kc, int mc, int nc, double* const* C, int j0) {
    tilesBody<V8, kAvx512MR, kAvx512NV, true>(Ap, Bp, kc, mc, nc, C, j0);
}
// The single-row operations end with a masked vector instead of up to seven
// single values: the panels' rows are short, and their ends rarely fall on a
// whole vector. Lanes outside the mask are neither read nor written.
VELMORA_AVX512 inline __mmask8 tailMask(int n) { return static_cast<__mmask8>((1u << n) - 1u); }

// Whole vectors of 8 come first, then one masked load and store for the 1 to 7 columns left.
// Masked-off lanes load as zero and are never stored.
VELMORA_AVX512 inline void subtract512(double* __restrict r, const double* __restrict p, __m512d f, int a, int b) {
    int c = a;
    for (; c + 8 <= b; c += 8)
        _mm512_storeu_pd(r + c, _mm512_sub_pd(_mm512_loadu_pd(r + c), _mm512_mul_pd(_mm512_loadu_pd(p + c), f)));
    if (c < b) {
        // For example, with 3 columns left, tailMask(3) is 0b00000111 and selects lanes 0 to 2.
        const __mmask8 m = tailMask(b - c);
        const __m512d x = _mm512_maskz_loadu_pd(m, r + c), y = _mm512_maskz_loadu_pd(m, p + c);
        _mm512_mask_storeu_pd(r + c, m, _mm512_sub_pd(x, _mm512_mul_pd(y, f)));
    }
}

VELMORA_AVX512 void avx512Subtract(double* r, const double* p, double f, int a, int b) {
    subtract512(r, p, _mm512_set1_pd(f), a, b);
}
VELMORA_AVX512 void avx512Divide(double* r, double v, int a, int b) {
    const __m512d d = _mm512_set1_pd(v);
    int c = a;
    for (; c + 8 <= b; c += 8) _mm512_storeu_pd(r + c, _mm512_div_pd(_mm512_loadu_pd(r + c), d));
    if (c < b) {
        const __mmask8 m = tailMask(b - c);
        // The lanes outside the mask divide 1 by v: no spurious division by zero.
        const __m512d x = _mm512_mask_loadu_pd(_mm512_set1_pd(1.0), m, r + c);
        _mm512_mask_storeu_pd(r + c, m, _mm512_div_pd(x, d));
    }
}
VELMORA_AVX512 void avx512Eliminate(double* const* R, int r0, int r1, const double* piv, int col, int a, int b,
                                    double* factors) {
    // This is the same loop as eliminateBody, except that the row ends with a masked vector.
    for (int r = r0; r < r1; ++r) {
        double* row = R[r];
        const double f = row[col];
        factors[r - r0] = f;
        subtract512(row, piv, _mm512_set1_pd(f), a, b);
    }
}

// A row's NV vectors of the panel (columns col .. b-1) stay in registers
// through all g sweeps: each sweep's factor is its lane of the row, spread
// over a vector, and the lanes left of the sweep's column are masked off.
template <int NV>
VELMORA_AVX512 void groupRows512(double* const* R, int r0, int r1, const double* const* piv, int g, int col, int b,
                                 double* const* fout) {
    // The panel's b - col columns fill NV vectors, of which the first NV-1 are full; last masks
    // the final one. For example, with b - col = 19 and NV = 3, the last vector has 19 - 16 = 3
    // lanes.
    const __mmask8 last = tailMask(b - col - 8 * (NV - 1));
    for (int r = r0; r < r1; ++r) {
        double* row = R[r] + col;
        __m512d x[NV];
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v)
            x[v] = v < NV - 1 ? _mm512_loadu_pd(row + 8 * v) : _mm512_maskz_loadu_pd(last, row + 8 * v);
#pragma GCC unroll 8
        for (int tv = 0; tv < NV; ++tv) {
            // Sweep t = 8*tv + lane finds its factor in that lane of x[tv]. This is the row's
            // value in column col+t, already updated in registers by the sweeps before t.
            const int lanes = std::min(8, g - 8 * tv);
            for (int lane = 0; lane < lanes; ++lane) {
                const int t = 8 * tv + lane;
                // The chosen lane is spread over all 8 lanes. Lane 0 of the result is the factor,
                // which is recorded in fout[t][r].
                const __m512d f = _mm512_maskz_permutexvar_pd(0xFF, _mm512_set1_epi64(lane), x[tv]);
                fout[t][r] = _mm512_cvtsd_f64(f);
                const double* p = piv[t] + col;
#pragma GCC unroll 8
                for (int v = tv; v < NV; ++v) {
                    // In the sweep's own vector, lanes below `lane` are columns left of col+t and
                    // keep their values. For example, lane 3 gives the mask 0xF8. Later vectors
                    // change in every lane, except lanes past the panel's end in the last vector.
                    __mmask8 m = v == tv ? static_cast<__mmask8>(0xFFu << lane) : static_cast<__mmask8>(0xFFu);
                    if (v == NV - 1) m &= last;
                    const __m512d y = v < NV - 1 ? _mm512_loadu_pd(p + 8 * v) : _mm512_maskz_loadu_pd(last, p + 8 * v);
                    // Lanes outside the mask take x[v] through unchanged.
                    x[v] = _mm512_mask_sub_pd(x[v], m, x[v], _mm512_mul_pd(y, f));
                }
            }
        }
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) {
            if (v < NV - 1)
                _mm512_storeu_pd(row + 8 * v, x[v]);
            else
                _mm512_mask_storeu_pd(row + 8 * v, last, x[v]);
        }
    }
}

VELMORA_AVX512 void avx512PivotRow(double* row, const double* B, const double* f, int t, int kc, int nc, int nr,
                                   double v) {
    rowTermsBody<V8, 8, true>(row, B, f, 0, t, kc, nc, nr, v);
}

VELMORA_AVX512 void avx512RowTerms(double* row, const double* B, const double* f, int k0, int k1, int kc, int nc,
                                   int nr) {
    rowTermsBody<V8, 8, false>(row, B, f, k0, k1, kc, nc, nr, 1.0);
}

VELMORA_AVX512 void avx512EliminateGroup(double* const* R, int r0, int r1, const double* const* piv, int g, int col,
                                         int b, double* const* fout) {
    if (g <= 0 || r0 >= r1) return;
    // Panels of up to 64 columns keep the whole row in registers, with NV from 1 to 8. For
    // example, b - col = 19 gives (19+7)/8 = 3. Wider panels fall back to the sweep-by-sweep body.
    switch ((b - col + 7) / 8) {
        case 1: return groupRows512<1>(R, r0, r1, piv, g, col, b, fout);
        case 2: return groupRows512<2>(R, r0, r1, piv, g, col, b, fout);
        case 3: return groupRows512<3>(R, r0, r1, piv, g, col, b, fout);
        case 4: return groupRows512<4>(R, r0, r1, piv, g, col, b, fout);
        case 5: return groupRows512<5>(R, r0, r1, piv, g, col, b, fout);
        case 6: return groupRows512<6>(R, r0, r1, piv, g, col, b, fout);
        case 7: return groupRows512<7>(R, r0, r1, piv, g, col, b, fout);
        case 8: return groupRows512<8>(R, r0, r1, piv, g, col, b, fout);
        default: eliminateGroupBody<V8>(R, r0, r1, piv, g, col, b, fout);
    }
}
#endif

// nr is NV times the lanes per vector: 4 for base, 8 for AVX2 and 16 for AVX-512. Packed blocks
// must use the mr and nr of the same table whose kernels then read them.
const Kernel kBase{.mr = kBaseMR, .nr = kBaseNV * 2, .add = baseAdd, .sub = baseSub, .subtract = baseSubtract,
                   .divide = baseDivide, .eliminate = baseEliminate, .eliminateGroup = baseEliminateGroup,
                   .pivotRow = basePivotRow, .rowTerms = baseRowTerms};
#if VELMORA_HAS_WIDE
const Kernel kAvx2{.mr = kAvx2MR, .nr = kAvx2NV * 4, .add = avx2Add, .sub = avx2Sub, .subtract = avx2Subtract,
                   .divide = avx2Divide, .eliminate = avx2Eliminate, .eliminateGroup = avx2EliminateGroup,
                   .pivotRow = avx2PivotRow, .rowTerms = avx2RowTerms};
const Kernel kAvx512{.mr = kAvx512MR, .nr = kAvx512NV * 8, .add = avx512Add, .sub = avx512Sub,
                     .subtract = avx512Subtract, .divide = avx512Divide, .eliminate = avx512Eliminate,
                     .eliminateGroup = avx512EliminateGroup, .pivotRow = avx512PivotRow,
                     .rowTerms = avx512RowTerms};
#endif

}  // namespace

// The level is read on each call, so tables fetched after simd::useLevel follow the new level.
// Without wide support only kBase exists.
const Kernel& kernel() {
#if VELMORA_HAS_WIDE
    switch (simd::level()) {
        case simd::Level::Avx512: return kAvx512;
        case simd::Level::Avx2: return kAvx2;
        case simd::Level::Base: break;
    }
#endif
    return kBase;
}

// Rows i0..i0+mc-1 and columns k0..k0+kc-1 of L are packed in strips of mr rows, with the strip's
// mr values adjacent for each term and rows past mc set to zero. For example, with mr = 4 and mc =
// 6, the second strip has 2 rows and 2 zeros per term. out needs ceil(mc/mr)*mr*kc values.
void packA(const double* const* L, int i0, int mc, int k0, int kc, int mr, double* out) {
    for (int s = 0; s < mc; s += mr) {
        const int h = std::min(mr, mc - s);
        for (int k = 0; k < kc; ++k) {
            int i = 0;
            for (; i < h; ++i) out[i] = L[i0 + s + i][k0 + k];
            for (; i < mr; ++i) out[i] = 0;
            out += mr;
        }
    }
}

// Rows k0..k0+kc-1 of R, columns j0..j0+nc-1, are packed in strips of nr columns: nr adjacent
// values per term, with columns past nc set to zero. Each strip takes nr*kc values.
void packB(const double* const* R, int k0, int kc, int j0, int nc, int nr, double* out) {
    for (int s = 0; s < nc; s += nr) {
        const int w = std::min(nr, nc - s);
        for (int k = 0; k < kc; ++k) {
            const double* r = R[k0 + k] + j0 + s;
            int j = 0;
            for (; j < w; ++j) out[j] = r[j];
            for (; j < nr; ++j) out[j] = 0;
            out += nr;
        }
    }
}

// Term k of nc columns is written into a layout sized for kc terms, and the padding slots of the
// last strip are not written. For example, with nr = 8, kc = 3 and k = 1, columns 0..7 go to out+8
// and columns 8..11 go to out+32.
void packBRow(const double* src, int k, int kc, int nc, int nr, double* out) {
    const std::size_t strip = static_cast<std::size_t>(nr) * static_cast<std::size_t>(kc);
    double* dst = out + static_cast<std::size_t>(k) * nr;
    for (int s = 0; s < nc; s += nr, dst += strip) std::copy_n(src + s, std::min(nr, nc - s), dst);
}

}  // namespace velmora::tile
