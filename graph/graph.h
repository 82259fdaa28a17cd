#pragma once
// The graph window and the three menu commands that feed it: the graph of A,
// the correlation diagram of A and B, and the complex-plane diagram of A.

#include "core/registry.h"

namespace velmora {

class Program;

void registerGraph(Registry& registry);

// One drawing pass of the graph window, from the window's copy of the graph
// data (taken from the workspace when the window has none). Runs on every
// change of the window's size and on every graph command; shows the variance
// message the pass meets. Does nothing while the window is not loaded.
void Form_Resize(Program& p, int keyCode = 0);

// Loads the graph window if needed, hands it the graph fields of the
// workspace, shows it and draws: a window that was not shown draws once for
// its first appearance and once more for the command.
void openGraphWindow(Program& p);

// The graph of A: the values of a row or column of A joined by a line.
void graphAClick(Program& p, int keyCode);
// The correlation diagram: the pairs of A and B as dots with both regression lines.
void graphABClick(Program& p, int keyCode);
// The complex-plane diagram: the rows of a two-column A as points.
void graphComplexClick(Program& p, int keyCode);
// The Close button of the graph window.
void closeGraphClick(Program& p, int keyCode);

}  // namespace velmora
