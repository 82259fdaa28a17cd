#pragma once
// The helper program that draws PNG images of graphs with the desktop
// application's renderer (velmora-graph-png; velmora-cli itself has no Qt).

#include <string>
#include <vector>

#include "graph/drawing.h"

namespace velmora::cli {

// The helper beside this program in a build folder, in libexec once
// installed; empty when it is not there (a build without Qt).
std::string pngRenderer();

// Hands a drawing pass to the helper `renderer` on its standard input, which
// writes it to `file`. Throws InputError when the helper cannot run or fails.
void savePng(const std::string& renderer, const std::string& file, const std::vector<GraphOp>& ops);

}  // namespace velmora::cli
