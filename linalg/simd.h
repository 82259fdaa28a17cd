#pragma once
// Wider vectors where the processor has them, chosen at run time so that one
// binary runs everywhere. The hot kernels are compiled twice: for the base
// instruction set and for AVX2 (VELMORA_WIDE). Both do the same multiplies and
// adds in the same order, without fused multiply-add (the build forbids
// contraction and AVX2 alone does not enable FMA), so they give the same bits.

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define VELMORA_HAS_WIDE 1
#define VELMORA_WIDE __attribute__((target("avx2")))
#else
#define VELMORA_HAS_WIDE 0
#define VELMORA_WIDE
#endif

namespace velmora::simd {

// True when the processor runs the wide kernels.
bool wideSupported();

// True when the kernels use their wide versions (by default wherever supported).
bool wide();

// Turns the wide kernels on (only where supported) or off; returns wide().
bool useWide(bool on);

}  // namespace velmora::simd
