// The cost of the step recording when nothing is recorded: the Gauss-Jordan
// engine of today called without a record, side by side with the engine as it
// was before it could record (bench/gauss_baseline.cpp), on the same matrices
// (the identity-augmented n x 2n matrix of an inverse). A recorded run of the
// largest recordable matrix is timed for information.
//
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// and compare the medians of Baseline and NoRecord at the same n.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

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

template <bool Baseline>
void run(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Workspace ws;
    ws.MatA.replace(2 * n, n);
    for (auto _ : state) {
        state.PauseTiming();
        load(ws, n, 2 * n);
        state.ResumeTiming();
        if constexpr (Baseline)
            baseline::GaussABaseline(ws);
        else
            GaussA(ws);
        benchmark::DoNotOptimize(ws.MatA.row(0));
    }
}

void BM_GaussBaseline(benchmark::State& state) { run<true>(state); }
void BM_GaussNoRecord(benchmark::State& state) { run<false>(state); }
BENCHMARK(BM_GaussBaseline)->Arg(50)->Arg(200)->Arg(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GaussNoRecord)->Arg(50)->Arg(200)->Arg(600)->Unit(benchmark::kMillisecond);

void BM_GaussRecorded10x20(benchmark::State& state) {
    Workspace ws;
    ws.MatA.replace(20, 10);
    GaussRecord rec;
    for (auto _ : state) {
        state.PauseTiming();
        load(ws, 10, 20);
        state.ResumeTiming();
        GaussA(ws, &rec);
        benchmark::DoNotOptimize(rec.ops.data());
    }
}
BENCHMARK(BM_GaussRecorded10x20)->Unit(benchmark::kMicrosecond);

}  // namespace
