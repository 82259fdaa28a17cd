// The numerical checks at order 200: each checked command against the same
// command with the checks turned off (same input, same texts), and each
// fallback path (the check that fails and the sound result computed in its
// place) against LAPACK's own solution of the same problem.

#include <benchmark/benchmark.h>
#include <lapacke.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "checks/eigen.h"
#include "checks/linear.h"
#include "checks/null_space.h"
#include "checks/roots.h"
#include "bench/started_program.h"
#include "cli/headless_desk.h"
#include "commands/register_all.h"
#include "core/mattext.h"
#include "core/program.h"

using namespace velmora;

namespace {

constexpr int kN = 200;

std::vector<double> randomMatrix(int n, unsigned seed, bool dominant) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<double> a(static_cast<std::size_t>(n) * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) a[i * n + j] = dominant ? u(rng) / n + (i == j ? 1 : 0) : u(rng);
    return a;
}

std::vector<double> symmetric(int n, unsigned seed) {
    std::vector<double> a = randomMatrix(n, seed, false);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < i; ++j) a[j * n + i] = a[i * n + j];
    return a;
}

std::string textOf(const std::vector<double>& a, int rows, int cols) {
    Store s;
    s.replace(cols - 1, rows - 1);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) s(j, i) = a[i * cols + j];
    return matText(s, 0, rows - 1, 0, cols - 1);
}

struct Session : bench::StartedProgram {
    Session() {
        ws.startUp("/tmp", 2 * kN + 2);
    }
};

// A command on fixed texts; range(0) = 1 with the checks, 0 without.
void runCommand(benchmark::State& state, const char* control, const std::string& a, const std::string& b) {
    Session s;
    s.ws.checkResults = state.range(0) == 1;
    for (auto _ : state) {
        s.p.setTextA(a);
        s.p.setTextB(b);
        s.desk.messages.clear();
        s.p.dispatch(control, Event::Click);
        benchmark::DoNotOptimize(s.p.textB());
    }
    state.counters["messages"] = static_cast<double>(s.desk.messages.size());
}

const std::string& dominantText() {
    static const std::string t = textOf(randomMatrix(kN, 1, true), kN, kN);
    return t;
}
const std::string& uniformText() {
    static const std::string t = textOf(randomMatrix(kN, 2, false), kN, kN);
    return t;
}
const std::string& rhsText() {
    static const std::string t = textOf(randomMatrix(kN, 3, false), kN, 1);
    return t;
}

std::vector<double> polynomialCoefficients() {
    std::vector<double> c = randomMatrix(kN + 1, 4, false);
    c.resize(kN + 1);
    return c;
}

// Commands where the specified result passes (a diagonally dominant matrix).
void BM_Inverse(benchmark::State& s) { runCommand(s, "frmMain.cmdInverse", dominantText(), ""); }
void BM_AXB(benchmark::State& s) { runCommand(s, "frmMain.cmdAXB", dominantText(), rhsText()); }
void BM_ABA(benchmark::State& s) { runCommand(s, "frmMain.cmdABA", dominantText(), dominantText()); }
void BM_Det(benchmark::State& s) { runCommand(s, "frmMain.cmdDet", dominantText(), ""); }
// Commands on a matrix uniform in [-1, 1], where the specified result fails
// at this order and the fallback is shown.
void BM_InverseFallback(benchmark::State& s) { runCommand(s, "frmMain.cmdInverse", uniformText(), ""); }
// Eigenvalues: the sampled polynomial fails at this order, so the checked
// command shows LAPACK's eigenvalues.
void BM_EigenValue(benchmark::State& s) { runCommand(s, "frmMain.cmdEigenValue", uniformText(), ""); }
// Roots of a random polynomial of degree 200.
void BM_AlgebraicEquation(benchmark::State& s) {
    static const std::string t = textOf(polynomialCoefficients(), 1, kN + 1);
    runCommand(s, "frmMain.cmdAEq", t, "");
}
// Low degrees, where Bairstow's roots pass: the cubic x^3 - 6x^2 + 11x - 6 and
// (x^2 + 1)(x^2 + 4) ... (x^2 + 36).
void BM_AlgebraicEquationCubic(benchmark::State& s) { runCommand(s, "frmMain.cmdAEq", "1\t-6\t11\t-6", ""); }
void BM_AlgebraicEquation12(benchmark::State& s) {
    static const std::string t = [] {
        std::vector<double> c{1};
        for (int k = 1; k <= 6; ++k) {
            std::vector<double> r(c.size() + 2, 0.0);
            for (std::size_t i = 0; i < c.size(); ++i) {
                r[i] += c[i];
                r[i + 2] += c[i] * k * k;
            }
            c = r;
        }
        return textOf(c, 1, static_cast<int>(c.size()));
    }();
    runCommand(s, "frmMain.cmdAEq", t, "");
}
// Eigenvectors of a symmetric matrix for 10 of its eigenvalues.
void BM_EigenVector(benchmark::State& s) {
    static const std::vector<double> a = symmetric(kN, 5);
    static const std::string b = [] {
        std::vector<double> f = a, w(kN);
        LAPACKE_dsyev(LAPACK_ROW_MAJOR, 'N', 'U', kN, f.data(), kN, w.data());
        std::string t;
        for (int i = 0; i < kN; i += kN / 10) t += numText(w[i]) + "\t 0\r\n";
        return t;
    }();
    runCommand(s, "frmMain.cmdEigenVector", textOf(a, kN, kN), b);
}

