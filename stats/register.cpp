// Wiring of the statistics buttons of the main window.

#include "core/program.h"
#include "stats/paired.h"
#include "stats/stats.h"

namespace velmora {

void registerStats(Registry& r) {
    r.add({"frmMain.cmdMean", Event::Click, [](Program& p, int) { cmdMean_Click(p); }, {"mean"}, Output::B,
           "平均: A の各行の平均を B に書く"});
    r.add({"frmMain.cmdVar", Event::Click, [](Program& p, int) { cmdVar_Click(p); }, {"var"}, Output::B,
           "分散: A の各行の分散 (n で割る) を B に書く"});
    r.add({"frmMain.cmdStd", Event::Click, [](Program& p, int) { cmdStd_Click(p); }, {"std"}, Output::B,
           "標準偏差: A の各行の標準偏差を B に書く"});
    r.add({"frmMain.cmdFluc", Event::Click, [](Program& p, int) { cmdFluc_Click(p); }, {"fluc"}, Output::B,
           "ゆらぎ: A の列のパワースペクトルからゆらぎの指数を B に書く"});
    r.add({"frmMain.cmdCov", Event::Click, [](Program& p, int) { cmdCov_Click(p); }, {"cov"}, Output::C,
           "ABの共分散: A の行と B の列の共分散を C に書く"});
    r.add({"frmMain.cmdCor", Event::Click, [](Program& p, int) { cmdCor_Click(p); }, {"cor"}, Output::C,
           "ABの相関係数: A と B の相関係数を C に書く"});
    r.add({"frmMain.cmdRegLine", Event::Click, [](Program& p, int) { cmdRegLine_Click(p); }, {"reg"}, Output::C,
           "回帰直線: B の A への回帰直線と A の B への回帰直線を C に書く"});
    r.add({"frmMain.cmdCorFunc", Event::Click, [](Program& p, int) { cmdCorFunc_Click(p); }, {"corfunc"},
           Output::C, "ABの相互相関関数: A と B の循環相互相関関数を C に書く"});
}

}  // namespace velmora
