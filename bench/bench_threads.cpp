// The Fourier and statistics commands from text to text on one thread and on
// two, paired in one run: every iteration runs the command once on each
// (alternating which goes first, the machine being shared and noisy) and
// checks that both give the same text. Counters: the median time of each and
// the median of the per-iteration ratios ("speed-up" = one thread / two).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "bench/started_program.h"
#include "cli/headless_desk.h"
#include "commands/register_all.h"
#include "core/mattext.h"
#include "core/parallel.h"
#include "core/program.h"
#include "fourier/fourier.h"

using namespace velmora;

namespace {

std::string randomText(int rows, int cols, unsigned seed) {
    Store s;
    s.replace(cols - 1, rows - 1);
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) s(j, i) = u(rng) * 100;
    return matText(s, 0, rows - 1, 0, cols - 1);
}

// A started program with stores large enough for the shapes below.
struct Session : bench::StartedProgram {
    Session(int rows, int cols) {
        const int r = std::max(rows, 200) + 1, c = std::max(cols, 200) + 1;  // a full store shows a message
        for (Store* s : {&ws.MatA, &ws.MatB, &ws.MatC}) s->replace(c, r);
        ws.memATate = ws.memBTate = ws.memCTate = r;
        ws.memAYoko = ws.memBYoko = ws.memCYoko = c;
    }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A is rowsA x colsA; B (when colsB > 0) is colsA x colsB, or rowsA x colsB
// for the cross-correlation (same rows).
void paired(benchmark::State& state, const char* control, int rowsA, int colsA, int rowsB, int colsB) {
    Session s(std::max(rowsA, rowsB), std::max(colsA, colsB));
    const std::string a = randomText(rowsA, colsA, 1);
    const std::string b = colsB > 0 ? randomText(rowsB, colsB, 2) : std::string();
    std::vector<double> one, two, ratio;
    bool same = true;
    for (auto _ : state) {
        double seconds[2] = {0, 0};
        std::string out[2];
        const int first = static_cast<int>(ratio.size() % 2);
        for (int k = 0; k < 2; ++k) {
            const int t = (first + k) % 2;  // 0: one thread, 1: two
            parallel::setThreads(t + 1);
            s.p.setTextA(a);
            if (colsB > 0) s.p.setTextB(b);
            const auto t0 = std::chrono::steady_clock::now();
            s.p.dispatch(control, Event::Click);
            seconds[t] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            out[t] = s.p.textB() + s.p.textC();
        }
        same = same && out[0] == out[1];
        one.push_back(seconds[0]);
        two.push_back(seconds[1]);
        ratio.push_back(seconds[0] / seconds[1]);
        state.SetIterationTime(seconds[0] + seconds[1]);
    }
    parallel::setThreads(0);
    if (!s.desk.messages.empty())
        state.SkipWithError(s.desk.messages.front().text.c_str());
    else if (!same)
        state.SkipWithError("one thread and two gave different texts");
    state.counters["1 thread ms"] = median(one) * 1e3;
    state.counters["2 threads ms"] = median(two) * 1e3;
    state.counters["speed-up"] = median(ratio);
}

// The transform's double sum alone (no text), paired the same way.
void BM_dftDefinition(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> x(n), y(n), re[2], im[2];
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int j = 0; j < n; ++j) {
        x[j] = u(rng);
        y[j] = u(rng);
    }
    std::vector<double> one, two, ratio;
    bool same = true;
    for (auto _ : state) {
        double seconds[2] = {0, 0};
        const int first = static_cast<int>(ratio.size() % 2);
        for (int k = 0; k < 2; ++k) {
            const int t = (first + k) % 2;
            parallel::setThreads(t + 1);
            re[t].assign(n, 0);
            im[t].assign(n, 0);
            const auto t0 = std::chrono::steady_clock::now();
            velmora::dftDefinition(x.data(), y.data(), n, false, re[t].data(), im[t].data());
            seconds[t] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        same = same && re[0] == re[1] && im[0] == im[1];
        one.push_back(seconds[0]);
        two.push_back(seconds[1]);
        ratio.push_back(seconds[0] / seconds[1]);
        state.SetIterationTime(seconds[0] + seconds[1]);
    }
    parallel::setThreads(0);
    if (!same) state.SkipWithError("one thread and two gave different sums");
    state.counters["1 thread ms"] = median(one) * 1e3;
    state.counters["2 threads ms"] = median(two) * 1e3;
    state.counters["speed-up"] = median(ratio);
}
BENCHMARK(BM_dftDefinition)
    ->Arg(128)
    ->Arg(182)
    ->Arg(256)
    ->Arg(500)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Transforms of an n x 2 complex sequence, the fluctuation of an n x 1 column.
void BM_fourie(benchmark::State& st) { paired(st, "frmMain.cmdFourie", st.range(0), 2, 0, 0); }
void BM_finv(benchmark::State& st) { paired(st, "frmMain.cmdFInv", st.range(0), 2, 0, 0); }
void BM_power(benchmark::State& st) { paired(st, "frmMain.cmdPower", st.range(0), 2, 0, 0); }
void BM_fluc(benchmark::State& st) { paired(st, "frmMain.cmdFluc", st.range(0), 1, 0, 0); }
BENCHMARK(BM_fourie)->Arg(128)->Arg(256)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_finv)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_power)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fluc)->Arg(128)->Arg(256)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Cross-correlation of two n x 2 sequences.
void BM_corfunc(benchmark::State& st) { paired(st, "frmMain.cmdCorFunc", st.range(0), 2, st.range(0), 2); }
BENCHMARK(BM_corfunc)->Arg(512)->Arg(1024)->Arg(2000)->Arg(8000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Covariance and correlation matrix of (rows x n) and (n x cols): {rows, n, cols}.
void BM_cov(benchmark::State& st) { paired(st, "frmMain.cmdCov", st.range(0), st.range(1), st.range(1), st.range(2)); }
void BM_cor(benchmark::State& st) { paired(st, "frmMain.cmdCor", st.range(0), st.range(1), st.range(1), st.range(2)); }
BENCHMARK(BM_cov)
    ->Args({100, 100, 100})
    ->Args({300, 300, 300})
    ->Args({500, 500, 500})
    ->Args({200, 2000, 200})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cor)
    ->Args({100, 100, 100})
    ->Args({300, 300, 300})
    ->Args({200, 2000, 200})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Left on one thread: the mean, variance and standard deviation of the rows
