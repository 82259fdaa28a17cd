// Hermitian and Gramian inner products, orthogonalization and
// orthonormalization of the columns of A.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/mattext.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/program.h"
#include "core/workspace.h"
#include "linalg/commands.h"
#include "linalg/det.h"
#include "linalg/rowops.h"

namespace velmora {

namespace {

// Classical Gram-Schmidt: b_i = a_i - sum over k < i of (<a_i, b_k> / <b_k, b_k>) b_k
// for the first `count` columns, into columns of MatB (rows 0..rowA-1; the
// columns 0..colA-1 are cleared first). A b_k that comes out exactly zero has
// no direction to project on: when a later column needs it, the command stops
// with the zero-vector message and false is returned.
bool orthogonalize(Program& p, int count) {
    Workspace& ws = p.ws;
    const int rows = ws.rowA, cols = ws.colA;
    Store& A = ws.MatA;
    Store& B = ws.MatB;
    A.require(cols, rows);
    B.require(cols, rows);
    for (int r = 0; r < rows; ++r) std::fill_n(B.row(r), cols, 0.0);

    std::vector<double> t(static_cast<std::size_t>(count));     // <b_k, b_k>
    std::vector<double> coef(static_cast<std::size_t>(count));  // <a_i, b_k> / <b_k, b_k>
    for (int i = 0; i < count; ++i) {
        progress::poll(i, count);
        std::fill(coef.begin(), coef.begin() + i, 0.0);  // first the sums <a_i, b_k>
        for (int l = 0; l < rows; ++l) rowops::addScaled(coef.data(), B.row(l), A.row(l)[i], 0, i);
        for (int k = 0; k < i; ++k) {
            coef[k] = coef[k] / t[k];
            if (!std::isfinite(coef[k])) throw NonFiniteError();
        }
        for (int j = 0; j < rows; ++j) {
            const double* bj = B.row(j);
            double s = 0;
            for (int k = 0; k < i; ++k) s = s + coef[k] * bj[k];
            B.row(j)[i] = A.row(j)[i] - s;
        }
        double sq = 0;
        for (int l = 0; l < rows; ++l) {
            const double b = B.row(l)[i];
            sq = sq + b * b;
        }
        if (!std::isfinite(sq)) throw NonFiniteError();
        t[i] = sq;
        if (sq == 0 && i < count - 1) {
            p.message(msg::kZeroVector);
            return false;
        }
    }
    return true;
}

}  // namespace

void hermiteClick(Program& p, int) {
    Workspace& ws = p.ws;
    p.setMatA();
    p.setMatB();
    if (ws.colA != 2 || ws.colB != 2 || ws.rowA == 0 || ws.rowB == 0 || ws.rowA != ws.rowB) {
        p.message(msg::kHermiteShape);
        return;
    }
    ws.MatA.require(2, ws.rowA);
    ws.MatB.require(2, ws.rowB);
    double re = 0, im = 0;
    for (int k = 0; k < ws.rowA; ++k) {
        const double* a = ws.MatA.row(k);
        const double* b = ws.MatB.row(k);
        re = (re + a[0] * b[0]) + a[1] * b[1];
        im = (im + a[1] * b[0]) - a[0] * b[1];
    }
    std::string text = numText(re);
    text.push_back('\t');
    appendNumText(text, im);
    p.setTextC(text);
    p.showForm("frmC");
}

void gramClick(Program& p, int) {
    Workspace& ws = p.ws;
    p.setMatA();
    p.setMatB();
    if (ws.colA != ws.colB || ws.rowA != ws.rowB) {
        p.message(msg::kGramUndefined);
        return;
    }
    const int m = ws.colA, n = ws.rowA;
    ws.MatA.require(m, n);
    ws.MatB.require(m, n);
    ws.MatA.require(m, m);  // G is copied into A's store for the determinant
    ws.MatC.replace(m + 1, m + 1);
    Store& G = ws.MatC;
    // G(i, j) = sum over k of A(k, i) * B(k, j), in ascending k.
    for (int k = 0; k < n; ++k) {
        progress::poll(k, n);
        const double* a = ws.MatA.row(k);
        const double* b = ws.MatB.row(k);
        for (int i = 0; i < m; ++i) rowops::addScaled(G.row(i), b, a[i], 0, m);
    }
    for (int i = 0; i < m; ++i) std::copy_n(G.row(i), m, ws.MatA.row(i));
    ws.rowA = m;
    const double eps = std::pow(0.1, 15);
    ws.eps = eps;
    const double d = det(p, eps);
    const std::string text = numText(d);
    p.showForm("frmC");
    p.setTextC("");
    p.setTextC(text);
}

void orthClick(Program& p, int) {
    Workspace& ws = p.ws;
    p.setMatA();
    if (ws.rowA == 0 || ws.colA == 0) {
        p.message(msg::kMatrixAInvalid);
        return;
    }
    if (!orthogonalize(p, ws.colA)) return;
    p.setTextB(matText(ws.MatB, 0, ws.rowA - 1, 0, ws.colA - 1));
}

void normalClick(Program& p, int) {
    Workspace& ws = p.ws;
    p.setMatA();
    if (ws.rowA == 0 || ws.colA == 0) {
        p.message(msg::kMatrixAInvalid);
        return;
    }
    // At most as many vectors as the space has dimensions. Later columns are
    // neither normalized nor written, so only these are orthogonalized.
    const int q = std::min(ws.rowA, ws.colA);
    if (!orthogonalize(p, q)) return;
    Store& B = ws.MatB;
    for (int i = 0; i < q; ++i) {
        double sq = 0;
        for (int j = 0; j < ws.rowA; ++j) {
            const double b = B.row(j)[i];
            sq = sq + b * b;
        }
        const double nu = std::sqrt(sq);
        if (nu == 0) {
            p.message(msg::kZeroVector);
            return;
        }
        for (int j = 0; j < ws.rowA; ++j) B.row(j)[i] = B.row(j)[i] / nu;
    }
    p.setTextB(matText(B, 0, ws.rowA - 1, 0, q - 1));
}

}  // namespace velmora
