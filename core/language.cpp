/*
 * Maps between Language values and their two-letter codes. Parsing is exact, so "EN" or "ja_JP"
 * yield no language.
 */
#include "core/language.h"

namespace velmora {

std::optional<Language> parseLanguage(std::string_view code) {
    if (code == "ja") return Language::Japanese;
    if (code == "en") return Language::English;
    return std::nullopt;
}

const char* languageCode(Language language) { return language == Language::English ? "en" : "ja"; }

}  // namespace velmora
