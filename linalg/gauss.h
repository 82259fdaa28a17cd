#pragma once
// Gauss-Jordan elimination of the matrix in MatA, in place.
//
// The routines work on MatA, rowA, colA, pivRow and pivCol of the workspace,
// with the threshold eps the command passes (and keeps in the workspace's eps
// for its state). The pivot is the first row whose entry passes the threshold,
// never the largest; every pivot becomes exactly 1 and every other entry of a
// pivot column exactly 0.

#include <vector>

namespace velmora {

struct Workspace;
class Program;

// The elementary row operations of one elimination, in the order the engine
// performed them, for a caller that asks for them (the step list). Recording
// is limited to kMaxRows x kMaxCols; a larger matrix is reduced as usual and
// only tooLarge is set.
struct GaussRecord {
    static constexpr int kMaxRows = 10;
    static constexpr int kMaxCols = 20;

    enum class Kind {
        Exchange,  // rows `row` and `other` exchanged to bring a pivot into column `col`
        Skip,      // no entry of column `col` at or below row `row` passes the threshold
        Sweep,     // pivot `pivot` at (row, col): row divided by it, every other row r
                   // reduced by factors[r] times it; `matrix` is the matrix afterwards
    };
    struct Op {
        Kind kind;
        int row = 0;
        int other = -1;
        int col = 0;
        double pivot = 0;
        std::vector<double> factors;  // Sweep: one per row (0 for the pivot row)
        std::vector<double> matrix;   // Sweep: rows x cols, row by row
    };

    int rows = 0, cols = 0;
    double eps = 0;
    bool tooLarge = false;
    std::vector<double> start;  // the matrix before the first step, row by row
    std::vector<Op> ops;
};

// Reduces rows 0..rowA-1, columns 0..colA-1 of MatA to reduced row echelon
// form with the threshold eps. With colA = 0 it shows "行列データが不正です。"
// and changes nothing.
//   Throws StoreRangeError (before changing anything) when that block does not
//   lie inside MatA's store, and NonFiniteError when the elimination overflowed
//   (an infinite or undefined value left in the block).
void GaussA(Program& p, double eps);
// The same on a workspace alone, without the message: returns false (nothing
// changed) for colA = 0, true otherwise. With rowA = 0 there is nothing to do.
// With a record, the operations are also written into it (its earlier content
// is replaced); the arithmetic is the same to the bit.
bool GaussA(Workspace& ws, double eps, GaussRecord* record = nullptr);

// Looks for the first row r = pivRow..rowA-1 with |A(r, pivCol)| > eps; when
// found, exchanges the rows r and pivRow (columns 0..colA-1) and returns 1,
// otherwise returns 0 and changes nothing.
int MatAExch(Workspace& ws, double eps);

// One elimination step with the pivot v = A(pivRow, pivCol) (not 0): divides
// row pivRow by v, then subtracts f times it from every other row r, f being
// A(r, pivCol) before the row changes. Columns 0..colA-1, rows 0..rowA-1.
void MatASweap(Workspace& ws);

}  // namespace velmora