// of a rows x cols matrix. The variance command beside the same arithmetic on
// values already in memory ("share" = arithmetic / command): reading the text
// is nearly all of the command, so threads could save a few per cent at most.
void BM_varShare(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0)), cols = static_cast<int>(state.range(1));
    Session s(rows, cols);
    const std::string a = randomText(rows, cols, 1);
    s.p.setTextA(a);
    s.p.setMatA();
    std::vector<double> command, arithmetic;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        s.p.setTextA(a);
        s.p.dispatch("frmMain.cmdVar", Event::Click);
        command.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        t0 = std::chrono::steady_clock::now();
        double total = 0;
        for (int i = 0; i < rows; ++i) {  // as the command does it: the mean, then the squares
            const double* r = s.ws.MatA.row(i);
            double sum = 0, v = 0;
            for (int j = 0; j < cols; ++j) sum = sum + r[j];
            const double m = sum / cols;
            for (int j = 0; j < cols; ++j) v = v + (r[j] - m) * (r[j] - m);
            total = total + v / cols;
        }
        benchmark::DoNotOptimize(total);
        arithmetic.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        state.SetIterationTime(command.back() + arithmetic.back());
    }
    state.counters["command ms"] = median(command) * 1e3;
    state.counters["arithmetic ms"] = median(arithmetic) * 1e3;
    state.counters["share"] = median(arithmetic) / median(command);
}
BENCHMARK(BM_varShare)->Args({1000, 1000})->Args({100, 10000})->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
