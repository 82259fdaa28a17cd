// The graph window's drawing pass and the three graph commands.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "cli/session.h"
#include "core/messages.h"
#include "fixture.h"
#include "graph/drawing.h"
#include "graph/graph.h"

namespace velmora {

// Google Test finds this printer through the argument's namespace and uses it in failure output.
// The kind's integer value indexes the names, so the array has to list them in GraphOpKind's
// declaration order. Each op prints as kind(x, y, x2, y2, rgb r/g/b, px n, "text").
void PrintTo(const GraphOp& op, std::ostream* os) {
    static const char* names[] = {"clear", "place", "text", "move", "line", "dot", "width", "message"};
    *os << names[static_cast<int>(op.kind)] << "(" << op.x << ", " << op.y << ", " << op.x2 << ", " << op.y2
        << ", rgb " << op.color.r << "/" << op.color.g << "/" << op.color.b << ", px " << op.px << ", \"" << op.text
        << "\")";
}

}  // namespace velmora

using namespace velmora;
using velmora::testing::Desktop;

namespace {

// Margin between the edge of the graph surface and the plot area, in the units of the window size.
// Axes run from kM to W - kM across and from H - kM up to kM.
constexpr double kM = 600;
// A 6735 x 6735 window gives a surface 240 narrower, placed 120 from the left, so kW = 6495 and
// the plot area is 6495 - 2 x 600 = 5295 wide.
constexpr double kW = 6735 - 240;  // surface of a new window
// The surface is 720 lower than the window, so kH = 6015 and the plot area is 6015 - 1200 = 4815
// high.
constexpr double kH = 6735 - 720;

// Builders of expected ops. The braces fill GraphOp's members in the order kind, x, y, x2, y2,
// colour, and leave the rest at their defaults.
GraphOp clearOp() { return {GraphOpKind::Clear}; }
GraphOp placeOp(const char* control, double l, double t, double w, double h) {
    GraphOp op{GraphOpKind::Place, l, t, w, h};
    op.text = control;
    return op;
}
GraphOp textOp(double x, double y, const char* s) {
    GraphOp op{GraphOpKind::Text, x, y};
    op.text = s;
    return op;
}
GraphOp moveOp(double x, double y) { return {GraphOpKind::Move, x, y}; }
GraphOp lineOp(double x1, double y1, double x2, double y2, Rgb c) { return {GraphOpKind::Line, x1, y1, x2, y2, c}; }
// Every expected dot is blue and has no second point.
GraphOp dotOp(double x, double y) { return {GraphOpKind::Dot, x, y, 0, 0, kBlue}; }
GraphOp widthOp(int px) {
    GraphOp op{GraphOpKind::Width};
    op.px = px;
    return op;
}
GraphOp messageOp(const char* s) {
    GraphOp op{GraphOpKind::Message};
    op.text = s;
    return op;
}

// Keeps the ops of one kind in the order the pass emitted them, so tests can compare whole
// sequences.
std::vector<GraphOp> only(const std::vector<GraphOp>& ops, GraphOpKind kind) {
    std::vector<GraphOp> out;
    for (const auto& op : ops)
        if (op.kind == kind) out.push_back(op);
    return out;
}

// Lines of one colour: blue for the data, black for the axes, red and green for the two regression
// lines.
std::vector<GraphOp> lines(const std::vector<GraphOp>& ops, Rgb c) {
    std::vector<GraphOp> out;
    for (const auto& op : only(ops, GraphOpKind::Line))
        if (op.color == c) out.push_back(op);
    return out;
}

// Texts in emission order: the title first, then the axis labels.
std::vector<std::string> texts(const std::vector<GraphOp>& ops) {
    std::vector<std::string> out;
    for (const auto& op : only(ops, GraphOpKind::Text)) out.push_back(op.text);
    return out;
}

// Both axes of a surface of W x H in the fore colour.
std::vector<GraphOp> axesOf(double W, double H) {
    // The horizontal axis first, then the vertical one rising from the same corner. Tests compare
    // these with EXPECT_EQ, so this order must be the pass's order.
    return {lineOp(kM, H - kM, W - kM, H - kM, kBlack), lineOp(kM, H - kM, kM, kM, kBlack)};
}

// A series graph, marked by the title "A". The extremes are passed in rather than computed, so a
// test can give ranges the values do not match, such as the empty series' -1E+100 and 1E+100.
GraphData series(std::vector<double> v, double mx, double mn) {
    GraphData d;
    d.graphCount = static_cast<int>(v.size());
    d.vecX = std::move(v);
    d.vecXMax = mx;
    d.vecXMin = mn;
    d.graphTitle = "A";
    return d;
}

// A two-vector diagram: the title "B" makes a correlation diagram and "C" a complex-plane one. The
// extremes start at -1E+100 and 1E+100, so empty vectors keep those start values. graphCount
// follows x alone, so a shorter y can be tested.
GraphData pairs(const char* title, std::vector<double> x, std::vector<double> y) {
    GraphData d;
    d.graphCount = static_cast<int>(x.size());
    d.vecXMax = -1e100, d.vecXMin = 1e100, d.vecYMax = -1e100, d.vecYMin = 1e100;
    for (double v : x) d.vecXMax = std::max(d.vecXMax, v), d.vecXMin = std::min(d.vecXMin, v);
    for (double v : y) d.vecYMax = std::max(d.vecYMax, v), d.vecYMin = std::min(d.vecYMin, v);
    d.vecX = std::move(x);
    d.vecY = std::move(y);
    d.graphTitle = title;
    return d;
}

// True only when both points of every op have finite coordinates.
bool allFinite(const std::vector<GraphOp>& ops) {
    for (const auto& op : ops)
        if (!std::isfinite(op.x) || !std::isfinite(op.y) || !std::isfinite(op.x2) || !std::isfinite(op.y2))
            return false;
    return true;
}

const std::vector<GraphOp>& lastPass(const Desktop& d) { return d.desk.graph.lastPass(); }

}  // namespace

