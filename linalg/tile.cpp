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
    constexpr int L = sizeof(V) / sizeof(double);
    V acc[MR][NV];
#pragma GCC unroll 16
    for (int i = 0; i < MR; ++i)
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) std::memcpy(&acc[i][v], C[i] + j + v * L, sizeof(V));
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
    for (int s = 0; s < nc; s += NR) {
        const double* b = Bp + static_cast<std::size_t>(s) * kc;
        const int w = std::min(NR, nc - s);
        for (int t = 0; t < mc; t += MR) {
            const double* a = Ap + static_cast<std::size_t>(t) * kc;
            const int h = std::min(MR, mc - t);
            if (h == MR && w == NR) {
                tileFull<V, MR, NV, Sub>(a, b, kc, C + t, j0 + s);
                continue;
            }
            constexpr int L = sizeof(V) / sizeof(double);
            if (NV > 1 && h == MR && w == L) {  // one vector of columns left
                tileFull<V, MR, 1, Sub, NR>(a, b, kc, C + t, j0 + s);
                continue;
            }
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
        const double f = row[col];
        factors[r - r0] = f;
        subtractBody<V>(row, piv, f, a, b);
    }
}

// The base kernels: SSE2 vectors of 2.
constexpr int kBaseMR = 4, kBaseNV = 2;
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

#if VELMORA_HAS_WIDE
// AVX2: vectors of 4, a tile of 6 x 8 in 12 of the 16 registers.
constexpr int kAvx2MR = 6, kAvx2NV = 2;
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

VELMORA_AVX512 inline void subtract512(double* __restrict r, const double* __restrict p, __m512d f, int a, int b) {
    int c = a;
    for (; c + 8 <= b; c += 8)
        _mm512_storeu_pd(r + c, _mm512_sub_pd(_mm512_loadu_pd(r + c), _mm512_mul_pd(_mm512_loadu_pd(p + c), f)));
    if (c < b) {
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
    for (int r = r0; r < r1; ++r) {
        double* row = R[r];
        const double f = row[col];
        factors[r - r0] = f;
        subtract512(row, piv, _mm512_set1_pd(f), a, b);
    }
}
#endif

const Kernel kBase{kBaseMR, kBaseNV * 2, baseAdd, baseSub, baseSubtract, baseDivide, baseEliminate};
#if VELMORA_HAS_WIDE
const Kernel kAvx2{kAvx2MR, kAvx2NV * 4, avx2Add, avx2Sub, avx2Subtract, avx2Divide, avx2Eliminate};
const Kernel kAvx512{kAvx512MR, kAvx512NV * 8, avx512Add, avx512Sub, avx512Subtract, avx512Divide, avx512Eliminate};
#endif

}  // namespace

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

void packBRow(const double* src, int k, int kc, int nc, int nr, double* out) {
    const std::size_t strip = static_cast<std::size_t>(nr) * static_cast<std::size_t>(kc);
    double* dst = out + static_cast<std::size_t>(k) * nr;
    for (int s = 0; s < nc; s += nr, dst += strip) std::copy_n(src + s, std::min(nr, nc - s), dst);
}

}  // namespace velmora::tile
