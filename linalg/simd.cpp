/*
 * Detects the widest vector level the processor supports once, on the first call of best(). It
 * also keeps a process-wide level for the kernels to read, which starts at best() and can be
 * lowered but never raised above it.
 */
#include "linalg/simd.h"

#include <algorithm>
#include <atomic>

namespace velmora::simd {

namespace {

Level detect() {
#if VELMORA_HAS_WIDE
    __builtin_cpu_init();
    // The runtime's checks include the system's support for the wider registers.
    if (__builtin_cpu_supports("avx512f")) return Level::Avx512;
    if (__builtin_cpu_supports("avx2")) return Level::Avx2;
#endif
    return Level::Base;
}

std::atomic<Level>& state() {
    static std::atomic<Level> on{best()};
    return on;
}

}  // namespace

Level best() {
    static const Level l = detect();
    return l;
}

Level level() { return state().load(std::memory_order_relaxed); }

Level useLevel(Level want) {
    // Relaxed order is used because the level is a lone flag and no other data is published with
    // it.
    state().store(std::min(want, best()), std::memory_order_relaxed);
    return level();
}

const char* name(Level l) {
    switch (l) {
        case Level::Avx512: return "AVX-512";
        case Level::Avx2: return "AVX2";
        case Level::Base: break;
    }
    return "base";
}

}  // namespace velmora::simd
