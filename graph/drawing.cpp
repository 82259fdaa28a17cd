#include "graph/drawing.h"

#include <algorithm>
#include <cmath>

#include "core/mattext.h"
#include "core/messages.h"
#include "core/workspace.h"

namespace velmora {

GraphData GraphData::fromWorkspace(const Workspace& ws) {
    GraphData d;
    d.graphCount = ws.graphCount;
    d.vecXMax = ws.vecXMax;
    d.vecXMin = ws.vecXMin;
    d.vecYMax = ws.vecYMax;
    d.vecYMin = ws.vecYMin;
    d.graphTitle = ws.graphTitle;
    d.regAonBSlope = ws.regAonBSlope;
    d.regBonASlope = ws.regBonASlope;
    d.regAonBIntercept = ws.regAonBIntercept;
    d.regBonAIntercept = ws.regBonAIntercept;
    // Another command may have re-created the vectors with another length since
    // the graph command filled them: copy only what row 0 really holds.
    auto copy = [&](const Store& s, std::vector<double>& out) {
        const long long have = std::min<long long>(std::max(0, ws.graphCount), s.xMax() + 1);
        if (have <= 0 || s.yMax() < 0) return;
        const double* row = s.row(0);
        out.assign(row, row + have);
    };
    copy(ws.vecX, d.vecX);
    copy(ws.vecY, d.vecY);
    return d;
}

namespace {

constexpr double M = kGraphMargin;

bool finite(double a) { return std::isfinite(a); }

// The text of a number on the surface; the graph fields are always finite, but
// a pass must never stop on a value it only labels.
std::string label(double v) { return finite(v) ? numText(v) : std::string(); }

// Vertical position of v on an axis running from lo at the bottom (H - M) to hi
// at the top (M): (H - M) - (H - 2M)(v - lo) / (hi - lo), in that order.
double up(double v, double lo, double hi, double H) {
    const double y = (H - M) - (H - 2 * M) * (v - lo) / (hi - lo);
    if (finite(y)) return y;
    // A difference or product beyond the range of a double: the same position
    // through the fraction of the range, taken on halved values.
    const double t = (v / 2 - lo / 2) / (hi / 2 - lo / 2);
    return (H - M) - (H - 2 * M) * t;
}

// Horizontal position of x on an axis from lo at the left (M) to hi at the
// right (W - M): M + (x - lo)(W - 2M) / (hi - lo), in that order.
double across(double x, double lo, double hi, double W) {
    const double r = M + (x - lo) * (W - 2 * M) / (hi - lo);
    if (finite(r)) return r;
    const double t = (x / 2 - lo / 2) / (hi / 2 - lo / 2);
    return M + t * (W - 2 * M);
}

class Pass {
public:
    std::vector<GraphOp> ops;

