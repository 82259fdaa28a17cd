#pragma once
// Threads for the numerical kernels. The kernels use OpenMP (GCC's libgomp,
// which comes with the compiler): each thread takes whole rows or whole blocks
// of rows, and every element still goes through the same operations in the
// same order as on one thread, so the results do not depend on the number of
// threads. A kernel runs in parallel only when its work exceeds a threshold,
// below which starting the threads would cost more than it saves.

#ifdef _OPENMP
#include <omp.h>
#endif

namespace velmora::parallel {

// Multiply-adds below which a kernel stays on one thread.
constexpr double kMinWork = 1 << 20;

// The number of threads the kernels use (1 without OpenMP).
inline int threads() {
#ifdef _OPENMP
    return omp_get_max_threads();
#else
    return 1;
#endif
}

// Sets the number of threads the kernels use from now on (at least 1).
inline void setThreads(int n) {
#ifdef _OPENMP
    omp_set_num_threads(n < 1 ? 1 : n);
#else
    (void)n;
#endif
}

}  // namespace velmora::parallel
