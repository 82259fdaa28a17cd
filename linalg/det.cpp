#include "linalg/det.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/errors.h"
#include "core/program.h"
#include "core/progress.h"
#include "core/workspace.h"
#include "linalg/replay.h"
#include "linalg/rowops.h"
#include "linalg/tile.h"

namespace velmora {

namespace {

// Blocked as the Gauss-Jordan engine is (linalg/replay.h): the steps of a
// panel of columns are made on that panel, then replayed on the columns right
// of it. Step i changes a column c only when c >= i (division of row i,
// elimination below it), apart from exchanges, which move whole rows.
//
// Columns per panel: the panel's own steps go one row at a time, so a small
// matrix takes narrow panels, and a large one wider panels, which pass over
// the rest of the matrix fewer times.
int panelWidth(int n) { return std::clamp(n / 160 * 8, 16, 64); }

using replay::Replay;
using replay::Step;

double blockedDet(Workspace& ws, double* const* R) {
    const int n = ws.rowA;
    const double eps = ws.eps;
    std::vector<Step> steps;
    std::vector<double> factors;
    const int panel = panelWidth(n);
    factors.reserve(static_cast<std::size_t>(std::min(n, panel)) * static_cast<std::size_t>(n));
    int c0 = 0, c1 = std::min(n, panel);
    Replay replay(R, n, true);
    const tile::Kernel& kern = tile::kernel();
    auto flush = [&] {
        for (const Step& s : steps)
            if (s.other >= 0) rowops::exchange(R[s.row], R[s.other], 0, c0);
        replay.run(steps, factors, c1, n);
        steps.clear();
        factors.clear();
    };

    double D = 1;
    for (int i = 0; i < n; ++i) {
        progress::poll(i, n);
        if (i >= c1) {
            flush();
            c0 = i;
            c1 = std::min(n, i + panel);
        }
        if (std::fabs(R[i][i]) < eps) {
            int r = i + 1;
            while (r < n && !(std::fabs(R[r][i]) > eps)) ++r;
            if (r >= n) {
                flush();
                return 0;
            }
            ws.pivRow = i;
            ws.pivCol = r;
            rowops::exchange(R[i], R[r], c0, c1);
            steps.push_back({i, r, 0.0, 0});
            D = -D;
        }
        double* piv = R[i];
        const double p = piv[i];
        D = D * p;
        kern.divide(piv, p, i, c1);
        const std::size_t off = factors.size();
        factors.resize(off + static_cast<std::size_t>(n - i - 1));
        kern.eliminate(R, i + 1, n, piv, i, i, c1, factors.data() + off);
        steps.push_back({i, -1, p, static_cast<std::ptrdiff_t>(off) - i - 1});
    }
    flush();
    return D;
}

}  // namespace

void detAChange(Workspace& ws) {
    Store& A = ws.MatA;
    A.require(ws.rowA, ws.rowA);
    rowops::exchange(A.row(ws.pivRow), A.row(ws.pivCol), 0, ws.rowA);
}

void detSub(Workspace& ws, int n) {
    Store& A = ws.MatA;
    const int m = ws.rowA;
    if (n + 1 >= m) return;
    A.require(m, m);
    const double* piv = A.row(n);
    for (int r = n + 1; r < m; ++r) {
        double* row = A.row(r);
        const double f = row[n];
        rowops::subtract(row, piv, f, n, m);
    }
}

double det(Workspace& ws) {
    const int n = ws.rowA;
    if (n <= 0) return 1;
    // Every caller holds a square matrix here (colA = rowA): the division of
    // a pivot row runs over the same n columns as the elimination.
    Store& A = ws.MatA;
    A.require(n, n);
    std::vector<double*> R(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) R[r] = A.row(r);

    const double D = blockedDet(ws, R.data());
    // Overflow on the way leaves an infinite or undefined value in the matrix
    // (such values never become finite again here), also when a column
    // without a usable pivot ended the elimination early with 0.
    if (!std::isfinite(D) || !rowops::allFinite(R.data(), n, n)) throw NonFiniteError();
    return D;
}

double det(Program& p) { return det(p.ws); }

}  // namespace velmora
