#pragma once
// What the desktop application says about itself: its version and usage on the
// command line, and to the desktop its name, version, menu entry and icon.

#include <optional>

namespace velmora {

// The application's id: the base name of its desktop file, metainfo and icon.
inline constexpr const char* kAppId = "org.velmora.Velmora";

// Handles what must be answered before a window system is opened: --version,
// --help, and no display to open a window on (one line on standard error).
// Returns the exit status when the program should end at once.
std::optional<int> earlyCommandLine(int argc, char** argv);

// Sets the application name, version, desktop file name and the window icon
// that every window of the program shows. Call after creating QApplication.
void applyIdentity();

}  // namespace velmora
