// Wiring of the statistics buttons of the main window.

#include "core/program.h"
#include "stats/paired.h"
#include "stats/stats.h"

namespace velmora {

// Each add ties one main-window button's click to its handler, with its command word, the text
// that takes the result (B for statistics of A alone, C for statistics of A against B) and a
// Japanese summary; the desktop tests expect a registered button's tooltip to equal that summary.
void registerStats(Registry& r) {
    r.add({"frmMain.cmdMean", Event::Click, meanClick, {"mean"}, Output::B,
           "平均: A の各行の平均を B に書く"});
    r.add({"frmMain.cmdVar", Event::Click, varClick, {"var"}, Output::B,
           "分散: A の各行の分散 (n で割る) を B に書く"});
    r.add({"frmMain.cmdStd", Event::Click, stdClick, {"std"}, Output::B,
           "標準偏差: A の各行の標準偏差を B に書く"});
    r.add({"frmMain.cmdFluc", Event::Click, flucClick, {"fluc"}, Output::B,
           "ゆらぎ: A の列のパワースペクトルからゆらぎの指数を B に書く"});
    // From here on the handlers read both A and B, so their results go into the C text.
    r.add({"frmMain.cmdCov", Event::Click, covClick, {"cov"}, Output::C,
           "ABの共分散: A の行と B の列の共分散を C に書く"});
    r.add({"frmMain.cmdCor", Event::Click, corClick, {"cor"}, Output::C,
           "ABの相関係数: A と B の相関係数を C に書く"});
    r.add({"frmMain.cmdRegLine", Event::Click, cmdRegLine_Click, {"reg"}, Output::C,
           "回帰直線: B の A への回帰直線と A の B への回帰直線を C に書く"});
    r.add({"frmMain.cmdCorFunc", Event::Click, corFuncClick, {"corfunc"},
           Output::C, "ABの相互相関関数: A と B の循環相互相関関数を C に書く"});
}

}  // namespace velmora