// ---- the drawing pass ----------------------------------------------------------

TEST(DrawPass, RisingLineOfOneAndThree) {
    // Two values 1 and 3 give x labels 0 and n - 1 = 1, and y labels with the minimum 1 at the
    // bottom and the maximum 3 at the top. The move goes to the first point, a zero-length line is
    // drawn to that point, then one line runs to (kW - kM, kM), and the axes come last.
    const auto ops = drawPass(6735, 6735, series({1, 3}, 3, 1));
    std::vector<GraphOp> expected = {
        clearOp(),
        placeOp("picGraph", 120, 120, kW, kH),
        placeOp("cmdClose", 6735 - 960, kH + 300, -1, -1),
        textOp(kM, kM - 200, "A"),
        textOp(kM, kH - kM + 150, " 0"),
        textOp(kW - kM - 100, kH - kM + 150, " 1"),
        textOp(kM - 500, kH - kM - 100, " 1"),
        textOp(kM - 500, kM, " 3"),
        moveOp(kM, kH - kM),
        lineOp(kM, kH - kM, kM, kH - kM, kBlue),  // the first line has length 0
        lineOp(kM, kH - kM, kW - kM, kM, kBlue),
    };
    // The axes follow the data lines.
    for (const auto& a : axesOf(kW, kH)) expected.push_back(a);
    EXPECT_EQ(ops, expected);
}

TEST(DrawPass, SeriesPointsAreSpacedEvenlyAndScaledBetweenTheExtremes) {
    const auto ops = drawPass(6735, 6735, series({2, 0, 1, 4}, 4, 0));
    const auto blue = lines(ops, kBlue);
    ASSERT_EQ(blue.size(), 4u);
    // Four points leave three gaps: 5295 / 3 = 1765, so the points sit at x = 600, 2365, 4130 and
    // 5895.
    const double step = (kW - 2 * kM) / 3;
    // y = (kH - kM) - 4815 * (v - min) / (max - min). For v = 2 over the range 0 to 4 that is 5415
    // - 2407.5 = 3007.5. v = 0 lands on the bottom at 5415 and v = 4 on the top at 600.
    const double ys[] = {(kH - kM) - (kH - 2 * kM) * 2 / 4, kH - kM, (kH - kM) - (kH - 2 * kM) * 1 / 4, kM};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(blue[i].x2, kM + i * step) << i;
        EXPECT_EQ(blue[i].y2, ys[i]) << i;
        if (i > 0) {
            // Each line starts where the previous one ended.
            EXPECT_EQ(blue[i].x, blue[i - 1].x2) << "joined in index order";
        }
    }
}

