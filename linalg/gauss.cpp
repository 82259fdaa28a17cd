#include "linalg/gauss.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/errors.h"
#include "core/messages.h"
#include "core/program.h"
#include "core/progress.h"
#include "core/workspace.h"
#include "linalg/replay.h"
#include "linalg/rowops.h"
#include "linalg/tile.h"

namespace velmora {

namespace {

// The elimination is blocked for the cache (linalg/replay.h): the steps are
// made on a panel of kPanel columns, then replayed on the other columns.
constexpr int kPanel = 48;  // columns (and so at most this many sweeps) per panel

using replay::Replay;
using replay::Step;

// Unit columns. A column that is exactly +0 in every row but at most one,
// where it is exactly 1 (the columns of an appended identity, and every
// column once it has been eliminated), keeps that form under a sweep whose
// pivot row is not the row of its 1: the pivot row's +0 divided by v is a
// zero with the sign of v, and x - f * (a zero) leaves +0 and 1 as they are.
// Only the zeros of rows that have since been pivot rows can take a sign: a
// pivot row's zero is -0 when v < 0, and a -0 stays -0 under a later sweep
// exactly when its factor has the sign of that sweep's pivot value (x - y
// with both zeros is -0 only for -0 - +0). That sign is the same in every
// such column, so one flag per row holds it, and these columns need not be
// replayed at all: they are written out, bit for bit, when a step is about
// to change them and at the end. After an infinite or undefined value, every
// column is replayed in full.
class UnitColumns {
public:
    static constexpr int kActive = -2;  // not a unit column: replayed as usual

    UnitColumns(double* const* R, int rows, int cols) : R_(R), rows_(rows), unit_(cols, -1), since_(cols, 0), negZero_(rows, 0) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const double x = R[r][c];
                if (x == 0 && !std::signbit(x)) continue;
                unit_[c] = x == 1 && unit_[c] == -1 ? r : kActive;
            }
    }

    bool active(int c) const { return unit_[c] == kActive; }

    // Marks the columns of the range that a step of the coming panel may
    // change: every one of them is written out and replayed as usual.
    void takeRange(int a, int b, int swept) {
        std::vector<int> cols;
        for (int c = a; c < b; ++c)
            if (!active(c)) cols.push_back(c);
        writeOut(cols, swept);
    }

    // Before the steps of a panel are replayed on the columns outside it
    // (swept: sweeps made before the panel): writes out and activates the
    // unit columns that the steps change, and follows the 1 of the others
    // through the exchanges.
    void beforeReplay(const std::vector<Step>& steps, bool allChange, int swept, int a0, int b0, int a1, int b1) {
        std::vector<int> change;
        auto visit = [&](int c) {
            if (active(c)) return;
            int u = unit_[c];
            bool changes = allChange;
            for (const Step& s : steps) {
                if (changes) break;
                if (s.other >= 0)
                    u = u == s.row ? s.other : (u == s.other ? s.row : u);
                else
                    changes = u == s.row;
            }
            if (changes)
                change.push_back(c);
            else
                unit_[c] = u;
        };
        for (int c = a0; c < b0; ++c) visit(c);
        for (int c = a1; c < b1; ++c) visit(c);
        writeOut(change, swept);
    }

    // After the panel: the signs of the pivot rows' zeros, and the columns the
    // panel eliminated (pivot column cols[t] of sweep number first + t) as new
    // unit columns, unless a value on the way was not finite.
    void afterPanel(const std::vector<Step>& steps, const std::vector<double>& factors, const std::vector<int>& cols,
                    bool finite) {
        int t = 0;
        for (const Step& s : steps) {
            if (s.other >= 0) continue;
            const bool vNeg = std::signbit(s.v);
            for (int r = 0; r < s.row; ++r)
                negZero_[r] = negZero_[r] && std::signbit(factors[static_cast<std::size_t>(s.f + r)]) == vNeg;
            negZero_[s.row] = vNeg;
            if (finite) {
                unit_[cols[t]] = s.row;
                since_[cols[t]] = s.row + 1;
            }
            ++t;
        }
    }

