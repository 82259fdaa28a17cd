#pragma once
// The language of the desktop: Velmora's own English translation of its
// captions (compiled from translations/velmora_en.ts into the program) and Qt's
// own texts (the context menus of the text areas, the file dialog, the buttons
// of standard dialogs): Japanese from Qt's catalogue "qtbase_ja", English the
// texts Qt has built in. Japanese is the default; the user chooses with
// `--lang`, VELMORA_LANG or the menu 表示言語 (remembered in the settings).

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "core/language.h"

class QTranslator;

namespace velmora {

// Loads and installs Qt's Japanese translation ("qtbase_ja"); returns the
// installed translator (owned by the application), or nullptr when the
// catalogue is not installed, in which case Qt's texts stay English.
QTranslator* installQtJapanese();

// The language the windows show now.
Language uiLanguage();
// Shows every window in `language` from now on: installs or removes the
// translators, which sends every widget a QEvent::LanguageChange; the windows
// then show their texts anew. Returns false when a translation is missing (its
// catalogue is not installed); the language is switched anyway.
bool setUiLanguage(Language language);

// Back to Japanese windows with no translator installed at all, Qt's texts in
// its built-in English: the state before the first setUiLanguage (tests).
void removeTranslations();

// The language the program starts in: `option` (from --lang) when given, else
// VELMORA_LANG when it names a language, else the one saved in the settings,
// else Japanese. An unknown name in the variable or the settings counts as none.
Language startLanguage(std::optional<Language> option);
// The language saved by the menu, if the settings name one.
std::optional<Language> savedLanguage();
void saveLanguage(Language language);

// A caption of the layout tables, or another text marked for translation under
// `context`, in the language of the windows. Texts without a translation are
// shown as they are.
QString translated(const char* context, std::string_view source);
// A text of the message catalogue (or built of its pieces) in the language of the windows.
QString localized(std::string_view text);
// The status line of the main window (the sizes read and a value read from a
// joined text) in the language of the windows.
QString localizedStatus(std::string_view text);

// The one-line summary of the command of `control` ("frmMain.cmdInverse"),
// given as the registry has it, in the language of the windows: in English the
// commands of velmora-cli have theirs in commands/english_summaries.cpp (as its
// --help and man pages show them), the desktop's own controls in the translation
// under kSummaryContext.
QString commandSummary(std::string_view control, std::string_view summary);
inline constexpr const char* kSummaryContext = "Command";

}  // namespace velmora
