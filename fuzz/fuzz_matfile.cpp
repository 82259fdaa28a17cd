// The .mat loader and writer on fuzzed bytes, in a scratch folder (on tmpfs
// where there is one, so that the flush to the disk costs nothing).
// Properties: the reader follows its line rules exactly (checked against a
// plain model); writing a text and reading it back gives the text with CR LF
// line ends, whether the file is replaced or (hard-linked) rewritten in
// place; no other file is ever left in the folder.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "files/matfile.h"
#include "fuzz/fuzz_check.h"

namespace fs = std::filesystem;
using namespace velmora;

namespace {

const fs::path& scratch() {
    static const fs::path dir = [] {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("velmora-fuzz-matfile-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        std::atexit([] { std::error_code ec; fs::remove_all(scratch(), ec); });
        return d;
    }();
    return dir;
}

// What reading gives for a file of these bytes: a leading byte-order mark is
// dropped; a line ends at CR, CR LF or the end; each line comes with CR LF; an
// empty file fails its one read.
std::string readModel(const std::string& bytes, int& failures) {
    failures = bytes.empty() ? 1 : 0;
    std::string out, line;
    std::size_t i = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    do {
        line.clear();
        while (i < bytes.size() && bytes[i] != '\r') line += bytes[i++];
        if (i < bytes.size()) {
            ++i;
            if (i < bytes.size() && bytes[i] == '\n') ++i;
        }
        out += line + "\r\n";
    } while (i < bytes.size());
    return out;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fs::path file = scratch() / "f.mat", twin = scratch() / "twin.mat";
    std::error_code ec;
    fs::remove(file, ec);
    fs::remove(twin, ec);

    // Reading arbitrary bytes.
    std::ofstream(file, std::ios::binary) << bytes;
    int failures = 0, expectedFailures = 0;
    const std::string text = readMatrixFile(file.string(), [&] { ++failures; });
    FUZZ_CHECK(text == readModel(bytes, expectedFailures));
    FUZZ_CHECK(failures == expectedFailures);

    // Writing them as a text, over the old file or, hard-linked, in place.
    const bool linked = size > 0 && (data[0] & 1);
    if (linked) fs::create_hard_link(file, twin);
    failures = 0;
    writeMatrixFile(file.string(), bytes, [&] { ++failures; });
    FUZZ_CHECK(failures == 0);
    FUZZ_CHECK(slurp(file) == bytes + "\r\n");
    if (linked) FUZZ_CHECK(slurp(twin) == bytes + "\r\n");
    std::size_t names = 0;
    for (const auto& e : fs::directory_iterator(scratch())) {
        (void)e;
        ++names;
    }
    FUZZ_CHECK(names == (linked ? 2u : 1u));

    // And reading back what was written.
    failures = 0;
    const std::string back = readMatrixFile(file.string(), [&] { ++failures; });
    FUZZ_CHECK(failures == 0);
    FUZZ_CHECK(back == readModel(bytes + "\r\n", expectedFailures));
    return 0;
}