// When a coordinate has no range, the pass writes its texts and ends with one message, drawing
// neither data nor axes. A correlation diagram's texts are its title, the x extremes, "A", then
// the y extremes. When both vectors are constant, the A message is the one shown.
TEST(DrawPass, VarianceMessagesEndThePassAfterTheTexts) {
    struct Case {
        const char* name;
        GraphData data;
        const char* message;
        std::vector<std::string> texts;
    } cases[] = {
        {"one value", series({5}, 5, 5), msg::kGraphNoVarianceA, {"A", " 0", " 0", " 5", " 5"}},
        {"constant series", series({2, 2, 2}, 2, 2), msg::kGraphNoVarianceA, {"A", " 0", " 2", " 2", " 2"}},
        {"constant A", pairs("B", {1, 1, 1}, {1, 2, 3}), msg::kGraphNoVarianceA, {"B", " 1", " 1", "A", " 1", " 3"}},
        {"constant B", pairs("B", {1, 2, 3}, {4, 4, 4}), msg::kGraphNoVarianceB, {"B", " 1", " 3", "A", " 4", " 4"}},
        {"both constant: A first", pairs("B", {1, 1}, {4, 4}), msg::kGraphNoVarianceA, {"B", " 1", " 1", "A", " 4", " 4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ops = drawPass(6735, 6735, c.data);
        ASSERT_FALSE(ops.empty());
        // The message is the last op of the pass.
        EXPECT_EQ(ops.back(), messageOp(c.message));
        EXPECT_EQ(texts(ops), c.texts);
        EXPECT_TRUE(only(ops, GraphOpKind::Line).empty()) << "no line and no axes";
        EXPECT_TRUE(only(ops, GraphOpKind::Dot).empty());
    }
}

// The red line draws B on A, y = slope * x + intercept, at both x extremes. The green line draws A
// on B, x = slope * y + intercept, at both y extremes. In the negative case A on B gives x = 4 -
// y, so y = 1 at the bottom maps to x = 3 at the right edge and y = 3 at the top to x = 1 at the
// left edge.
TEST(DrawPass, CorrelationOfExactlyLinearData) {
    // Regression values as the regression routine gives them for A = 1 2 3.
    struct Case {
        const char* name;
        std::vector<double> y;
        const char *yMin, *yMax;
        double bOnASlope, bOnAIntercept, aOnBSlope, aOnBIntercept;
        double redY1, redY2;            // at x = M and x = W - M
        double greenX1, greenX2;        // at y = H - M and y = M
    } cases[] = {
        {"positive slope", {2, 3, 4}, " 2", " 4", 1, 1, 1, -1, kH - kM, kM, kM, kW - kM},
        {"negative slope", {3, 2, 1}, " 1", " 3", -1, 4, -1, 4, kM, kH - kM, kW - kM, kM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GraphData d = pairs("B", {1, 2, 3}, c.y);
        d.regBonASlope = c.bOnASlope;
        d.regBonAIntercept = c.bOnAIntercept;
        d.regAonBSlope = c.aOnBSlope;
        d.regAonBIntercept = c.aOnBIntercept;
        const auto ops = drawPass(6735, 6735, d);
        EXPECT_EQ(texts(ops), (std::vector<std::string>{"B", " 1", " 3", "A", c.yMin, c.yMax}));
        const auto red = lines(ops, kRed), green = lines(ops, kGreen);
        ASSERT_EQ(red.size(), 1u);
        ASSERT_EQ(green.size(), 1u);
        EXPECT_EQ(red[0], lineOp(kM, c.redY1, kW - kM, c.redY2, kRed));
        EXPECT_EQ(green[0], lineOp(c.greenX1, kH - kM, c.greenX2, kM, kGreen));
        // dots between pen widths 6 and 1, then the lines, then the axes
        std::vector<GraphOpKind> kinds;
        for (const auto& op : ops)
            if (op.kind != GraphOpKind::Text) kinds.push_back(op.kind);
        using K = GraphOpKind;
        // The four lines are red, green and the two axes.
        EXPECT_EQ(kinds, (std::vector<K>{K::Clear, K::Place, K::Place, K::Width, K::Dot, K::Dot, K::Dot, K::Width,
                                         K::Line, K::Line, K::Line, K::Line}));
        EXPECT_EQ(only(ops, K::Width), (std::vector<GraphOp>{widthOp(6), widthOp(1)}));
        // The first sample has x = 1, the left edge. Its y is the minimum when the data rise and
        // the maximum when they fall.
        EXPECT_EQ(only(ops, K::Dot)[0], dotOp(kM, c.y[0] < c.y[2] ? kH - kM : kM));
    }
}

// Complex diagram: real parts go on x and imaginary parts on y, with one dot per pair and no
// regression line.
TEST(DrawPass, ComplexPlaneDots) {
    const auto ops = drawPass(6735, 6735, pairs("C", {1, 3, 2}, {2, -1, 0}));
    EXPECT_EQ(texts(ops), (std::vector<std::string>{"C", " 1", " 3", "A", "-1", " 2"}));
    const auto dots = only(ops, GraphOpKind::Dot);
    ASSERT_EQ(dots.size(), 3u);
    EXPECT_EQ(dots[0], dotOp(kM, kM));
    EXPECT_EQ(dots[1], dotOp(kW - kM, kH - kM));
    // The third pair (2, 0) maps to x = 600 + (2 - 1) * 5295 / 2 = 3247.5 and y = 5415 - 4815 * (0
    // - (-1)) / 3 = 3810.
    EXPECT_EQ(dots[2], dotOp(kM + (2 - 1) * (kW - 2 * kM) / 2, (kH - kM) - (kH - 2 * kM) * 1 / 3));
    EXPECT_TRUE(lines(ops, kRed).empty());
    EXPECT_TRUE(only(ops, GraphOpKind::Message).empty());
}

// A complex diagram with a zero range, or no data at all, gives texts and axes only: no dots and
// no message. Regression slopes left over from earlier data draw nothing. The empty series' labels
// show n - 1 = -1 and the start extremes as they stand.
TEST(DrawPass, UnscalableOrEmptyDataGiveTextsAndAxesOnly) {
    struct Case {
        const char* name;
        GraphData data;
        std::vector<std::string> texts;
    } cases[] = {
        {"complex: equal real parts", pairs("C", {1, 1}, {1, 2}), {"C", " 1", " 1", "A", " 1", " 2"}},
        {"complex: equal imaginary parts", pairs("C", {1, 2}, {0, 0}), {"C", " 1", " 2", "A", " 0", " 0"}},
        {"empty series", series({}, -1e100, 1e100), {"A", " 0", "-1", " 1E+100", "-1E+100"}},
        {"empty correlation", pairs("B", {}, {}), {"B", " 1E+100", "-1E+100", "A", " 1E+100", "-1E+100"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.data.regBonASlope = 2;  // regression values of some earlier data
        c.data.regAonBSlope = 3;
        const auto ops = drawPass(6735, 6735, c.data);
        EXPECT_EQ(texts(ops), c.texts);
        EXPECT_EQ(only(ops, GraphOpKind::Line), axesOf(kW, kH));
        EXPECT_TRUE(only(ops, GraphOpKind::Dot).empty());
        EXPECT_TRUE(only(ops, GraphOpKind::Message).empty());
    }
}

// Margins and label offsets stay fixed distances while the plot area grows. A 9000 x 8000 window
// gives a surface of 8760 x 7280 and puts the close button at (8040, 7580).
TEST(DrawPass, EnlargedWindowKeepsMarginsAndDistances) {
    const double w0 = 9000, h0 = 8000, W = w0 - 240, H = h0 - 720;
    const auto ops = drawPass(w0, h0, series({1, 3}, 3, 1));
    EXPECT_EQ(ops[1], placeOp("picGraph", 120, 120, W, H));
    EXPECT_EQ(ops[2], placeOp("cmdClose", w0 - 960, H + 300, -1, -1));
    const auto t = only(ops, GraphOpKind::Text);
    EXPECT_EQ(t[1], textOp(kM, H - kM + 150, " 0"));
    EXPECT_EQ(t[2], textOp(W - kM - 100, H - kM + 150, " 1"));
    EXPECT_EQ(t[3], textOp(kM - 500, H - kM - 100, " 1"));
    EXPECT_EQ(lines(ops, kBlue).back(), lineOp(kM, H - kM, W - kM, kM, kBlue));
    EXPECT_EQ(lines(ops, kBlack), axesOf(W, H));
}

// The surface is clamped at 0 in each direction, so a window 200 wide gets W = 0. With no plot
// area the constant data's message is not shown, but the five texts and the axes, computed from
// the clamped size, still are.
TEST(DrawPass, WindowTooSmallShowsTextsAndAxesWithoutMessage) {
    const std::vector<std::pair<double, double>> sizes = {{200, 6735}, {6735, 720}, {0, 0}, {-50, 100}};
    for (auto [w0, h0] : sizes) {
        SCOPED_TRACE(std::to_string(w0) + " x " + std::to_string(h0));
        const auto ops = drawPass(w0, h0, series({4, 4}, 4, 4));  // constant data: would show a message
        const double W = std::max(0.0, w0 - 240), H = std::max(0.0, h0 - 720);
        EXPECT_EQ(ops[1], placeOp("picGraph", 120, 120, W, H));
        EXPECT_EQ(ops[2], placeOp("cmdClose", w0 - 960, H + 300, -1, -1));
        EXPECT_EQ(texts(ops).size(), 5u);
        EXPECT_EQ(only(ops, GraphOpKind::Line), axesOf(W, H));
        EXPECT_TRUE(only(ops, GraphOpKind::Message).empty());
    }
}

// These inputs could index past a vector or overflow the mapping. Each must still give finite
// coordinates and exactly as many points as the data really hold, both at a normal window size and
// at a huge one.
TEST(DrawPass, NeverReadsPastTheDataNorEmitsNonFiniteCoordinates) {
    const double big = std::numeric_limits<double>::max();
    const double inf = std::numeric_limits<double>::infinity();
    GraphData shortSeries = series({1, 2}, 9, 0);
    shortSeries.graphCount = 7;  // more than the vector holds
    GraphData shortY = pairs("B", {1, 2, 3}, {1, 5});
    // For these values max - min overflows to infinity.
    GraphData hugeSeries = series({-big, big, 0}, big, -big);
    GraphData hugePairs = pairs("C", {-big, big}, {big, -big});
    GraphData badRegression = pairs("B", {1, 2}, {3, 4});
    badRegression.regBonASlope = inf;
    badRegression.regAonBIntercept = std::numeric_limits<double>::quiet_NaN();
    // With an x range of 1E-300 and slopes of 1E+300, scaling the regression lines to the plot
    // area overflows.
    GraphData tinyRange = pairs("B", {0, 1e-300}, {0, 1});
    tinyRange.regBonASlope = 1e300;
    tinyRange.regAonBSlope = 1e300;
    tinyRange.regAonBIntercept = 1e300;

    struct Case {
        const char* name;
        GraphData data;
        std::size_t points;  // blue lines of a series, blue dots otherwise
    } cases[] = {
        {"series shorter than graphCount", shortSeries, 2}, {"vecY shorter than vecX", shortY, 2},
        {"series at the limits of a double", hugeSeries, 3}, {"pairs at the limits", hugePairs, 2},
        {"regression not finite", badRegression, 2},         {"mapping overflows", tinyRange, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (double size : {6735.0, 1e300}) {
            const auto ops = drawPass(size, size, c.data);
            EXPECT_TRUE(allFinite(ops));
            // Series graphs carry the title "A" and draw their points as blue lines; the other
            // diagrams draw blue dots.
            const bool isSeries = c.data.graphTitle == "A";
            EXPECT_EQ(isSeries ? lines(ops, kBlue).size() : only(ops, GraphOpKind::Dot).size(), c.points);
            EXPECT_EQ(lines(ops, kBlack).size(), 2u);
        }
    }
    // The extremes of the largest doubles still land on the edges of the plot area.
    const auto blue = lines(drawPass(6735, 6735, hugeSeries), kBlue);
    // Although max - min is infinite, -max lands on the bottom, max on the top, and 0 halfway at
    // 5415 - 2407.5.
    EXPECT_EQ(blue[0].y2, kH - kM);
    EXPECT_EQ(blue[1].y2, kM);
    EXPECT_EQ(blue[2].y2, (kH - kM) - (kH - 2 * kM) * 0.5);
    const auto red = lines(drawPass(6735, 6735, badRegression), kRed);
    EXPECT_TRUE(red.empty()) << "a line with an infinite end is not drawn";
}

// fromWorkspace copies graphCount values but never more than a vector holds. vecX holds two, so
// both are copied; vecY's first row holds six, so four are copied. An xMax of -1 means an empty
// vector.
TEST(GraphData, CopiesOnlyWhatTheVectorsHold) {
    Workspace ws;
    ws.graphCount = 4;
    ws.vecX.replace(1, 0);  // two values
    ws.vecX(0) = 7;
    ws.vecX(1) = 8;
    ws.vecY.replace(5, 5);  // a square table: only its first row is a vector
    // Row 0 holds 0 to 5 and row 1 holds 100 to 105; only row 0 may appear in the copy.
    for (int i = 0; i <= 5; ++i) ws.vecY(i, 0) = i, ws.vecY(i, 1) = 100 + i;
    ws.graphTitle = "B";
    ws.regBonASlope = 0.5;
    GraphData d = GraphData::fromWorkspace(ws);
    EXPECT_EQ(d.vecX, (std::vector<double>{7, 8}));
    EXPECT_EQ(d.vecY, (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(d.graphTitle, "B");
    EXPECT_EQ(d.regBonASlope, 0.5);
    ws.vecX.replace(-1, 0);
    EXPECT_TRUE(GraphData::fromWorkspace(ws).vecX.empty());
}

// ---- the commands ------------------------------------------------------------

TEST(GraphCommands, RefusalsLeaveEverythingAsItWas) {
    struct Case {
        const char* a;
        const char* b;
        const char* command;
        const char* message;
    } cases[] = {
        {"1\t2\r\n3\t4", "", "frmMain.mnuGraphA", msg::kGraphSize},
        {"1\r\n2", "", "frmMain.mnuGraphComplex", msg::kGraphSizeA},
        {"1\t2\t3", "", "frmMain.mnuGraphComplex", msg::kGraphSizeA},
        {"", "", "frmMain.mnuGraphComplex", msg::kGraphSizeA},
        {"1\t2\r\n3\t4", "1\t2", "frmMain.mnuGraphAB", msg::kGraphSizeA},
        {"1\t2", "1\t2\r\n3\t4", "frmMain.mnuGraphAB", msg::kGraphSizeB},
        {"1\t2\t3", "1\t2\t3\t4", "frmMain.mnuGraphAB", msg::kGraphSizeAB},
        {"1\t2\t3", "7", "frmMain.mnuGraphAB", msg::kGraphSizeAB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " A=" + c.a + " B=" + c.b);
        Desktop d;
        d.setA(c.a);
        d.setB(c.b);
        d.ws.graphCount = 11;
        d.ws.vecXMax = 5;
        d.ws.graphTitle = "old";
        d.click(c.command);
        EXPECT_EQ(d.messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(d.ws.graphCount, 11);
        EXPECT_EQ(d.ws.vecXMax, 5);
        EXPECT_EQ(d.ws.graphTitle, "old");
        EXPECT_EQ(d.desk.formState("frmGraph"), FormState::NotLoaded);
        EXPECT_EQ(d.desk.formState("frmC"), FormState::NotLoaded);
        EXPECT_EQ(d.desk.graph.passes(), 0);
    }
    // A is checked first, so B's size fields rowB and colB are never filled.
    Desktop d;  // a matrix A is refused before B is read
    d.setA("1\t2\r\n3\t4");
    d.setB("1\t2\t3");
    d.click("frmMain.mnuGraphAB");
    EXPECT_EQ(d.ws.rowB, 0);
    EXPECT_EQ(d.ws.colB, 0);
}

// The graph of A copies the values into vecX and records their extremes, sets the title "A" and
// shows the window. An empty A keeps the extremes at -1E+100 and 1E+100, yet -1E+200 still becomes
// the maximum, so the extremes come from the data rather than from a comparison against those
// start values.
TEST(GraphCommands, GraphOfAFillsTheHandOverAndOpensTheWindow) {
    struct Case {
        const char* a;
        int n;
        std::vector<double> x;
        double mx, mn;
    } cases[] = {
        {"1\t3", 2, {1, 3}, 3, 1},
        {"4\r\n-2\r\n7\r\n0\r\n7", 5, {4, -2, 7, 0, 7}, 7, -2},
        {"", 0, {}, -1e100, 1e100},
        {"-1E200\r\n-3E200", 2, {-1e200, -3e200}, -1e200, -3e200},  // beyond the start values
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a);
        Desktop d;
        d.ws.vecYMax = 42;
        d.setA(c.a);
        d.click("frmMain.mnuGraphA");
        EXPECT_TRUE(d.messages().empty());
        EXPECT_EQ(d.ws.graphCount, c.n);
        EXPECT_EQ(d.ws.vecX.xMax(), c.n - 1);
        for (int i = 0; i < c.n; ++i) EXPECT_EQ(d.ws.vecX(i), c.x[i]);
        EXPECT_EQ(d.ws.vecXMax, c.mx);
        EXPECT_EQ(d.ws.vecXMin, c.mn);
        EXPECT_EQ(d.ws.vecYMax, 42) << "the graph of A leaves vecY alone";
        EXPECT_EQ(d.ws.graphTitle, "A");
        EXPECT_EQ(d.desk.formState("frmGraph"), FormState::Shown);
        EXPECT_EQ(d.desk.graph.passes(), 2) << "first appearance and the command's request";
        // One blue line is drawn per value, the first of zero length.
        EXPECT_EQ(lines(lastPass(d), kBlue).size(), static_cast<std::size_t>(c.n));
        EXPECT_EQ(lines(lastPass(d), kBlack).size(), 2u);
    }
}

// Every pass over a single value ends with the variance message, so the command's two passes give
// two messages and a resize gives a third.
TEST(GraphCommands, OneValueShowsTheVarianceMessageOnEveryPass) {
    Desktop d;
    d.setA("5");
    d.click("frmMain.mnuGraphA");
    EXPECT_EQ(d.ws.graphCount, 1);
    EXPECT_EQ(d.messages(), (std::vector<std::string>{msg::kGraphNoVarianceA, msg::kGraphNoVarianceA}));
    EXPECT_EQ(texts(lastPass(d)), (std::vector<std::string>{"A", " 0", " 0", " 5", " 5"}));
    // The window is resized first, then the Resize event is delivered to trigger the pass.
    d.desk.graph.resize(7000, 7000);
    d.p.dispatch("frmGraph", Event::Resize);
    EXPECT_EQ(d.messages().size(), 3u);
    EXPECT_EQ(d.desk.graph.passes(), 3);
}

// A window that is already shown is drawn only once for the new command, giving 2 + 1 = 3 passes.
// Complex data of three rows put the imaginary parts 2, 4 and 6 into vecY.
TEST(GraphCommands, AnOpenWindowIsRedrawnOnceWithTheNewData) {
    Desktop d;
    d.setA("1\t3");
    d.click("frmMain.mnuGraphA");
    d.setA("1\t2\r\n3\t4\r\n5\t6");
    d.click("frmMain.mnuGraphComplex");
    EXPECT_EQ(d.desk.graph.passes(), 3);
    EXPECT_EQ(d.ws.graphTitle, "C");
    EXPECT_EQ(d.ws.vecYMin, 2);
    EXPECT_EQ(d.ws.vecYMax, 6);
    EXPECT_EQ(only(lastPass(d), GraphOpKind::Dot).size(), 3u);
    // Closing unloads the window; the next command loads it again and draws twice, bringing the
    // count to 3 + 2 = 5.
    d.click("frmGraph.cmdClose");
    EXPECT_EQ(d.desk.formState("frmGraph"), FormState::NotLoaded);
    EXPECT_EQ(d.ws.graphTitle, "C") << "closing keeps the hand-over";
    d.click("frmMain.mnuGraphComplex");
    EXPECT_EQ(d.desk.graph.passes(), 5) << "a reopened window draws twice again";
}

// The correlation diagram first runs the regression, which writes its report to window C, then
// draws. For B = A + 1 both regressions give the same line, so red and green both run from the
// bottom-left to the top-right corner of the plot area.
TEST(GraphCommands, CorrelationDiagramRunsTheRegressionFirst) {
    Desktop d;
    d.setA("1\t2\t3");
    d.setB("2\r\n3\r\n4");
    d.click("frmMain.mnuGraphAB");
    EXPECT_TRUE(d.messages().empty());
    EXPECT_EQ(d.desk.formState("frmC"), FormState::Shown);
    EXPECT_EQ(d.C().rfind("B の A への回帰直線\r\n", 0), 0u) << d.C();
    EXPECT_EQ(d.ws.graphCount, 3);
    EXPECT_EQ(d.ws.graphTitle, "B");
    EXPECT_EQ(d.ws.vecYMax, 4);
    EXPECT_EQ(d.ws.vecYMin, 2);
    const auto& ops = lastPass(d);
    EXPECT_EQ(only(ops, GraphOpKind::Dot).size(), 3u);
    EXPECT_EQ(lines(ops, kRed), std::vector<GraphOp>{lineOp(kM, kH - kM, kW - kM, kM, kRed)});
    EXPECT_EQ(lines(ops, kGreen), std::vector<GraphOp>{lineOp(kM, kH - kM, kW - kM, kM, kGreen)});
}

// A failed regression still opens the graph. The regression's message comes first, then one
// variance message per pass. Empty A and B give only the regression's message, because the empty
// pass draws texts and axes without a message, and no regression line appears.
TEST(GraphCommands, CorrelationDiagramAfterARegressionRefusal) {
    struct Case {
        const char* a;
        const char* b;
        std::vector<std::string> messages;
        std::size_t dots;
    } cases[] = {
        {"3", "4", {msg::kShapeInvalid, msg::kGraphNoVarianceA, msg::kGraphNoVarianceA}, 0},
        {"", "", {msg::kStatEnterValues}, 0},
        {"1\t2\t3", "5\t5\t5", {msg::kStatNoVariation, msg::kGraphNoVarianceB, msg::kGraphNoVarianceB}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("A=") + c.a + " B=" + c.b);
        Desktop d;
        d.setA(c.a);
        d.setB(c.b);
        d.click("frmMain.mnuGraphAB");
        EXPECT_EQ(d.messages(), c.messages);
        EXPECT_EQ(d.desk.formState("frmGraph"), FormState::Shown);
        EXPECT_EQ(only(lastPass(d), GraphOpKind::Dot).size(), c.dots);
        EXPECT_TRUE(lines(lastPass(d), kRed).empty());
        EXPECT_TRUE(allFinite(lastPass(d)));
    }
}

// A resize redraws the data as they were when the graph command ran, even after the regression has
// replaced vecX and vecY: the same five blue lines and the label n - 1 = 4.
TEST(GraphCommands, AResizeRedrawsTheGraphTheCommandDrewAfterTheVectorsChanged) {
    Desktop d;
    d.setA("4\r\n-2\r\n7\r\n0\r\n7");
    d.click("frmMain.mnuGraphA");
    const auto before = lines(lastPass(d), kBlue);
    // The regression re-creates vecX and vecY with two values.
    d.setA("1\t2");
    d.setB("3\t5");
    d.click("frmMain.cmdRegLine");
    ASSERT_EQ(d.ws.vecX.xMax(), 1);
    d.desk.graph.resize(6735, 6735);
    d.p.dispatch("frmGraph", Event::Resize);
    EXPECT_EQ(lines(lastPass(d), kBlue), before);
    EXPECT_EQ(texts(lastPass(d))[2], " 4");
    // A wider window stretches the same data, so the last point moves to 9735 - 240 - 600 = 8895.
    d.desk.graph.resize(9735, 6735);
    d.p.dispatch("frmGraph", Event::Resize);
    EXPECT_EQ(lines(lastPass(d), kBlue).size(), 5u);
    EXPECT_EQ(lines(lastPass(d), kBlue).back().x2, 9735 - 240 - kM);
}

// ---- velmora-cli sessions ------------------------------------------------------

TEST(GraphSession, ResizeEventsAndTheirErrors) {
    // runSession throws UsageError for a resize of a window that is not loaded, of a window other
    // than the graph window, or of an unknown window. It also throws when height is missing or
    // width is not a number.
    const char* bad[] = {
        R"({"events": [{"resize": "frmGraph", "width": 7000, "height": 7000}]})",  // not loaded
        R"({"events": [{"resize": "frmMain", "width": 7000, "height": 7000}]})",
        R"({"events": [{"resize": "frmNone", "width": 7000, "height": 7000}]})",
        R"({"events": [{"set": "frmMain.rtxtA", "text": "1\t2"}, {"click": "frmMain.mnuGraphA"},
                       {"resize": "frmGraph", "width": 7000}]})",
        R"({"events": [{"set": "frmMain.rtxtA", "text": "1\t2"}, {"click": "frmMain.mnuGraphA"},
                       {"resize": "frmGraph", "width": "wide", "height": 7000}]})",
    };
    for (const char* s : bad) EXPECT_THROW(runSession(s, "/tmp"), UsageError) << s;

    // A width of 100 leaves no plot area, and the height may be fractional. The pass count is 3:
    // two from the command and one from the resize.
    auto state = runSession(R"({"events": [{"set": "frmMain.rtxtA", "text": "1\t3"},
        {"click": "frmMain.mnuGraphA"}, {"resize": "frmGraph", "width": 100, "height": 9000.5}]})",
                            "/tmp");
    EXPECT_EQ(state["graph"]["passes"], 3);
    // The session's op list begins with the clear and holds no place, move or message entries.
    const auto& ops = state["graph"]["ops"];
    ASSERT_TRUE(ops.is_array());
    EXPECT_EQ(ops[0], nlohmann::json({{"op", "clear"}}));
    for (const auto& op : ops) {
        EXPECT_NE(op["op"], "place");
        EXPECT_NE(op["op"], "move");
        EXPECT_NE(op["op"], "message");
    }
    // The vertical axis ends the pass. H = 9000.5 - 720 = 8280.5, so the axis runs at x = 600 from
    // y = 8280.5 - 600 = 7680.5 up to 600.
    EXPECT_EQ(ops.back(), nlohmann::json({{"op", "line"}, {"x1", 600.0}, {"y1", 7680.5}, {"x2", 600.0}, {"y2", 600.0},
                                         {"color", {0, 0, 0}}}));
}

