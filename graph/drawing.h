#pragma once
// The drawing pass of the graph window as plain data: from the window's inner
// size and the graph data to the ordered list of drawing operations. Nothing
// here knows a window toolkit; the desktop replays the list with a painter and
// velmora-cli records it.

#include <string>
#include <vector>

namespace velmora {

struct Workspace;

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kGreen{0, 255, 0};

enum class GraphOpKind {
    Clear,    // erase the surface to white
    Place,    // text names the control; x, y the left and top; x2, y2 the width and height (negative: unchanged)
    Text,     // text with its top left corner at (x, y), black
    Move,     // the current point becomes (x, y)
    Line,     // from (x, y) to (x2, y2) in color with the current pen width
    Dot,      // the point (x, y) in color with the current pen width
    Width,    // pen width px pixels
    Message,  // the pass shows text in a message box
};

struct GraphOp {
    GraphOpKind kind = GraphOpKind::Clear;
    double x = 0, y = 0;
    double x2 = 0, y2 = 0;
    Rgb color{};
    int px = 1;
    std::string text{};
    bool operator==(const GraphOp&) const = default;
};

// What a pass draws: a copy of the graph fields of the workspace.
struct GraphData {
    int graphCount = 0;
    std::vector<double> vecX, vecY;  // at most graphCount values each
    double vecXMax = 0, vecXMin = 0, vecYMax = 0, vecYMin = 0;
    std::string graphTitle;
    double regAonBSlope = 0, regBonASlope = 0, regAonBIntercept = 0, regBonAIntercept = 0;

    // Copies the graph fields; of vecX and vecY only the values 0 .. graphCount-1
    // that the vectors actually hold (one row of the store).
    static GraphData fromWorkspace(const Workspace& ws);
};

// Margin of the plot area on every side, twips.
inline constexpr double kGraphMargin = 600;

// One drawing pass for a window whose inner size is w0 x h0 twips. The surface
// is placed at (120, 120) with size (w0 - 240) x (h0 - 720), never below 0,
// and the close button at left w0 - 960, top H + 300. Coordinates are the
// unrounded doubles of the mapping; an operation whose coordinates would not
// be finite numbers is left out.
std::vector<GraphOp> drawPass(double w0, double h0, const GraphData& data);

// A complex-plane diagram whose points all have the same real part, or all
// the same imaginary part, has no scale for that axis, and its pass draws no
// point. The desktop shows the points all the same: this gives them as blue
// dots (to draw 6 pixels wide), with the coordinate of the axis without a
// range in the middle of the plot area and the other one mapped as usual.
// Empty for every other graph.
std::vector<GraphOp> flatComplexDots(double w0, double h0, const GraphData& data);

}  // namespace velmora
