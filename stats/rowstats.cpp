// Mean, variance and standard deviation of every row of A, and the
// fluctuation exponent of a single column of A.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/mattext.h"
#include "core/messages.h"
#include "core/parallel.h"
#include "core/progress.h"
#include "core/program.h"
#include "stats/stats.h"

namespace velmora {

namespace {

constexpr double kPi = 3.14159265358979;  // the program's 15-digit pi

// Outputs of the spectrum a thread takes at a time, and one term (a sine, a
// cosine, two products) counted in multiply-adds against the pool's
// threshold: as for the Fourier transform.
constexpr int kDftOutputs = 8;
constexpr double kDftTermWork = 32;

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

void cmdMean_Click(Program& p) { rowStatistics(p, RowStat::Mean); }
void cmdVar_Click(Program& p) { rowStatistics(p, RowStat::Variance); }
void cmdStd_Click(Program& p) { rowStatistics(p, RowStat::StdDev); }

void cmdFluc_Click(Program& p) {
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

    // The power spectrum: every P(k) is its own sum over the n samples, so
    // blocks of k go to the threads whole. The spectrum stops at its first
    // zero (the logarithm needs P(k) > 0): blocks after a zero found are
    // skipped, and the rows of B up to that zero are written in order
    // afterwards, as on one thread.
    std::vector<double> power(static_cast<std::size_t>(n)), imag(power.size());
    std::atomic<int> firstZero{n};
    const double w = (2 * kPi) / n;
    const int blocks = (n + kDftOutputs - 1) / kDftOutputs;
    const bool threaded = static_cast<double>(n) * n * kDftTermWork >= parallel::kMinWork && blocks > 1;
    parallel::forEach(blocks, threaded, [&](int blk) {
        const int k0 = blk * kDftOutputs, k1 = std::min(n, k0 + kDftOutputs);
        for (int k = k0; k < k1 && k < firstZero.load(std::memory_order_relaxed); ++k) {
            progress::poll(k, n);  // reports on the command's own thread only
            double re = 0, im = 0;
            long long kj = 0;  // k * j, exact
            for (int j = 0; j < n; ++j, kj += k) {
                const double theta = static_cast<double>(kj) * w;
                re = re + x[j] * std::cos(theta);
                im = im - x[j] * std::sin(theta);
            }
            re = re / n;
            im = im / n;
            power[k] = re * re + im * im;
            imag[k] = im;
            if (power[k] == 0) {
                for (int z = firstZero.load(); k < z && !firstZero.compare_exchange_weak(z, k);) {
                }
                break;
            }
        }
    });
    const int last = std::min(firstZero.load(), n - 1);
    for (int k = 0; k <= last; ++k) {
        double* b = ws.MatB.row(k);
        b[0] = power[k];
        b[1] = imag[k];
    }
    if (firstZero.load() < n) {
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