    void clear() { ops.push_back({GraphOpKind::Clear}); }
    void place(const char* control, double left, double top, double width, double height) {
        GraphOp op{GraphOpKind::Place, left, top, width, height};
        op.text = control;
        ops.push_back(std::move(op));
    }
    void text(double x, double y, std::string s) {
        GraphOp op{GraphOpKind::Text, x, y};
        op.text = std::move(s);
        ops.push_back(std::move(op));
    }
    void move(double x, double y) {
        cx_ = x;
        cy_ = y;
        if (finite(x) && finite(y)) ops.push_back({GraphOpKind::Move, x, y});
    }
    void line(double x1, double y1, double x2, double y2, Rgb c) {
        if (finite(x1) && finite(y1) && finite(x2) && finite(y2))
            ops.push_back({GraphOpKind::Line, x1, y1, x2, y2, c});
    }
    void lineTo(double x, double y, Rgb c) {
        line(cx_, cy_, x, y, c);
        cx_ = x;
        cy_ = y;
    }
    void dot(double x, double y, Rgb c) {
        if (finite(x) && finite(y)) ops.push_back({GraphOpKind::Dot, x, y, 0, 0, c});
    }
    void width(int px) {
        GraphOp op{GraphOpKind::Width};
        op.px = px;
        ops.push_back(std::move(op));
    }
    void message(const char* text) {
        GraphOp op{GraphOpKind::Message};
        op.text = text;
        ops.push_back(std::move(op));
    }

private:
    double cx_ = 0, cy_ = 0;
};

void axes(Pass& p, double W, double H) {
    p.line(M, H - M, W - M, H - M, kBlack);
    p.line(M, H - M, M, M, kBlack);
}

}  // namespace

std::vector<GraphOp> drawPass(double w0, double h0, const GraphData& d) {
    if (!finite(w0)) w0 = 0;
    if (!finite(h0)) h0 = 0;
    Pass p;
    p.clear();
    // A surface has no negative size: a window smaller than its margins gets an empty one.
    const double W = std::max(0.0, w0 - 240);
    const double H = std::max(0.0, h0 - 720);
    p.place("picGraph", 120, 120, W, H);
    p.place("cmdClose", w0 - 960, H + 300, -1, -1);

    const int n = std::max(0, d.graphCount);
    const bool series = d.graphTitle != "B" && d.graphTitle != "C";
    p.text(M, M - 200, d.graphTitle);
    if (series) {
        p.text(M, H - M + 150, label(0));
        p.text(W - M - 100, H - M + 150, label(n - 1));
        p.text(M - 500, H - M - 100, label(d.vecXMin));
        p.text(M - 500, M, label(d.vecXMax));
    } else {
        p.text(M, H - M + 150, label(d.vecXMin));
        p.text(W - M - 100, H - M + 150, label(d.vecXMax));
        p.text(W - M + 20, H - M, "A");
        p.text(M - 500, H - M - 100, label(d.vecYMin));
        p.text(M - 500, M, label(d.vecYMax));
    }

    // A window too small for a surface (minimised, say) shows its texts and axes only.
    if (W <= 0 || H <= 0) {
        axes(p, W, H);
        return std::move(p.ops);
    }

    const std::size_t nx = std::min<std::size_t>(static_cast<std::size_t>(n), d.vecX.size());
    const std::size_t nxy = std::min(nx, d.vecY.size());
    if (series) {
        if (d.vecXMax == d.vecXMin) {
            p.message(msg::kGraphNoVarianceA);
            return std::move(p.ops);
        }
        auto yA = [&](double v) { return up(v, d.vecXMin, d.vecXMax, H); };
        // One point has no spacing; it sits at the left edge.
        const double step = n >= 2 ? (W - 2 * M) / (n - 1) : 0.0;
        if (nx >= 1) p.move(M, yA(d.vecX[0]));
        for (std::size_t i = 0; i < nx; ++i) p.lineTo(M + static_cast<double>(i) * step, yA(d.vecX[i]), kBlue);
    } else if (d.graphTitle == "B") {
        if (d.vecXMax == d.vecXMin) {
            p.message(msg::kGraphNoVarianceA);
            return std::move(p.ops);
        }
        if (d.vecYMax == d.vecYMin) {
            p.message(msg::kGraphNoVarianceB);
            return std::move(p.ops);
        }
        auto X = [&](double x) { return across(x, d.vecXMin, d.vecXMax, W); };
        auto Y = [&](double y) { return up(y, d.vecYMin, d.vecYMax, H); };
        p.width(6);
        for (std::size_t i = 0; i < nxy; ++i) p.dot(X(d.vecX[i]), Y(d.vecY[i]), kBlue);
        p.width(1);
        // Without points the regression values belong to earlier data: no lines then.
        if (n > 0) {
            p.line(M, Y(d.regBonASlope * d.vecXMin + d.regBonAIntercept), W - M,
                   Y(d.regBonASlope * d.vecXMax + d.regBonAIntercept), kRed);
            p.line(X(d.regAonBSlope * d.vecYMin + d.regAonBIntercept), H - M,
                   X(d.regAonBSlope * d.vecYMax + d.regAonBIntercept), M, kGreen);
        }
    } else {
        // All real parts equal, or all imaginary parts: no scale for that axis,
        // so the diagram keeps its texts and axes only.
        if (d.vecXMax != d.vecXMin && d.vecYMax != d.vecYMin) {
            auto X = [&](double x) { return across(x, d.vecXMin, d.vecXMax, W); };
            auto Y = [&](double y) { return up(y, d.vecYMin, d.vecYMax, H); };
            p.width(6);
            for (std::size_t i = 0; i < nxy; ++i) p.dot(X(d.vecX[i]), Y(d.vecY[i]), kBlue);
            p.width(1);
        }
    }
    axes(p, W, H);
    return std::move(p.ops);
}

std::vector<GraphOp> flatComplexDots(double w0, double h0, const GraphData& d) {
    std::vector<GraphOp> dots;
    if (d.graphTitle != "C" || (d.vecXMax != d.vecXMin && d.vecYMax != d.vecYMin)) return dots;
    if (!finite(w0) || !finite(h0)) return dots;
    const double W = std::max(0.0, w0 - 240);
    const double H = std::max(0.0, h0 - 720);
    if (W <= 0 || H <= 0) return dots;
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(0, d.graphCount)), d.vecX.size(), d.vecY.size()});
    for (std::size_t i = 0; i < n; ++i) {
        // The axis without a range has its one value in the middle of the plot area.
        const double x = d.vecXMax == d.vecXMin ? W / 2 : across(d.vecX[i], d.vecXMin, d.vecXMax, W);
        const double y = d.vecYMax == d.vecYMin ? H / 2 : up(d.vecY[i], d.vecYMin, d.vecYMax, H);
        if (finite(x) && finite(y)) dots.push_back({GraphOpKind::Dot, x, y, 0, 0, kBlue});
    }
    return dots;
}

}  // namespace velmora
