/*
 * Finds the roots of a real polynomial by Bairstow's method and reports them. findRoots normalises
 * vecX and then repeatedly refines a quadratic factor with bairstowPass, solves it with
 * solveQuadratic and deflates to the quotient left in bairB, writing each pair into rootTbl. The
 * Workspace stores bairB, bairC and rootTbl are shared by these calls. The remaining functions
 * turn rootTbl into text or complex vectors, and reportRoots turns a RootStatus into the B text or
 * a message.
 */
#include "poly/solveq.h"

#include <cmath>

#include "core/mattext.h"
#include "core/messages.h"
#include "core/program.h"
#include "core/workspace.h"

namespace velmora {

namespace {

// The last pass index of a factor search: passes run for j = 0..kLastPass, so there are 3501 at
// most.
constexpr int kLastPass = 3500;

bool finite(double a, double b, double c, double d, double e) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(e);
}

void setRoot(Store& roots, int k, double re, double im) {
    roots(1, k) = re;
    roots(2, k) = im;
}

// Roots f and f + 1 of x^2 + p x + q: the real pair with +sqrt(d) first, or the
// complex pair with the positive imaginary part first (d = 0 gives a double root).
void solveQuadratic(Store& roots, int f, double p, double q) {
    // The discriminant picks the case: for x^2 - 3x + 2, p = -3 and q = 2 give d = 1, so the roots
    // are 2 and then 1.
    const double d = p * p - 4 * q;
    if (d > 0) {
        const double s = std::sqrt(d);
        setRoot(roots, f, (-p + s) / 2, 0);
        setRoot(roots, f + 1, (-p - s) / 2, 0);
    } else {
        const double s = std::sqrt(-d) / 2;
        setRoot(roots, f, -p / 2, s);
        setRoot(roots, f + 1, -p / 2, -s);
    }
}

}  // namespace

BairstowPass bairstowPass(Workspace& ws, int k, double p, double q) {
    ws.vecX.require(k + 1, 1);
    ws.bairB.require(k + 1, 1);
    ws.bairC.require(k + 1, 1);
    const double* a = ws.vecX.row(0);
    double* b = ws.bairB.row(0);
    double* c = ws.bairC.row(0);

    // After normalisation a[0] = 1, and findRoots sets b[0] = c[0] = 1, so these first terms need
    // no factor. Because c[k-3] is read below, k must be at least 3.
    b[1] = a[1] - p;
    c[1] = b[1] - p;
    for (int i = 2; i <= k - 1; ++i) {
        b[i] = a[i] - p * b[i - 1] - q * b[i - 2];
        c[i] = b[i] - p * c[i - 1] - q * c[i - 2];
    }
    b[k] = a[k] - p * b[k - 1] - q * b[k - 2];

    BairstowPass r;
    r.t = c[k - 1] - b[k - 1];
    r.D = c[k - 2] * c[k - 2] - c[k - 3] * r.t;
    if (r.D != 0) {
        r.dp = (c[k - 2] * b[k - 1] - c[k - 3] * b[k]) / r.D;
        r.dq = (c[k - 2] * b[k] - b[k - 1] * r.t) / r.D;
    }
    return r;
}

