// The eigenvalue command on random N x N matrices, and the root finder on a
// random polynomial of degree 200.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "cli/headless_desk.h"
#include "commands/register_all.h"
#include "core/mattext.h"
#include "core/program.h"
#include "poly/solveq.h"

namespace {

using namespace velmora;

std::string randomMatrixText(int n, unsigned seed) {
    Store s("MatA");
    s.replace(n - 1, n - 1);
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) s(j, i) = u(rng);
    return matText(s, 0, n - 1, 0, n - 1);
}

// The whole click: reading A, N determinants, the Vandermonde system, the
// equation text, the root finder and the root list.
void BM_cmdEigenValue(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Registry registry;
    registerAll(registry);
    Workspace ws;
    HeadlessDesk desk;
    Program p(ws, desk, registry);
    p.start("/tmp");
    p.setTextA(randomMatrixText(n, 7));
    std::size_t messages = 0;
    for (auto _ : state) {
        desk.messages.clear();
        p.dispatch("frmMain.cmdEigenValue", Event::Click);
        messages = desk.messages.size();
        benchmark::DoNotOptimize(ws.rootTbl(1, 0));
    }
    // Message boxes of the last run. For N = 200 these are the reader's notice
    // that A fills its memory and the refusal of the Vandermonde system, whose
    // 200 sample points in [0, 2) leave a column without pivot.
    state.counters["messages"] = static_cast<double>(messages);
}
BENCHMARK(BM_cmdEigenValue)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// Degree n from random coefficients in [-1, 1]: the searches soon run away
// and the finder stops with an overflow, so this times the way to a refusal.
std::vector<double> randomCoefficients(int n) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<double> coef(static_cast<std::size_t>(n) + 1);
    for (auto& c : coef) c = u(rng);
    return coef;
}

// Degree n as the product of n / 2 quadratics with real roots in [-1, 1]. The
// fixed start of the factor search copes with few of these at degree 200; with
// this seed every root is found.
std::vector<double> realRootCoefficients(int n) {
    std::mt19937_64 rng(43);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<double> c{1};
    for (int f = 0; f < n / 2; ++f) {
        const double r1 = 2 * u(rng) - 1, r2 = 2 * u(rng) - 1;
        const double p = -(r1 + r2), q = r1 * r2;
        std::vector<double> next(c.size() + 2, 0);
        for (std::size_t i = 0; i < c.size(); ++i) {
            next[i] += c[i];
            next[i + 1] += p * c[i];
            next[i + 2] += q * c[i];
        }
        c.swap(next);
    }
    return c;
}

void runFindRoots(benchmark::State& state, const std::vector<double>& coef) {
    const int n = static_cast<int>(coef.size()) - 1;
    Workspace ws;
    ws.startUp("/tmp");
    RootStatus status = RootStatus::Done;
    for (auto _ : state) {
        ws.vecX.replace(n, 0);
        for (int i = 0; i <= n; ++i) ws.vecX(i) = coef[static_cast<std::size_t>(i)];
        status = findRoots(ws, n);
        benchmark::DoNotOptimize(ws.rootTbl(1, n));
    }
    state.counters["done"] = status == RootStatus::Done ? 1 : 0;
}

void BM_findRoots_random(benchmark::State& state) {
    runFindRoots(state, randomCoefficients(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_findRoots_random)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_findRoots_realRoots(benchmark::State& state) {
    runFindRoots(state, realRootCoefficients(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_findRoots_realRoots)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
