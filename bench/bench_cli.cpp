// velmora-cli inv on a 1000 x 1000 file, end to end (read, compute, write):
// the binary as a shell runs it against the same command run in this process.
// The goal: the binary within 1.5 times the in-process time.
//
// Reading and writing a full-precision text (17 significant digits, TABs, LF)
// of n x n values as velmora-cli does: BM_ReadText (the file read whole,
// handed on as matrix text, sized, read into a store made beforehand) and
// BM_WriteText (a store's text made, its line ends written into a file). Counters: the text's
// bytes per second of CPU time (bench/compare_numpy.py sets them beside
// numpy.loadtxt and numpy.savetxt).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_input.h"
#include "cli/cli_output.h"
#include "cli/command_mode.h"
#include "commands/register_all.h"
#include "core/mattext.h"
#include "core/store.h"

extern char** environ;

namespace {

// A random matrix with a heavy diagonal, so that it has an inverse.
const std::string& inputFile() {
    static const std::string file = [] {
        velmora::Store s("MatA");
        s.replace(999, 999);
        std::mt19937_64 rng(7);
        std::uniform_real_distribution<double> u(-1, 1);
        for (int i = 0; i < 1000; ++i)
            for (int j = 0; j < 1000; ++j) s(j, i) = u(rng) + (i == j ? 1000 : 0);
        const std::string path =
            (std::filesystem::temp_directory_path() / ("velmora-bench-cli-" + std::to_string(::getpid()) + ".mat")).string();
        std::ofstream(path, std::ios::binary) << velmora::matText(s, 0, 999, 0, 999);
        return path;
    }();
    return file;
}

struct RemoveInput {
    ~RemoveInput() {
        std::error_code ec;
        std::filesystem::remove(inputFile(), ec);
    }
} removeInput;

void BM_cliInverse1000_InProcess(benchmark::State& state) {
    velmora::Registry registry;
    velmora::registerAll(registry);
    std::string file = inputFile();
    std::vector<std::string> args{"velmora-cli", "inv", "-a", file};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    for (auto _ : state) {
        std::ofstream out("/dev/null", std::ios::binary);
        std::ostringstream err;
        const int exit = velmora::cli::runCommandMode(registry, static_cast<int>(argv.size()), argv.data(), out, err);
        if (exit != 0) state.SkipWithError(("exit " + std::to_string(exit) + ": " + err.str()).c_str());
    }
}
BENCHMARK(BM_cliInverse1000_InProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_cliInverse1000_Binary(benchmark::State& state) {
    std::string file = inputFile();
    std::string program = VELMORA_CLI, command = "inv", flag = "-a";
    char* argv[] = {program.data(), command.data(), flag.data(), file.data(), nullptr};
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        int status = 0;
        const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0 || ::waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("velmora-cli failed");
    }
}
BENCHMARK(BM_cliInverse1000_Binary)->Unit(benchmark::kMillisecond)->UseRealTime();

// A full-precision n x n text as other programs write it (%.17g, TABs, LF).
const std::string& fullText(int n) {
    static std::map<int, std::string> files;
    auto [it, fresh] = files.try_emplace(n);
    if (fresh) {
        std::mt19937_64 rng(static_cast<unsigned>(n));
        std::uniform_real_distribution<double> u(-1, 1);
        std::string text;
        char buf[40];
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const int len = std::snprintf(buf, sizeof buf, "%.17g", u(rng) / n + (i == j ? 1 : 0));
                text.append(buf, static_cast<std::size_t>(len));
                text.push_back(j + 1 < n ? '\t' : '\n');
            }
        it->second = (std::filesystem::temp_directory_path() /
                      ("velmora-bench-text-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".txt"))
                         .string();
        std::ofstream(it->second, std::ios::binary) << text;
    }
    return it->second;
}

struct RemoveTexts {
    ~RemoveTexts() {
        for (int n : {1000, 3000}) {
            const std::string path = (std::filesystem::temp_directory_path() /
                                      ("velmora-bench-text-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".txt"))
                                         .string();
            std::remove(path.c_str());
        }
    }
} removeTexts;

double cpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void BM_ReadText(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string& file = fullText(n);
    const auto bytes = static_cast<double>(std::filesystem::file_size(file));
    // The store the numbers go to is made beforehand: its making belongs to
    // the command's stores, not to the text.
    velmora::Store s("MatA");
    s.replace(n, n);
    double cpu = 0;
    for (auto _ : state) {
        const double t0 = cpuSeconds();
        std::vector<std::string> notes;
        const std::string text = velmora::cli::toMatrixText(velmora::cli::readInput(file), {}, file, notes);
        long long rows = 0, cols = 0;
        velmora::cli::matrixTextSize(text, rows, cols);
        int r = 0, c = 0;
        velmora::readMatrixText(text, s, r, c, velmora::ReadRule::A, static_cast<int>(rows + 1),
                                static_cast<int>(cols + 1));
        if (r != n || c != n) state.SkipWithError("not read whole");
        cpu += cpuSeconds() - t0;
    }
    state.counters["MB_per_cpu_s"] = bytes * static_cast<double>(state.iterations()) / cpu / 1e6;
    state.counters["bytes"] = bytes;
}
BENCHMARK(BM_ReadText)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_WriteText(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    velmora::Store s("MatC");
    s.replace(n - 1, n - 1);
    std::mt19937_64 rng(static_cast<unsigned>(n));
    std::uniform_real_distribution<double> u(-1, 1);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) s(j, i) = u(rng) / n + (i == j ? 1 : 0);
    const std::string out = fullText(n) + ".out";
    double cpu = 0, bytes = 0;
    for (auto _ : state) {
        const double t0 = cpuSeconds();
        const std::string text = velmora::matText(s, 0, n - 1, 0, n - 1);
        std::FILE* f = std::fopen(out.c_str(), "wb");
        velmora::cli::writeText({{"C", text}}, "\n", [&](std::string_view piece) {
            return std::fwrite(piece.data(), 1, piece.size(), f) == piece.size();
        });
        std::fclose(f);
        cpu += cpuSeconds() - t0;
        bytes = static_cast<double>(text.size());
    }
    std::remove(out.c_str());
    state.counters["MB_per_cpu_s"] = bytes * static_cast<double>(state.iterations()) / cpu / 1e6;
    state.counters["bytes"] = bytes;
}
BENCHMARK(BM_WriteText)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
