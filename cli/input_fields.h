#pragma once
// The pieces of velmora-cli's input readers: lines, blanks and full-width
// forms, CSV and blank-separated records, and numbers with a decimal point or
// comma.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::cli {

// Splits a text into lines at LF, CR LF or a lone CR; a last line without an
// end counts. Lines are views into the text.
std::vector<std::string_view> splitLines(std::string_view text);

// The lines of a text as splitLines cuts them, each handed to f with where
// the next line starts, found with memchr: LF first, then any CR before it.
// f returns false to stop.
template <class F>
void forEachLine(std::string_view text, F f) {
    const char* const base = text.data();
    std::size_t at = 0;
    while (at < text.size()) {
        const void* nl = std::memchr(base + at, '\n', text.size() - at);
        const std::size_t lf = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - base) : text.size();
        std::size_t from = at;
        for (;;) {
            const void* r = std::memchr(base + from, '\r', lf - from);
            if (!r) break;
            const std::size_t cr = static_cast<std::size_t>(static_cast<const char*>(r) - base);
            if (cr + 1 == lf && lf < text.size()) break;  // CR LF: one line end
            if (!f(text.substr(from, cr - from), cr + 1)) return;
            from = cr + 1;
        }
        if (lf < text.size()) {
            const std::size_t end = lf > from && base[lf - 1] == '\r' ? lf - 1 : lf;
            if (!f(text.substr(from, end - from), lf + 1)) return;
            at = lf + 1;
        } else {
            if (from < text.size() && !f(text.substr(from), text.size())) return;
            at = text.size();
        }
    }
}

// Whether a text holds nothing but blanks and TABs.
bool blankOnly(std::string_view s);

// A text without its leading and trailing blanks and TABs.
std::string_view trim(std::string_view s);

// The length of a full-width character at s[i] that maps to ASCII (its
// replacement in `ascii`), or 0. Full-width forms U+FF01..U+FF5E, the
// ideographic space U+3000 and the minus sign U+2212.
std::size_t fullWidthAt(std::string_view s, std::size_t i, char& ascii);

// A text with its full-width forms made ASCII.
std::string toAscii(std::string_view s);

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// One record per row: its fields and the line it starts on.
struct Record {
    std::vector<std::string> fields;
    std::size_t line = 0;
};

// CSV with `delim` between fields: quoted fields, "" inside quotes. `name`
// names the input in messages.
std::vector<Record> splitCsv(std::string_view text, char delim, const std::string& name);

// Blank-separated fields; with `tabOnly` the fields are split at TABs alone
// (the application's layout, with empty fields kept where two TABs meet).
std::vector<Record> splitBlanks(std::string_view text, bool tabOnly = false);

// Moves i past an exponent at v[i]: one of `letters`, a sign, digits. False
// for a letter without digits; true (i unmoved) where no letter stands.
bool skipExponent(std::string_view v, std::size_t& i, std::string_view letters);

// "1,5", "-12,25e3": a number written with a decimal comma.
bool decimalCommaNumber(std::string_view f);

// Whether the fields from `from` on are numbers (a decimal mark that does not
// fit counts as a number here: the reading then says what is wrong with it).
bool allNumbers(const Record& r, std::size_t from, bool decimalComma);

// A header line that stands over a first column of row labels: its first
// cell is empty (pandas, R write.csv), or it has one cell fewer than the
// first row below it (R write.table).
bool labelsBelow(const Record& header, const Record* next);

// Records of numbers to matrix text; every row must have as many values as
// the first. `first` is the first data record, `skip` the columns of labels.
std::string recordsToText(const std::vector<Record>& records, std::size_t first, std::size_t skip,
                          bool decimalComma, bool headerHint, const std::string& name);

}  // namespace velmora::cli
