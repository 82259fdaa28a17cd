// Loading and saving a matrix file of 1000 x 1000 values (about 18 MB).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "core/mattext.h"
#include "core/store.h"
#include "files/matfile.h"

namespace {

// Builds the 1000 x 1000 text from a fixed seed, so every run reads and writes the same values,
// each from -1000 to 1000.
std::string bigText() {
    velmora::Store s("MatA");
    s.replace(999, 999);
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int i = 0; i < 1000; ++i)
        for (int j = 0; j < 1000; ++j) s(j, i) = u(rng) * 1000;
    return velmora::matText(s, 0, 999, 0, 999);
}

// The process id in the name keeps two benchmark processes running at once from sharing one
// temporary file.
std::string benchFile() {
    return (std::filesystem::temp_directory_path() / ("velmora-bench-" + std::to_string(::getpid()) + ".mat")).string();
}

void BM_writeMatrixFile_1000(benchmark::State& state) {
    const std::string text = bigText(), file = benchFile();
    int failures = 0;
    // A failing write only raises the count; the run is failed after the loop, once the file has
    // been removed.
    for (auto _ : state) velmora::writeMatrixFile(file, text, [&] { ++failures; });
    std::filesystem::remove(file);
    if (failures) state.SkipWithError("file error");
    state.counters["MB"] = text.size() / 1e6;
}
BENCHMARK(BM_writeMatrixFile_1000)->Unit(benchmark::kMillisecond);

void BM_readMatrixFile_1000(benchmark::State& state) {
    const std::string text = bigText(), file = benchFile();
    int failures = 0;
    // The one write that gives the reader its file is untimed, but if it fails the run fails too.
    velmora::writeMatrixFile(file, text, [&] { ++failures; });
    for (auto _ : state) {
        std::string loaded = velmora::readMatrixFile(file, [&] { ++failures; });
        benchmark::DoNotOptimize(loaded.data());
    }
    std::filesystem::remove(file);
    if (failures) state.SkipWithError("file error");
    state.counters["MB"] = text.size() / 1e6;
}
BENCHMARK(BM_readMatrixFile_1000)->Unit(benchmark::kMillisecond);

}  // namespace
