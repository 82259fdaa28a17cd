#pragma once
// Threads for the numerical kernels: a small pool of our own threads that
// sleep on a condition variable between jobs. (OpenMP's runtime keeps its
// threads spinning after each parallel region; on a machine whose cores are
// busy with other work that made the kernels slower on two threads than on
// one.) A job is a count of independent items, such as blocks of rows; the
// calling thread takes part, and items go to whichever thread is free. Every
// element still goes through the same operations in the same order as on one
// thread, so the results do not depend on the number of threads.

#include <functional>

namespace velmora::parallel {

// Multiply-adds below which a kernel stays on one thread: starting the
// threads would cost more than it saves.
constexpr double kMinWork = 1 << 20;

// The number of threads a job may use (the processor's cores unless set).
int threads();

// Sets the number of threads from now on; 0 or less means the processor's cores.
void setThreads(int n);

// Runs body(i) for i = 0..count-1. With threaded set, on up to threads() threads,
// in no particular order; otherwise, or when the pool is busy with another
// caller's job, or from inside a job, on the calling thread in order. An
// exception thrown by body is thrown again here once every thread has stopped.
void forEach(int count, bool threaded, const std::function<void(int)>& body);

}  // namespace velmora::parallel
