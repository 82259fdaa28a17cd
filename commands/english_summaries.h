#pragma once
// The one-line summaries of the commands in English, beside the Japanese ones
// of the registry (Entry::summary): velmora-cli's --help under a locale that
// is not Japanese and the English man pages show them.

#include <span>
#include <string_view>

namespace velmora {

struct EnglishSummary {
    std::string_view control;  // "frmMain.cmdInverse", as in the registry
    std::string_view text;     // "Inverse: write the inverse of A to B"
};

// Every row, in no particular order; one per command that velmora-cli offers.
std::span<const EnglishSummary> englishSummaries();

// The English summary of a control, or an empty text when it has none.
std::string_view englishSummary(std::string_view control);

}  // namespace velmora
