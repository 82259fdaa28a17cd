// Inverse, determinant and product: whole commands at n = 200 (A and B read
// from their texts, the result written as text), and the routines on the
// workspace at n = 1000. A plain step-by-step Gauss-Jordan (the single-step
// routines MatAExch and MatASweap over whole rows) is timed for comparison.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "bench/started_program.h"
#include "cli/headless_desk.h"
#include "commands/register_all.h"
#include "core/mattext.h"
#include "core/parallel.h"
#include "core/program.h"
#include "linalg/arith.h"
#include "linalg/det.h"
#include "linalg/gauss.h"
#include "linalg/inverse.h"
#include "linalg/simd.h"

using namespace velmora;

namespace {

// VELMORA_VECTORS=base|avx2: at most these vectors, even where wider ones are there;
// VELMORA_THREADS=n: the kernels on n threads (default: every core).
const bool baseVectors = [] {
    if (const char* v = std::getenv("VELMORA_VECTORS"))
        simd::useLevel(std::string(v) == "base" ? simd::Level::Base : std::string(v) == "avx2" ? simd::Level::Avx2 : simd::Level::Avx512);
    if (const char* t = std::getenv("VELMORA_THREADS")) parallel::setThreads(std::atoi(t));
    benchmark::AddCustomContext("vectors", simd::name(simd::level()));
    benchmark::AddCustomContext("kernel threads", std::to_string(parallel::threads()));
    return simd::level() == simd::Level::Base;
}();

// A random matrix with a dominant diagonal of 1 (regular, and its
// determinant stays well inside the range of a double).
void fill(Store& s, int n, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int i = 0; i < n; ++i) {
        double* row = s.row(i);
        for (int j = 0; j < n; ++j) row[j] = u(rng) / n;
        row[i] += 1;
    }
}

std::string matrixText(int n, unsigned seed) {
    Store s;
    s.replace(n - 1, n - 1);
    fill(s, n, seed);
    return matText(s, 0, n - 1, 0, n - 1);
}

// A started program with stores large enough for an n x n inverse.
struct Session : bench::StartedProgram {
    explicit Session(int n) {
        const int cap = std::max(n, 200) + 1;  // an A text of exactly memATate rows shows a message
        ws.MatA.replace(2 * cap, cap);
        ws.MatB.replace(cap, cap);
        ws.MatC.replace(cap, cap);
        ws.memATate = ws.memBTate = ws.memCTate = cap;
        ws.memAYoko = 2 * cap;
        ws.memBYoko = ws.memCYoko = cap;
    }
};

// A command on n x n matrices A and B; a message box fails the run unless the
// command may show one (a result replaced after the checks).
void runCommand(benchmark::State& state, const char* control, bool messageAllowed = false) {
    const int n = static_cast<int>(state.range(0));
    Session s(n);
    s.p.setTextA(matrixText(n, 1));
    s.p.setTextB(matrixText(n, 2));
    for (auto _ : state) {
        s.p.dispatch(control, Event::Click);
        benchmark::DoNotOptimize(s.ws.MatA.row(0));
    }
    if (!s.desk.messages.empty() && !messageAllowed) state.SkipWithError(s.desk.messages.front().text.c_str());
}

void BM_InverseCommand(benchmark::State& state) { runCommand(state, "frmMain.cmdInverse"); }
void BM_DetCommand(benchmark::State& state) { runCommand(state, "frmMain.cmdDet"); }
void BM_ProductCommand(benchmark::State& state) { runCommand(state, "frmMain.cmdProduct"); }
void BM_EigenValueCommand(benchmark::State& state) { runCommand(state, "frmMain.cmdEigenValue", true); }
BENCHMARK(BM_InverseCommand)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EigenValueCommand)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetCommand)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductCommand)->Arg(200)->Unit(benchmark::kMillisecond);

// The routines alone: A is loaded again (untimed) before every run.
void BM_InvA(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Session s(n);
    for (auto _ : state) {
        state.PauseTiming();
        fill(s.ws.MatA, n, 1);
        s.ws.rowA = s.ws.colA = n;
        s.ws.eps = std::pow(0.1, 10);
        state.ResumeTiming();
        if (InvA(s.ws, s.ws.eps) != 1) state.SkipWithError("singular");
    }
}
BENCHMARK(BM_InvA)->Arg(200)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_det(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Session s(n);
    for (auto _ : state) {
        state.PauseTiming();
        fill(s.ws.MatA, n, 1);
        s.ws.rowA = s.ws.colA = n;
        s.ws.eps = std::pow(0.1, 15);
        state.ResumeTiming();
        benchmark::DoNotOptimize(det(s.ws, s.ws.eps));
    }
}
BENCHMARK(BM_det)->Arg(200)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_MProduct(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Session s(n);
    fill(s.ws.MatA, n, 1);
    fill(s.ws.MatB, n, 2);
    s.ws.rowA = s.ws.colA = s.ws.rowB = s.ws.colB = n;
    for (auto _ : state) {
        MProduct(s.ws);
        benchmark::DoNotOptimize(s.ws.MatC.row(0));
    }
}
BENCHMARK(BM_MProduct)->Arg(200)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// Gauss-Jordan of the augmented matrix one whole step at a time, for comparison.
void BM_InvAPlainSteps(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Session s(n);
    Workspace& ws = s.ws;
    for (auto _ : state) {
        state.PauseTiming();
        fill(ws.MatA, n, 1);
        for (int i = 0; i < n; ++i) {
            double* row = ws.MatA.row(i);
            std::fill(row + n, row + 2 * n, 0.0);
            row[n + i] = 1;
        }
        ws.rowA = n;
        ws.colA = 2 * n;
        ws.eps = std::pow(0.1, 10);
        state.ResumeTiming();
        int i = 0, skip = 0;
        do {
            ws.pivRow = i;
            ws.pivCol = skip + i;
            if (std::fabs(ws.MatA(skip + i, i)) < ws.eps) {
                if (MatAExch(ws, ws.eps) == 0) ++skip;
            } else {
                MatASweap(ws);
                ++i;
            }
        } while (i <= ws.rowA - 1 && skip + i <= ws.colA - 1);
    }
}
BENCHMARK(BM_InvAPlainSteps)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
