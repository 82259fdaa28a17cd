// The cost of the step recording when nothing is recorded: the Gauss-Jordan
// engine of today called without a record, side by side with the engine as it
// was before it could record (bench/gauss_baseline.cpp), on the same matrices
// (the identity-augmented n x 2n matrix of an inverse). BaselineCopy is the
// old engine compiled a second time: how far it differs from Baseline is what
// code placement alone does to these timings. A recorded run of the
// largest recordable matrix is timed for information.
//
// Run with --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true
// --benchmark_report_aggregates_only=true and compare the medians of Baseline
// and NoRecord at the same n.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "bench/gauss_baseline.h"
#include "core/workspace.h"
#include "linalg/gauss.h"

using namespace velmora;

namespace {

void load(Workspace& ws, int n, int cols) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int i = 0; i < n; ++i) {
        double* row = ws.MatA.row(i);
        for (int j = 0; j < cols; ++j) row[j] = 0;
        for (int j = 0; j < n; ++j) row[j] = u(rng) / n;
        row[i] += 1;
        if (cols == 2 * n) row[n + i] = 1;
    }
    ws.rowA = n;
    ws.colA = cols;
    ws.eps = std::pow(0.1, 10);
}

// Each run starts from the same matrix, copied in (the copy is timed in both,
// so the difference is the engine's alone).
enum class Engine { Baseline, BaselineCopy, NoRecord };

template <Engine E>
void run(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Workspace ws;
    ws.MatA.replace(2 * n, n);
    load(ws, n, 2 * n);
    const std::size_t cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(2 * n + 1);
    std::vector<double> start(ws.MatA.row(0), ws.MatA.row(0) + cells);
    for (auto _ : state) {
        std::copy(start.begin(), start.end(), ws.MatA.row(0));
        if constexpr (E == Engine::Baseline)
            baseline::GaussABaseline(ws);
        else if constexpr (E == Engine::BaselineCopy)
            baseline_copy::GaussABaseline(ws);
        else
            GaussA(ws, ws.eps);
        benchmark::DoNotOptimize(ws.MatA.row(0));
    }
}

void BM_GaussBaseline(benchmark::State& state) { run<Engine::Baseline>(state); }
void BM_GaussBaselineCopy(benchmark::State& state) { run<Engine::BaselineCopy>(state); }
void BM_GaussNoRecord(benchmark::State& state) { run<Engine::NoRecord>(state); }
BENCHMARK(BM_GaussBaseline)->Arg(10)->Arg(50)->Arg(200)->Arg(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GaussBaselineCopy)->Arg(10)->Arg(50)->Arg(200)->Arg(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GaussNoRecord)->Arg(10)->Arg(50)->Arg(200)->Arg(600)->Unit(benchmark::kMicrosecond);

void BM_GaussRecorded10x20(benchmark::State& state) {
    Workspace ws;
    ws.MatA.replace(20, 10);
    GaussRecord rec;
    for (auto _ : state) {
        state.PauseTiming();
        load(ws, 10, 20);
        state.ResumeTiming();
        GaussA(ws, ws.eps, &rec);
        benchmark::DoNotOptimize(rec.ops.data());
    }
}
BENCHMARK(BM_GaussRecorded10x20)->Unit(benchmark::kMicrosecond);

}  // namespace
