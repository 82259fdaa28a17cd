#pragma once
// What the desktop application says about itself: its version and usage on the
// command line, and to the desktop its name, version, menu entry and icon.

#include <functional>
#include <optional>

#include "core/language.h"

namespace velmora {

class Program;

// The application's id: the base name of its desktop file, metainfo and icon.
inline constexpr const char* kAppId = "org.velmora.Velmora";

// Handles what must be answered before a window system is opened: --version,
// --help, a --lang naming no language (one line on standard error, status 2)
// and no display to open a window on (one line on standard error).
// Returns the exit status when the program should end at once.
std::optional<int> earlyCommandLine(int argc, char** argv);
// The language --lang names (the last one given), if any; after earlyCommandLine.
std::optional<Language> languageOption(int argc, char** argv);

// Sets the application name, version, desktop file name and the window icon
// that every window of the program shows. Call after creating QApplication.
void applyIdentity();
// The same in two steps: the names at once, the icon (which loads Qt's SVG
// and image plugins) once the main window has been painted.
void applyNames();
void applyWindowIcon();

// Delivers one event of the application (QApplication::notify). Commands catch
// running out of memory themselves; anything else that runs out while an event
// is handled (a paste, a repaint) must not end the program through Qt's event
// loop with a bare std::bad_alloc: it shows "メモリを確保できません。" (and
// writes it to standard error) and the event counts as not handled.
bool deliverGuarded(const std::function<bool()>& deliver, Program* program);

}  // namespace velmora
