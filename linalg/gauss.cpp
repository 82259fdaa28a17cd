#include "linalg/gauss.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/errors.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/program.h"
#include "core/workspace.h"
#include "linalg/parallel.h"
#include "linalg/rowops.h"
#include "linalg/sweep.h"

namespace velmora {

namespace {

// The elimination is blocked for the cache. Every step changes each column on
// its own: a column's new values depend only on its old values, the pivot
// value and the factors f, which come from the pivot column. So the steps are
// first carried out on a narrow panel of columns that holds the pivot columns
// (where the pivot decisions are made), recorded, and then replayed on the
// remaining columns a chunk at a time. Each element goes through exactly the
// same operations, in the same order, as in the plain step-by-step sweep.
constexpr int kPanel = 32;   // columns (and so at most this many sweeps) per panel
using sweep::kChunk;  // columns replayed together
constexpr int kRowBlock = 32;  // rows replayed together on one thread

struct Step {
    int row;          // the pivot row; for an exchange the upper row
    int other;        // -1 for a sweep; for an exchange the lower row
    double v;         // the pivot value of a sweep
    std::size_t f;    // offset of the sweep's factors (one per row) in the buffer
};

using sweep::chooseSweep;
using sweep::SweepFn;

// Replays the recorded steps on columns [a, b) of every row.
//
// Rows that are pivots or take part in an exchange during these steps
// ("involved" rows) get every step in order, and the pivot row of each sweep
// is copied right after its division. Every other row is changed only by the
// sweeps, each subtracting f times that copy, so it can take all of them in
// one pass with its values held in registers: the same operations in the same
// order per element, with far less memory traffic.
class Replay {
public:
    Replay(double* const* rows, int nrows) : rows_(rows), nrows_(nrows), involved_(static_cast<std::size_t>(nrows)) {}

