// Transpose, sum, difference, product and N-th power, and the product routine.

#include "linalg/arith.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/mattext.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/program.h"
#include "core/workspace.h"
#include "linalg/commands.h"
#include "linalg/parallel.h"
#include "linalg/rowops.h"
#include "linalg/simd.h"

namespace velmora {

namespace {

constexpr const char* kC = "frmC.rtxtC";

// The blocked product. B is packed kTerms terms by kCols columns at a time
// into strips of kNR columns, A kRows rows by kTerms terms into strips of kMR
// rows, and a tile of kMR x kNR sums is held in registers across a block of
// terms. Each sum C(i, j) still starts from 0 and takes its terms A(i, k) B(k, j)
// one by one in ascending k: the tile is stored and reloaded between blocks
// of terms, which changes no bit.
constexpr int kMR = 4;
constexpr int kNR = 8;
constexpr int kTerms = 256;
constexpr int kRows = 64;
constexpr int kCols = 1024;

// Packs terms [k0, k0 + kc) of the columns [j0, j0 + nc) of R: strip s holds,
// term after term, the kNR values of columns j0 + s kNR ...; columns past the
// end are 0 (their sums are never stored).
void packB(const double* const* R, int k0, int kc, int j0, int nc, double* out) {
    for (int s = 0; s < nc; s += kNR) {
        const int w = std::min(kNR, nc - s);
        for (int k = 0; k < kc; ++k) {
            const double* r = R[k0 + k] + j0 + s;
            int j = 0;
            for (; j < w; ++j) out[j] = r[j];
            for (; j < kNR; ++j) out[j] = 0;
            out += kNR;
        }
    }
}

// Packs rows [i0, i0 + mc), terms [k0, k0 + kc) of L the same way in strips of kMR rows.
void packA(const double* const* L, int i0, int mc, int k0, int kc, double* out) {
    for (int s = 0; s < mc; s += kMR) {
        const int h = std::min(kMR, mc - s);
        for (int k = 0; k < kc; ++k) {
            int i = 0;
            for (; i < h; ++i) out[i] = L[i0 + s + i][k0 + k];
            for (; i < kMR; ++i) out[i] = 0;
            out += kMR;
        }
    }
}

// C[i][j] = C[i][j] + a[i] b[j] term by term for one tile; h rows, w columns are real.
[[gnu::always_inline]] inline void tile(const double* __restrict a, const double* __restrict b, int kc, double* const* C, int j, int h, int w) {
    double acc[kMR][kNR];
    for (int i = 0; i < kMR; ++i)
        for (int q = 0; q < kNR; ++q) acc[i][q] = i < h && q < w ? C[i][j + q] : 0.0;
    for (int k = 0; k < kc; ++k) {
        for (int i = 0; i < kMR; ++i) {
            const double x = a[i];
            for (int q = 0; q < kNR; ++q) acc[i][q] = acc[i][q] + x * b[q];
        }
        a += kMR;
        b += kNR;
    }
    for (int i = 0; i < h; ++i)
        for (int q = 0; q < w; ++q) C[i][j + q] = acc[i][q];
}

// Every tile of a packed block of mc rows (of C from row C[0]) against a packed
// block of nc columns (from column j0), built for the base and the wide
// instruction set.
[[gnu::always_inline]] inline void tilesBody(const double* Ap, const double* Bp, int kc, int mc, int nc,
                                             double* const* C, int j0) {
    for (int s = 0; s < nc; s += kNR) {
        const double* b = Bp + static_cast<std::size_t>(s) * kc;
        for (int t = 0; t < mc; t += kMR)
            tile(Ap + static_cast<std::size_t>(t) * kc, b, kc, C + t, j0 + s, std::min(kMR, mc - t), std::min(kNR, nc - s));
    }
}

using TilesFn = void (*)(const double*, const double*, int, int, int, double* const*, int);

void tilesBase(const double* Ap, const double* Bp, int kc, int mc, int nc, double* const* C, int j0) {
    tilesBody(Ap, Bp, kc, mc, nc, C, j0);
}

#if VELMORA_HAS_WIDE
VELMORA_WIDE void tilesWide(const double* Ap, const double* Bp, int kc, int mc, int nc, double* const* C, int j0) {
    tilesBody(Ap, Bp, kc, mc, nc, C, j0);
}
#endif

TilesFn chooseTiles() {
#if VELMORA_HAS_WIDE
    if (simd::wide()) return tilesWide;
#endif
    return tilesBase;
}

void hideExponentBox(Program& p) {
    p.desk.setVisible("frmMain.lblN", false);
    p.desk.setVisible("frmMain.picArrow", false);
    p.desk.setVisible("frmMain.txtN", false);
}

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
    const std::string text = matText(ws.MatC, 0, rows - 1, 0, cols - 1);
    p.showForm("frmC");
    p.setTextC(text);
    p.desk.setFocus(kC);
}

}  // namespace

