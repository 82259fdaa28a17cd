// The three Fourier commands from A text to B text at N = 200 and N = 2000
// (capacities raised to fit), and the double sum alone.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "cli/headless_desk.h"
#include "commands/register_all.h"
#include "core/mattext.h"
#include "core/program.h"
#include "fourier/fourier.h"

namespace {

// Builds an n x 2 matrix text from a fixed seed: each row j gets two values from -100 to 100, in
// s(0, j) and s(1, j).
std::string sequenceText(int n) {
    velmora::Store s("seq");
    s.replace(1, n - 1);
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int j = 0; j < n; ++j) {
        s(0, j) = u(rng) * 100;
        s(1, j) = u(rng) * 100;
    }
    return velmora::matText(s, 0, n - 1, 0, 1);
}

// Runs one whole command as a click dispatches it. Text A is set again inside each iteration, so
// the timed work is reading A, computing, and writing B.
void runCommand(benchmark::State& state, const char* control) {
    const int n = static_cast<int>(state.range(0));
    velmora::Registry registry;
    velmora::registerAll(registry);
    velmora::Workspace ws;
    velmora::HeadlessDesk desk;
    velmora::Program p(ws, desk, registry);
    p.start("/tmp");
    ws.startUp("/tmp", n + 1);  // an A text of exactly memATate rows would show the A message
    const std::string text = sequenceText(n);
    std::size_t outBytes = 0;
    for (auto _ : state) {
        p.setTextA(text);
        p.dispatch(control, velmora::Event::Click);
        outBytes = p.textB().size();
        benchmark::DoNotOptimize(outBytes);
    }
    // If any message box was shown during the runs, the run fails with the first message's text.
    if (!desk.messages.empty()) state.SkipWithError(desk.messages.front().text.c_str());
    // This is the size of the double sum; at n = 2000 it is 4,000,000 terms.
    state.counters["terms"] = static_cast<double>(n) * n;
    state.counters["B bytes"] = static_cast<double>(outBytes);
}

void BM_cmdFourie(benchmark::State& state) { runCommand(state, "frmMain.cmdFourie"); }
void BM_cmdFInv(benchmark::State& state) { runCommand(state, "frmMain.cmdFInv"); }
void BM_cmdPower(benchmark::State& state) { runCommand(state, "frmMain.cmdPower"); }
BENCHMARK(BM_cmdFourie)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cmdFInv)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cmdPower)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// The O(N^2) sum without reading or writing text.
void BM_dftDefinition(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // re and im are allocated once, outside the timed loop, and each run writes its result into
    // them.
    std::vector<double> x(n), y(n), re(n), im(n);
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int j = 0; j < n; ++j) {
        x[j] = u(rng);
        y[j] = u(rng);
    }
    for (auto _ : state) {
        velmora::dftDefinition(x.data(), y.data(), n, false, re.data(), im.data());
        benchmark::DoNotOptimize(re.data());
    }
    // Counts n*n terms per iteration as a rate and inverts it, giving time per term; at n = 2000
    // each sum has 4,000,000 terms.
    state.counters["ns/term"] =
        benchmark::Counter(static_cast<double>(n) * n, benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_dftDefinition)->Arg(200)->Arg(2000)->Arg(8192)->Unit(benchmark::kMillisecond);

}  // namespace
