// Discrete Fourier transform from the definition: an O(N^2) double sum with
// sine and cosine evaluated for every term, so that every result follows the
// same arithmetic to the last bit (no fast transform).

#include "fourier/fourier.h"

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

namespace velmora {

namespace {

constexpr double kPi = 3.14159265358979;  // the program's 15-digit pi

// Outputs of the sum a thread takes at a time.
constexpr int kDftOutputs = 8;
// One term (a sine, a cosine and four products) counted as this many
// multiply-adds against the pool's threshold: the sums go to several threads
// from n = 182 on, about half a millisecond of work on one thread, where two
// threads measured 1.3-1.6 times faster.
constexpr double kDftTermWork = 32;

// Outputs k0..k1-1 of the double sum.
template <bool Inverse>
void dftLoop(const double* x, const double* y, int n, int k0, int k1, double* re, double* im) {
    const double w = (2 * kPi) / n;
    for (int k = k0; k < k1; ++k) {
        progress::poll(k, n);  // reports on the command's own thread only
        double r = 0, i = 0;
        long long kj = 0;  // the whole number k * j, exact, then converted
        for (int j = 0; j < n; ++j, kj += k) {
            const double theta = static_cast<double>(kj) * w;
            const double c = std::cos(theta);
            const double s = std::sin(theta);
            if constexpr (Inverse) {
                r = r + x[j] * c - y[j] * s;
                i = i + y[j] * c + x[j] * s;
            } else {
                r = r + x[j] * c + y[j] * s;
                i = i + y[j] * c - x[j] * s;
            }
        }
        if constexpr (Inverse) {
            re[k] = r;
            im[k] = i;
        } else {
            re[k] = r / n;
            im[k] = i / n;
        }
    }
}

enum class Kind { Forward, Inverse, Power };

void transform(Program& p, Kind kind) {
    Workspace& ws = p.ws;
    p.setMatA();
    if (ws.rowA < 1 || ws.colA < 1) {
        p.message(msg::kMatrixAInvalid);
        return;
    }
    if (ws.rowA > ws.memBTate) {
        p.message(msg::kEnlargeB);
        return;
    }
    const int n = ws.rowA;
    // Samples are read as two columns and the result is built in two columns of B.
    ws.MatA.require(2, n);
    ws.MatB.require(2, n);
    std::vector<double> x, y, re(static_cast<std::size_t>(n)), im(re.size());
    complexColumns(ws.MatA, ws.colA, n, x, y);
    dftDefinition(x.data(), y.data(), n, kind == Kind::Inverse, re.data(), im.data());

    std::string out;
    out.reserve(static_cast<std::size_t>(n) * (kind == Kind::Power ? 24 : 48));
    for (int k = 0; k < n; ++k) {
        double* b = ws.MatB.row(k);
        b[0] = re[k];
        b[1] = im[k];
        if (kind == Kind::Power) {
            b[0] = b[0] * b[0] + b[1] * b[1];
            b[1] = 0;
            appendNumText(out, b[0]);
        } else {
            appendNumText(out, b[0]);
            out.push_back('\t');
            appendNumText(out, b[1]);
        }
        out += "\r\n";
    }
    p.setTextB(out);
}

}  // namespace

void dftDefinition(const double* x, const double* y, int n, bool inverse, double* re, double* im) {
    // Every output is its own sum over all n samples: blocks of outputs go to
    // the threads whole, so each sum runs in the same order on any thread.
    const int blocks = (n + kDftOutputs - 1) / kDftOutputs;
    const bool threaded = static_cast<double>(n) * n * kDftTermWork >= parallel::kMinWork && blocks > 1;
    parallel::forEach(blocks, threaded, [&](int blk) {
        const int k0 = blk * kDftOutputs, k1 = std::min(n, k0 + kDftOutputs);
        if (inverse)
            dftLoop<true>(x, y, n, k0, k1, re, im);
        else
            dftLoop<false>(x, y, n, k0, k1, re, im);
    });
}

int forwardUntilZeroPower(const double* x, int n, double* re, double* im) {
    // The imaginary parts are zeros: their products add +0 or -0 to sums that
    // never are -0, which changes no bit. Blocks after a zero found are
    // skipped; a block still running finishes its outputs below that zero.
    const std::vector<double> zeros(static_cast<std::size_t>(n), 0.0);
    const int blocks = (n + kDftOutputs - 1) / kDftOutputs;
    const bool threaded = static_cast<double>(n) * n * kDftTermWork >= parallel::kMinWork && blocks > 1;
    std::atomic<int> firstZero{n};
    parallel::forEach(blocks, threaded, [&](int blk) {
        const int k0 = blk * kDftOutputs, k1 = std::min(n, k0 + kDftOutputs);
        for (int k = k0; k < k1 && k < firstZero.load(std::memory_order_relaxed); ++k) {
            dftLoop<false>(x, zeros.data(), n, k, k + 1, re, im);
            if (re[k] * re[k] + im[k] * im[k] == 0) {
                for (int z = firstZero.load(); k < z && !firstZero.compare_exchange_weak(z, k);) {
                }
                break;
            }
        }
    });
    return firstZero.load();
}

void fourierClick(Program& p, int) { transform(p, Kind::Forward); }
void inverseFourierClick(Program& p, int) { transform(p, Kind::Inverse); }
void powerSpectrumClick(Program& p, int) { transform(p, Kind::Power); }

void registerFourier(Registry& r) {
    r.add({"frmMain.cmdFourie", Event::Click, fourierClick, {"fft"},
           Output::B, "フーリエ変換: A の複素数列の離散フーリエ変換 (1/N 倍) を B に書く"});
    r.add({"frmMain.cmdFInv", Event::Click, inverseFourierClick, {"ifft"}, Output::B,
           "フーリエ逆変換: A の複素数列の逆離散フーリエ変換を B に書く"});
    r.add({"frmMain.cmdPower", Event::Click, powerSpectrumClick, {"power"}, Output::B,
           "パワースペクトル: A のフーリエ変換の絶対値の 2 乗を B に書く"});
}

}  // namespace velmora
