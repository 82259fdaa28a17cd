// Covariance, correlation coefficient, regression lines and the circular
// cross-correlation function of A and B.

#include "stats/paired.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/mattext.h"
#include "core/messages.h"
#include "core/parallel.h"
#include "core/progress.h"
#include "core/program.h"

namespace velmora {

namespace {

// Subtracts from every row of A (colA values) its mean and from every column
// of B (rowB values) its mean, in place.
void centreRowsAColumnsB(Workspace& ws) {
    for (int i = 0; i < ws.rowA; ++i) {
        double* a = ws.MatA.row(i);
        double s = 0;
        for (int k = 0; k < ws.colA; ++k) s = s + a[k];
        const double m = s / ws.colA;
        for (int k = 0; k < ws.colA; ++k) a[k] = a[k] - m;
    }
    std::vector<double> sums(static_cast<std::size_t>(ws.colB), 0.0);
    for (int k = 0; k < ws.rowB; ++k) {  // column sums, each in increasing row order
        const double* b = ws.MatB.row(k);
        for (int j = 0; j < ws.colB; ++j) sums[j] = sums[j] + b[j];
    }
    for (double& s : sums) s = s / ws.rowB;
    for (int k = 0; k < ws.rowB; ++k) {
        double* b = ws.MatB.row(k);
        for (int j = 0; j < ws.colB; ++j) b[j] = b[j] - sums[j];
    }
}

// The matrix layout needs A, B and, for the result, C's store to hold
// rowA x colB; checked before anything changes.
void requireMatrixLayout(Workspace& ws) {
    ws.MatA.require(ws.colA, ws.rowA);
    ws.MatB.require(ws.colB, ws.rowB);
    if (ws.colB > 0 && !ws.MatC.holds(ws.colB - 1, ws.rowA - 1)) throw CommandError(msg::kStoreTooSmall);
}

// Columns j0 .. j0+7 of B side by side: packed[8 k + q] = B(k, j0 + q), 0
// past the last column.
constexpr int kSeries = 8;
std::vector<double> packColumnsOfB(const Workspace& ws, int j0) {
    const int n = ws.rowB, w = std::min(kSeries, ws.colB - j0);
    std::vector<double> packed(static_cast<std::size_t>(n) * kSeries, 0.0);
    for (int k = 0; k < n; ++k) std::copy_n(ws.MatB.row(k) + j0, w, packed.data() + static_cast<std::size_t>(k) * kSeries);
    return packed;
}

// s[q] = the sum over k = 0 .. n-1 of a[k] times column q of packed, each
// term a multiply and then an add in ascending k, as the plain loop
// s = s + a[k] * b[k] does: eight sums of their own, one per vector lane, so
// that they do not wait on each other.
void dots(const double* a, const double* packed, int n, double* s) {
    typedef double V2 __attribute__((vector_size(16)));  // the base instruction set's vector
    V2 acc[kSeries / 2] = {};
    for (int k = 0; k < n; ++k) {
        const double* b = packed + static_cast<std::size_t>(k) * kSeries;
        for (int q = 0; q < kSeries / 2; ++q) {
            V2 x;
            std::memcpy(&x, b + 2 * q, sizeof x);
            acc[q] = acc[q] + a[k] * x;
        }
    }
    std::memcpy(s, acc, sizeof acc);
}

void correlationVectors(Program& p);
void correlationMatrix(Program& p);

}  // namespace

void covClick(Program& p, int) {
    Workspace& ws = p.ws;
    p.setMatA();
    p.setMatB();
    if (ws.colA != ws.rowB || ws.rowA == 0 || ws.colA == 0) {
        p.message(msg::kStatNoProduct);
        return;
    }
    requireMatrixLayout(ws);
    centreRowsAColumnsB(ws);
    const int n = ws.colA, rows = ws.rowA, cols = ws.colB;
    // Every C(i, j) is its own sum over k: tiles of C go to the threads whole,
    // each copying its eight columns of B side by side. Tiles are eight
    // columns wide, so threads seldom write the same cache line.
    constexpr int kTileRows = 64, kTileCols = kSeries;
    const int rowTiles = (rows + kTileRows - 1) / kTileRows, colTiles = (cols + kTileCols - 1) / kTileCols;
    const int tiles = rowTiles * colTiles;
    const bool threaded = static_cast<double>(rows) * cols * n >= parallel::kMinWork && tiles > 1;
    parallel::forEach(tiles, threaded, [&](int t) {
        progress::poll(t, tiles);  // reports on the command's own thread only
        const int i0 = t % rowTiles * kTileRows, i1 = std::min(rows, i0 + kTileRows);
        const int j0 = t / rowTiles * kTileCols, j1 = std::min(cols, j0 + kTileCols);
        const std::vector<double> packed = packColumnsOfB(ws, j0);
        for (int i = i0; i < i1; ++i) {
            double s[kSeries];
            dots(ws.MatA.row(i), packed.data(), n, s);
            for (int j = j0; j < j1; ++j) ws.MatC.row(i)[j] = s[j - j0] / n;
        }
    });
    p.showC(matText(ws.MatC, 0, ws.rowA - 1, 0, ws.colB - 1, true));
}

void corClick(Program& p, int) {
    Workspace& ws = p.ws;
    p.setMatA();
    p.setMatB();
    const bool sizesMeet = ws.colA == ws.rowB || ws.rowA == ws.rowB || ws.colA == ws.colB || ws.rowA == ws.colB;
    if (!sizesMeet || ws.colA == 0 || ws.rowA == 0) {
        p.message(msg::kStatNoProduct);
        return;
    }
    if (ws.colA == ws.rowB && ws.colA != 1)
        correlationMatrix(p);
    else
        correlationVectors(p);
}

namespace {

void correlationVectors(Program& p) {
    Workspace& ws = p.ws;
    int n = std::max(ws.rowA, ws.colA);
    ws.vecX.replace(n - 1, 0);
    ws.vecY.replace(n - 1, 0);
    if (ws.rowA != ws.rowB || ws.rowA == 1) {
        if (ws.colA == ws.colB && ws.colA != 1) {  // the first rows of A and B
            n = ws.colA;
            for (int i = 0; i < n; ++i) {
                ws.vecX(i) = ws.MatA(i, 0);
                ws.vecY(i) = ws.MatB(i, 0);
            }
        }
        if (ws.rowA == ws.colB && ws.rowA != 1) {  // the first column of A, the first row of B
            n = ws.rowA;
            for (int i = 0; i < n; ++i) {
                ws.vecX(i) = ws.MatA(0, i);
                ws.vecY(i) = ws.MatB(i, 0);
            }
        }
    } else {  // the first columns of A and B
        n = ws.rowA;
        for (int i = 0; i < n; ++i) {
            ws.vecX(i) = ws.MatA(0, i);
            ws.vecY(i) = ws.MatB(0, i);
        }
    }
    double* x = ws.vecX.row(0);
    double* y = ws.vecY.row(0);
    double sx = 0, sy = 0;
    for (int i = 0; i < n; ++i) sx = sx + x[i];
    const double mx = sx / n;
    for (int i = 0; i < n; ++i) x[i] = x[i] - mx;
    for (int i = 0; i < n; ++i) sy = sy + y[i];
    const double my = sy / n;
    for (int i = 0; i < n; ++i) y[i] = y[i] - my;

    double sxy = 0, syy = 0, sxx = 0;
    for (int i = 0; i < n; ++i) {
        sxy = sxy + x[i] * y[i];
        syy = syy + y[i] * y[i];
        sxx = sxx + x[i] * x[i];
    }
    // An overflowed sum would turn r into a wrong finite value (0) rather than
    // an infinite one, so it is refused here.
    requireFinite(sxy);
    requireFinite(sxx);
    requireFinite(syy);
    if (sxx == 0 || syy == 0) {
        p.message(msg::kStatNoVariation);
        return;
    }
    const double r = sxy / std::sqrt(sxx) / std::sqrt(syy);
    std::string out = numText(r) + "\r\n";
    ws.MatC(0, 0) = r;
    p.showC(out);
}

void correlationMatrix(Program& p) {
    Workspace& ws = p.ws;
    requireMatrixLayout(ws);
    centreRowsAColumnsB(ws);
    const int n = ws.colA;
    const int rows = ws.rowA, cols = ws.colB;
    // Every coefficient is its own three sums over k. The sums of squares of a
    // row of A and of a column of B are the same for every coefficient that
    // has them, so each is taken once; the products of a row and eight
    // columns are taken side by side. Blocks of rows go to the threads whole,
    // into a copy. The first coefficient in row order whose sums overflow or
    // do not vary ends the command, with C written up to it as on one thread:
    // rows after a row with such a coefficient are skipped, and C is written
    // in order afterwards.
    enum : char { kGood, kOverflow, kNoVariation };
    std::vector<double> coef(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    std::vector<int> stop(static_cast<std::size_t>(rows), cols);  // first bad column of each row
    std::vector<char> why(static_cast<std::size_t>(rows), kGood);
    std::atomic<int> firstBadRow{rows};
    const int height = std::max(1, rows / (8 * parallel::threads()));
    const int blocks = (rows + height - 1) / height;
    const bool threaded = static_cast<double>(rows) * cols * n * 3 >= parallel::kMinWork && blocks > 1;
    std::vector<std::vector<double>> packed;
    std::vector<double> squaresB(static_cast<std::size_t>(cols));
    for (int j0 = 0; j0 < cols; j0 += kSeries) packed.push_back(packColumnsOfB(ws, j0));
    for (int j = 0; j < cols; ++j) {
        double sbb = 0;
        for (int k = 0; k < n; ++k) {
            const double b = ws.MatB.row(k)[j];
            sbb = sbb + b * b;
        }
        squaresB[static_cast<std::size_t>(j)] = sbb;
    }
    parallel::forEach(blocks, threaded, [&](int blk) {
        const int i0 = blk * height, i1 = std::min(rows, i0 + height);
        for (int i = i0; i < i1 && i <= firstBadRow.load(std::memory_order_relaxed); ++i) {
            progress::poll(i, rows);  // reports on the command's own thread only
            const double* a = ws.MatA.row(i);
            double* out = coef.data() + static_cast<std::size_t>(i) * cols;
            double saa = 0;
            for (int k = 0; k < n; ++k) saa = saa + a[k] * a[k];
            double products[kSeries];
            for (int j = 0; j < cols; ++j) {
                if (j % kSeries == 0) dots(a, packed[static_cast<std::size_t>(j / kSeries)].data(), n, products);
                const double sab = products[j % kSeries], sbb = squaresB[static_cast<std::size_t>(j)];
                if (!std::isfinite(sab) || !std::isfinite(saa) || !std::isfinite(sbb))
                    why[i] = kOverflow;
                else if (saa == 0 || sbb == 0)
                    why[i] = kNoVariation;
                if (why[i] != kGood) {
                    stop[i] = j;
                    for (int z = firstBadRow.load(); i < z && !firstBadRow.compare_exchange_weak(z, i);) {
                    }
                    break;
                }
                out[j] = sab / std::sqrt(saa) / std::sqrt(sbb);
            }
        }
    });
    for (int i = 0; i < rows; ++i) {
        std::copy_n(coef.data() + static_cast<std::size_t>(i) * cols, stop[i], ws.MatC.row(i));
        if (why[i] == kOverflow) throw NonFiniteError();
        if (why[i] == kNoVariation) {
            p.message(msg::kStatNoVariation);
            return;
        }
    }
    p.showC(matText(ws.MatC, 0, ws.rowA - 1, 0, ws.colB - 1, true));
}

}  // namespace

void cmdRegLine_Click(Program& p, int) {
    Workspace& ws = p.ws;
    p.setMatA();
    p.setMatB();
    if (ws.rowA == 0 || ws.colA == 0 || ws.rowB == 0 || ws.colB == 0) {
        p.message(msg::kStatEnterValues);
        return;
    }
    const bool single = (ws.rowA == 1 && ws.colA == 1) || (ws.rowB == 1 && ws.colB == 1);
    const bool notVector = (ws.rowA >= 2 && ws.colA >= 2) || (ws.rowB >= 2 && ws.colB >= 2);
    const bool sizesMeet =
        (ws.rowA == ws.rowB || ws.rowA == ws.colB) && (ws.colA == ws.rowB || ws.colA == ws.colB);
    if (single || notVector || !sizesMeet) {
        p.message(msg::kShapeInvalid);
        return;
    }
    const int n = std::max(ws.rowA, ws.colA);
    ws.vecX.replace(n - 1, 0);
    ws.vecY.replace(n - 1, 0);
    for (int i = 0; i < n; ++i) ws.vecX(i) = vectorValue(ws.MatA, ws.rowA, i);
    for (int i = 0; i < n; ++i) ws.vecY(i) = vectorValue(ws.MatB, ws.rowB, i);
    const double* x = ws.vecX.row(0);
    const double* y = ws.vecY.row(0);

    double sx = 0, sy = 0;
    for (int i = 0; i < n; ++i) sx = sx + x[i];
    for (int i = 0; i < n; ++i) sy = sy + y[i];
    const double xBar = sx / n, yBar = sy / n;
    double sxx = 0, syy = 0, sxy = 0;
    for (int i = 0; i < n; ++i) {
        const double dx = x[i] - xBar, dy = y[i] - yBar;
        sxx = sxx + dx * dx;
        syy = syy + dy * dy;
        sxy = sxy + dy * dx;
    }
    // This routine also runs inside the correlation diagram, which goes on
    // after a refusal: every refusal is a message and a normal return.
    if (!std::isfinite(sxx) || !std::isfinite(syy) || !std::isfinite(sxy)) {
        p.message(msg::kNonFinite);
        return;
    }
    if (sxx == 0 || syy == 0) {  // a series that does not vary has no regression line
        p.message(msg::kStatNoVariation);
        return;
    }
    const double b1 = sxy / sxx;
    const double a1 = yBar - b1 * xBar;
    const double b2 = sxy / syy;
    const double a2 = xBar - (yBar * sxy) / syy;
    if (!std::isfinite(b1) || !std::isfinite(a1) || !std::isfinite(b2) || !std::isfinite(a2)) {
        p.message(msg::kNonFinite);
        return;
    }
    ws.regAonBSlope = b2;
    ws.regBonASlope = b1;
    ws.regAonBIntercept = a2;
    ws.regBonAIntercept = a1;

    std::string out = "B の A への回帰直線\r\nB=";
    appendNumText(out, b1);
    out += a1 > 0 ? "*A +" : "*A ";
    appendNumText(out, a1);
    out += "\r\n\r\nA の B への回帰直線\r\nA=";
    appendNumText(out, b2);
    out += a2 > 0 ? "*B +" : "*B ";
    appendNumText(out, a2);
    out += "\r\n";
    p.showC(out);
}

void corFuncClick(Program& p, int) {
    Workspace& ws = p.ws;
    p.setMatA();
    p.setMatB();
    if (ws.colA >= 3 || ws.colA <= 0 || ws.colB <= 0 || ws.colB >= 3 || ws.rowA != ws.rowB) {
        p.message(msg::kShapeInvalid);
        return;
    }
    const int n = ws.rowA;
    // Both sequences are read as two columns (real, imaginary).
    ws.MatA.require(2, n);
    ws.MatB.require(2, n);
    std::vector<double> ar, ai, br, bi;
    complexColumns(ws.MatA, ws.colA, n, ar, ai);
    complexColumns(ws.MatB, ws.colB, n, br, bi);
    // Every lag k is its own two sums over j: blocks of lags go to the threads
    // whole; the text is written in order afterwards.
    std::vector<double> vre(static_cast<std::size_t>(n)), vim(vre.size());
    constexpr int kLags = 16;
    const int blocks = (n + kLags - 1) / kLags;
    const bool threaded = static_cast<double>(n) * n * 2 >= parallel::kMinWork && blocks > 1;
    parallel::forEach(blocks, threaded, [&](int blk) {
        const int k0 = blk * kLags, k1 = std::min(n, k0 + kLags);
        for (int k = k0; k < k1; ++k) {
            progress::poll(k, n);  // reports on the command's own thread only
            double re = 0, im = 0;
            int idx = k;  // (k + j) mod n
            for (int j = 0; j < n; ++j) {
                re = re + ar[idx] * br[j] + ai[idx] * bi[j];
                im = im + ai[idx] * br[j] - ar[idx] * bi[j];
                if (++idx == n) idx = 0;
            }
            vre[k] = re / n;
            vim[k] = im / n;
        }
    });
    std::string out;
    out.reserve(static_cast<std::size_t>(n) * 48);
    for (int k = 0; k < n; ++k) {
        appendNumText(out, vre[k]);
        out.push_back('\t');
        appendNumText(out, vim[k]);
        out += "\r\n";
    }
    p.showC(out);
}

}  // namespace velmora
