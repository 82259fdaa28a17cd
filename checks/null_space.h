#pragma once
// Eigenvectors: the check of a block of eigenvectors by its residual, and a
// sound basis of the null space of A - lambda I by LAPACK's SVD.

#include <vector>

namespace velmora::checks {

// Eigenvector blocks: ||(A - lambda I) v|| <= kEigenvectorResidual ||A|| ||v||.
// The elimination scan counts remainders below 1E-5 as zero by design, so a
// block keeps its values up to this residual.
inline constexpr double kEigenvectorResidual = 1e-6;
// Null directions of A - lambda I: singular values up to this fraction of the
// largest one.
inline constexpr double kNullSingular = 1e-10;

// ||(A - lambda I) v|| <= kEigenvectorResidual ||A|| ||v|| for every column v of
// the n x r block (row-major), infinity norms; false for a non-finite block.
bool isEigenBasis(const double* a, int n, double lambda, const double* block, int r);

// A basis of the null space of A - lambda I by dgesvd, as an n x r block
// (row-major) with 1 in the row of each vector's own free variable and 0 in
// the rows of the other free variables, free variables in increasing order.
// The null directions are those whose singular value is at most kNullSingular
// times the largest; with atLeastOne (lambda is known to
// be an eigenvalue) the smallest direction counts as well. r = 0 when the
// input is not finite.
std::vector<double> nullSpace(const double* a, int n, double lambda, int& r, bool atLeastOne);

}  // namespace velmora::checks
