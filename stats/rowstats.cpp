// Mean, variance and standard deviation of every row of A, and the
// fluctuation exponent of a single column of A.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/mattext.h"
#include "core/messages.h"
#include "core/program.h"
#include "fourier/fourier.h"
#include "stats/stats.h"

namespace velmora {

namespace {

enum class RowStat { Mean, Variance, StdDev };

// One value per row of A, each line ended by CR LF, into the B text.
void rowStatistics(Program& p, RowStat what) {
    Workspace& ws = p.ws;
    p.setMatA();
    if (ws.rowA == 0 || ws.colA == 0) {
        p.message(msg::kShapeInvalid);
        return;
    }
    const int rows = ws.rowA, cols = ws.colA;
    ws.MatA.require(cols, rows);
    std::string out;
    out.reserve(static_cast<std::size_t>(rows) * 24);
    for (int i = 0; i < rows; ++i) {
        const double* a = ws.MatA.row(i);
        double s = 0;
        for (int j = 0; j < cols; ++j) s = s + a[j];
        const double m = s / cols;
        double value = m;
        if (what != RowStat::Mean) {
            double v = 0;
            for (int j = 0; j < cols; ++j) {
                const double d = a[j] - m;
                v = v + d * d;
            }
            v = v / cols;
            value = what == RowStat::Variance ? v : std::sqrt(v);
        }
        appendNumText(out, value);  // throws NonFiniteError on overflow
        out += "\r\n";
    }
    p.setTextB(out);
}

}  // namespace

void meanClick(Program& p, int) { rowStatistics(p, RowStat::Mean); }
void varClick(Program& p, int) { rowStatistics(p, RowStat::Variance); }
void stdClick(Program& p, int) { rowStatistics(p, RowStat::StdDev); }

void flucClick(Program& p, int) {
    Workspace& ws = p.ws;
    p.setMatA();
    if (ws.colA >= 2 || ws.rowA <= 0 || ws.colA <= 0) {
        p.message(msg::kMatrixAInvalid);
        return;
    }
    const int n = ws.rowA;
    // The power spectrum is kept in B's store: room for n rows and two columns.
    if (!ws.MatB.holds(1, n - 1)) throw CommandError(msg::kStoreTooSmall);
    ws.MatA.require(1, n);

    std::vector<double> x(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) x[j] = ws.MatA.row(j)[0];

    // The power spectrum, up to its first zero (the logarithm needs P(k) > 0):
    // the rows of B up to that zero get P(k) and the imaginary part.
    std::vector<double> re(static_cast<std::size_t>(n)), im(re.size());
    const int firstZero = forwardUntilZeroPower(x.data(), n, re.data(), im.data());
    for (int k = 0; k <= std::min(firstZero, n - 1); ++k) {
        double* b = ws.MatB.row(k);
        b[0] = re[k] * re[k] + im[k] * im[k];
        b[1] = im[k];
    }
    if (firstZero < n) {
        p.message(msg::kZeroSpectrum);
        return;
    }

    // Least squares of ln P(k) against ln k over k = 1 .. n/2. With fewer than
    // two points, or a flat spectrum (Suw = 0), the exponent has no value.
    const int kMax = n / 2;
    if (kMax < 2) {
        p.message(msg::kFlucTooFew);
        return;
    }
    std::vector<double> u(static_cast<std::size_t>(kMax) + 1), lw(static_cast<std::size_t>(kMax) + 1);
    double su = 0, sw = 0;
    for (int k = 1; k <= kMax; ++k) {
        u[k] = std::log(static_cast<double>(k));
        lw[k] = std::log(ws.MatB.row(k)[0]);
        su = su + u[k];
        sw = sw + lw[k];
    }
    const double uBar = su / kMax, wBar = sw / kMax;
    double suu = 0, suw = 0;
    for (int k = 1; k <= kMax; ++k) {
        const double du = u[k] - uBar;
        suu = suu + du * du;
        suw = suw + (lw[k] - wBar) * du;
    }
    requireFinite(suw);
    if (suw == 0) {
        p.message(msg::kFlucFlat);
        return;
    }
    const double f = -suu / suw;
    std::string out = "A のゆらぎ\r\n";
    appendNumText(out, f);
    p.setTextB(out);
}

}  // namespace velmora
