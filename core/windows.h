#pragma once
// Handlers of the main window and the C window that do not compute: quit, the
// memory register, exchange, erase, the exponent box, open C, and the
// homotopy of the C window.

#include "core/registry.h"

namespace velmora {

class Program;

void registerMainWindow(Registry& registry);
void registerCWindow(Registry& registry);

// Hides the exponent box of the matrix power (its label, arrow and text box).
void hideExponentBox(Program& p);

}  // namespace velmora
