#include "core/store.h"

#include <algorithm>
#include <limits>
#include <new>

#include "core/progress.h"

namespace velmora {

namespace {
constexpr unsigned long long kMaxCells = 1ULL << 28;  // 2 GiB of doubles
}

StoreRangeError::StoreRangeError(std::string storeName, long long col, long long row)
    : std::out_of_range(storeName + " (" + std::to_string(col) + ", " + std::to_string(row) +
                        ") is outside the store"),
      name_(std::move(storeName)) {}

void Store::replace(long long xMax, long long yMax) {
    if (xMax < -1 || yMax < -1 || xMax >= std::numeric_limits<int>::max() ||
        yMax >= std::numeric_limits<int>::max())
        throw std::bad_alloc();
    const unsigned long long cols = static_cast<unsigned long long>(xMax + 1);
    const unsigned long long rows = static_cast<unsigned long long>(yMax + 1);
    // Refuse sizes beyond kMaxCells: zero-filling a larger store would take the
    // machine's memory away from everything else long before it failed.
    if (cols != 0 && rows > kMaxCells / cols) throw std::bad_alloc();
    // Zeroed a block at a time, so that a large store can be stopped by the
    // user; the store stays as it was until the new one is complete.
    const std::size_t cells = static_cast<std::size_t>(cols * rows);
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    std::vector<double> fresh;
    fresh.reserve(cells);  // may throw bad_alloc
    while (fresh.size() < cells) {
        fresh.resize(std::min(cells, fresh.size() + kBlock), 0.0);
        progress::poll(static_cast<long long>(fresh.size()), static_cast<long long>(cells));
    }
    cells_.swap(fresh);
    stride_ = static_cast<std::size_t>(cols);
    xMax_ = static_cast<int>(xMax);
    yMax_ = static_cast<int>(yMax);
    allocated_ = true;
}

void complexColumns(Store& s, int cols, int n, std::vector<double>& re, std::vector<double>& im) {
    s.require(2, n);
    re.assign(static_cast<std::size_t>(n), 0.0);
    im.assign(static_cast<std::size_t>(n), 0.0);
    for (int j = 0; j < n; ++j) {
        double* row = s.row(j);
        if (cols == 1) row[1] = 0;
        re[j] = row[0];
        im[j] = row[1];
    }
}

}  // namespace velmora