BENCHMARK(BM_Inverse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AXB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ABA)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Det)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InverseFallback)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EigenValue)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_AlgebraicEquation)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlgebraicEquationCubic)->Arg(0)->Arg(1);
BENCHMARK(BM_AlgebraicEquation12)->Arg(0)->Arg(1);
BENCHMARK(BM_EigenVector)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// ---------------------------------------------------------------- checked against unchecked
// The inverse, AX = B and the determinant at orders 200 and 1000, with the
// checks (range(0) = 1) and without (0), on inputs whose specified result
// stands: uniform in [-1, 1] for the inverse and AX = B, I + uniform / n for
// the determinant (a uniform matrix of order 1000 has a determinant beyond the
// number range). Timed as CPU time of the whole process (the eliminations
// use every core, the checks one), and in wall time beside it.
void runAtOrder(benchmark::State& state, const char* control) {
    static std::map<int, std::array<std::string, 3>> texts;
    const int n = static_cast<int>(state.range(1));
    auto& t = texts[n];
    if (t[0].empty()) {
        t[0] = textOf(randomMatrix(n, 11, false), n, n);
        t[1] = textOf(randomMatrix(n, 12, true), n, n);
        t[2] = textOf(randomMatrix(n, 13, false), n, 1);
    }
    bench::StartedProgram s;
    s.ws.startUp("/tmp", 2 * n + 2);
    s.ws.checkResults = state.range(0) == 1;
    const bool det = std::string(control) == "frmMain.cmdDet";
    for (auto _ : state) {
        s.p.setTextA(det ? t[1] : t[0]);
        s.p.setTextB(t[2]);
        s.desk.messages.clear();
        s.p.dispatch(control, Event::Click);
        benchmark::DoNotOptimize(s.p.textB());
    }
    state.counters["messages"] = static_cast<double>(s.desk.messages.size());
}
void BM_CheckedInverse(benchmark::State& s) { runAtOrder(s, "frmMain.cmdInverse"); }
void BM_CheckedAXB(benchmark::State& s) { runAtOrder(s, "frmMain.cmdAXB"); }
void BM_CheckedDet(benchmark::State& s) { runAtOrder(s, "frmMain.cmdDet"); }
BENCHMARK(BM_CheckedInverse)->ArgsProduct({{0, 1}, {200, 1000}})->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckedAXB)->ArgsProduct({{0, 1}, {200, 1000}})->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckedDet)->ArgsProduct({{0, 1}, {200, 1000}})->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- fallback paths
// Each against LAPACK's own solution of the same problem.

