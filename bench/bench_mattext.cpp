// Reading and writing a 1000 x 1000 matrix text of random 15-digit values.

#include <benchmark/benchmark.h>

#include <random>

#include "core/mattext.h"
#include "core/workspace.h"

namespace {

// Uses the same construction as the file benchmark: a fixed seed, values from -1000 to 1000, a
// 1000 x 1000 text.
std::string bigText() {
    velmora::Store s("MatA");
    s.replace(999, 999);
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int i = 0; i < 1000; ++i)
        for (int j = 0; j < 1000; ++j) s(j, i) = u(rng) * 1000;
    return velmora::matText(s, 0, 999, 0, 999);
}

void BM_setMatA_1000(benchmark::State& state) {
    const std::string text = bigText();
    velmora::Workspace ws;
    ws.startUp("/tmp", 1000);
    for (auto _ : state) {
        velmora::readMatrixText(text, ws.MatA, ws.rowA, ws.colA, velmora::ReadRule::A, ws.memATate + 1,
                                ws.memAYoko + 1);
        // Passing the last cell read to DoNotOptimize keeps the parse from being discarded as
        // unused.
        benchmark::DoNotOptimize(ws.MatA(999, 999));
    }
    state.counters["MB"] = text.size() / 1e6;
}
BENCHMARK(BM_setMatA_1000)->Unit(benchmark::kMillisecond);

void BM_matText_1000(benchmark::State& state) {
    const std::string text = bigText();
    velmora::Workspace ws;
    ws.startUp("/tmp", 1000);
    // Fills MatA once, untimed, so the loop times only writing the text back out.
    velmora::readMatrixText(text, ws.MatA, ws.rowA, ws.colA, velmora::ReadRule::A, 1001, 1001);
    for (auto _ : state) {
        // A new string is built each iteration, so its allocation is part of the measured cost.
        std::string out = velmora::matText(ws.MatA, 0, 999, 0, 999);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_matText_1000)->Unit(benchmark::kMillisecond);

}  // namespace
