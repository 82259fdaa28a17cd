/*
 * Owns a Store's cells as one block of (xMax+1)*(yMax+1) doubles from malloc or calloc, with
 * stride_ set to the column count. Copying duplicates the block. Moving hands the block over and
 * leaves the source unallocated, with bounds -1. replace makes a fresh zeroed block of the new
 * shape and gives up the old cells only once the new ones exist.
 */
#include "core/store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "core/progress.h"

namespace velmora {

// Cells come zeroed from calloc: all bits zero must be the double +0.
static_assert(std::numeric_limits<double>::is_iec559);

namespace {
constexpr unsigned long long kMaxCells = 1ULL << 28;  // 2 GiB of doubles
}

StoreRangeError::StoreRangeError(std::string storeName, long long col, long long row)
    : std::out_of_range(storeName + " (" + std::to_string(col) + ", " + std::to_string(row) +
                        ") is outside the store"),
      name_(std::move(storeName)) {}

Store::Store(const Store& other)
    : name_(other.name_), stride_(other.stride_), xMax_(other.xMax_), yMax_(other.yMax_), allocated_(other.allocated_) {
    const std::size_t cells = other.cellCount();
    // A zero-cell store copies only its bounds and leaves cells_ null.
    if (cells == 0) return;
    cells_.reset(static_cast<double*>(std::malloc(cells * sizeof(double))));
    if (!cells_) throw std::bad_alloc();
    std::memcpy(cells_.get(), other.cells_.get(), cells * sizeof(double));
}

Store::Store(Store&& other) noexcept
    : name_(std::move(other.name_)), cells_(std::move(other.cells_)), stride_(other.stride_), xMax_(other.xMax_),
      yMax_(other.yMax_), allocated_(other.allocated_) {
    // The moved-from store reads as never allocated.
    other.stride_ = 0;
    other.xMax_ = other.yMax_ = -1;
    other.allocated_ = false;
}

Store& Store::operator=(Store&& other) noexcept {
    if (this != &other) {
        name_ = std::move(other.name_);
        cells_ = std::move(other.cells_);
        stride_ = std::exchange(other.stride_, 0);
        xMax_ = std::exchange(other.xMax_, -1);
        yMax_ = std::exchange(other.yMax_, -1);
        allocated_ = std::exchange(other.allocated_, false);
    }
    return *this;
}

Store& Store::operator=(const Store& other) {
    if (this != &other) {
        // Copy first, then move: if the copy throws, *this is left as it was.
        Store copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void Store::replace(long long xMax, long long yMax) {
    // -1 means an empty dimension. Bounds below int's maximum keep the later casts to int exact.
    // Every refusal is a bad_alloc, which runGuarded shows as the out-of-memory message.
    if (xMax < -1 || yMax < -1 || xMax >= std::numeric_limits<int>::max() ||
        yMax >= std::numeric_limits<int>::max())
        throw std::bad_alloc();
    const unsigned long long cols = static_cast<unsigned long long>(xMax + 1);
    // Dividing kMaxCells rather than multiplying keeps the check free of overflow. xMax = yMax =
    // 16383 gives 16384 × 16384 = 2^28 cells and is allowed; one more row is refused.
    const unsigned long long rows = static_cast<unsigned long long>(yMax + 1);
    // Refuse sizes beyond kMaxCells: a larger store would take the machine's
    // memory away from everything else long before it failed.
    if (cols != 0 && rows > kMaxCells / cols) throw std::bad_alloc();
    // A user who stops the command before the store is made keeps the old one.
    progress::poll();
    const std::size_t cells = static_cast<std::size_t>(cols * rows);
    std::unique_ptr<double[], Free> fresh;
    if (cells != 0) {
        // calloc's cells are all bits zero, which is the double +0.
        fresh.reset(static_cast<double*>(std::calloc(cells, sizeof(double))));
        if (!fresh) throw std::bad_alloc();
    }
    // The old block is freed only here, after the new one exists, so a failed calloc or a cancel
    // leaves the store intact.
    cells_ = std::move(fresh);
    stride_ = static_cast<std::size_t>(cols);
    xMax_ = static_cast<int>(xMax);
    yMax_ = static_cast<int>(yMax);
    allocated_ = true;
}

// Reads n rows of s as complex numbers, the real part from column 0 and the imaginary part from
// column 1, into re and im, which are resized to n.
void complexColumns(Store& s, int cols, int n, std::vector<double>& re, std::vector<double>& im) {
    s.require(2, n);
    re.assign(static_cast<std::size_t>(n), 0.0);
    im.assign(static_cast<std::size_t>(n), 0.0);
    for (int j = 0; j < n; ++j) {
        double* row = s.row(j);
        // With one column given, column 1 is zeroed in the store first, so anything left there
        // reads as 0.
        if (cols == 1) row[1] = 0;
        re[j] = row[0];
        im[j] = row[1];
    }
}

}  // namespace velmora
