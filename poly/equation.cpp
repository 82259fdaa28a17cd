// The algebraic equation command and the text of a polynomial equation.

#include <algorithm>
#include <vector>

#include "checks/roots.h"

#include "core/mattext.h"
#include "core/messages.h"
#include "core/program.h"
#include "poly/equation_text.h"
#include "poly/poly.h"
#include "poly/solveq.h"

namespace velmora {

void appendMiddleTerm(std::string& e, double c, int power) {
    if (c < 0) {
        e += '-';
        appendNumText(e, -c);
    } else {
        e += '+';
        appendNumText(e, c);
    }
    e += "*x^";
    appendNumText(e, power);
    e += ' ';
}

void appendConstantTerm(std::string& e, double c) {
    if (c >= 0) e += '+';
    appendNumText(e, c);  // a negative constant keeps its own minus sign
    e += " = 0";
}

std::string equationText(const Store& coef, int m) {
    std::string e = "方程式\r\n";
    if (m == 1) {
        // A single number is the constant term alone.
        appendNumText(e, coef(0));
        e += " = 0";
        return e;
    }
    const double lead = coef(0);
    if (lead < 0) {
        e += '-';
        appendNumText(e, -lead);
    } else {
        appendNumText(e, lead);
    }
    e += "*x^";
    appendNumText(e, m - 1);
    e += ' ';
    for (int i = 1; i <= m - 2; ++i) appendMiddleTerm(e, coef(i), m - i - 1);
    appendConstantTerm(e, coef(m - 1));
    return e;
}

void aeqClick(Program& p, int) {
    Workspace& ws = p.ws;
    p.setMatA();
    // One row or one column (an empty A is neither).
    if (static_cast<long long>(ws.rowA - 1) * (ws.colA - 1) != 0) {
        p.message(msg::kPolyEquationInput);
        return;
    }
    const int m = std::max(ws.rowA, ws.colA);
    ws.vecX.replace(m, 0);
    if (ws.rowA == 1) {
        for (int i = 0; i < m; ++i) ws.vecX(i) = ws.MatA(i, 0);
        ws.rowA = m;
    } else {
        for (int i = 0; i < m; ++i) ws.vecX(i) = ws.MatA(0, i);
    }
    p.setTextC("");
    const std::string e = equationText(ws.vecX, m);
    p.showC(e + "\r\n\r\n");
    const int degree = m - 1;
    ws.rowA = degree;  // after the command rowA holds the degree
    const std::vector<double> coef(ws.vecX.row(0), ws.vecX.row(0) + m);
    const RootStatus status = findRoots(ws, degree);
    if (ws.checkResults && status != RootStatus::LeadingZero) {
        // Bairstow's roots must be those of the companion matrix; a failed
        // search is replaced by them as well.
        const auto given = status == RootStatus::Done ? tableRoots(ws, degree) : std::vector<checks::Complex>();
        const checks::RootCheck c = checks::checkRoots(coef, given);
        if (c.checked && !c.keep) {
            setTableRoots(ws, c.roots);
            p.setTextB(rootText(ws, degree));
            p.message(msg::kCheckBairstow);
            return;
        }
    }
    reportRoots(p, status, degree);
}

}  // namespace velmora
