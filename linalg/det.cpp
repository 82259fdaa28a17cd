#include "linalg/det.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/errors.h"
#include "core/progress.h"
#include "core/program.h"
#include "core/workspace.h"
#include "linalg/parallel.h"
#include "linalg/rowops.h"
#include "linalg/sweep.h"

namespace velmora {

namespace {

// Blocked as the Gauss-Jordan engine is (see gauss.cpp): the steps of up to
// kPanel columns are made on the panel of those columns, then replayed on the
// columns right of it chunk by chunk, with the same operations per element.
// Step i changes a column c only when c >= i (division of row i, elimination
// below it), apart from exchanges, which move whole rows.
constexpr int kPanel = 32;
using sweep::kChunk;  // columns replayed together

struct Step {
    int row;        // pivot row i; for an exchange the upper row
    int other;      // -1 for a sweep; for an exchange the lower row
    double p;       // the pivot of a sweep
    std::size_t f;  // offset of the factors of rows i+1..n-1 in the buffer
};

constexpr int kRowBlock = 32;  // rows replayed together on one thread

using sweep::chooseSweep;
using sweep::SweepFn;

// Replays the steps on columns [a, b), all of which lie right of every step.
//
// As in the Gauss-Jordan engine: rows that are pivots or take part in an
// exchange ("involved" rows) get every step in order, and each pivot row is
// copied right after its division. Every other row at or below the first step
// is changed only by the sweeps (step i subtracts from rows below i), so it
// takes all of them in one pass with its values held in registers: the same
// operations in the same order per element.
class Replay {
public:
    Replay(double* const* rows, int nrows) : rows_(rows), nrows_(nrows), involved_(static_cast<std::size_t>(nrows)) {}

    void run(const std::vector<Step>& steps, const std::vector<double>& factors, int a, int b) {
        if (steps.empty() || a >= b) return;
        std::vector<int> list;
        int sweeps = 0;
        for (const Step& s : steps) {
            mark(s.row, list);
            if (s.other >= 0) mark(s.other, list);
            sweeps += s.other < 0;
        }
        const int first = steps.front().row;  // rows above it are not touched
        const int chunks = (b - a + kChunk - 1) / kChunk;
        const std::size_t perChunk = static_cast<std::size_t>(sweeps) * kChunk;
        pivots_.resize(static_cast<std::size_t>(chunks) * perChunk);

        // The involved rows, step by step, keeping each pivot row.
        for (int c0 = a, ci = 0; c0 < b; c0 += kChunk, ++ci) {
            const int c1 = std::min(b, c0 + kChunk);
            double* keep = pivots_.data() + static_cast<std::size_t>(ci) * perChunk;
            int t = 0;
            for (const Step& s : steps) {
                if (s.other >= 0) {
                    rowops::exchange(rows_[s.row], rows_[s.other], c0, c1);
                    continue;
                }
                double* piv = rows_[s.row];
                rowops::divide(piv, s.p, c0, c1);
                std::copy(piv + c0, piv + c1, keep + static_cast<std::size_t>(t) * kChunk);
                const double* f = factors.data() + s.f;
                for (int r : list)
                    if (r > s.row) rowops::subtract(rows_[r], piv, f[r - s.row - 1], c0, c1);
                ++t;
            }
        }
        // Every other row: all sweeps in one pass, chunk by chunk. These rows
        // are independent of each other, so blocks of them run on every thread.
        const int r0 = first;
        const int blocks = (nrows_ - r0 + kRowBlock - 1) / kRowBlock;
        const bool threaded = static_cast<double>(nrows_ - r0) * (b - a) * sweeps >= parallel::kMinWork && blocks > 1;
        const SweepFn sweepRow = chooseSweep();
        parallel::forEach(blocks, threaded, [&](int blk) {
            const int rb = r0 + blk * kRowBlock, re = std::min(nrows_, rb + kRowBlock);
            for (int c0 = a, ci = 0; c0 < b; c0 += kChunk, ++ci) {
                const double* P = pivots_.data() + static_cast<std::size_t>(ci) * perChunk;
                const int w = std::min(b, c0 + kChunk) - c0;
                for (int r = rb; r < re; ++r) {
                    if (involved_[r]) continue;
                    double F[kPanel];
                    int k = 0;
                    for (const Step& s : steps)
                        if (s.other < 0) F[k++] = factors[s.f + static_cast<std::size_t>(r - s.row - 1)];
                    sweepRow(rows_[r] + c0, w, P, F, sweeps);
                }
            }
        });
        for (int r : list) involved_[r] = 0;
    }

private:
    void mark(int r, std::vector<int>& list) {
        if (!involved_[r]) {
            involved_[r] = 1;
            list.push_back(r);
        }
    }

    double* const* rows_;
    int nrows_;
    std::vector<char> involved_;
    std::vector<double> pivots_;  // per chunk, the pivot row of each sweep after its division
};

// The determinant as the steps say, one whole step at a time. Used when
// colA differs from rowA (the division then runs to colA - 1).
double plainDet(Workspace& ws) {
    Store& A = ws.MatA;
    const int n = ws.rowA;
    double D = 1;
    for (int i = 0; i < n; ++i) {
        progress::poll(i, n);
        if (std::fabs(A(i, i)) < ws.eps) {
            int r = i + 1;
            while (r < n && !(std::fabs(A(i, r)) > ws.eps)) ++r;
            if (r >= n) return 0;
            ws.pivRow = i;
            ws.pivCol = r;
            detAChange(ws);
            D = -D;
        }
        const double p = A(i, i);
        D = D * p;
        for (int c = i; c < ws.colA; ++c) A(c, i) = A(c, i) / p;
        detSub(ws, i);
    }
    return D;
}

double blockedDet(Workspace& ws, double* const* R) {
    const int n = ws.rowA;
    const double eps = ws.eps;
    std::vector<Step> steps;
    std::vector<double> factors;
    factors.reserve(static_cast<std::size_t>(std::min(n, kPanel)) * static_cast<std::size_t>(n));
    int c0 = 0, c1 = std::min(n, kPanel);
    Replay replay(R, n);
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
            c1 = std::min(n, i + kPanel);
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
        rowops::divide(piv, p, i, c1);
        const std::size_t off = factors.size();
        factors.resize(off + static_cast<std::size_t>(n - i - 1));
        for (int r = i + 1; r < n; ++r) {
            const double f = R[r][i];
            factors[off + static_cast<std::size_t>(r - i - 1)] = f;
            rowops::subtract(R[r], piv, f, i, c1);
        }
        steps.push_back({i, -1, p, off});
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
    const int width = std::max(n, ws.colA);  // the columns the steps may touch
    Store& A = ws.MatA;
    A.require(width, n);
    std::vector<double*> R(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) R[r] = A.row(r);

    const double D = ws.colA == n ? blockedDet(ws, R.data()) : plainDet(ws);
    // Overflow on the way leaves an infinite or undefined value in the matrix
    // (such values never become finite again here), also when a column
    // without a usable pivot ended the elimination early with 0.
    if (!std::isfinite(D) || !rowops::allFinite(R.data(), n, width)) throw NonFiniteError();
    return D;
}

double det(Program& p) { return det(p.ws); }

}  // namespace velmora
