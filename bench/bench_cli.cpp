// velmora-cli inv on a 1000 x 1000 file, end to end (read, compute, write):
// the binary as a shell runs it against the same command run in this process.
// The goal: the binary within 1.5 times the in-process time.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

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

}  // namespace
