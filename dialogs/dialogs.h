#pragma once
// The memory size dialogs (frmMatA, frmMatB, frmMatC), help and the About box
// (frmMe).

#include <string>

#include "core/registry.h"

namespace velmora {

void registerDialogs(Registry& registry);
// The three memory size dialogs (part of registerDialogs).
void registerMemoryDialogs(Registry& registry);

// The text of a size label for a row box value and a column box value:
// numText of Int(rows x cols x 8 / 1000) followed by "KB".
std::string memorySizeLabel(double rows, double cols);

}  // namespace velmora
