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
constexpr int kMaxPanel = 64;
int panelWidth(int n) { return std::clamp(n / 160 * 8, 16, kMaxPanel); }

using replay::Replay;
using replay::Step;

double blockedDet(Workspace& ws, double* const* R, double eps) {
    const int n = ws.rowA;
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

    // At the top of the loop every row from i down has taken every step
    // before i on the panel's columns.
    double D = 1;
    std::ptrdiff_t runF[kMaxPanel];
    const double* runPiv[kMaxPanel];
    double* runOut[kMaxPanel];
    for (int i = 0; i < n;) {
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
        // A run of steps i .. e-1 without exchanges. Their pivot rows come
        // first, each taking the run's earlier steps before its own pivot is
        // looked at; the run ends at the panel's end or before a pivot below
        // the threshold (row e has then taken the run's steps, and the next
        // pass of the loop looks for a row to exchange it with).
        int e = i;
        bool stopped = false;
        for (int k = i; k < c1; ++k) {
            double* row = R[k];
            for (int t = i; t < k; ++t) {
                const double f = row[t];
                factors[static_cast<std::size_t>(runF[t - i] + k)] = f;
                kern.subtract(row, R[t], f, t, c1);
            }
            if (k > i && std::fabs(row[k]) < eps) {
                stopped = true;
                break;
            }
            const double p = row[k];
            D = D * p;
            kern.divide(row, p, k, c1);
            const std::ptrdiff_t off = static_cast<std::ptrdiff_t>(factors.size());
            factors.resize(factors.size() + static_cast<std::size_t>(n - k - 1));
            runF[k - i] = off - k - 1;
            steps.push_back({k, -1, p, off - k - 1});
            e = k + 1;
        }
        // Every other row below takes the whole run at once.
        const int from = stopped ? e + 1 : e;
        if (e > i && from < n) {
            for (int t = 0; t < e - i; ++t) {
                runPiv[t] = R[i + t];
                runOut[t] = factors.data() + runF[t];
            }
            kern.eliminateGroup(R, from, n, runPiv, e - i, i, c1, runOut);
        }
        i = e;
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

double det(Workspace& ws, double eps) {
    const int n = ws.rowA;
    if (n <= 0) return 1;
    // Every caller holds a square matrix here (colA = rowA): the division of
    // a pivot row runs over the same n columns as the elimination.
    Store& A = ws.MatA;
    A.require(n, n);
    std::vector<double*> R(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) R[r] = A.row(r);

    const double D = blockedDet(ws, R.data(), eps);
    // Overflow on the way leaves an infinite or undefined value in the matrix
    // (such values never become finite again here), also when a column
    // without a usable pivot ended the elimination early with 0.
    if (!std::isfinite(D) || !rowops::allFinite(R.data(), n, n)) throw NonFiniteError();
    return D;
}

double det(Program& p, double eps) { return det(p.ws, eps); }

}  // namespace velmora
