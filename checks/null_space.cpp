/*
 * Checks a block of eigenvectors by its residual and builds a basis of the null space of A -
 * lambda I. Both functions reject non-finite input and scale by exact powers of two before any
 * arithmetic, so large or tiny entries neither overflow nor underflow. nullSpace runs in three
 * stages: dgesvd, then Gauss-Jordan elimination with complete pivoting on the smallest right
 * singular vectors, then setting the free-variable rows to exact 1 and 0.
 */
#include "checks/null_space.h"

#include <lapacke.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "checks/scaling.h"

namespace velmora::checks {

bool isEigenBasis(const double* a, int n, double lambda, const double* block, int r) {
    if (r <= 0) return false;
    if (!std::isfinite(lambda) || !allFinite(a, sz(n) * sz(n)) || !allFinite(block, sz(n) * sz(r))) return false;
    // One exponent for A and lambda keeps the two terms of (A - lambda I)v on the same scale. Both
    // sides of the test scale alike, so the verdict does not depend on it.
    const int e = scaleExponent(std::max(maxAbs(a, sz(n) * sz(n)), std::fabs(lambda)));
    const Vec as = scaled(a, sz(n) * sz(n), e);
    const double ls = std::ldexp(lambda, e);
    const double anorm = normInf(as.data(), n, n);
    for (int c = 0; c < r; ++c) {
        Vec v(sz(n));
        for (int g = 0; g < n; ++g) v[sz(g)] = block[sz(g) * sz(r) + sz(c)];
        // Each column gets its own exponent. res and vnorm both carry the factor 2^ev, so the
        // ratio is unchanged.
        const int ev = scaleExponent(maxAbs(v.data(), v.size()));
        for (double& x : v) x = std::ldexp(x, ev);
        const double vnorm = maxAbs(v.data(), v.size());
        double res = 0;
        for (int i = 0; i < n; ++i) {
            double s = -ls * v[sz(i)];
            for (int j = 0; j < n; ++j) s += as[sz(i) * sz(n) + sz(j)] * v[sz(j)];
            res = std::max(res, std::fabs(s));
        }
        // The negated comparison makes a NaN residual fail the block.
        if (!(res <= kEigenvectorResidual * anorm * vnorm)) return false;
    }
    return true;
}

std::vector<double> nullSpace(const double* a, int n, double lambda, int& r, bool atLeastOne) {
    singleThreaded();
    r = 0;
    if (n <= 0 || !std::isfinite(lambda) || !allFinite(a, sz(n) * sz(n))) return {};
    Vec mtx(a, a + sz(n) * sz(n));
    // lambda is subtracted before scaling, so the scale follows the shifted matrix.
    for (int i = 0; i < n; ++i) mtx[sz(i) * sz(n) + sz(i)] -= lambda;
    if (!allFinite(mtx.data(), mtx.size())) return {};
    const int e = scaleExponent(maxAbs(mtx.data(), mtx.size()));
    for (double& x : mtx) x = std::ldexp(x, e);

    Vec s(sz(n)), vt(sz(n) * sz(n)), superb(sz(n) > 1 ? sz(n) - 1 : 1);
    if (LAPACKE_dgesvd(LAPACK_ROW_MAJOR, 'N', 'A', n, n, mtx.data(), n, s.data(), nullptr, 1, vt.data(), n,
                       superb.data()) != 0)
        return {};
    // Numerically null directions, relative to the largest singular value.
    const double limit = kNullSingular * s[0];
    int k = 0;
    while (k < n && s[sz(n - 1 - k)] <= limit) ++k;
    if (atLeastOne) k = std::max(k, 1);
    if (k == 0) return {};

    // W: the k right singular vectors (rows). Reduced row echelon form with
    // complete pivoting picks the free variables.
    std::vector<Vec> w(sz(k));
    // The last k rows of vt belong to the k smallest singular values.
    for (int t = 0; t < k; ++t) w[sz(t)].assign(vt.begin() + static_cast<std::ptrdiff_t>(sz(n - k + t) * sz(n)),
                                                vt.begin() + static_cast<std::ptrdiff_t>(sz(n - k + t + 1) * sz(n)));
    std::vector<int> pivots;
    std::vector<char> used(sz(n), 0);
    for (int t = 0; t < k; ++t) {
        int bi = t, bj = -1;
        double best = -1;
        for (int i = t; i < k; ++i)
            for (int j = 0; j < n; ++j)
                if (!used[sz(j)] && std::fabs(w[sz(i)][sz(j)]) > best) {
                    best = std::fabs(w[sz(i)][sz(j)]);
                    bi = i;
                    bj = j;
                }
        // No nonzero entry is left in an unused column: the rows are dependent, and the result is
        // empty with r still 0.
        if (best <= 0) return {};
        std::swap(w[sz(t)], w[sz(bi)]);
        used[sz(bj)] = 1;
        pivots.push_back(bj);
        const double p = w[sz(t)][sz(bj)];
        for (double& x : w[sz(t)]) x /= p;
        // Every other row is cleared in the pivot column, including rows above t. Each row then
        // has 1 at its own pivot and about 0 at the others.
        for (int i = 0; i < k; ++i) {
            if (i == t) continue;
            const double f = w[sz(i)][sz(bj)];
            if (f == 0) continue;
            for (int j = 0; j < n; ++j) w[sz(i)][sz(j)] -= f * w[sz(t)][sz(j)];
        }
    }
    // Exact 1 and 0 in the free rows, vectors ordered by their free variable.
    std::vector<int> order(sz(k));
    for (int t = 0; t < k; ++t) order[sz(t)] = t;
    // The vectors are ordered by pivot column; pivots {3, 0} give order {1, 0}.
    std::sort(order.begin(), order.end(), [&](int x, int y) { return pivots[sz(x)] < pivots[sz(y)]; });
    Vec block(sz(n) * sz(k));
    for (int c = 0; c < k; ++c) {
        Vec& v = w[sz(order[sz(c)])];
        // Rounding is removed here: the free rows are set exactly.
        for (int t = 0; t < k; ++t) v[sz(pivots[sz(t)])] = pivots[sz(t)] == pivots[sz(order[sz(c)])] ? 1 : 0;
        for (int g = 0; g < n; ++g) block[sz(g) * sz(k) + sz(c)] = v[sz(g)];
    }
    if (!allFinite(block.data(), block.size())) return {};
    // r is set only once the block is complete and finite.
    r = k;
    return block;
}

}  // namespace velmora::checks
