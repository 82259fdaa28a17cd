#pragma once
// The elimination engine without the recording capability, for comparison.

namespace velmora {
struct Workspace;
namespace baseline {
bool GaussABaseline(Workspace& ws);
}
namespace baseline_copy {  // the same code compiled a second time
bool GaussABaseline(Workspace& ws);
}
}  // namespace velmora
