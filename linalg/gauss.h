#pragma once
// Gauss-Jordan elimination of the matrix in MatA, in place.
//
// The routines work on MatA, rowA, colA, pivRow, pivCol and eps of the
// workspace. The pivot is the first row whose entry passes the threshold,
// never the largest; every pivot becomes exactly 1 and every other entry of a
// pivot column exactly 0.

namespace velmora {

struct Workspace;
class Program;

// Reduces rows 0..rowA-1, columns 0..colA-1 of MatA to reduced row echelon
// form with the threshold eps. With colA = 0 it shows "行列データが不正です。"
// and changes nothing.
//   Throws StoreRangeError (before changing anything) when that block does not
//   lie inside MatA's store, and NonFiniteError when the elimination overflowed
//   (an infinite or undefined value left in the block).
void GaussA(Program& p);
// The same on a workspace alone, without the message: returns false (nothing
// changed) for colA = 0, true otherwise. With rowA = 0 there is nothing to do.
bool GaussA(Workspace& ws);

// Looks for the first row r = pivRow..rowA-1 with |A(r, pivCol)| > eps; when
// found, exchanges the rows r and pivRow (columns 0..colA-1) and returns 1,
// otherwise returns 0 and changes nothing.
int MatAExch(Workspace& ws);

// One elimination step with the pivot v = A(pivRow, pivCol) (not 0): divides
// row pivRow by v, then subtracts f times it from every other row r, f being
// A(r, pivCol) before the row changes. Columns 0..colA-1, rows 0..rowA-1.
void MatASweap(Workspace& ws);

}  // namespace velmora