// Points on a line parallel to an axis: the pass draws none, the desktop shows
// them with the coordinate that has no range in the middle of the plot area.
TEST(FlatComplexDots, MiddleOfTheAxisWithoutARange) {
    struct Case {
        const char* name;
        GraphData data;
        std::vector<std::pair<double, double>> at;
    } cases[] = {
        {"one real part", pairs("C", {1, 1, 1}, {1, 3, 2}),
         {{kW / 2, kH - kM}, {kW / 2, kM}, {kW / 2, (kH - kM) - (kH - 2 * kM) * 1 / 2}}},
        {"on the real axis", pairs("C", {2, -2}, {0, 0}), {{kW - kM, kH / 2}, {kM, kH / 2}}},
        {"one point", pairs("C", {5}, {5}), {{kW / 2, kH / 2}}},
        {"ordinary diagram", pairs("C", {1, 2}, {3, 4}), {}},
        {"not a complex diagram", pairs("B", {1, 1}, {1, 2}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only complex diagrams with a zero range get dots here. A coordinate without a range goes
        // to half the surface size, and the other is scaled as in the pass. On the real axis, x =
        // 2 maps to 5895 and -2 to 600, both at y = kH / 2 = 3007.5.
        const auto dots = flatComplexDots(6735, 6735, c.data);
        ASSERT_EQ(dots.size(), c.at.size());
        for (std::size_t i = 0; i < dots.size(); ++i) EXPECT_EQ(dots[i], dotOp(c.at[i].first, c.at[i].second));
    }
    // A 100 x 100 window leaves no plot area, so no dots are placed even for flat data.
    EXPECT_TRUE(flatComplexDots(100, 100, pairs("C", {1, 1}, {1, 2})).empty());  // no plot area
}
