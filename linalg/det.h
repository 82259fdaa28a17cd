#pragma once
// Determinant of the rowA x rowA matrix in MatA by Gaussian elimination with
// row exchanges, in place (MatA is destroyed).

namespace velmora {

struct Workspace;
class Program;

// The determinant of MatA (n = rowA; callers keep colA = rowA) with the
// threshold eps: (-1)^exchanges times the product of the pivots, 1 for n = 0,
// and 0 as soon as a column has no entry passing the threshold. Shows no
// message.
//   Throws StoreRangeError (before changing anything) when the matrix does not
//   lie inside MatA's store, and NonFiniteError when the elimination or the
//   product of the pivots overflowed.
double det(Program& p, double eps);
double det(Workspace& ws, double eps);

// Exchanges the whole rows pivRow and pivCol of MatA (columns 0..rowA-1).
void detAChange(Workspace& ws);

// With row n already divided by its pivot: for every row r = n+1..rowA-1,
// A(r, c) = A(r, c) - f * A(n, c) for c = n..rowA-1, f being A(r, n) before
// the row changes.
void detSub(Workspace& ws, int n);

}  // namespace velmora