// Inverse: the check of a wrong result and the partial pivoting solution,
// against dgetrf + dgetri.
void BM_FallbackInverse(benchmark::State& state) {
    const std::vector<double> a = randomMatrix(kN, 2, false);
    std::vector<double> wrong(a.size(), 0.0);
    for (int i = 0; i < kN; ++i) wrong[i * kN + i] = 1;
    for (auto _ : state) {
        const checks::SystemCheck c = checks::checkSystem(a.data(), kN, nullptr, kN, wrong.data());
        benchmark::DoNotOptimize(c.x.data());
    }
}
void BM_LapackInverse(benchmark::State& state) {
    const std::vector<double> a = randomMatrix(kN, 2, false);
    std::vector<lapack_int> ipiv(kN);
    for (auto _ : state) {
        std::vector<double> f = a;
        LAPACKE_dgetrf(LAPACK_ROW_MAJOR, kN, kN, f.data(), kN, ipiv.data());
        LAPACKE_dgetri(LAPACK_ROW_MAJOR, kN, f.data(), kN, ipiv.data());
        benchmark::DoNotOptimize(f.data());
    }
}
// Determinant: the check of a wrong value against dgetrf.
void BM_FallbackDet(benchmark::State& state) {
    const std::vector<double> a = randomMatrix(kN, 1, true);
    for (auto _ : state) benchmark::DoNotOptimize(checks::checkDeterminant(a.data(), kN, 12345.0).det);
}
void BM_LapackDet(benchmark::State& state) {
    const std::vector<double> a = randomMatrix(kN, 1, true);
    std::vector<lapack_int> ipiv(kN);
    for (auto _ : state) {
        std::vector<double> f = a;
        LAPACKE_dgetrf(LAPACK_ROW_MAJOR, kN, kN, f.data(), kN, ipiv.data());
        benchmark::DoNotOptimize(f.data());
    }
}
// Eigenvalues: the check of wrong values and the expanded equation, against dgeev.
void BM_FallbackEigenvalues(benchmark::State& state) {
    const std::vector<double> a = randomMatrix(kN, 2, false);
    const std::vector<checks::Complex> wrong(kN, checks::Complex(1e6, 0));
    for (auto _ : state) {
        const checks::EigenCheck c = checks::checkEigenvalues(a.data(), kN, wrong);
        benchmark::DoNotOptimize(checks::expand(c.values, 1).data());
    }
}
void BM_LapackEigenvalues(benchmark::State& state) {
    const std::vector<double> a = randomMatrix(kN, 2, false);
    std::vector<double> wr(kN), wi(kN);
    for (auto _ : state) {
        std::vector<double> f = a;
        LAPACKE_dgeev(LAPACK_ROW_MAJOR, 'N', 'N', kN, f.data(), kN, wr.data(), wi.data(), nullptr, kN, nullptr, kN);
        benchmark::DoNotOptimize(wr.data());
    }
}
// Roots: companion eigenvalues with Newton refinement against dgeev of the
// companion matrix.
std::vector<double> polynomial() { return polynomialCoefficients(); }
void BM_FallbackRoots(benchmark::State& state) {
    const std::vector<double> c = polynomial();
    const std::vector<checks::Complex> wrong(kN, checks::Complex(1e6, 0));
    for (auto _ : state) benchmark::DoNotOptimize(checks::checkRoots(c, wrong).roots.data());
}
void BM_LapackRoots(benchmark::State& state) {
    const std::vector<double> c = polynomial();
    std::vector<double> wr(kN), wi(kN);
    for (auto _ : state) {
        std::vector<double> comp(static_cast<std::size_t>(kN) * kN, 0.0);
        for (int j = 0; j < kN; ++j) comp[j] = -c[j + 1] / c[0];
        for (int i = 1; i < kN; ++i) comp[i * kN + i - 1] = 1;
        LAPACKE_dgeev(LAPACK_ROW_MAJOR, 'N', 'N', kN, comp.data(), kN, wr.data(), wi.data(), nullptr, kN, nullptr, kN);
        benchmark::DoNotOptimize(wr.data());
    }
}
// Eigenvectors: the null space of one A - lambda I against dgesvd alone.
void BM_FallbackNullSpace(benchmark::State& state) {
    const std::vector<double> a = symmetric(kN, 5);
    std::vector<double> f = a, w(kN);
    LAPACKE_dsyev(LAPACK_ROW_MAJOR, 'N', 'U', kN, f.data(), kN, w.data());
    for (auto _ : state) {
        int r = 0;
        benchmark::DoNotOptimize(checks::nullSpace(a.data(), kN, w[0], r, true).data());
    }
}
void BM_LapackNullSpace(benchmark::State& state) {
    const std::vector<double> a = symmetric(kN, 5);
    std::vector<double> f = a, w(kN), s(kN), vt(static_cast<std::size_t>(kN) * kN), superb(kN);
    LAPACKE_dsyev(LAPACK_ROW_MAJOR, 'N', 'U', kN, f.data(), kN, w.data());
    for (auto _ : state) {
        std::vector<double> m = a;
        for (int i = 0; i < kN; ++i) m[i * kN + i] -= w[0];
        LAPACKE_dgesvd(LAPACK_ROW_MAJOR, 'N', 'A', kN, kN, m.data(), kN, s.data(), nullptr, 1, vt.data(), kN,
                       superb.data());
        benchmark::DoNotOptimize(vt.data());
    }
}

BENCHMARK(BM_FallbackInverse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LapackInverse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FallbackDet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LapackDet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FallbackEigenvalues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LapackEigenvalues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FallbackRoots)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LapackRoots)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FallbackNullSpace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LapackNullSpace)->Unit(benchmark::kMillisecond);

}  // namespace
