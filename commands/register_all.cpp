/*
 * Calls each module's registration function on one registry in a fixed sequence, main window and C
 * window first, dialogs last. The header states that this wiring runs only once.
 */
#include "commands/register_all.h"

#include "core/windows.h"
#include "linalg/linalg.h"
#include "poly/poly.h"
#include "stats/stats.h"
#include "fourier/fourier.h"
#include "graph/graph.h"
#include "files/files.h"
#include "dialogs/dialogs.h"

namespace velmora {

void registerAll(Registry& r) {
    registerMainWindow(r);
    registerCWindow(r);
    registerLinalg(r);
    registerPoly(r);
    registerStats(r);
    registerFourier(r);
    registerGraph(r);
    registerFiles(r);
    registerDialogs(r);
}

}  // namespace velmora