void multiplyInto(const Store& L, int l0, const Store& R, Store& out, int rows, int inner, int cols) {
    if (rows <= 0 || cols <= 0) return;
    out.require(cols, rows);
    if (inner > 0) {
        L.require(l0 + inner, rows);
        R.require(cols, inner);
    }
    for (int i = 0; i < rows; ++i) std::fill_n(out.row(i), cols, 0.0);
    if (inner <= 0) return;
    std::vector<const double*> Lrow(static_cast<std::size_t>(rows)), Rrow(static_cast<std::size_t>(inner));
    std::vector<double*> Crow(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        Lrow[i] = L.row(i) + l0;
        Crow[i] = out.row(i);
    }
    for (int k = 0; k < inner; ++k) Rrow[k] = R.row(k);

    const TilesFn tiles = chooseTiles();
    const int ncMax = std::min(cols, kCols), kcMax = std::min(inner, kTerms);
    std::vector<double> Bp(static_cast<std::size_t>((ncMax + kNR - 1) / kNR * kNR) * kcMax);
    const int rowBlocks = (rows + kRows - 1) / kRows;
    const bool threaded = static_cast<double>(rows) * inner * cols >= parallel::kMinWork && rowBlocks > 1;
    for (int j0 = 0; j0 < cols; j0 += kCols) {
        const int nc = std::min(kCols, cols - j0);
        for (int k0 = 0; k0 < inner; k0 += kTerms) {
            const int kc = std::min(kTerms, inner - k0);
            progress::poll();
            packB(Rrow.data(), k0, kc, j0, nc, Bp.data());
            // Blocks of rows are independent: each thread takes whole blocks.
            parallel::forEach(rowBlocks, threaded, [&](int blk) {
                thread_local std::vector<double> Ap;
                Ap.resize(static_cast<std::size_t>(kRows) * kcMax);
                const int i0 = blk * kRows, mc = std::min(kRows, rows - i0);
                packA(Lrow.data(), i0, mc, k0, kc, Ap.data());
                tiles(Ap.data(), Bp.data(), kc, mc, nc, Crow.data() + i0, j0);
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
    p.setTextA(text);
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
    const std::string text = matText(ws.MatC, 0, ws.rowC - 1, 0, ws.colC - 1);
    p.showForm("frmC");
    p.setTextC("");
    p.setTextC(text);
    p.desk.setFocus(kC);
}

void powerKeyDown(Program& p, int key) {
    if (key != 13) return;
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

    // N - 1 multiplications by A from the right. The powers are a
    // deterministic sequence: once one repeats an earlier one bit for bit
    // (found by Brent's cycle search, one kept copy), the rest of the sequence
    // is known and the remaining multiplications are skipped modulo the
    // period. Powers that overflow stop the command at once.
    const long long steps = static_cast<long long>(N) - 1;
    std::vector<double> mark(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    keep(ws.MatA, mark, n);
    long long done = 0, span = 1, lam = 0;
    auto multiply = [&] {
        MProduct(ws);
        copySquare(ws.MatC, ws.MatA, n);
    };
    while (done < steps) {
        progress::poll(done, steps);
        multiply();
        ++done;
        ++lam;
        if (!squareFinite(ws.MatC, n)) throw NonFiniteError();
        if (done == steps) break;
        if (sameBits(ws.MatA, mark, n)) {
            for (long long left = (steps - done) % lam; left > 0; --left) multiply();
            break;
        }
        if (lam == span) {
            keep(ws.MatA, mark, n);
            span *= 2;
            lam = 0;
        }
    }
    const std::string text = matText(ws.MatC, 0, n - 1, 0, n - 1);
    p.setTextB("");
    p.setTextB(text);
}

}  // namespace velmora
