#pragma once
// The one acceptance rule of every check. A specified result is plainly
// wrong, and replaced, only when its error against the reference exceeds
// max(kPlainRelative * scale, kReferenceFactor * the reference's own error
// bound). The scale is the problem's: ||A|| for eigenvalues, max(1, |root|)
// for roots, the reference's norm for a solution or an inverse, and the
// determinant's own sensitivity |det| sum |a_ij (A^-1)_ji| for a determinant.
//
// Every check lives in a file of its own (linear.h, eigen.h, roots.h,
// null_space.h); the scaling helpers they share are in scaling.h. No LAPACK
// routine is ever called on a matrix with an infinite or undefined entry:
// such input is reported as "not checked" instead. Matrices are dense,
// row-major, n x n unless stated otherwise.

#include <algorithm>
#include <complex>
#include <vector>

namespace velmora::checks {

using Complex = std::complex<double>;

// The unit roundoff of double precision, 2^-53.
inline constexpr double kUnit = 1.1102230246251565e-16;
inline constexpr double kPlainRelative = 1e-8;
inline constexpr double kReferenceFactor = 100;

// The accepted error of a result of the given scale whose reference has the
// error bound `bound`.
inline double acceptedError(double scale, double bound) {
    return std::max(kPlainRelative * scale, kReferenceFactor * bound);
}
// The same relative to the scale, for a bound given relative to it: the
// accepted error is acceptedRelative(b) * scale.
inline double acceptedRelative(double relativeBound) {
    return std::max(kPlainRelative, kReferenceFactor * relativeBound);
}

// True when every given value matches one reference value, one to one, within
// the reference value's tolerance (a list of values passes the rule).
bool matches(const std::vector<Complex>& given, const std::vector<Complex>& ref, const std::vector<double>& tol);

// Sorted for display: larger real part first; within a conjugate pair the
// positive imaginary part first.
void sortForDisplay(std::vector<Complex>& values);

}  // namespace velmora::checks
