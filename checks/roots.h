#pragma once
// The check of polynomial roots against the eigenvalues of the companion
// matrix, with the rule of rule.h: the scale is max(1, |root|), the
// reference's bound the root's first-order error bound.

#include <vector>

#include "checks/rule.h"

namespace velmora::checks {

struct RootCheck {
    bool checked = false;       // false: bad input (not finite, degree 0)
    bool keep = true;           // the specified roots pass
    std::vector<Complex> roots; // the reference roots, sorted for display
};

// Reference roots of the polynomial coef[0] x^n + ... + coef[n] (coef[0] != 0):
// eigenvalues of the companion matrix refined by Newton steps on the
// polynomial itself; exact zero roots for trailing zero coefficients. The
// specified roots pass when they lie one to one within their tolerances of
// the reference roots: acceptedError(max(1, |r|), b(r)),
// b(r) = n u sum |a_i| |r|^(n-i) / |p'(r)| the first-order error bound of the
// root, at most the cube root of n u max(1, |r|) for a root in a cluster. An
// inclusion test on the specified roots (Smith's disks) settles this without
// the companion matrix when it can. given empty: the specified path found no
// roots.
RootCheck checkRoots(const std::vector<double>& coef, const std::vector<Complex>& given);

}  // namespace velmora::checks
