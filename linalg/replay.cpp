#include "linalg/replay.h"

#include <algorithm>

#include "core/parallel.h"
#include "core/progress.h"
#include "linalg/rowops.h"
#include "linalg/tile.h"

namespace velmora::replay {

namespace {

constexpr int kChunk = 128;    // columns replayed together
constexpr int kRowBlock = 48;  // rows replayed together on one thread (a whole number of tiles)

}  // namespace

Replay::Replay(double* const* rows, int nrows, bool belowOnly)
    : rows_(rows), nrows_(nrows), belowOnly_(belowOnly), involved_(static_cast<std::size_t>(nrows)) {}

void Replay::mark(int r, std::vector<int>& list) {
    if (!involved_[r]) {
        involved_[r] = 1;
        list.push_back(r);
    }
}

// Rows that are pivots or take part in an exchange during these steps
// ("involved" rows) get every step in order, and the pivot row of each sweep
// is kept right after its division. Every other row is changed only by the
// sweeps, each subtracting its factor times a kept pivot row, so a block of
// such rows takes all of them in one pass of the register tile: the same
// operations in the same order per element, with far less memory traffic.
void Replay::run(const std::vector<Step>& steps, const std::vector<double>& factors, int a, int b) {
    if (steps.empty() || a >= b) return;
    std::vector<int> list;
    int sweeps = 0;
    for (const Step& s : steps) {
        mark(s.row, list);
        if (s.other >= 0) mark(s.other, list);
        sweeps += s.other < 0;
    }
    const tile::Kernel& kern = tile::kernel();
    const int chunks = (b - a + kChunk - 1) / kChunk;
    const std::size_t perChunk = tile::packedSize(kChunk, sweeps, kern.nr);
    pivots_.assign(static_cast<std::size_t>(chunks) * perChunk, 0.0);

    // Sweeps only, and for the determinant each pivot row below the one
    // before: then each pivot row takes the sweeps before its own from the
    // kept rows in one pass, held in registers, and is divided; for
    // Gauss-Jordan it takes the sweeps after its own in a second pass, once
    // every pivot row is kept.
    bool plain = true;
    for (std::size_t k = 0; plain && k < steps.size(); ++k)
        plain = steps[k].other < 0 && (!belowOnly_ || k == 0 || steps[k].row > steps[k - 1].row);
    if (plain) rowFactors_.resize(steps.size());
    auto factorsOf = [&](int r, int k0, int k1) {
        for (int k = k0; k < k1; ++k)
            rowFactors_[static_cast<std::size_t>(k)] =
                factors[static_cast<std::size_t>(steps[static_cast<std::size_t>(k)].f + r)];
        return rowFactors_.data();
    };

    // The involved rows, step by step, keeping each pivot row.
    for (int c0 = a, ci = 0; c0 < b; c0 += kChunk, ++ci) {
        const int c1 = std::min(b, c0 + kChunk);
        double* keep = pivots_.data() + static_cast<std::size_t>(ci) * perChunk;
        if (plain) {
            for (int t = 0; t < sweeps; ++t) {
                const Step& s = steps[static_cast<std::size_t>(t)];
                double* piv = rows_[s.row] + c0;
                kern.pivotRow(piv, keep, factorsOf(s.row, 0, t), t, sweeps, c1 - c0, kern.nr, s.v);
                tile::packBRow(piv, t, sweeps, c1 - c0, kern.nr, keep);
            }
            if (!belowOnly_)
                for (int t = 0; t + 1 < sweeps; ++t) {
                    const int r = steps[static_cast<std::size_t>(t)].row;
                    kern.rowTerms(rows_[r] + c0, keep, factorsOf(r, t + 1, sweeps), t + 1, sweeps, sweeps, c1 - c0,
                                  kern.nr);
                }
            continue;
        }
        int t = 0;
        for (const Step& s : steps) {
            if (s.other >= 0) {
                rowops::exchange(rows_[s.row], rows_[s.other], c0, c1);
                continue;
            }
            double* piv = rows_[s.row];
            kern.divide(piv, s.v, c0, c1);
            tile::packBRow(piv + c0, t, sweeps, c1 - c0, kern.nr, keep);
            const double* f = factors.data() + s.f;
            for (int r : list)
                if (belowOnly_ ? r > s.row : r != s.row) kern.subtract(rows_[r], piv, f[r], c0, c1);
            ++t;
        }
    }
    if (sweeps == 0) {
        for (int r : list) involved_[r] = 0;
        return;
    }
    // Every other row that the sweeps change: rows below the first pivot for
    // the determinant, all rows for Gauss-Jordan. These rows are independent
    // of each other, so blocks of them run on every thread.
    const int first = belowOnly_ ? steps.front().row : 0;
    const int blocks = (nrows_ - first + kRowBlock - 1) / kRowBlock;
    const bool threaded = static_cast<double>(nrows_ - first) * (b - a) * sweeps >= parallel::kMinWork && blocks > 1;
    parallel::forEach(blocks, threaded, [&](int blk) {
        progress::poll();  // reports only on the thread that runs the command
        const int rb = first + blk * kRowBlock, re = std::min(nrows_, rb + kRowBlock);
        double* rows[kRowBlock];
        int m = 0;
        for (int r = rb; r < re; ++r)
            if (!involved_[r]) rows[m++] = rows_[r];
        if (m == 0) return;
        // The factors of these rows, packed in strips of the tile's rows.
        thread_local std::vector<double> F;
        F.assign(tile::packedSize(m, sweeps, kern.mr), 0.0);
        for (int i = 0, r = rb; r < re; ++r) {
            if (involved_[r]) continue;
            double* out = F.data() + static_cast<std::size_t>(i / kern.mr) * kern.mr * sweeps + i % kern.mr;
            for (const Step& s : steps)
                if (s.other < 0) {
                    *out = factors[static_cast<std::size_t>(s.f + r)];
                    out += kern.mr;
                }
            ++i;
        }
        for (int c0 = a, ci = 0; c0 < b; c0 += kChunk, ++ci)
            kern.sub(F.data(), pivots_.data() + static_cast<std::size_t>(ci) * perChunk, sweeps, m,
                     std::min(b, c0 + kChunk) - c0, rows, c0);
    });
    for (int r : list) involved_[r] = 0;
}

}  // namespace velmora::replay
