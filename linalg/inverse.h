#pragma once
// Inverse of A by Gauss-Jordan reduction of the matrix augmented with the
// identity.

namespace velmora {

struct Workspace;
struct GaussRecord;

// With A square and not empty: appends the n x n identity as columns n..2n-1
// of MatA, sets colA = 2n, runs GaussA with the threshold eps and returns 1
// when the last diagonal entry of the reduced left block passes it (row i of the inverse
// is then in columns n..2n-1 of row i), 0 otherwise. Returns 0 without any
// change for a matrix that is not square or is empty.
// A record, when given, receives the elimination's steps.
//   Throws StoreRangeError (before changing anything) when MatA has no room for
//   2n columns, and NonFiniteError when the reduction overflowed.
int InvA(Workspace& ws, double eps, GaussRecord* record = nullptr);

}  // namespace velmora
