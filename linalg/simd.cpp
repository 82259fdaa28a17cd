#include "linalg/simd.h"

#include <atomic>

namespace velmora::simd {

namespace {

bool detect() {
#if VELMORA_HAS_WIDE
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

std::atomic<bool>& state() {
    static std::atomic<bool> on{wideSupported()};
    return on;
}

}  // namespace

bool wideSupported() {
    static const bool supported = detect();
    return supported;
}

bool wide() { return state().load(std::memory_order_relaxed); }

bool useWide(bool on) {
    state().store(on && wideSupported(), std::memory_order_relaxed);
    return wide();
}

}  // namespace velmora::simd
