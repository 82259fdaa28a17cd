#pragma once
// Matrix product routine shared by the product and the N-th power.

namespace velmora {

struct Workspace;
class Store;

// C(i, j) = sum over k = 0..colA-1 of A(i, k) * B(k, j), accumulated from 0 in
// ascending k, for i < rowA and j < colB. Sets neither rowC nor colC.
//   Throws StoreRangeError (before changing anything) when MatA, MatB or MatC
//   does not hold the cells this needs.
void MProduct(Workspace& ws);

// out(i, j) = sum over k = 0..inner-1 of L(i, l0 + k) * R(k, j), accumulated
// from 0 in ascending k, for i < rows and j < cols. The three stores must be
// different. Throws StoreRangeError (before changing anything) for cells
// outside a store.
void multiplyInto(const Store& L, int l0, const Store& R, Store& out, int rows, int inner, int cols);

}  // namespace velmora
