// velmora-cli --out: the old file stays whole until the new one is complete,
// through the binary.

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/cli_support.h"

namespace fs = std::filesystem;
using namespace velmora::testing;

namespace {

class CliSave : public CliScratch {};

int lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

}  // namespace

// A save that fails halfway (here the file size limit stops the write after
// 4 KB, a file system full or failing as far as the program can tell) leaves the old file byte for byte, and no temporary file beside it.
TEST_F(CliSave, OutFailingHalfwayLeavesTheOldFileWhole) {
    std::string big;
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < 40; ++j) big += (j ? "\t" : "") + std::to_string(i * 40 + j) + ".123456789";
        big += "\r\n";
    }
    const fs::path a = writeFile("big.mat", big);
    const fs::path folder = scratch() / "out";
    fs::create_directory(folder);
    const fs::path target = folder / "result.mat";
    const std::string old = "old\r\n1\t2\r\n";
    std::ofstream(target, std::ios::binary) << old;
    // The limit in 512-byte blocks (as /bin/sh counts them; bash counts KB: 8 KB then).
    const CliRun r = shell("trap '' XFSZ; ulimit -f 8; exec '" + std::string(VELMORA_CLI) + "' trans -a " + quoted(a) +
                           " --out " + quoted(target));
    EXPECT_EQ(r.exit, 2) << r.err;
    EXPECT_EQ(lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("書き込めません"), std::string::npos) << r.err;
    EXPECT_EQ(slurp(target), old);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"result.mat"}) << "a temporary file was left behind";
    // Without the limit the same save succeeds: the limit was what stopped it.
    const CliRun ok = cli("trans -a " + quoted(a) + " --out " + quoted(target));
    ASSERT_EQ(ok.exit, 0) << ok.err;
    EXPECT_GT(fs::file_size(target), 8192u);
}

// A reader opening the --out file by its name sees the old contents or the
// new ones, never a part: the name is never opened for writing, truncated or
// removed, only given to the finished file (checked with inotify, which
// records every change made under the name).
TEST_F(CliSave, OutNameNeverShowsAPartialFile) {
    const fs::path a = writeFile("a.mat", "2\t0\r\n0\t4\r\n");
    const fs::path folder = scratch() / "watched";
    fs::create_directory(folder);
    const fs::path target = folder / "result.mat";
    std::ofstream(target, std::ios::binary) << "old\r\n";
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, folder.c_str(),
                                  IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                      IN_ATTRIB | IN_OPEN),
              0);
    const CliRun r = cli("inv --out " + quoted(target) + " -a " + quoted(a));
    ASSERT_EQ(r.exit, 0) << r.err;
    std::vector<std::uint32_t> onTarget;
    alignas(inotify_event) char buf[1 << 16];
    for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;)
        for (char* p = buf; p < buf + n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(p);
            if (ev->len > 0 && std::string(ev->name) == "result.mat") onTarget.push_back(ev->mask);
            p += sizeof(inotify_event) + ev->len;
        }
    ::close(watch);
    bool given = false;
    for (const std::uint32_t mask : onTarget) {
        EXPECT_FALSE(mask & (IN_MODIFY | IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM))
            << "the file under its name was written, truncated or removed (inotify mask " << std::hex << mask << ")";
        given = given || (mask & (IN_MOVED_TO | IN_CREATE));
    }
    EXPECT_TRUE(given) << "the finished file was not put under the name";
    EXPECT_EQ(slurp(target), " .5\t 0\r\n 0\t .25\r\n");
}
