#pragma once
// Handlers of the main window and the C window that do not compute: quit, the
// memory register, exchange, erase, the exponent box, open C, and the
// homotopy of the C window.

#include "core/registry.h"

namespace velmora {

void registerMainWindow(Registry& registry);
void registerCWindow(Registry& registry);

}  // namespace velmora
