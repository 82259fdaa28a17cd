// The matrix text reader, textVal and numText on fuzzed bytes. Properties:
// every value read is finite; a value's text reads back as the same value to
// 15 significant digits; a matrix read, written with matText and read again
// gives the same shape and values; numText refuses exactly the non-finite.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>

#include "core/errors.h"
#include "core/mattext.h"
#include "core/store.h"
#include "fuzz/fuzz_check.h"

using namespace velmora;

namespace {

bool sameValue(double a, double b) { return std::fabs(a - b) <= 1e-14 * std::fabs(a) + 1e-300; }

void checkNumText(double x) {
    if (!std::isfinite(x)) {
        bool refused = false;
        try {
            numText(x);
        } catch (const NonFiniteError&) {
            refused = true;
        }
        FUZZ_CHECK(refused);
        return;
    }
    const std::string t = numText(x);
    FUZZ_CHECK(!t.empty() && t.size() <= 24);
    FUZZ_CHECK(t[0] == (x >= 0 ? ' ' : '-'));
    FUZZ_CHECK(t.find_first_not_of(" -.0123456789E+") == std::string::npos);
    const double back = textVal(t);
    FUZZ_CHECK(std::isfinite(back));
    FUZZ_CHECK(sameValue(x, back));
    FUZZ_CHECK(numText(back) == t || sameValue(back, textVal(numText(back))));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view whole(reinterpret_cast<const char*>(data), size);

    // The whole input as one value's text.
    const double v = textVal(whole);
    FUZZ_CHECK(std::isfinite(v));
    checkNumText(v);
    // Its first eight bytes as a double, whatever they hold.
    if (size >= 8) {
        double raw;
        std::memcpy(&raw, data, sizeof raw);
        checkNumText(raw);
    }

    FuzzedDataProvider in(data, size);
    const int xMax = in.ConsumeIntegralInRange(-1, 12), yMax = in.ConsumeIntegralInRange(-1, 12);
    const int memTate = in.ConsumeIntegralInRange(0, 14), memYoko = in.ConsumeIntegralInRange(0, 14);
    const ReadRule rule = in.PickValueInArray({ReadRule::A, ReadRule::B, ReadRule::C});
    const std::string text = in.ConsumeRemainingBytesAsString();

    Store store("MatA");
    store.replace(xMax, yMax);
    int rows = -1, cols = -1;
    bool read = false;
    try {
        read = readMatrixText(text, store, rows, cols, rule, memTate, memYoko);
    } catch (const StoreRangeError&) {
        return 0;  // the dispatch boundary shows this as a message
    } catch (const CommandError&) {
        FUZZ_CHECK(rule == ReadRule::C);
        return 0;
    }
    FUZZ_CHECK(rows >= 0 && cols >= 0);
    for (int r = 0; r <= store.yMax(); ++r)
        for (int c = 0; c <= store.xMax(); ++c) FUZZ_CHECK(std::isfinite(store(c, r)));
    if (!read || rows == 0 || cols == 0) return 0;
    FUZZ_CHECK(rows - 1 <= store.yMax() && cols - 1 <= store.xMax());
    if (rule == ReadRule::A) FUZZ_CHECK(rows <= memTate && cols <= memYoko);

    // Round trip of the block read.
    const std::string again = matText(store, 0, rows - 1, 0, cols - 1);
    Store copy("MatC");
    copy.replace(xMax, yMax);
    int rows2 = -1, cols2 = -1;
    FUZZ_CHECK(readMatrixText(again, copy, rows2, cols2, ReadRule::C, 0, 0));
    FUZZ_CHECK(rows2 == rows && cols2 == cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) FUZZ_CHECK(sameValue(store(c, r), copy(c, r)));
    FUZZ_CHECK(matText(copy, 0, rows - 1, 0, cols - 1) == again);
    return 0;
}
