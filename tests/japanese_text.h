#pragma once
// Finding what a reader of English only cannot read in a text.

#include <string_view>

namespace velmora::testing {

// The first character of a UTF-8 text that is Japanese: hiragana, katakana,
// CJK ideographs and their punctuation, full-width forms; 0 when there is
// none. Typography shared with English (×, “”, …) is not Japanese.
inline char32_t firstJapanese(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        char32_t c = b;
        std::size_t n = 1;
        if (b >= 0xF0) c = b & 0x07, n = 4;
        else if (b >= 0xE0) c = b & 0x0F, n = 3;
        else if (b >= 0xC0) c = b & 0x1F, n = 2;
        for (std::size_t k = 1; k < n && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += n;
        if ((c >= 0x3000 && c <= 0x30FF) ||  // CJK punctuation, hiragana, katakana
            (c >= 0x31F0 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
            (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width and half-width forms
            (c >= 0x20000 && c <= 0x2FFFF))
            return c;
    }
    return 0;
}

}  // namespace velmora::testing
