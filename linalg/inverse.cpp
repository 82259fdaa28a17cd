// The inverse routine and the commands that reduce augmented matrices:
// inverse, solution of AX = B, and A^-1BA.

#include "linalg/inverse.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/mattext.h"
#include "core/messages.h"
#include "core/program.h"
#include "core/workspace.h"
#include "linalg/arith.h"
#include "linalg/commands.h"
#include "linalg/gauss.h"

namespace velmora {

namespace {

double eps10() { return std::pow(0.1, 10); }

}  // namespace

int InvA(Workspace& ws) {
    if (ws.colA != ws.rowA || ws.rowA == 0 || ws.colA == 0) return 0;
    const int n = ws.colA;
    Store& A = ws.MatA;
    A.require(2 * n, n);
    for (int i = 0; i < n; ++i) {
        double* row = A.row(i);
        std::fill(row + n, row + 2 * n, 0.0);
        row[n + i] = 1;
    }
    ws.colA = 2 * n;
    GaussA(ws);
    return std::fabs(A(n - 1, n - 1)) < ws.eps ? 0 : 1;
}

void inverseClick(Program& p, int) {
    Workspace& ws = p.ws;
    p.setTextB("");
    p.setMatA();
    ws.eps = eps10();
    if (InvA(ws) == 0) {
        p.setTextB("");
        p.message(msg::kNoInverse);
        return;
    }
    const int n = ws.rowA;
    p.setTextB(matText(ws.MatA, 0, n - 1, n, 2 * n - 1));
}

void axbClick(Program& p, int) {
    Workspace& ws = p.ws;
    p.setTextC("");
    p.setMatA();
    p.setMatB();
    if (ws.colA != ws.rowA || ws.rowA == 0 || ws.colA == 0) {
        p.message(msg::kAxbNoInverse);
        return;
    }
    if (ws.rowB != ws.rowA) {
        p.message(msg::kAxbUndefined);
        return;
    }
    const int n = ws.rowA, m = ws.colB;
    Store& A = ws.MatA;
    A.require(n + m, n);
    ws.MatB.require(m, n);
    for (int i = 0; i < n; ++i) std::copy_n(ws.MatB.row(i), m, A.row(i) + n);
    ws.colA = n + m;
    ws.eps = eps10();
    GaussA(ws);
    if (std::fabs(A(n - 1, n - 1)) < ws.eps) {
        p.message(msg::kAxbNoSolution);
        return;
    }
    // rowB = n >= 1, so B has at least one column.
    p.setTextC(matText(A, 0, n - 1, n, n + m - 1));
    p.showForm("frmC");
}

void abaClick(Program& p, int) {
    Workspace& ws = p.ws;
    p.setMatA();
    p.setMatB();
    if (ws.rowA != ws.colA || ws.rowB != ws.colB || ws.rowA != ws.rowB) {
        p.message(msg::kShapeInvalid);
        return;
    }
    const int n = ws.rowA;
    // Every store this needs, before anything is computed.
    ws.MatA.require(2 * n, n);
    ws.MatB.require(n, n);
    ws.MatC.require(n, n);
    multiplyInto(ws.MatB, 0, ws.MatA, ws.MatC, n, n, n);  // P = B A
    ws.eps = eps10();
    if (InvA(ws) == 0) {
        p.message(msg::kAbaNoInverse);
        return;
    }
    multiplyInto(ws.MatA, n, ws.MatC, ws.MatB, n, n, n);  // R = A^-1 P
    const std::string text = matText(ws.MatB, 0, n - 1, 0, n - 1);
    p.setTextC(text);
    p.showForm("frmC");
}

}  // namespace velmora
