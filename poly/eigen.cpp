// Eigenvalues through the characteristic polynomial, and eigenvectors as the
// null space of A - lambda I for each real eigenvalue of the B text.

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "checks/eigen.h"
#include "checks/null_space.h"

#include "core/errors.h"
#include "core/mattext.h"
#include "core/messages.h"
#include "core/parallel.h"
#include "core/program.h"
#include "linalg/checked.h"
#include "linalg/det.h"
#include "linalg/gauss.h"
#include "poly/equation_text.h"
#include "poly/poly.h"
#include "poly/solveq.h"

namespace velmora {

namespace {

// The characteristic equation text: "行列 A の固有方程式", CR LF, the leading
// term s x^N, then c(0..N-1) for the powers N-1 .. 0.
std::string characteristicText(int N, double s, const double* c) {
    std::string e = "行列 A の固有方程式\r\n";
    e += s > 0 ? "x^" : "-x^";
    appendNumText(e, N);
    e += ' ';
    for (int j = 0; j <= N - 2; ++j) appendMiddleTerm(e, c[j], N - j - 1);
    appendConstantTerm(e, c[N - 1]);
    return e;
}

// A - x I from the copy of A in B into the rows of A (n x n).
void shifted(const Store& B, Store& A, int n, double x) {
    for (int j = 0; j < n; ++j) {
        double* a = A.row(j);
        const double* b = B.row(j);
        for (int k = 0; k < n; ++k) a[k] = b[k];
        a[j] = b[j] - x;
    }
}

// p(x_i) = det(A - x_i I) at x_i = h i into vecX(i), for i = 0 .. n-1, with
// A - x_i I in the rows of A and its determinant taken there with the threshold
// eps.
//
// The determinants do not depend on each other: all but the last are taken
// on every thread, each on a copy of its own, and the last on the workspace,
// which is then left as the one-by-one loop leaves it (the last exchange's
// rows in pivRow and pivCol). Should one of them overflow, the loop runs
// again one by one, so that it stops exactly where it would have. beside, when
// given, is work of its own that runs meanwhile as one more item.
void sampleDeterminants(Workspace& ws, int n, double h, double eps, const std::function<void()>& beside) {
    struct Sample {
        double v = 0;
        bool exchanged = false, finite = true;
        int pivRow = 0, pivCol = 0;
    };
    std::vector<Sample> samples(static_cast<std::size_t>(n));
    const double work = static_cast<double>(n) * n * n * n / 3;
    const bool threaded = work >= parallel::kMinWork && parallel::threads() > 1 && n > 2;
    if (threaded) {
        // Runs of samples, each on one copy; many short runs per thread, so
        // that the threads (one of them also busy with beside) end together.
        const int runs = std::min(n - 1, 16 * parallel::threads());
        const int first = beside ? 1 : 0;
        parallel::forEach(first + runs, true, [&](int item) {
            if (item < first) {
                beside();
                return;
            }
            const int run = item - first;
            Workspace w;
            w.MatA.replace(n - 1, n - 1);
            for (int i = (n - 1) * run / runs; i < (n - 1) * (run + 1) / runs; ++i) {
                shifted(ws.MatB, w.MatA, n, h * i);
                w.rowA = w.colA = n;
                w.pivRow = w.pivCol = -1;
                Sample& s = samples[static_cast<std::size_t>(i)];
                try {
                    s.v = det(w, eps);
                    s.finite = std::isfinite(s.v);
                } catch (const NonFiniteError&) {
                    s.finite = false;
                }
                s.exchanged = w.pivRow >= 0;
                s.pivRow = w.pivRow;
                s.pivCol = w.pivCol;
            }
        });
    }
    if (!threaded && beside) beside();
    bool finite = true;
    for (int i = 0; threaded && i < n - 1; ++i) finite = finite && samples[static_cast<std::size_t>(i)].finite;
    if (!threaded || !finite) {
        for (int i = 0; i < n; ++i) {
            shifted(ws.MatB, ws.MatA, n, h * i);
            const double v = det(ws, eps);
            if (!std::isfinite(v)) throw NonFiniteError();
            ws.vecX(i) = v;
        }
        return;
    }
    for (int i = n - 2; i >= 0; --i) {
        const Sample& s = samples[static_cast<std::size_t>(i)];
        if (s.exchanged) {
            ws.pivRow = s.pivRow;
            ws.pivCol = s.pivCol;
            break;
        }
    }
    for (int i = 0; i < n - 1; ++i) ws.vecX(i) = samples[static_cast<std::size_t>(i)].v;
    shifted(ws.MatB, ws.MatA, n, h * (n - 1));
    const double v = det(ws, eps);
    if (!std::isfinite(v)) throw NonFiniteError();
    ws.vecX(n - 1) = v;
}

}  // namespace

void eigenValueClick(Program& p, int) {
    Workspace& ws = p.ws;
    p.setMatA();
    if (ws.rowA != ws.colA || ws.rowA == 0 || ws.colA == 0) {
        p.message(msg::kNotSquare);
        return;
    }
    const int N = ws.rowA;
    // The copy of A in B and the Vandermonde system (N + 1 columns) in A.
    if (!ws.MatB.holds(N - 1, N - 1) || !ws.MatA.holds(N, N - 1)) throw CommandError(msg::kStoreTooSmall);
    const bool check = ws.checkResults;
    const std::vector<double> original = check ? copyBlock(ws.MatA, N, 0, N) : std::vector<double>();

    const double eps = std::pow(0.1, 15);
    ws.eps = eps;
    const double h = 2.0 / N;
    const double s = N % 2 == 0 ? 1 : -1;
    ws.vecX.replace(N, 0);
    for (int i = 0; i < N; ++i) {
        const double* a = ws.MatA.row(i);
        double* b = ws.MatB.row(i);
        for (int j = 0; j < N; ++j) b[j] = a[j];
    }

    // LAPACK's first look at the eigenvalues does not depend on the sampling:
    // for a matrix whose look is short, it is taken while the determinants are
    // (a longer one waits, so that a stop is never held up by it).
    constexpr int kLookBeside = 300;
    checks::Spectrum quick;
    bool looked = false;
    const std::function<void()> beside = check && N <= kLookBeside ? std::function<void()>([&] {
        quick = checks::quickSpectrum(original.data(), N);
        looked = true;
    })
                                                                  : std::function<void()>();

    // The specified sampling; with the checks, an overflow on the way leaves
    // the eigenvalues to LAPACK instead of stopping the command.
    bool solved = true, overflowed = false;
    try {
        sampleDeterminants(ws, N, h, eps, beside);

        // Row i: x_i^(N-1) ... x_i^0 | p(x_i) - s x_i^N.
        for (int i = 0; i < N; ++i) {
            double* a = ws.MatA.row(i);
            a[N - 1] = 1;
            for (int j = 1; j <= N - 1; ++j) a[N - 1 - j] = a[N - j] * i * h;
            a[N] = ws.vecX(i) - h * i * a[0] * s;
        }
        ws.colA = N + 1;
        GaussA(ws, eps);
        // Column N holds the coefficients only when every left column got a pivot,
        // that is when the left block came back as the identity exactly; a column
        // skipped under the threshold leaves something else there.
        for (int i = 0; i < N && solved; ++i) {
            const double* a = ws.MatA.row(i);
            for (int j = 0; j < N; ++j)
                if (a[j] != (i == j ? 1 : 0)) solved = false;
            if (solved && !std::isfinite(a[N])) throw NonFiniteError();
        }
    } catch (const NonFiniteError&) {
        if (!check) throw;
        solved = false;
        overflowed = true;
    }
    if (!solved && !check) throw CommandError(msg::kEigenNoEquation);

    std::string e;
    RootStatus status = RootStatus::NoConvergence;
    if (solved) {
        std::vector<double> c(static_cast<std::size_t>(N));
        for (int j = 0; j < N; ++j) c[static_cast<std::size_t>(j)] = ws.MatA(N, j);
        e = characteristicText(N, s, c.data());
        ws.vecX(0) = s;
        for (int i = 0; i < N; ++i) ws.vecX(i + 1) = c[static_cast<std::size_t>(i)];
        status = findRoots(ws, N);
    }

    if (check) {
        // The sampled polynomial's roots must be the eigenvalues LAPACK finds.
        const std::vector<checks::Complex> found =
            status == RootStatus::Done ? tableRoots(ws, N) : std::vector<checks::Complex>();
        if (!looked) quick = checks::quickSpectrum(original.data(), N);
        const checks::EigenCheck c = checks::checkEigenvalues(original.data(), N, found, quick);
        if (c.checked && !c.keep) {
            const std::vector<checks::Complex>& values = c.values;
            // The equation expanded from the eigenvalues, over real factors;
            // beyond the number range, the line says so in its place.
            const std::vector<double> coef = checks::expand(values, s);
            p.setTextC("");
            p.showC(coef.empty() ? std::string("行列 A の固有方程式\r\n") + msg::kEigenEquationTooLarge + "\r\n\r\n"
                                 : characteristicText(N, s, coef.data() + 1) + "\r\n\r\n");
            setTableRoots(ws, values);
            p.setTextB(rootText(ws, N));
            p.message(msg::kCheckEigenQr);
            p.desk.setEnabled("frmMain.cmdEigenVector", true);
            return;
        }
        if (overflowed) throw NonFiniteError();
        if (!solved) throw CommandError(msg::kEigenNoEquation);
    }

    p.setTextC("");
    p.showC(e + "\r\n\r\n");
    reportRoots(p, status, N);
    p.desk.setEnabled("frmMain.cmdEigenVector", true);
}

namespace {

// Ends a component line of r numbers, each written with a TAB after it: the
// last TAB becomes CR LF. With r = 0 there is no line.
void endLine(std::string& t, int r) {
    if (r > 0) {
        t.back() = '\r';
        t += '\n';
    }
}

}  // namespace

void eigenVectorClick(Program& p, int) {
    Workspace& ws = p.ws;
    p.setMatA();
    p.setMatB();
    // The eigenvalues were found for a square A; one typed since may not be.
    if (ws.rowA != ws.colA || ws.rowA == 0) {
        p.message(msg::kNotSquare);
        return;
    }
    const int N = ws.rowA;
    if (!ws.MatC.holds(N - 1, N - 1)) throw CommandError(msg::kStoreTooSmall);

    ws.vecX.replace(N, N);
    ws.vecY.replace(N, 0);
    for (int i = 0; i < N; ++i) {
        const double* a = ws.MatA.row(i);
        double* c = ws.MatC.row(i);
        for (int j = 0; j < N; ++j) c[j] = a[j];
    }
    const double eps = std::pow(0.1, 5);
    ws.eps = eps;
    const bool check = ws.checkResults;
    const std::vector<double> original = check ? copyBlock(ws.MatC, N, 0, N) : std::vector<double>();
    // LAPACK's eigenvalues, computed when a block needs a second opinion.
    std::optional<checks::Spectrum> sp;
    auto confirmed = [&](double lambda) {
        if (!sp) sp = checks::quickSpectrum(original.data(), N);
        return checks::confirmsReal(*sp, lambda);
    };
    bool bySvd = false;

    std::string t;
    for (int i = 0; i < ws.rowB; ++i) {
        const double lambda = ws.MatB(0, i);
        if (std::fabs(ws.MatB(1, i)) >= eps) continue;  // complex

        for (int j = 0; j < N; ++j) {
            double* a = ws.MatA.row(j);
            const double* c = ws.MatC.row(j);
            for (int k = 0; k < N; ++k) a[k] = c[k];
            a[j] = c[j] - lambda;
            ws.vecY(j) = 0;
        }
        GaussA(ws, eps);
        for (int c = 0; c < N; ++c)
            for (int j = 0; j < N; ++j) ws.vecX(c, j) = 0;

        // Pivot columns hold exactly 1 in the next row; free columns 0 there.
        bool poor = false;
        int free = 0, d = 0;
        for (int j = 0; j < N; ++j) {
            double& x = ws.MatA(j, d);
            if (x == 1) {
                ++d;
            } else if (x == 0 || std::fabs(x) < eps) {
                if (x != 0) x = 0;  // a remainder below the threshold counts as 0
                ws.vecX(free, j) = 1;
                ws.vecY(j) = 1;
                ++free;
            } else {
                poor = true;
                break;
            }
        }
        double freeSum = 0;
        for (int j = 0; j < N; ++j) freeSum += ws.vecY(j);
        int r = static_cast<int>(freeSum);

        // The block, N rows of r values: the negated reduced entries in the
        // rows of pivot variables, 1 and 0 in the rows of free variables.
        std::vector<double> block;
        if (!poor) {
            block.reserve(static_cast<std::size_t>(N) * static_cast<std::size_t>(r));
            int k = 0, passed = 0;
            for (int g = 0; g < N; ++g) {
                if (ws.vecX(k, g) == 0) {
                    // Pivot variable: its row of the reduced matrix is g - passed.
                    for (int m = 0; m < N; ++m)
                        if (ws.vecY(m) == 1) block.push_back(-ws.MatA(m, g - passed));
                } else {
                    // The k-th free variable: 1 in its own vector, 0 in the others.
                    ++passed;
                    for (int m = 0; m < r; ++m) block.push_back(m == k ? 1 : 0);
                    ++k;
                }
            }
        }
        // Where the scan fails for a real eigenvalue, or its block is no basis
        // of eigenvectors, the null space comes from the singular values.
        if (check && (poor || r == 0 || !checks::isEigenBasis(original.data(), N, lambda, block.data(), r))) {
            const bool isEigenvalue = confirmed(lambda);
            if (poor ? isEigenvalue : (r > 0 || isEigenvalue)) {
                int k = 0;
                std::vector<double> sound = checks::nullSpace(original.data(), N, lambda, k, isEigenvalue);
                if (k > 0 || !isEigenvalue) {
                    block.swap(sound);
                    r = k;
                    poor = false;
                    bySvd = true;
                }
            }
        }
        if (poor) p.message(msg::kEigenPoorHead + numText(lambda) + msg::kEigenPoorTail);

        if (!poor) {
            t += "固有値 ";
            appendNumText(t, lambda);
            t += "\r\n";
            for (int g = 0; g < N; ++g) {
                for (int m = 0; m < r; ++m) {
                    appendNumText(t, block[static_cast<std::size_t>(g) * static_cast<std::size_t>(r) +
                                           static_cast<std::size_t>(m)]);
                    t += '\t';
                }
                endLine(t, r);
            }
        }
        t += "\r\n";
    }
    p.setTextC(t);
    p.showForm("frmC");
    if (bySvd) p.message(msg::kCheckEigenvectorSvd);
}

}  // namespace velmora
