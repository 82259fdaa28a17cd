// The graph commands of the main window's menu and the graph window's handlers.

#include "core/messages.h"
#include "core/program.h"
#include "graph/drawing.h"
#include "graph/graph.h"
#include "graph/graph_view.h"
#include "stats/paired.h"

namespace velmora {

namespace {

constexpr const char* kGraphForm = "frmGraph";

// Running extremes of a series. The search starts from -1E100 and +1E100, the
// values the fields keep when there is no value at all; the first value is
// always taken, so data beyond 1E100 in size still get their true extremes.
struct Extremes {
    double max = -1e100;
    double min = 1e100;
    bool any = false;
    void see(double v) {
        if (!any || v > max) max = v;
        if (!any || v < min) min = v;
        any = true;
    }
};

// Re-creates a work vector with the n values valueAt(0 .. n-1) and returns
// their extremes.
template <class ValueAt>
Extremes fillSeries(Store& vec, int n, ValueAt valueAt) {
    vec.replace(n - 1, 0);
    Extremes e;
    for (int i = 0; i < n; ++i) {
        vec(i) = valueAt(i);
        e.see(vec(i));
    }
    return e;
}

}  // namespace

void Form_Resize(Program& p, int) {
    GraphView* view = p.desk.graphView();
    if (!view) return;
    if (!view->hasData()) view->keep(GraphData::fromWorkspace(p.ws));
    const std::vector<GraphOp> ops = drawPass(view->innerWidth(), view->innerHeight(), view->data());
    view->present(ops);
    for (const auto& op : ops)
        if (op.kind == GraphOpKind::Message) p.message(op.text);
}

void openGraphWindow(Program& p) {
    const bool appearing = p.desk.formState(kGraphForm) != FormState::Shown;
    p.loadForm(kGraphForm);
    if (GraphView* view = p.desk.graphView()) view->keep(GraphData::fromWorkspace(p.ws));
    p.showForm(kGraphForm);
    if (appearing) Form_Resize(p);  // the first appearance
    Form_Resize(p);                 // the command's own request
}

void graphAClick(Program& p, int) {
    Workspace& ws = p.ws;
    p.setMatA();
    if (ws.rowA >= 2 && ws.colA >= 2) {
        p.message(msg::kGraphSize);
        return;
    }
    const int n = ws.rowA == 1 ? ws.colA : ws.rowA;
    const Extremes x = fillSeries(ws.vecX, n, [&](int i) { return vectorValue(ws.MatA, ws.rowA, i); });
    ws.graphCount = n;
    ws.vecXMax = x.max;
    ws.vecXMin = x.min;
    ws.graphTitle = "A";
    openGraphWindow(p);
}

void graphComplexClick(Program& p, int) {
    Workspace& ws = p.ws;
    p.setMatA();
    if (ws.colA != 2) {
        p.message(msg::kGraphSizeA);
        return;
    }
    const int n = ws.rowA;
    const Extremes x = fillSeries(ws.vecX, n, [&](int i) { return ws.MatA(0, i); });
    const Extremes y = fillSeries(ws.vecY, n, [&](int i) { return ws.MatA(1, i); });
    ws.graphCount = n;
    ws.vecXMax = x.max;
    ws.vecXMin = x.min;
    ws.vecYMax = y.max;
    ws.vecYMin = y.min;
    ws.graphTitle = "C";
    openGraphWindow(p);
}

void graphABClick(Program& p, int) {
    Workspace& ws = p.ws;
    p.setMatA();
    if (ws.rowA >= 2 && ws.colA >= 2) {
        p.message(msg::kGraphSizeA);
        return;
    }
    p.setMatB();
    if (ws.rowB >= 2 && ws.colB >= 2) {
        p.message(msg::kGraphSizeB);
        return;
    }
    if (static_cast<long long>(ws.rowB) * ws.colB != static_cast<long long>(ws.rowA) * ws.colA) {
        p.message(msg::kGraphSizeAB);
        return;
    }
    const int n = ws.rowA == 1 ? ws.colA : ws.rowA;
    const Extremes x = fillSeries(ws.vecX, n, [&](int i) { return vectorValue(ws.MatA, ws.rowA, i); });
    const Extremes y = fillSeries(ws.vecY, n, [&](int i) { return vectorValue(ws.MatB, ws.rowB, i); });
    ws.graphCount = n;
    ws.vecXMax = x.max;
    ws.vecXMin = x.min;
    ws.vecYMax = y.max;
    ws.vecYMin = y.min;
    ws.graphTitle = "B";
    // The regression lines come from the regression routine, which also writes
    // the C text and shows the C window; after a refusal of its own the
    // diagram is still drawn.
    cmdRegLine_Click(p);
    openGraphWindow(p);
}

void closeGraphClick(Program& p, int) { p.unloadForm(kGraphForm); }

void registerGraph(Registry& r) {
    r.add({"frmMain.mnuGraphA", Event::Click, graphAClick, {"graph"}, Output::None,
           "A のグラフ: A の行または列の値を折れ線で描く"});
    r.add({"frmMain.mnuGraphAB", Event::Click, graphABClick, {"graphab"},
           Output::C, "ABの相関図: A と B の値の組を点で描き、回帰直線を引く (回帰直線の式は C に書く)"});
    r.add({"frmMain.mnuGraphComplex", Event::Click, graphComplexClick, {"graphc"},
           Output::None, "Aの複素平面図: 2 列の A の各行を複素平面上の点として描く"});
    r.add({"frmGraph.cmdClose", Event::Click, closeGraphClick, {}, Output::None, "Close: グラフのウィンドウを閉じる"});
    r.add({"frmGraph", Event::Resize, Form_Resize});
}

}  // namespace velmora
