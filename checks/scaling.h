#pragma once
// Helpers the checks share: finiteness, exact scaling by powers of two and
// matrix norms. Before a factorization a matrix is scaled by a power of two
// (exact, apart from entries far below the largest), so entries such as
// 1E+300 or 1E-300 neither overflow nor underflow inside the checks.

#include <cstddef>
#include <limits>
#include <vector>

namespace velmora::checks {

using Vec = std::vector<double>;
inline constexpr double kInf = std::numeric_limits<double>::infinity();

inline std::size_t sz(int n) { return static_cast<std::size_t>(n); }

// The checks run on the program's one thread (see scaling.cpp); called before
// the first LAPACK call of each check.
void singleThreaded();

bool allFinite(const double* a, std::size_t count);
double maxAbs(const double* a, std::size_t count);

// The exponent e with 2^e * maxabs in [1, 2): an exact scaling.
int scaleExponent(double maxabs);
// A copy of a[0..count) times 2^e.
Vec scaled(const double* a, std::size_t count, int e);

// Infinity norm (largest row sum) of a rows x cols row-major matrix.
double normInf(const double* a, int rows, int cols);
// 1-norm (largest column sum) of a rows x cols row-major matrix.
double norm1(const double* a, int rows, int cols);

}  // namespace velmora::checks
