#pragma once
// Running the real velmora-cli binary from a test: each test works in its own
// temporary folder, which the fixture removes when the test ends.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

namespace velmora::testing {

namespace fs = std::filesystem;

struct CliRun {
    int exit = -1;
    std::string out, err;
};

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The folder of the running test; set by CliScratch.
inline fs::path& currentScratch() {
    static fs::path dir;
    return dir;
}

// A fresh folder of its own for every test (mkdtemp), removed with everything
// in it when the test ends, whether it passed or failed.
class CliScratch : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velmora-cli-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "cannot make a temporary folder";
        currentScratch() = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(currentScratch(), ec);
        EXPECT_FALSE(ec) << "cannot remove " << currentScratch() << ": " << ec.message();
        currentScratch().clear();
    }
};

// The folder of the running test.
inline const fs::path& scratch() {
    if (currentScratch().empty()) throw std::logic_error("a CLI test must use the CliScratch fixture");
    return currentScratch();
}

inline std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

inline fs::path writeFile(const std::string& name, const std::string& text) {
    fs::path p = scratch() / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

// Runs a shell command line with standard input from `inFile` (or /dev/null)
// and standard output and error captured.
inline CliRun runShell(const std::string& line, const std::string& inFile = "/dev/null") {
    const fs::path out = scratch() / "run-out", err = scratch() / "run-err";
    const std::string cmd = "( " + line + " ) <'" + inFile + "' >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(cmd.c_str());
    CliRun r;
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

// Runs velmora-cli with arguments (already quoted for the shell) and a standard input.
inline CliRun cli(const std::string& args, const std::string& input = "") {
    const fs::path in = writeFile("run-in", input);
    return runShell("'" + std::string(VELMORA_CLI) + "' " + args, in.string());
}

// Runs a shell command line (a pipeline) with standard output and error captured.
inline CliRun shell(const std::string& line) { return runShell(line); }

}  // namespace velmora::testing
