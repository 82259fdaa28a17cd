#pragma once
// The language of what the user reads. Japanese is the default everywhere;
// English only when the user asks for it (--lang, VELMORA_LANG, the desktop's
// 表示言語 menu). Numbers, files, JSON keys, exit codes and session output
// never depend on it.

#include <optional>
#include <string_view>

namespace velmora {

enum class Language { Japanese, English };

// "ja" or "en"; anything else is no language.
std::optional<Language> parseLanguage(std::string_view code);
// The code parseLanguage reads back.
const char* languageCode(Language language);

// The environment variable that names the language when no option does.
inline constexpr const char* kLanguageVariable = "VELMORA_LANG";

}  // namespace velmora
