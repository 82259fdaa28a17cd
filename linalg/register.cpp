/*
 * Binds the linear algebra handlers to the main form's controls and command aliases, and defines
 * the Gauss-Jordan and determinant handlers. Each handler reads A from the form, sets ws.eps to
 * its threshold, and writes its result as text to B. When result checking is on, the determinant
 * is also checked on a copy of A taken before det runs. If the check's verdict carries a note, the
 * check's value is shown in place of det's and the note is shown as a message.
 */
#include <cmath>
#include <vector>

#include "checks/linear.h"

#include "core/mattext.h"
#include "core/messages.h"
#include "core/program.h"
#include "core/workspace.h"
#include "linalg/checked.h"
#include "linalg/commands.h"
#include "linalg/det.h"
#include "linalg/gauss.h"
#include "linalg/linalg.h"

namespace velmora {

void gaussClick(Program& p, int) {
    Workspace& ws = p.ws;
    // 10^-10, worked out as 0.1^10 and stored in ws.eps as well as passed to GaussA.
    const double eps = std::pow(0.1, 10);
    ws.eps = eps;
    p.setTextB("");
    p.setMatA();
    // With no columns read there is nothing to reduce, so only the message is shown and B stays
    // cleared.
    if (ws.colA == 0) {
        p.message(msg::kGaussCmdNoData);
        return;
    }
    GaussA(p, eps);
    // Shows the whole of MatA after reduction, rows 0..rowA-1 and columns 0..colA-1, so any
    // augmented columns appear too.
    p.setTextB(matText(ws.MatA, 0, ws.rowA - 1, 0, ws.colA - 1));
}

void detClick(Program& p, int) {
    Workspace& ws = p.ws;
    p.setMatA();
    if (ws.rowA != ws.colA) {
        p.message(msg::kNotSquare);
        return;
    }
    // 10^-15, a tighter threshold than the 10^-10 that gaussClick uses.
    const double eps = std::pow(0.1, 15);
    ws.eps = eps;
    p.setTextB("");
    const int n = ws.rowA;
    const bool check = ws.checkResults && n > 0;
    // The copy is taken before det runs, so the check sees A as it was read, not as det leaves it.
    const std::vector<double> a = check ? copyBlock(ws.MatA, n, 0, n) : std::vector<double>();
    const double d = det(p, eps);
    checks::DeterminantCheck c;
    if (check) c = checks::checkDeterminant(a.data(), n, d);
    // With checking off, c keeps its defaults. A non-null note means c.det is shown instead of d.
    const char* note = replacedMessage(c.verdict);
    p.setTextB(numText(note ? c.det : d));
    if (note) p.message(note);
    warnIfIllConditioned(p, c.condition);
}

// Each entry gives the control and event, the handler, the command aliases, which matrix receives
// the result, and its description.
void registerLinalg(Registry& r) {
    r.add({"frmMain.cmdGauss", Event::Click, gaussClick, {"gauss"}, Output::B,
           "Gauss-Jordan法: A を簡約した行列を B に書く"});
    r.add({"frmMain.cmdInverse", Event::Click, inverseClick, {"inverse", "inv"}, Output::B,
           "逆行列の計算: A の逆行列を B に書く"});
    r.add({"frmMain.cmdAXB", Event::Click, axbClick, {"axb"}, Output::C, "AX=B の解: 解 X を C に書く"});
    r.add({"frmMain.cmdABA", Event::Click, abaClick, {"aba"}, Output::C, "A^-1BA: A の逆行列・B・A の積を C に書く"});
    r.add({"frmMain.cmdDet", Event::Click, detClick, {"det"}, Output::B, "行列式: A の行列式を B に書く"});
    r.add({"frmMain.cmdTrans", Event::Click, transClick, {"trans"}, Output::A, "転置: A の転置を A に書く"});
    r.add({"frmMain.cmdSum", Event::Click, sumClick, {"sum"}, Output::C, "和 A+B: A+B を C に書く"});
    r.add({"frmMain.cmdDiff", Event::Click, diffClick, {"diff"}, Output::C, "差 A-B: A-B を C に書く"});
    r.add({"frmMain.cmdProduct", Event::Click, productClick, {"product", "prod"}, Output::C,
           "行列の積 AB: AB を C に書く"});
    r.add({"frmMain.txtN", Event::KeyDown, powerKeyDown, {"npow", "matpow"}, Output::B,
           "行列の N 乗: A の N 乗 (-n N) を B に書く"});
    r.add({"frmMain.cmdHermite", Event::Click, hermiteClick, {"hermite"}, Output::C,
           "エルミート内積: 2 列の A と B の内積 (実部, 虚部) を C に書く"});
    r.add({"frmMain.cmdGram", Event::Click, gramClick, {"gram"}, Output::C,
           "グラミアン内積: A と B の列のグラム行列式を C に書く"});
    r.add({"frmMain.cmdOrth", Event::Click, orthClick, {"orth"}, Output::B, "直交化: A の列を直交化して B に書く"});
    r.add({"frmMain.cmdNormal", Event::Click, normalClick, {"normal"}, Output::B,
           "正規直交化: A の列を正規直交化して B に書く"});
}

}  // namespace velmora
