// Transpose, sum, difference, product and N-th power, and the product routine.

#include "linalg/arith.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/mattext.h"
#include "core/messages.h"
#include "core/parallel.h"
#include "core/program.h"
#include "core/progress.h"
#include "core/windows.h"
#include "core/workspace.h"
#include "linalg/commands.h"
#include "linalg/rowops.h"
#include "linalg/tile.h"

namespace velmora {

namespace {

constexpr const char* kC = "frmC.rtxtC";

// The blocked product (linalg/tile.h). B is packed kTerms terms by kCols
// columns at a time, A a block of rows by kTerms terms, and each tile of sums
// is held in registers across a block of terms. Each sum C(i, j) still starts
// from 0 and takes its terms A(i, k) B(k, j) one by one in ascending k: the
// tile is stored and reloaded between blocks of terms, which changes no bit.
constexpr int kTerms = 384;
constexpr int kRows = 96;
constexpr int kCols = 768;

// Copies rows 0..n-1, columns 0..n-1 from one store into another (both checked).
void copySquare(const Store& from, Store& to, int n) {
    for (int r = 0; r < n; ++r) std::copy_n(from.row(r), n, to.row(r));
}

bool squareFinite(const Store& s, int n) {
    for (int r = 0; r < n; ++r) {
        const double* row = s.row(r);
        for (int c = 0; c < n; ++c)
            if (!std::isfinite(row[c])) return false;
    }
    return true;
}

bool sameBits(const Store& s, const std::vector<double>& v, int n) {
    for (int r = 0; r < n; ++r)
        if (std::memcmp(s.row(r), v.data() + static_cast<std::size_t>(r) * n, sizeof(double) * n) != 0) return false;
    return true;
}

void keep(const Store& s, std::vector<double>& v, int n) {
    for (int r = 0; r < n; ++r) std::copy_n(s.row(r), n, v.data() + static_cast<std::size_t>(r) * n);
}

void unkeep(const std::vector<double>& v, Store& s, int n) {
    for (int r = 0; r < n; ++r) std::copy_n(v.data() + static_cast<std::size_t>(r) * n, n, s.row(r));
}

// Sum (sign +1) or difference (sign -1) of A and B into a new C store.
void sumOrDiff(Program& p, bool difference) {
    Workspace& ws = p.ws;
    p.setMatA();
    p.setMatB();
    if (ws.colA != ws.colB || ws.rowA != ws.rowB) {
        p.message(difference ? msg::kDiffUndefined : msg::kSumUndefined);
        return;
    }
    const int rows = ws.rowA, cols = ws.colA;
    ws.MatA.require(cols, rows);
    ws.MatB.require(cols, rows);
    ws.MatC.replace(ws.colB + 1, ws.rowA + 1);
    for (int i = 0; i < rows; ++i) {
        const double* a = ws.MatA.row(i);
        const double* b = ws.MatB.row(i);
        double* c = ws.MatC.row(i);
        if (difference)
            for (int j = 0; j < cols; ++j) c[j] = a[j] - b[j];
        else
            for (int j = 0; j < cols; ++j) c[j] = a[j] + b[j];
    }
    ws.rowC = rows;
    ws.colC = cols;
    std::string text = matText(ws.MatC, 0, rows - 1, 0, cols - 1);
    p.showForm("frmC");
    p.setTextC(std::move(text));
    p.desk.setFocus(kC);
}

// Orders up to this take the N-th power in plain arrays: the blocked
// product's packing and per-call set-up would cost far more than the few
// multiplications of a small matrix.
constexpr int kSmallPower = 24;

// c = l * r for row-major n x n arrays, each sum from 0 in ascending terms as
// the blocked product forms it, so the bits are the same.
void smallProduct(const double* l, const double* r, double* c, int n) {
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double s = 0;
            for (int k = 0; k < n; ++k) s = s + l[i * n + k] * r[k * n + j];
            c[i * n + j] = s;
        }
}

// `steps` multiplications of the power by A. The powers are a deterministic
// sequence: once one repeats an earlier one bit for bit (found by Brent's
// cycle search, one kept copy), the rest of the sequence is known and the
// remaining multiplications are skipped modulo the period. A power that
// overflows stops the command at once.
template <class Multiply, class Finite, class SameAsMark, class Mark>
void powerSteps(long long steps, Multiply multiply, Finite finite, SameAsMark sameAsMark, Mark mark) {
    long long done = 0, span = 1, lam = 0;
    while (done < steps) {
        progress::poll(done, steps);
        multiply();
        ++done;
        ++lam;
        if (!finite()) throw NonFiniteError();
        if (done == steps) break;
        if (sameAsMark()) {
            for (long long left = (steps - done) % lam; left > 0; --left) multiply();
            break;
        }
        if (lam == span) {
            mark();
            span *= 2;
            lam = 0;
        }
    }
}

// The power in plain arrays (the current power, A, C); the stores are
// written once at the end, whatever ends the steps (the last one, an
// overflow, 中止), as the stored steps leave them: A's store holds the last
// power, C's the result.
void smallPower(Workspace& ws, int n, long long steps) {
    const std::size_t cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    std::vector<double> a(cells);
    keep(ws.MatA, a, n);
    std::vector<double> pw = a, c = a, kept = a;
    auto store = [&] {
        unkeep(pw, ws.MatA, n);
        unkeep(c, ws.MatC, n);
    };
    try {
        powerSteps(
            steps,
            [&] {
                smallProduct(pw.data(), a.data(), c.data(), n);
                pw = c;
            },
            [&] { return std::all_of(c.begin(), c.end(), [](double x) { return std::isfinite(x); }); },
            [&] { return std::memcmp(pw.data(), kept.data(), sizeof(double) * cells) == 0; }, [&] { kept = pw; });
    } catch (...) {
        store();
        throw;
    }
    store();
}

// The power in the stores, through the blocked product: C = A * B with the
// power in A's store and a copy of A in B's.
void storedPower(Workspace& ws, int n, long long steps) {
    std::vector<double> kept(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    keep(ws.MatA, kept, n);
    powerSteps(
        steps,
        [&] {
            MProduct(ws);
            copySquare(ws.MatC, ws.MatA, n);
        },
        [&] { return squareFinite(ws.MatC, n); }, [&] { return sameBits(ws.MatA, kept, n); },
        [&] { keep(ws.MatA, kept, n); });
}

}  // namespace

void multiplyInto(const Store& L, int l0, const Store& R, Store& out, int rows, int inner, int cols) {
    if (rows <= 0 || cols <= 0) return;
    out.require(cols, rows);
    if (inner > 0) {
        L.require(l0 + inner, rows);
        R.require(cols, inner);
    }
    if (inner <= 0) {
        for (int i = 0; i < rows; ++i) std::fill_n(out.row(i), cols, 0.0);
        return;
    }
    std::vector<const double*> Lrow(static_cast<std::size_t>(rows)), Rrow(static_cast<std::size_t>(inner));
    std::vector<double*> Crow(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        Lrow[i] = L.row(i) + l0;
        Crow[i] = out.row(i);
    }
    for (int k = 0; k < inner; ++k) Rrow[k] = R.row(k);

    const tile::Kernel& kern = tile::kernel();
    const int ncMax = std::min(cols, kCols), kcMax = std::min(inner, kTerms);
    std::vector<double> Bp(tile::packedSize(ncMax, kcMax, kern.nr));
    // Blocks of rows, each a whole number of strips of the tile's rows, as
    // many as a multiple of the threads and as even as can be, so that the
    // threads share the work evenly.
    const bool threaded = static_cast<double>(rows) * inner * cols >= parallel::kMinWork && rows > kern.mr;
    const int strips = (rows + kern.mr - 1) / kern.mr;
    int blocks = (rows + kRows - 1) / kRows;
    if (threaded) blocks = (blocks + parallel::threads() - 1) / parallel::threads() * parallel::threads();
    blocks = std::min(blocks, strips);
    auto blockStart = [&](int blk) { return std::min(rows, static_cast<int>(static_cast<long long>(strips) * blk / blocks) * kern.mr); };
    for (int j0 = 0; j0 < cols; j0 += kCols) {
        const int nc = std::min(kCols, cols - j0);
        for (int k0 = 0; k0 < inner; k0 += kTerms) {
            const int kc = std::min(kTerms, inner - k0);
            progress::poll();
            tile::packB(Rrow.data(), k0, kc, j0, nc, kern.nr, Bp.data());
            // Blocks of rows are independent: each thread takes whole blocks.
            parallel::forEach(blocks, threaded && blocks > 1, [&](int blk) {
                thread_local std::vector<double> Ap;
                const int i0 = blockStart(blk), mc = blockStart(blk + 1) - i0;
                Ap.resize(tile::packedSize(mc, kc, kern.mr));
                // The sums start from 0: each block clears its own rows of C
                // on the thread that then adds to them.
                if (j0 == 0 && k0 == 0)
                    for (int i = i0; i < i0 + mc; ++i) std::fill_n(Crow[static_cast<std::size_t>(i)], cols, 0.0);
                tile::packA(Lrow.data(), i0, mc, k0, kc, kern.mr, Ap.data());
                kern.add(Ap.data(), Bp.data(), kc, mc, nc, Crow.data() + i0, j0);
            });
        }
    }
}

void MProduct(Workspace& ws) { multiplyInto(ws.MatA, 0, ws.MatB, ws.MatC, ws.rowA, ws.colA, ws.colB); }

void transClick(Program& p, int) {
    Workspace& ws = p.ws;
    p.setMatA();
    const int rows = ws.rowA, cols = ws.colA;
    std::string text;
    if (rows > 0 && cols > 0) {
        ws.MatA.require(cols, rows);
        text.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols) * 24);
        for (int j = 0; j < cols; ++j) {
            for (int i = 0; i < rows; ++i) {
                if (i > 0) text.push_back('\t');
                appendNumText(text, ws.MatA.row(i)[j]);
            }
            text += "\r\n";
        }
    }
    p.setTextA(std::move(text));
}

