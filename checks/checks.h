#pragma once
// Numerical checks of the linear algebra and eigen commands against LAPACK,
// and the sound results shown where a check fails. Every LAPACK call of the
// program lives behind this interface; it knows nothing of the workspace or of
// any window. Matrices are dense, row-major, n x n unless stated otherwise.
//
// No LAPACK routine is ever called on a matrix with an infinite or undefined
// entry: such input is reported as "not checked" instead. Before a
// factorization the matrix is scaled by a power of two (exact, apart from
// entries far below the largest), so entries such as 1E+300 or 1E-300 neither
// overflow nor underflow inside the checks.

#include <complex>
#include <vector>

namespace velmora::checks {

// The unit roundoff of double precision, 2^-53.
inline constexpr double kUnit = 1.1102230246251565e-16;
// A result counts as much less accurate than partial pivoting when its
// normwise backward error exceeds this factor times that of the partial
// pivoting result, the latter taken as at least u. Partial pivoting's own
// backward error is computed only when the specified one is at most this
// factor times n u; above that it is taken to be smaller than n u.
inline constexpr double kPivotingFactor = 10;
// Above this estimated condition number the commands warn.
inline constexpr double kConditionLimit = 1e12;
// A specified result passes when it lies within kBackwardFactor * n * u of
// backward error (eigenvalues, roots).
inline constexpr double kBackwardFactor = 10;
// Eigenvector blocks: ||(A - lambda I) v|| <= kEigenvectorResidual ||A|| ||v||.
// The elimination scan counts remainders below 1E-5 as zero by design, so a
// block keeps its values up to this residual.
inline constexpr double kEigenvectorResidual = 1e-6;
// Null directions of A - lambda I: singular values up to this fraction of the
// largest one.
inline constexpr double kNullSingular = 1e-10;
// Roots and eigenvalues that stand apart from the others are accepted only to
// this relative accuracy (absolute below 1), whatever their condition.
inline constexpr double kIsolatedRelative = 1e-8;

using Complex = std::complex<double>;

// ---------------------------------------------------------------- linear systems

enum class Verdict {
    Keep,      // the specified result passes (or nothing could be checked)
    Replace,   // show `x` instead, computed with partial pivoting
    Singular,  // the specified result fails and LAPACK finds A singular: refuse
};

struct SystemCheck {
    Verdict verdict = Verdict::Keep;
    // Estimated 1-norm condition number of A; 0 when it was not estimated (bad
    // input), infinite when A is exactly singular for LAPACK.
    double condition = 0;
    std::vector<double> x;  // n x m, with Replace
};

// Checks the specified solution xGiven (n x m; nullptr when the specified path
// refused A as singular) of A X = B. B may be nullptr for the identity (the
// inverse), then m = n.
SystemCheck checkSystem(const double* a, int n, const double* b, int m, const double* xGiven);
// The same on copies the check may consume: a (n x n) and xGiven (n x m;
// empty when the specified path refused A) are released as soon as they have
// served, so the check holds about three n x n arrays at a time.
SystemCheck checkSystem(std::vector<double> a, int n, const double* b, int m, std::vector<double> xGiven);

struct DeterminantCheck {
    Verdict verdict = Verdict::Keep;
    double condition = 0;  // as above
    double det = 0;        // with Replace: the determinant by partial pivoting
};

// Checks the determinant dGiven of A against the product of the pivots of
// LAPACK's LU factorization.
DeterminantCheck checkDeterminant(const double* a, int n, double dGiven);

// True when the condition number calls for the warning.
bool illConditioned(double condition);

// ---------------------------------------------------------------- eigenvalues

struct Spectrum {
    bool valid = false;              // false: bad input, nothing computed
    std::vector<Complex> values;     // conjugate pairs exactly conjugate
    std::vector<double> tolerance;   // accepted distance for each value
    double norm = 0;                 // ||A||_1 of the balanced matrix
};

// The eigenvalues of A by dgeevx, each with its tolerance
// min(kBackwardFactor n u ||A|| / s_i, cap), s_i the reciprocal condition of the
// eigenvalue, cap = kIsolatedRelative ||A|| for an eigenvalue apart from the
// others and sqrt(u) ||A|| within a cluster.
Spectrum spectrum(const double* a, int n);

// The eigenvalues of A by dgeev alone (no vectors), each with the tolerance
// 2 kIsolatedRelative ||A||_1: an upper bound of the tolerances above, for a
// quick first look.
Spectrum quickSpectrum(const double* a, int n);

struct EigenCheck {
    bool checked = false;         // false: bad input, nothing computed
    bool keep = true;             // the specified eigenvalues pass
    std::vector<Complex> values;  // the reference eigenvalues, sorted for display
};

// Checks the specified eigenvalues (empty: none were found). They pass when
// they match the reference one to one within the tolerances of spectrum();
// dgeevx is called only when the quick look leaves the answer open (every
// value within the upper bound, not every one within 10 n u ||A||_1).
EigenCheck checkEigenvalues(const double* a, int n, const std::vector<Complex>& given);
// The same with the quick look already taken (quickSpectrum(a, n)).
EigenCheck checkEigenvalues(const double* a, int n, const std::vector<Complex>& given, const Spectrum& quick);

// True when every given value matches one reference value, one to one, within
// the reference value's tolerance.
bool matches(const std::vector<Complex>& given, const std::vector<Complex>& ref, const std::vector<double>& tol);

// Sorted for display: larger real part first; within a conjugate pair the
// positive imaginary part first.
void sortForDisplay(std::vector<Complex>& values);

// The coefficients c0..cn of s * prod (x - lambda_i), highest power first,
// expanded over real linear and quadratic factors. Any infinite value makes
// the result empty.
std::vector<double> expand(const std::vector<Complex>& values, double s);

// True when the spectrum has a real eigenvalue within its tolerance (or
// 1E-12 of ||A||, for the rounding of a typed value) of lambda.
bool confirmsReal(const Spectrum& sp, double lambda);

// ---------------------------------------------------------------- roots

struct RootCheck {
    bool checked = false;       // false: bad input (not finite, degree 0)
    bool keep = true;           // the specified roots pass
    std::vector<Complex> roots; // the reference roots, sorted for display
};

// Reference roots of the polynomial coef[0] x^n + ... + coef[n] (coef[0] != 0):
// eigenvalues of the companion matrix refined by Newton steps on the
// polynomial itself; exact zero roots for trailing zero coefficients. The
// specified roots pass when each has a backward error of at most
// kBackwardFactor n u and they lie one to one within their tolerances of the
// zeros: kBackwardFactor n^2 u times the root's condition, capped at
// kIsolatedRelative for a root apart from the others and at the cube root of
// kBackwardFactor n u in a cluster (relative, absolute below 1). An inclusion
// test on the specified roots (Smith's disks) settles this without the
// companion matrix when it can; otherwise the reference decides. given empty:
// the specified path found no roots.
RootCheck checkRoots(const std::vector<double>& coef, const std::vector<Complex>& given);

// ---------------------------------------------------------------- eigenvectors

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
