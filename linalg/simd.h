#pragma once
// Wider vectors where the processor has them, chosen at run time so that one
// binary runs everywhere. The hot kernels are compiled three times: for the
// base instruction set, for AVX2 (VELMORA_AVX2) and for AVX-512
// (VELMORA_AVX512). All do the same multiplies and adds in the same order,
// element by element, without fused multiply-add (the build forbids
// contraction), so they give the same bits.

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define VELMORA_HAS_WIDE 1
#define VELMORA_AVX2 __attribute__((target("avx2")))
#define VELMORA_AVX512 __attribute__((target("avx512f")))
#else
#define VELMORA_HAS_WIDE 0
#define VELMORA_AVX2
#define VELMORA_AVX512
#endif

namespace velmora::simd {

enum class Level { Base = 0, Avx2 = 1, Avx512 = 2 };

// The widest level the processor (and the system) runs.
Level best();

// The level the kernels use (best() unless set).
Level level();

// Sets the level from now on, at most best(); returns level().
Level useLevel(Level want);

// The name of a level, for benchmark reports and test traces.
const char* name(Level l);

}  // namespace velmora::simd
