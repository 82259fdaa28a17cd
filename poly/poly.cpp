/*
 * Registers the three polynomial commands: each entry ties a button's click to its handler, a
 * short command name, the text areas it writes and a Japanese description.
 */
#include "poly/poly.h"

namespace velmora {

void registerPoly(Registry& r) {
    r.add({"frmMain.cmdAEq", Event::Click, aeqClick, {"aeq"}, Output::CB,
           "代数方程式: A の係数 (高次の項から) の方程式を C に、その根を B に書く"});
    r.add({"frmMain.cmdEigenValue", Event::Click, eigenValueClick, {"eig"}, Output::CB,
           "固有値: A の固有方程式を C に、固有値を B に書く"});
    r.add({"frmMain.cmdEigenVector", Event::Click, eigenVectorClick, {"eigvec"}, Output::C,
           "固有ベクトル: B の実数の固有値ごとに A の固有ベクトルを C に書く"});
}

}  // namespace velmora
