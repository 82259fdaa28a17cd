#pragma once
// The elimination engine without the recording capability, for comparison.

namespace velmora {
struct Workspace;
namespace baseline {
bool GaussABaseline(Workspace& ws);
}
}  // namespace velmora
