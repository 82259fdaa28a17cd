// How fast 中止 (or Ctrl+C) stops a long routine: the time from the request to
// the routine's end, for the elimination of an inverse, the determinant, the
// product and the zeroing of a large store. A thread asks to stop 40 ms into
// the work (a routine shorter than that at some size is repeated); the desk's
// polls see the request at their next report.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "core/progress.h"
#include "core/workspace.h"
#include "linalg/arith.h"
#include "linalg/det.h"
#include "linalg/gauss.h"

using namespace velmora;
using Clock = std::chrono::steady_clock;

namespace {

struct Stopper : ProgressSink {
    std::atomic<bool> stop{false};
    void progress(double, double) override {
        if (stop) throw CommandCancelled();
    }
};

void fill(Store& s, int rows, int cols, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) s.row(i)[j] = u(rng) / cols + (i == j ? 1 : 0);
}

// Runs prepare, then work with a stop requested 40 ms in; the iteration's
// time is the delay from the request to the end of the routine.
template <class Prepare, class Work>
void stopLatency(benchmark::State& state, Prepare prepare, Work work) {
    for (auto _ : state) {
        prepare();
        Stopper s;
        Clock::time_point asked{};
        std::thread t([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            asked = Clock::now();
            s.stop = true;
        });
        bool stopped = false;
        try {
            progress::Scope scope(&s);
            work();
        } catch (const CommandCancelled&) {
            stopped = true;
        }
        const auto end = Clock::now();
        t.join();
        if (!stopped) {
            state.SkipWithError("the routine ended before the stop was asked");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - asked).count());
    }
}

void BM_StopInverseElimination(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Workspace ws;
    ws.eps = 1e-12;
    ws.MatA.replace(2 * n, n);
    stopLatency(
        state,
        [&] {
            fill(ws.MatA, n, 2 * n, 1);
            ws.rowA = n;
            ws.colA = 2 * n;
        },
        [&] { GaussA(ws, ws.eps); });
}

void BM_StopDeterminant(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Workspace ws;
    ws.eps = 1e-12;
    ws.MatA.replace(n, n);
    stopLatency(
        state,
        [&] {
            fill(ws.MatA, n, n, 2);
            ws.rowA = ws.colA = n;
        },
        [&] { det(ws, ws.eps); });
}

void BM_StopProduct(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Workspace ws;
    ws.MatA.replace(n, n);
    ws.MatB.replace(n, n);
    ws.MatC.replace(n, n);
    fill(ws.MatA, n, n, 3);
    fill(ws.MatB, n, n, 4);
    ws.rowA = ws.colA = ws.rowB = ws.colB = n;
    stopLatency(state, [] {}, [&] {
        for (;;) MProduct(ws);
    });
}

void BM_StopStoreZeroing(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    stopLatency(state, [] {}, [&] {
        for (;;) {
            Store s;
            s.replace(n, n);
        }
    });
}

}  // namespace

BENCHMARK(BM_StopInverseElimination)->Arg(1000)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StopDeterminant)->Arg(2000)->Arg(3000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StopProduct)->Arg(1000)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StopStoreZeroing)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
