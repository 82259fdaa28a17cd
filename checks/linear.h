#pragma once
// The check of a linear system, an inverse and a determinant against LAPACK's
// partial pivoting on the equilibrated matrix, and the sound result shown
// where the check fails. The acceptance rule is that of rule.h.

#include <vector>

#include "checks/rule.h"

namespace velmora::checks {

// Above this estimated condition number (of the equilibrated matrix) the
// commands warn, and a matrix the specified threshold refused stays refused.
inline constexpr double kConditionLimit = 1e12;
// A determinant the specified threshold made 0 stays 0 when the reference is
// smaller than this fraction of the product of the row norms.
inline constexpr double kZeroDeterminant = 1e-15;

enum class Verdict {
    Keep,      // the specified result passes (or nothing could be checked)
    Replace,   // show `x` instead, computed with partial pivoting
    Singular,  // the specified result fails and LAPACK finds A singular: refuse
    Rescaled,  // the specified threshold refused A (or made the determinant 0),
               // but A with its rows and columns scaled is well conditioned:
               // show `x` (`det`) with the message that says so
};

// True when the verdict puts the sound result in place of the specified one.
inline bool replaces(Verdict v) { return v == Verdict::Replace || v == Verdict::Rescaled; }

struct SystemCheck {
    Verdict verdict = Verdict::Keep;
    // Estimated 1-norm condition number of A after row and column
    // equilibration; 0 when it was not estimated (bad input), infinite when A
    // is exactly singular for LAPACK.
    double condition = 0;
    std::vector<double> x;  // n x m, with Replace and Rescaled

    // The sound result in `x` stands instead of the specified one.
    bool replaced() const { return replaces(verdict); }
    // The command refuses A: LAPACK finds it singular, or the specified path
    // refused it (found false) and no sound result stands instead. An
    // unchecked result (the default verdict) stands as the specified path
    // left it.
    bool refused(bool found) const { return verdict == Verdict::Singular || (!found && !replaced()); }
};

// Checks the specified solution xGiven (n x m; nullptr when the specified path
// refused A as singular) of A X = B. B may be nullptr for the identity (the
// inverse), then m = n. The reference is partial pivoting on A equilibrated by
// powers of two (dgeequb), refined by one step where the condition number
// exceeds 1E+8; the forward error of xGiven is first estimated as
// ||A^-1 (B - A xGiven)||_1 and the reference is formed only when that
// estimate leaves the verdict open. The accepted forward error is
// acceptedRelative(u * condition) * ||X_ref||_1.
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
// LAPACK's LU factorization of the equilibrated matrix; the accepted error is
// acceptedRelative(n u) times the sensitivity |det| sum |a_ij (A^-1)_ji|.
// dGiven = 0 from the specified threshold stays 0 unless the equilibrated
// matrix is well conditioned and the reference is at least kZeroDeterminant
// times the product of the row norms (then Rescaled). Where LAPACK finds A
// singular, a dGiven above kPlainRelative times that product goes (Replace,
// det 0).
DeterminantCheck checkDeterminant(const double* a, int n, double dGiven);

// True when the condition number calls for the warning.
bool illConditioned(double condition);

}  // namespace velmora::checks