void sumClick(Program& p, int) { sumOrDiff(p, false); }
void diffClick(Program& p, int) { sumOrDiff(p, true); }

void productClick(Program& p, int) {
    Workspace& ws = p.ws;
    p.setMatA();
    p.setMatB();
    if (ws.colA != ws.rowB) {
        p.message(msg::kProductUndefined);
        return;
    }
    if (ws.rowA == 0 || ws.colA == 0) {
        p.message(msg::kMatrixAInvalid);
        return;
    }
    ws.MatC.replace(ws.colB + 1, ws.rowA + 1);
    MProduct(ws);
    ws.rowC = ws.rowA;
    ws.colC = ws.colB;
    std::string text = matText(ws.MatC, 0, ws.rowC - 1, 0, ws.colC - 1);
    p.showForm("frmC");
    p.setTextC("");
    p.setTextC(std::move(text));
    p.desk.setFocus(kC);
}

void powerKeyDown(Program& p, int key) {
    if (key != kEnterKey) return;
    Workspace& ws = p.ws;
    // N rounded half to even, then taken only within the 32-bit range.
    const double rounded = std::nearbyint(textVal(p.text("frmMain.txtN")));
    const bool inRange = rounded >= -2147483648.0 && rounded <= 2147483647.0;
    const int N = inRange ? static_cast<int>(rounded) : 0;
    p.setMatA();
    if (N <= 0) {
        p.message(msg::kPowerBadN);
        return;
    }
    if (ws.colA == 0) {
        p.message(msg::kPowerBadA);
        hideExponentBox(p);
        return;
    }
    if (ws.rowA != ws.colA) {
        p.message(msg::kPowerNotSquare);
        hideExponentBox(p);
        return;
    }
    const int n = ws.rowA;
    ws.MatA.require(n, n);
    ws.MatB.require(n, n);  // B's store receives a copy of A
    ws.MatC.replace(n, n);
    ws.rowB = ws.colB = ws.rowC = ws.colC = n;
    copySquare(ws.MatA, ws.MatB, n);
    copySquare(ws.MatA, ws.MatC, n);

    // N - 1 multiplications by A from the right.
    const long long steps = static_cast<long long>(N) - 1;
    if (n <= kSmallPower)
        smallPower(ws, n, steps);
    else
        storedPower(ws, n, steps);
    std::string text = matText(ws.MatC, 0, n - 1, 0, n - 1);
    p.setTextB("");
    p.setTextB(std::move(text));
}

}  // namespace velmora
