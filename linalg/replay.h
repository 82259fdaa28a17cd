#pragma once
// The replay shared by the blocked Gauss-Jordan engine and the blocked
// determinant. Each elimination step changes every column on its own: a
// column's new values depend only on its old values, the pivot value and the
// factors, which come from the pivot column. So the steps are first made on a
// narrow panel of columns that holds the pivot columns (where the pivot
// decisions are made) and recorded, then replayed here on the other columns.

#include <cstddef>
#include <vector>

namespace velmora::replay {

struct Step {
    int row;             // the pivot row; for an exchange the upper row
    int other;           // -1 for a sweep; for an exchange the lower row
    double v;            // the pivot value of a sweep
    std::ptrdiff_t f;    // the factor of row r is factors[f + r]
};

class Replay {
public:
    // belowOnly: a sweep changes only the rows below its pivot row (the
    // determinant); otherwise every row but the pivot row (Gauss-Jordan).
    Replay(double* const* rows, int nrows, bool belowOnly);

    // Replays the steps on columns [a, b) of the rows: each sweep divides its
    // pivot row by v and then subtracts factor times that row from the rows
    // it changes; an exchange swaps two rows. Every element gets the same
    // operations, in the same order, as in the plain step-by-step sweep.
    void run(const std::vector<Step>& steps, const std::vector<double>& factors, int a, int b);

private:
    void mark(int r, std::vector<int>& list);

    double* const* rows_;
    int nrows_;
    bool belowOnly_;
    std::vector<char> involved_;
    std::vector<double> pivots_;  // per chunk, the pivot rows after their division, packed for the tile
    std::vector<double> rowFactors_;  // one pivot row's factors of the sweeps before its own
};

}  // namespace velmora::replay