RootStatus findRoots(Workspace& ws, int n) {
    // tol = 10^-15: a factor counts as found when both corrections fall below it.
    const double tol = std::pow(0.1, 15);
    ws.bairB.replace(n, 0);
    ws.bairC.replace(n, 0);
    ws.rootTbl.replace(3, n);
    ws.vecX.require(n + 1, 1);
    double* x = ws.vecX.row(0);
    double* b = ws.bairB.row(0);
    double* c = ws.bairC.row(0);
    Store& roots = ws.rootTbl;

    const double a = x[0];
    // A zero leading coefficient is refused before the normalisation, which would divide by it.
    if (a == 0) return RootStatus::LeadingZero;
    for (int i = 0; i <= n; ++i) {
        // Dividing by a makes the polynomial monic: x[0] becomes 1 and stays 1 through every
        // deflation.
        x[i] = x[i] / a;
        if (!std::isfinite(x[i])) return RootStatus::NonFinite;
    }

    int k = n;
    if (n == 1) {
        setRoot(roots, 1, -x[1], 0);
        k = 0;
    } else if (k >= 3) {
        b[0] = 1;
        c[0] = 1;
        while (k >= 3) {
            // Factor search: Newton on (p, q) from x^2 + 0.1x - 0.1.
            double p = 0.1, q = -0.1;
            double pNext = 0, qNext = 0;
            int found = 0;
            int restarts = 0;
            bool turned;
            do {
                turned = false;
                found = 0;
                // After a turn the loop starts again at j = 0, so each trial factor gets a full
                // set of passes. restarts counts the turns for this factor only.
                for (int j = 0; j <= kLastPass; ++j) {
                    const BairstowPass s = bairstowPass(ws, k, p, q);
                    if (s.D == 0) {
                        // Turn the trial factor a little and search again.
                        if (restarts == kMaxBairstowRestarts) return RootStatus::ZeroDenominator;
                        ++restarts;
                        p = 0.995 * p - 0.099833 * q;
                        q = 0.099833 * p + 0.995 * q;
                        turned = true;
                        break;
                    }
                    pNext = p + s.dp;
                    qNext = q + s.dq;
                    if (!finite(s.D, s.dp, s.dq, pNext, qNext)) return RootStatus::NonFinite;
                    if (std::fabs(s.dp) < tol && std::fabs(s.dq) < tol) {
                        found = j;
                        break;
                    }
                    p = pNext;
                    q = qNext;
                }
            } while (turned);
            // Only a search that meets the tolerance sets `found`; one that runs
            // out of passes goes on with its last corrected factor.
            if (found >= kLastPass) return RootStatus::NoConvergence;
            // The pair fills roots n-k+1 and n-k+2. With n = 5, the two factors fill roots 1-2 and
            // 3-4, and the linear remainder fills root 5.
            solveQuadratic(roots, n - k + 1, pNext, qNext);

            // Deflation: the quotient of the last pass is the next polynomial.
            k -= 2;
            // b[0..k] of the last pass is the quotient of degree k. It is copied into x only when
            // another factor search follows, because the k == 2 and k == 1 endings read b
            // directly.
            if (k > 2)
                for (int i = 1; i <= k; ++i) x[i] = b[i];
        }
    }

    if (k == 2) {
        // When n == 2 the search never runs, so the quadratic is still in x.
        if (n == 2)
            solveQuadratic(roots, n - 1, x[1], x[2]);
        else
            solveQuadratic(roots, n - 1, b[1], b[2]);
    } else if (k == 1) {
        setRoot(roots, n, -b[1], 0);
    }

    // Every root is checked once more, because p*p in solveQuadratic can overflow even when p and
    // q are finite.
    for (int r = 1; r <= n; ++r)
        if (!std::isfinite(roots(1, r)) || !std::isfinite(roots(2, r))) return RootStatus::NonFinite;
    return RootStatus::Done;
}

std::string rootText(const Workspace& ws, int n) {
    std::string out;
    out.reserve(static_cast<std::size_t>(n) * 48 + 2);
    for (int r = 1; r <= n; ++r) {
        appendNumText(out, ws.rootTbl(1, r));
        out.push_back('\t');
        appendNumText(out, ws.rootTbl(2, r));
        out += "\r\n";
    }
    out += "\r\n";
    return out;
}

std::vector<std::complex<double>> tableRoots(const Workspace& ws, int n) {
    std::vector<std::complex<double>> out;
    for (int k = 1; k <= n; ++k) out.emplace_back(ws.rootTbl(1, k), ws.rootTbl(2, k));
    return out;
}

void setTableRoots(Workspace& ws, const std::vector<std::complex<double>>& roots) {
    const int n = static_cast<int>(roots.size());
    ws.rootTbl.replace(3, n);
    for (int k = 1; k <= n; ++k) setRoot(ws.rootTbl, k, roots[k - 1].real(), roots[k - 1].imag());
}

void solvEq(Program& p) { reportRoots(p, findRoots(p.ws, p.ws.rowA), p.ws.rowA); }

// Only Done writes the root list; every other status shows its message and does not touch the B
// text.
void reportRoots(Program& p, RootStatus status, int n) {
    switch (status) {
        case RootStatus::Done: p.setTextB(rootText(p.ws, n)); break;
        case RootStatus::LeadingZero: p.message(msg::kPolyEquationInvalid); break;
        case RootStatus::NoConvergence: p.message(msg::kPolyNoConvergence); break;
        case RootStatus::ZeroDenominator: p.message(msg::kPolyZeroDenominator); break;
        case RootStatus::NonFinite: p.message(msg::kNonFinite); break;
    }
}

}  // namespace velmora
