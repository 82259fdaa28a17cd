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
// One acceptance rule for every check: a specified result is plainly wrong,
// and replaced, only when its error against the reference exceeds
// max(kPlainRelative * scale, kReferenceFactor * the reference's own error
// bound). The scale is the problem's: ||A|| for eigenvalues, max(1, |root|)
// for roots, the reference's norm for a solution or an inverse, and the
// determinant's own sensitivity |det| sum |a_ij (A^-1)_ji| for a determinant.
inline constexpr double kPlainRelative = 1e-8;
inline constexpr double kReferenceFactor = 100;
// Above this estimated condition number (of the equilibrated matrix) the
// commands warn, and a matrix the specified threshold refused stays refused.
inline constexpr double kConditionLimit = 1e12;
// Above this condition number the reference solution takes one step of
// iterative refinement.
inline constexpr double kRefineLimit = 1e8;
// A determinant the specified threshold made 0 stays 0 when the reference is
// smaller than this fraction of the product of the row norms.
inline constexpr double kZeroDeterminant = 1e-15;
// Eigenvector blocks: ||(A - lambda I) v|| <= kEigenvectorResidual ||A|| ||v||.
// The elimination scan counts remainders below 1E-5 as zero by design, so a
// block keeps its values up to this residual.
inline constexpr double kEigenvectorResidual = 1e-6;
// Null directions of A - lambda I: singular values up to this fraction of the
// largest one.
inline constexpr double kNullSingular = 1e-10;

using Complex = std::complex<double>;

// ---------------------------------------------------------------- linear systems

enum class Verdict {
    Keep,      // the specified result passes (or nothing could be checked)
    Replace,   // show `x` instead, computed with partial pivoting
    Singular,  // the specified result fails and LAPACK finds A singular: refuse
    Rescaled,  // the specified threshold refused A (or made the determinant 0),
               // but A with its rows and columns scaled is well conditioned:
               // show `x` (`det`) with the message that says so
};

struct SystemCheck {
    Verdict verdict = Verdict::Keep;
    // Estimated 1-norm condition number of A after row and column
    // equilibration; 0 when it was not estimated (bad input), infinite when A
    // is exactly singular for LAPACK.
    double condition = 0;
    std::vector<double> x;  // n x m, with Replace and Rescaled
};

// Checks the specified solution xGiven (n x m; nullptr when the specified path
// refused A as singular) of A X = B. B may be nullptr for the identity (the
// inverse), then m = n. The reference is partial pivoting on A equilibrated by
// powers of two (dgeequb), refined by one step where the condition number
// exceeds kRefineLimit; the forward error of xGiven is first estimated as
// ||A^-1 (B - A xGiven)||_1 and the reference is formed only when that
// estimate leaves the verdict open.
SystemCheck checkSystem(const double* a, int n, const double* b, int m, const double* xGiven);
// The same on copies the check may consume: a (n x n, equilibrated in its
// place) and xGiven (n x m; empty when the specified path refused A). The
// check holds three n x n arrays (a, its factors, xGiven) while it
// estimates, and the reference beside them only when it must be formed.
SystemCheck checkSystem(std::vector<double> a, int n, const double* b, int m, std::vector<double> xGiven);

struct DeterminantCheck {
    Verdict verdict = Verdict::Keep;
    double condition = 0;  // as above
    double det = 0;        // with Replace and Rescaled: the determinant by partial pivoting
};

// Checks the determinant dGiven of A against the product of the pivots of
// LAPACK's LU factorization of the equilibrated matrix. dGiven = 0 from the
// specified threshold stays 0 unless the equilibrated matrix is well
// conditioned and the reference is at least kZeroDeterminant times the product
// of the row norms (then Rescaled).
DeterminantCheck checkDeterminant(const double* a, int n, double dGiven);

// True when the condition number calls for the warning.
bool illConditioned(double condition);

// ---------------------------------------------------------------- eigenvalues

struct Spectrum {
    bool valid = false;              // false: bad input, nothing computed
    std::vector<Complex> values;     // conjugate pairs exactly conjugate
    std::vector<double> tolerance;   // accepted distance for each value
    double norm = 0;                 // ||A||_1
};

// The eigenvalues of A by dgeevx, each with its tolerance
// max(kPlainRelative ||A||_1, kReferenceFactor u ||A_balanced||_1 / s_i),
// s_i the reciprocal condition of the eigenvalue (LAPACK's own error bound).
Spectrum spectrum(const double* a, int n);

// The eigenvalues of A by dgeev alone (no vectors), each with the tolerance
// kPlainRelative ||A||_1: a lower bound of the tolerances above, for a quick
// first look.
Spectrum quickSpectrum(const double* a, int n);

struct EigenCheck {
    bool checked = false;         // false: bad input, nothing computed
    bool keep = true;             // the specified eigenvalues pass
    std::vector<Complex> values;  // the reference eigenvalues, sorted for display
};

// Checks the specified eigenvalues (empty: none were found). They pass when
// they match the reference one to one within the tolerances of spectrum();
// dgeevx is called only when the quick look does not settle it (some value
// is not within kPlainRelative ||A||_1 of its partner).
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
// specified roots pass when they lie one to one within their tolerances of
// the reference roots: max(kPlainRelative max(1, |r|), kReferenceFactor b(r)),
// b(r) = n u sum |a_i| |r|^(n-i) / |p'(r)| the first-order error bound of the
// root, at most the cube root of n u max(1, |r|) for a root in a cluster. An
// inclusion test on the specified roots (Smith's disks) settles this without
// the companion matrix when it can. given empty: the specified path found no
// roots.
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