    void run(const std::vector<Step>& steps, const std::vector<double>& factors, int a, int b) {
        if (steps.empty() || a >= b) return;
        std::vector<int> list;
        for (const Step& s : steps) {
            mark(s.row, list);
            if (s.other >= 0) mark(s.other, list);
        }
        int sweeps = 0;
        for (const Step& s : steps) sweeps += s.other < 0;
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
                rowops::divide(piv, s.v, c0, c1);
                std::copy(piv + c0, piv + c1, keep + static_cast<std::size_t>(t) * kChunk);
                const double* f = factors.data() + s.f;
                for (int r : list)
                    if (r != s.row) rowops::subtract(rows_[r], piv, f[r], c0, c1);
                ++t;
            }
        }
        // Every other row: all sweeps in one pass, chunk by chunk. These rows
        // are independent of each other, so blocks of them run on every thread.
        const int blocks = (nrows_ + kRowBlock - 1) / kRowBlock;
        const bool threaded = static_cast<double>(nrows_) * (b - a) * sweeps >= parallel::kMinWork && blocks > 1;
        const SweepFn sweepRow = chooseSweep();
        parallel::forEach(blocks, threaded, [&](int blk) {
            const int rb = blk * kRowBlock, re = std::min(nrows_, rb + kRowBlock);
            for (int c0 = a, ci = 0; c0 < b; c0 += kChunk, ++ci) {
                const double* P = pivots_.data() + static_cast<std::size_t>(ci) * perChunk;
                const int w = std::min(b, c0 + kChunk) - c0;
                for (int r = rb; r < re; ++r) {
                    if (involved_[r]) continue;
                    double F[kPanel];
                    int k = 0;
                    for (const Step& s : steps)
                        if (s.other < 0) F[k++] = factors[s.f + static_cast<std::size_t>(r)];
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

// Rows 0..rows-1, columns 0..cols-1, row by row.
std::vector<double> snapshot(double* const* R, int rows, int cols) {
    std::vector<double> m;
    m.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    for (int r = 0; r < rows; ++r) m.insert(m.end(), R[r], R[r] + cols);
    return m;
}

// The recording, kept out of line so that the elimination loop stays as lean
// as without it.
[[gnu::noinline]] void note(GaussRecord* rec, GaussRecord::Kind kind, int row, int other, int col) {
    rec->ops.push_back({kind, row, other, col, 0.0, {}, {}});
}

[[gnu::noinline]] void noteSweep(GaussRecord* rec, int row, int col, double pivot, const double* factors,
                                 double* const* R, int rows, int cols) {
    rec->ops.push_back({GaussRecord::Kind::Sweep, row, -1, col, pivot, std::vector<double>(factors, factors + rows),
                        snapshot(R, rows, cols)});
}

}  // namespace

int MatAExch(Workspace& ws) {
    Store& A = ws.MatA;
    for (int r = ws.pivRow; r < ws.rowA; ++r) {
        if (std::fabs(A(ws.pivCol, r)) > ws.eps) {
            if (r != ws.pivRow) {
                A.require(ws.colA, ws.rowA);
                rowops::exchange(A.row(r), A.row(ws.pivRow), 0, ws.colA);
            }
            return 1;
        }
    }
    return 0;
}

void MatASweap(Workspace& ws) {
    Store& A = ws.MatA;
    A.require(ws.colA, ws.rowA);
    const int cols = ws.colA;
    double* piv = A.row(ws.pivRow);
    const double v = piv[ws.pivCol];
    rowops::divide(piv, v, 0, cols);
    for (int r = 0; r < ws.rowA; ++r) {
        if (r == ws.pivRow) continue;
        double* row = A.row(r);
        const double f = row[ws.pivCol];
        rowops::subtract(row, piv, f, 0, cols);
    }
}

bool GaussA(Workspace& ws, GaussRecord* record) {
    const int rows = ws.rowA, cols = ws.colA;
    if (record) *record = GaussRecord{};
    if (cols <= 0) return false;
    if (rows <= 0) return true;
    Store& A = ws.MatA;
    A.require(cols, rows);
    std::vector<double*> R(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) R[r] = A.row(r);
    const double eps = ws.eps;

    // A recorded run keeps the whole matrix in one panel, so every step is done
    // on whole rows at once (the same operations per element as the blocked
    // sweep) and the matrix can be copied after each step.
    GaussRecord* rec = nullptr;
    if (record) {
        record->rows = rows;
        record->cols = cols;
        record->eps = eps;
        if (rows > GaussRecord::kMaxRows || cols > GaussRecord::kMaxCols) {
            record->tooLarge = true;
        } else {
            rec = record;
            rec->start = snapshot(R.data(), rows, cols);  // small: within the limit
        }
    }

    std::vector<Step> steps;
    std::vector<double> factors;
    factors.reserve(static_cast<std::size_t>(std::min(cols, kPanel)) * static_cast<std::size_t>(rows));
    int c0 = 0, c1 = rec ? cols : std::min(cols, kPanel);  // the panel: columns [c0, c1)
    Replay replay(R.data(), rows);
    auto flush = [&] {
        replay.run(steps, factors, 0, c0);
        replay.run(steps, factors, c1, cols);
        steps.clear();
        factors.clear();
    };

    int i = 0, s = 0;  // current row and number of skipped columns; the column is s + i
    do {
        progress::poll(i, rows);
        const int col = s + i;
        if (col >= c1) {
            flush();
            c0 = col;
            c1 = std::min(cols, col + kPanel);
        }
        ws.pivRow = i;
        ws.pivCol = col;
        const double x = R[i][col];
        if (std::fabs(x) < eps) {
            // The first row at or below i that passes the threshold, if any.
            int r = i;
            while (r < rows && !(std::fabs(R[r][col]) > eps)) ++r;
            if (r == rows) {
                ++s;  // no pivot in this column: skip it, the row stays
                if (rec) note(rec, GaussRecord::Kind::Skip, i, -1, col);
            } else if (r != i) {
                rowops::exchange(R[r], R[i], c0, c1);
                steps.push_back({i, r, 0.0, 0});
                if (rec) note(rec, GaussRecord::Kind::Exchange, i, r, col);
            }
        } else {
            double* piv = R[i];
            rowops::divide(piv, x, c0, c1);
            const std::size_t off = factors.size();
            factors.resize(off + static_cast<std::size_t>(rows));
            for (int r = 0; r < rows; ++r) {
                if (r == i) continue;
                const double f = R[r][col];
                factors[off + r] = f;
                rowops::subtract(R[r], piv, f, c0, c1);
            }
            steps.push_back({i, -1, x, off});
            if (rec) noteSweep(rec, i, col, x, factors.data() + off, R.data(), rows, cols);
            ++i;
        }
    } while (i <= rows - 1 && s + i <= cols - 1);
    flush();

    // An infinite or undefined value never becomes finite again in these
    // operations, so one look at the result finds any overflow on the way.
    if (!rowops::allFinite(R.data(), rows, cols)) throw NonFiniteError();
    return true;
}

void GaussA(Program& p) {
    if (p.ws.colA == 0) {
        p.message(msg::kGaussNoData);
        return;
    }
    GaussA(p.ws);
}

}  // namespace velmora
