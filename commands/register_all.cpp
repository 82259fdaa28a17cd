#include "commands/register_all.h"

#include "core/windows.h"

namespace velmora {

void registerAll(Registry& r) {
    registerMainWindow(r);
    registerCWindow(r);
}

}  // namespace velmora
