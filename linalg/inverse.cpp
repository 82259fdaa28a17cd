// The inverse routine and the commands that reduce augmented matrices:
// inverse, solution of AX = B, and A^-1BA.

#include "linalg/inverse.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/mattext.h"
#include "core/messages.h"
#include "core/program.h"
#include "core/workspace.h"
#include "checks/linear.h"
#include "linalg/arith.h"
#include "linalg/checked.h"
#include "linalg/commands.h"
#include "linalg/gauss.h"

namespace velmora {

namespace {

double eps10() { return std::pow(0.1, 10); }

}  // namespace

int InvA(Workspace& ws, double eps, GaussRecord* record) {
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
    GaussA(ws, eps, record);
    return std::fabs(A(n - 1, n - 1)) < eps ? 0 : 1;
}

namespace {

// InvA on the matrix just read, then the check of its result: whether an
// inverse stands (the specified one or the sound one in c.x) and the verdict.
struct CheckedInverse {
    bool inverted = false;
    checks::SystemCheck c;
    bool refused() const { return c.refused(inverted); }
};

CheckedInverse invertChecked(Workspace& ws, int n, double eps) {
    const bool check = ws.checkResults && ws.colA == n && n > 0;
    std::vector<double> a = check ? copyBlock(ws.MatA, n, 0, n) : std::vector<double>();
    CheckedInverse r;
    r.inverted = InvA(ws, eps) != 0;
    // The copies go to the check, which releases them as it goes.
    if (check)
        r.c = checks::checkSystem(std::move(a), n, nullptr, n,
                                  r.inverted ? copyBlock(ws.MatA, n, n, n) : std::vector<double>());
    if (!r.refused() && r.c.replaced()) putBlock(ws.MatA, n, n, n, r.c.x);
    std::vector<double>().swap(r.c.x);  // in MatA now; not held while the text is written
    return r;
}

}  // namespace

void inverseClick(Program& p, int) {
    Workspace& ws = p.ws;
    p.setTextB("");
    p.setMatA();
    const double eps = eps10();
    ws.eps = eps;
    const int n = ws.rowA;
    const CheckedInverse r = invertChecked(ws, n, eps);
    const checks::SystemCheck& c = r.c;
    if (r.refused()) {
        p.setTextB("");
        p.message(msg::kNoInverse);
        return;
    }
    p.setTextB(matText(ws.MatA, 0, n - 1, n, 2 * n - 1));
    noteCheck(p, c);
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
    const bool check = ws.checkResults && m > 0;
    std::vector<double> a = check ? copyBlock(A, n, 0, n) : std::vector<double>();
    const std::vector<double> b = check ? copyBlock(ws.MatB, n, 0, m) : std::vector<double>();
    for (int i = 0; i < n; ++i) std::copy_n(ws.MatB.row(i), m, A.row(i) + n);
    ws.colA = n + m;
    const double eps = eps10();
    ws.eps = eps;
    GaussA(ws, eps);
    const bool solved = !(std::fabs(A(n - 1, n - 1)) < eps);
    checks::SystemCheck c;
    if (check)
        c = checks::checkSystem(std::move(a), n, b.data(), m, solved ? copyBlock(A, n, n, m) : std::vector<double>());
    if (c.refused(solved)) {
        p.message(msg::kAxbNoSolution);
        return;
    }
    if (c.replaced()) putBlock(A, n, n, m, c.x);
    std::vector<double>().swap(c.x);
    // rowB = n >= 1, so B has at least one column.
    p.setTextC(matText(A, 0, n - 1, n, n + m - 1));
    p.showForm("frmC");
    noteCheck(p, c);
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
    const double eps = eps10();
    ws.eps = eps;
    // The inverse is what the elimination may get wrong; the products are as specified.
    const CheckedInverse r = invertChecked(ws, n, eps);
    const checks::SystemCheck& c = r.c;
    if (r.refused()) {
        p.message(msg::kAbaNoInverse);
        return;
    }
    multiplyInto(ws.MatA, n, ws.MatC, ws.MatB, n, n, n);  // R = A^-1 P
    p.setTextC(matText(ws.MatB, 0, n - 1, 0, n - 1));
    p.showForm("frmC");
    noteCheck(p, c);
}

}  // namespace velmora
