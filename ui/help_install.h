#pragma once
// The help wired into the desk: its Help menu items and F1.

#include <functional>

#include "core/language.h"

namespace velmora {

class QtDesk;

// Makes desk.showHelp() open the help window (one window, belonging to the
// main window) and F1 in any window of the program do the same. Call it after
// the main window has been loaded. The help is in the given language; the
// second form asks for the language each time the help is opened, so a
// language chosen while the program runs is the help's language too.
void installHelp(QtDesk& desk, Language language = Language::Japanese);
void installHelp(QtDesk& desk, std::function<Language()> currentLanguage);

}  // namespace velmora
