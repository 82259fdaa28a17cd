#pragma once
// The linear algebra commands: Gauss-Jordan, inverse, AX = B, A^-1BA,
// determinant, transpose, sum, difference, product, N-th power, Hermitian and
// Gramian inner products, orthogonalization and orthonormalization.

#include "core/registry.h"

namespace velmora {

void registerLinalg(Registry& registry);

}  // namespace velmora