    // Writes out every remaining unit column (swept: sweeps made).
    void finish(int swept) { takeRange(0, static_cast<int>(unit_.size()), swept); }

private:
    // Writes the columns' values as the steps would have left them, row by
    // row: 1 in the row of the 1, the sign of each pivot row's zero in rows
    // that were pivot rows since the column became a unit column, +0
    // elsewhere; and makes them active.
    void writeOut(const std::vector<int>& cols, int swept) {
        if (cols.empty()) return;
        int from = rows_;
        for (int c : cols) from = std::min(from, since_[c]);
        for (int r = from; r < rows_; ++r) {
            double* row = R_[r];
            const double zero = r < swept && negZero_[r] ? -0.0 : 0.0;
            for (int c : cols)
                if (r >= since_[c]) row[c] = r == unit_[c] ? 1.0 : zero;
        }
        for (int c : cols) unit_[c] = kActive;
    }

    double* const* R_;
    int rows_;
    std::vector<int> unit_;      // row of the 1 (-1: none) of a unit column, kActive for any other
    std::vector<int> since_;     // sweeps made when the column became a unit column
    std::vector<char> negZero_;  // per pivot row: its zeros in unit columns are -0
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

int MatAExch(Workspace& ws, double eps) {
    Store& A = ws.MatA;
    for (int r = ws.pivRow; r < ws.rowA; ++r) {
        if (std::fabs(A(ws.pivCol, r)) > eps) {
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

bool GaussA(Workspace& ws, double eps, GaussRecord* record) {
    const int rows = ws.rowA, cols = ws.colA;
    if (record) *record = GaussRecord{};
    if (cols <= 0) return false;
    if (rows <= 0) return true;
    Store& A = ws.MatA;
    A.require(cols, rows);
    progress::setStage("eliminate");
    std::vector<double*> R(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) R[r] = A.row(r);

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
    std::vector<int> pivotCols;  // the pivot column of each sweep of the panel
    factors.reserve(static_cast<std::size_t>(std::min(cols, kPanel)) * static_cast<std::size_t>(rows));
    int c0 = 0, c1 = rec ? cols : std::min(cols, kPanel);  // the panel: columns [c0, c1)
    Replay replay(R.data(), rows, false);
    const tile::Kernel& kern = tile::kernel();
    UnitColumns units(R.data(), rows, cols);
    units.takeRange(c0, c1, 0);
    bool finite = true;  // every pivot value and factor of the panel
    int panelSwept = 0;  // sweeps made before the panel
    // Replays the steps on the columns that are not unit columns, a run of
    // adjacent ones at a time.
    auto replayRuns = [&](int a, int b) {
        for (int c = a; c < b;) {
            while (c < b && !units.active(c)) ++c;
            int e = c;
            while (e < b && units.active(e)) ++e;
            replay.run(steps, factors, c, e);
            c = e;
        }
    };
    auto flush = [&] {
        units.beforeReplay(steps, !finite, panelSwept, 0, c0, c1, cols);
        replayRuns(0, c0);
        replayRuns(c1, cols);
        units.afterPanel(steps, factors, pivotCols, finite);
        steps.clear();
        factors.clear();
        pivotCols.clear();
    };

    int i = 0, s = 0;  // current row and number of skipped columns; the column is s + i
    do {
        progress::poll(i, rows);
        const int col = s + i;
        if (col >= c1) {
            flush();
            c0 = col;
            c1 = std::min(cols, col + kPanel);
            panelSwept = i;
            units.takeRange(c0, c1, i);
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
            kern.divide(piv, x, c0, c1);
            const std::size_t off = factors.size();
            factors.resize(off + static_cast<std::size_t>(rows));
            kern.eliminate(R.data(), 0, i, piv, col, c0, c1, factors.data() + off);
            kern.eliminate(R.data(), i + 1, rows, piv, col, c0, c1, factors.data() + off + i + 1);
            finite = finite && std::isfinite(x) &&
                     std::all_of(factors.begin() + static_cast<std::ptrdiff_t>(off), factors.end(),
                                 [](double f) { return std::isfinite(f); });
            steps.push_back({i, -1, x, static_cast<std::ptrdiff_t>(off)});
            pivotCols.push_back(col);
            if (rec) noteSweep(rec, i, col, x, factors.data() + off, R.data(), rows, cols);
            ++i;
        }
    } while (i <= rows - 1 && s + i <= cols - 1);
    flush();
    units.finish(i);

    // An infinite or undefined value never becomes finite again in these
    // operations, so one look at the result finds any overflow on the way.
    if (!rowops::allFinite(R.data(), rows, cols)) throw NonFiniteError();
    return true;
}

void GaussA(Program& p, double eps) {
    if (p.ws.colA == 0) {
        p.message(msg::kGaussNoData);
        return;
    }
    GaussA(p.ws, eps);
}

}  // namespace velmora
