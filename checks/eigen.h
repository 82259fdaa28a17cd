#pragma once
// The check of eigenvalues against LAPACK (dgeev, dgeevx), with the rule of
// rule.h: the scale is ||A||_1, the reference's bound LAPACK's own.

#include <vector>

#include "checks/rule.h"

namespace velmora::checks {

struct Spectrum {
    bool valid = false;              // false: bad input, nothing computed
    std::vector<Complex> values;     // conjugate pairs exactly conjugate
    std::vector<double> tolerance;   // accepted distance for each value
    double norm = 0;                 // ||A||_1
};

// The eigenvalues of A by dgeevx, each with its tolerance
// acceptedError(||A||_1, u ||A_balanced||_1 / s_i), s_i the reciprocal
// condition of the eigenvalue (LAPACK's own error bound).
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

// The coefficients c0..cn of s * prod (x - lambda_i), highest power first,
// expanded over real linear and quadratic factors. Any infinite value makes
// the result empty.
std::vector<double> expand(const std::vector<Complex>& values, double s);

// Relative to ||A|| (or to |lambda|), the rounding of a typed eigenvalue that
// confirmsReal allows besides the tolerance.
inline constexpr double kTypedRounding = 1e-12;
// True when the spectrum has a real eigenvalue within its tolerance (or
// kTypedRounding of ||A||, for the rounding of a typed value) of lambda.
bool confirmsReal(const Spectrum& sp, double lambda);

}  // namespace velmora::checks
