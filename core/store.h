#pragma once
// Matrix stores and work vectors of the workspace.
//
// A Store holds doubles with index ranges 0..xMax (columns) and 0..yMax (rows),
// indexed (column, row) as the rest of the program writes it. Each row is
// contiguous in memory, because row operations are the inner loops of the
// elimination routines. Every access outside the ranges throws StoreRangeError;
// nothing is ever read or written outside the allocation.

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {

// An access outside a store's index ranges. The dispatch boundary turns it into
// a message box and restores the texts.
class StoreRangeError : public std::out_of_range {
public:
    StoreRangeError(std::string storeName, long long col, long long row);
    const std::string& storeName() const { return name_; }

private:
    std::string name_;
};

class Store {
public:
    explicit Store(std::string name = {}) : name_(std::move(name)) {}
    Store(const Store& other);
    Store& operator=(const Store& other);
    // A store moved from is empty (unallocated).
    Store(Store&& other) noexcept;
    Store& operator=(Store&& other) noexcept;

    // Replaces the store with a new one of ranges 0..xMax, 0..yMax, all cells 0.
    // xMax or yMax of -1 makes an empty store. Throws std::bad_alloc (leaving the
    // store as it was) when the size cannot be allocated. The zeros come from
    // the allocator: a large store is fresh pages, which the system hands out
    // zeroed when they are first touched, so a store costs memory only where it
    // is used and takes no time to make.
    void replace(long long xMax, long long yMax);

    int xMax() const { return xMax_; }
    int yMax() const { return yMax_; }
    bool allocated() const { return allocated_; }
    bool holds(long long col, long long row) const {
        return col >= 0 && row >= 0 && col <= xMax_ && row <= yMax_;
    }

    double& operator()(long long col, long long row) {
        if (!holds(col, row)) throw StoreRangeError(name_, col, row);
        return cells_[static_cast<std::size_t>(row) * stride_ + static_cast<std::size_t>(col)];
    }
    double operator()(long long col, long long row) const {
        if (!holds(col, row)) throw StoreRangeError(name_, col, row);
        return cells_[static_cast<std::size_t>(row) * stride_ + static_cast<std::size_t>(col)];
    }
    // One-dimensional use (work vectors): index i is cell (i, 0).
    double& operator()(long long i) { return (*this)(i, 0); }
    double operator()(long long i) const { return (*this)(i, 0); }

    // Checks that columns 0..cols-1 of rows 0..rows-1 lie inside the store, so a
    // routine may then use row() without further checks. Throws otherwise.
    void require(long long cols, long long rows) const {
        if (cols <= 0 || rows <= 0) return;
        if (!holds(cols - 1, rows - 1)) throw StoreRangeError(name_, cols - 1, rows - 1);
    }
    // Pointer to the first cell of a row; the row holds xMax()+1 cells.
    double* row(long long r) {
        if (r < 0 || r > yMax_ || xMax_ < 0) throw StoreRangeError(name_, 0, r);
        return cells_.get() + static_cast<std::size_t>(r) * stride_;
    }
    const double* row(long long r) const {
        if (r < 0 || r > yMax_ || xMax_ < 0) throw StoreRangeError(name_, 0, r);
        return cells_.get() + static_cast<std::size_t>(r) * stride_;
    }
    const std::string& name() const { return name_; }

private:
    struct Free {
        void operator()(double* p) const { std::free(p); }
    };
    std::size_t cellCount() const { return allocated_ ? stride_ * static_cast<std::size_t>(yMax_ + 1) : 0; }

    std::string name_;
    std::unique_ptr<double[], Free> cells_;
    std::size_t stride_ = 0;
    int xMax_ = -1;
    int yMax_ = -1;
    bool allocated_ = false;
};

// Reads rows 0..n-1 of a matrix of one or two columns as complex numbers: the
// real parts from column 0, the imaginary parts from column 1. A matrix of one
// column first gets 0 in column 1 of those rows, as the commands that read
// complex data leave it. Throws StoreRangeError when the store has no room.
void complexColumns(Store& s, int cols, int n, std::vector<double>& re, std::vector<double>& im);

// The i-th value of a vector read into a store: along its row when the matrix
// is one row (rows == 1), down its column otherwise.
inline double vectorValue(const Store& s, int rows, int i) { return rows == 1 ? s(i, 0) : s(0, i); }

}  // namespace velmora
