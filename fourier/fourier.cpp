// Discrete Fourier transform from the definition: an O(N^2) double sum with
// the sine and cosine of every term's own angle, so that every result follows
// the same arithmetic to the last bit (no fast transform).

#include "fourier/fourier.h"

#include <algorithm>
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

// One term (a sine, a cosine and four products) counted as this many
// multiply-adds against the pool's threshold: the sums go to several threads
// from n = 182 on, about half a millisecond of work on one thread, where two
// threads measured 1.3-1.6 times faster.
constexpr double kDftTermWork = 32;
// Outputs (and samples) per tile of the shared-angle transform.
constexpr int kTile = 64;

// One term of output k at sample j: R = R + x cos + y sin, I = I + y cos - x sin
// (forward), with the signs of the sines turned for the inverse.
template <bool Inverse>
inline void addTerm(double& r, double& i, double x, double y, double c, double s) {
    if constexpr (Inverse) {
        r = r + x * c - y * s;
        i = i + y * c + x * s;
    } else {
        r = r + x * c + y * s;
        i = i + y * c - x * s;
    }
}

// Outputs k0..k1-1 of the double sum, each from its own angles.
template <bool Inverse>
void dftLoop(const double* x, const double* y, int n, int k0, int k1, double* re, double* im) {
    const double w = (2 * kPi) / n;
    for (int k = k0; k < k1; ++k) {
        progress::poll(k, n);  // reports on the command's own thread only
        double r = 0, i = 0;
        long long kj = 0;  // the whole number k * j, exact, then converted
        for (int j = 0; j < n; ++j, kj += k) {
            const double theta = static_cast<double>(kj) * w;
            addTerm<Inverse>(r, i, x[j], y[j], std::cos(theta), std::sin(theta));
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

// The whole double sum with each angle's sine and cosine computed once for
// the two terms that share it: theta(k, j) = (k j) w is the same double for
// output k at sample j and for output j at sample k.
//
// The outputs and samples are cut into tiles of kTile. Row K of tiles takes
// the angles of its outputs k against samples 0 .. end of tile K, then
//  - outputs of tile K add the terms of those samples, and
//  - every output j of an earlier tile adds the terms of the samples k of
//    tile K, from the same angles.
// Output j thus gets samples 0 .. end of its own tile in its own row, then
// each later tile's samples in the rows that follow: every sum still starts
// from 0 and adds its terms in ascending j, exactly as the output-by-output
// loop, so every bit is the same.
template <bool Inverse>
void dftShared(const double* x, const double* y, int n, double* re, double* im) {
    const double w = (2 * kPi) / n;
    const int tiles = (n + kTile - 1) / kTile;
    const bool threaded = static_cast<double>(n) * n * kDftTermWork >= parallel::kMinWork;
    std::fill_n(re, n, 0.0);
    std::fill_n(im, n, 0.0);
    // cosines and sines of the row's angles: output k0 + a at sample j in [a * n + j]
    std::vector<double> cs(static_cast<std::size_t>(std::min(n, kTile)) * static_cast<std::size_t>(n));
    std::vector<double> sn(cs.size());
    constexpr int kGroup = 8;  // outputs a task of tile K's own sums takes
    for (int K = 0; K < tiles; ++K) {
        progress::poll(static_cast<long long>(K) * K, static_cast<long long>(tiles) * tiles);
        const int k0 = K * kTile, k1 = std::min(n, k0 + kTile);
        // The angles, one tile of samples per task; the diagonal tile takes
        // the angles at and below its diagonal and mirrors the rest.
        parallel::forEach(K + 1, threaded && K > 0, [&](int J) {
            const int j0 = J * kTile, j1 = std::min(n, j0 + kTile);
            for (int k = k0; k < k1; ++k) {
                double* c = cs.data() + static_cast<std::size_t>(k - k0) * n;
                double* s = sn.data() + static_cast<std::size_t>(k - k0) * n;
                const int jEnd = J == K ? k + 1 : j1;
                long long kj = static_cast<long long>(k) * j0;  // exact, then converted
                for (int j = j0; j < jEnd; ++j, kj += k) {
                    const double theta = static_cast<double>(kj) * w;
                    c[j] = std::cos(theta);
                    s[j] = std::sin(theta);
                }
            }
            if (J == K)
                for (int k = k0; k < k1; ++k)
                    for (int j = k + 1; j < k1; ++j) {
                        cs[static_cast<std::size_t>(k - k0) * n + j] = cs[static_cast<std::size_t>(j - k0) * n + k];
                        sn[static_cast<std::size_t>(k - k0) * n + j] = sn[static_cast<std::size_t>(j - k0) * n + k];
                    }
        });
        // The sums: groups of tile K's own outputs, then the earlier tiles'
        // outputs one tile per task; no output is in two tasks. Each task
        // runs its outputs' sums side by side, term by term.
        const int groups = (k1 - k0 + kGroup - 1) / kGroup;
        parallel::forEach(groups + K, threaded, [&](int t) {
            if (t < groups) {
                const int g0 = k0 + t * kGroup, g = std::min(k1 - g0, kGroup);
                const double* c = cs.data() + static_cast<std::size_t>(g0 - k0) * n;
                const double* s = sn.data() + static_cast<std::size_t>(g0 - k0) * n;
                double r[kGroup] = {}, i[kGroup] = {};
                if (g == kGroup)
                    for (int j = 0; j < k1; ++j)
                        for (int q = 0; q < kGroup; ++q)
                            addTerm<Inverse>(r[q], i[q], x[j], y[j], c[static_cast<std::size_t>(q) * n + j],
                                             s[static_cast<std::size_t>(q) * n + j]);
                else
                    for (int j = 0; j < k1; ++j)
                        for (int q = 0; q < g; ++q)
                            addTerm<Inverse>(r[q], i[q], x[j], y[j], c[static_cast<std::size_t>(q) * n + j],
                                             s[static_cast<std::size_t>(q) * n + j]);
                std::copy_n(r, g, re + g0);
                std::copy_n(i, g, im + g0);
                return;
            }
            const int j0 = (t - groups) * kTile;
            for (int k = k0; k < k1; ++k) {
                const double* c = cs.data() + static_cast<std::size_t>(k - k0) * n + j0;
                const double* s = sn.data() + static_cast<std::size_t>(k - k0) * n + j0;
                for (int j = 0; j < kTile; ++j) addTerm<Inverse>(re[j0 + j], im[j0 + j], x[k], y[k], c[j], s[j]);
            }
        });
    }
    if constexpr (!Inverse)
        for (int k = 0; k < n; ++k) {
            re[k] = re[k] / n;
            im[k] = im[k] / n;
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
    if (inverse)
        dftShared<true>(x, y, n, re, im);
    else
        dftShared<false>(x, y, n, re, im);
}

int forwardUntilZeroPower(const double* x, int n, double* re, double* im) {
    // The imaginary parts are zeros: their products add +0 or -0 to sums that
    // never are -0, which changes no bit. The first tile of outputs is taken
    // output by output, so that a zero there (a constant or alternating
    // sequence) ends the work at once; otherwise the whole transform is taken
    // with shared angles and searched for its first zero.
    const std::vector<double> zeros(static_cast<std::size_t>(n), 0.0);
    const int first = std::min(n, kTile);
    for (int k = 0; k < first; ++k) {
        dftLoop<false>(x, zeros.data(), n, k, k + 1, re, im);
        if (re[k] * re[k] + im[k] * im[k] == 0) return k;
    }
    if (first == n) return n;
    dftShared<false>(x, zeros.data(), n, re, im);
    for (int k = first; k < n; ++k)
        if (re[k] * re[k] + im[k] * im[k] == 0) return k;
    return n;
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
