#pragma once

#include "core/registry.h"

namespace velmora {

// Wires every handler of the program into the registry, once.
void registerAll(Registry& registry);

}  // namespace velmora
