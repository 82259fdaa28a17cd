#include "cli/input_fields.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>

#include "cli/cli_errors.h"
#include "cli/cli_text.h"
#include "core/messages.h"

namespace velmora::cli {

// Splits a text into lines at LF, CR LF or a lone CR; a last line without an
// end counts. Lines are views into the text.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}


bool blankOnly(std::string_view s) {
    for (char c : s)
        if (c != ' ' && c != '\t') return false;
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The length of a full-width character at s[i] that maps to ASCII (its
// replacement in `ascii`), or 0. Full-width forms U+FF01..U+FF5E, the
// ideographic space U+3000 and the minus sign U+2212.
std::size_t fullWidthAt(std::string_view s, std::size_t i, char& ascii) {
    if (i + 3 > s.size()) return 0;
    const auto b0 = static_cast<unsigned char>(s[i]), b1 = static_cast<unsigned char>(s[i + 1]),
               b2 = static_cast<unsigned char>(s[i + 2]);
    if (b0 == 0xEF && b1 == 0xBC && b2 >= 0x81 && b2 <= 0xBF) {
        ascii = static_cast<char>(0x21 + (b2 - 0x81));
        return 3;
    }
    if (b0 == 0xEF && b1 == 0xBD && b2 >= 0x80 && b2 <= 0x9E) {
        ascii = static_cast<char>(0x60 + (b2 - 0x80));
        return 3;
    }
    if (b0 == 0xE3 && b1 == 0x80 && b2 == 0x80) {
        ascii = ' ';
        return 3;
    }
    if (b0 == 0xE2 && b1 == 0x88 && b2 == 0x92) {
        ascii = '-';
        return 3;
    }
    return 0;
}

std::string toAscii(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char a = 0;
        if (std::size_t n = fullWidthAt(s, i, a)) {
            out.push_back(a);
            i += n;
        } else {
            out.push_back(s[i++]);
        }
    }
    return out;
}


// CSV with `delim` between fields: quoted fields, "" inside quotes.
std::vector<Record> splitCsv(std::string_view text, char delim, const std::string& name) {
    std::vector<Record> records;
    Record rec;
    std::string field;
    std::size_t line = 1;
    rec.line = 1;
    bool quoted = false, anything = false;
    auto endRecord = [&] {
        if (anything || !rec.fields.empty() || !blankOnly(field)) {
            rec.fields.push_back(field);
            records.push_back(std::move(rec));
        }
        rec = Record{};
        field.clear();
        anything = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field.push_back('"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == '\n') ++line;
                field.push_back(c);
            }
        } else if (c == '"' && blankOnly(field)) {
            field.clear();
            quoted = true;
            anything = true;
        } else if (c == delim) {
            rec.fields.push_back(field);
            field.clear();
            anything = true;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endRecord();
            ++line;
            rec.line = line;
        } else {
            field.push_back(c);
        }
    }
    if (quoted) throw InputError(fill(msg::kCliOpenQuote, name, rec.line));
    endRecord();
    return records;
}

// Blank-separated fields; with `tabOnly` the fields are split at TABs alone
// (the application's layout, with empty fields kept where two TABs meet).
std::vector<Record> splitBlanks(std::string_view text, bool tabOnly) {
    std::vector<Record> records;
    const auto lines = splitLines(text);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        Record rec;
        rec.line = l + 1;
        std::string_view line = lines[l];
        if (blankOnly(line)) continue;
        if (tabOnly) {
            std::size_t start = 0;
            for (std::size_t i = 0; i <= line.size(); ++i) {
                if (i < line.size() && line[i] != '\t') continue;
                rec.fields.emplace_back(trim(line.substr(start, i - start)));
                start = i + 1;
            }
            records.push_back(std::move(rec));
            continue;
        }
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
            if (i > start) rec.fields.emplace_back(line.substr(start, i - start));
        }
        if (!rec.fields.empty()) records.push_back(std::move(rec));
    }
    return records;
}


// "1,5", "-12,25e3": a number written with a decimal comma.
bool decimalCommaNumber(std::string_view f) {
    f = trim(f);
    std::size_t i = 0;
    if (i < f.size() && (f[i] == '+' || f[i] == '-')) ++i;
    const std::size_t intStart = i;
    while (i < f.size() && isDigit(f[i])) ++i;
    if (i == intStart || i >= f.size() || f[i] != ',') return false;
    const std::size_t fracStart = ++i;
    while (i < f.size() && isDigit(f[i])) ++i;
    if (i == fracStart) return false;
    return skipExponent(f, i, "eE") && i == f.size();
}

bool skipExponent(std::string_view v, std::size_t& i, std::string_view letters) {
    if (i >= v.size() || letters.find(v[i]) == std::string_view::npos) return true;
    ++i;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) ++i;
    const std::size_t expStart = i;
    while (i < v.size() && isDigit(v[i])) ++i;
    return i != expStart;
}


namespace {

enum class Parsed { Ok, Empty, NotNumber, Range, MixedDecimal };

Parsed parseNumber(std::string_view field, double& value, bool decimalComma) {
    field = trim(field);
    if (field.empty()) return Parsed::Empty;
    std::string converted;
    if (decimalComma && field.find(',') != std::string_view::npos) {
        if (field.find('.') != std::string_view::npos) return Parsed::MixedDecimal;
        converted.assign(field);
        std::replace(converted.begin(), converted.end(), ',', '.');
        field = converted;
    } else if (decimalComma && field.find('.') != std::string_view::npos) {
        return Parsed::MixedDecimal;
    }
    if (field.front() == '+') field.remove_prefix(1);
    if (field.empty() || field.front() == '+') return Parsed::NotNumber;
    const char* end = field.data() + field.size();
    auto [ptr, ec] = std::from_chars(field.data(), end, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) return Parsed::Range;
    if (ec != std::errc() || ptr != end) return Parsed::NotNumber;
    if (!std::isfinite(value)) return Parsed::NotNumber;  // "inf", "nan"
    return Parsed::Ok;
}

}  // namespace

// Whether the fields from `from` on are numbers (a decimal mark that does not
// fit counts as a number here: the reading then says what is wrong with it).
bool allNumbers(const Record& r, std::size_t from, bool decimalComma) {
    double v = 0;
    if (from >= r.fields.size()) return false;
    for (std::size_t i = from; i < r.fields.size(); ++i) {
        const Parsed p = parseNumber(r.fields[i], v, decimalComma);
        if (p != Parsed::Ok && p != Parsed::MixedDecimal) return false;
    }
    return true;
}

// A header line that stands over a first column of row labels: its first
// cell is empty (pandas, R write.csv), or it has one cell fewer than the
// first row below it (R write.table).
bool labelsBelow(const Record& header, const Record* next) {
    if (!header.fields.empty() && trim(header.fields.front()).empty()) return true;
    return next && header.fields.size() + 1 == next->fields.size();
}

// Records of numbers to matrix text; every row must have as many values as
// the first. `first` is the first data record, `skip` the columns of labels.
std::string recordsToText(const std::vector<Record>& records, std::size_t first, std::size_t skip,
                          bool decimalComma, bool headerHint, const std::string& name) {
    if (first >= records.size()) throw InputError(fill(msg::kCliNoData, name));
    const std::size_t width = records[first].fields.size();
    if (width <= skip) throw InputError(fill(msg::kCliNoData, name));
    std::string out;
    out.reserve(records.size() * width * 8);
    for (std::size_t r = first; r < records.size(); ++r) {
        const Record& rec = records[r];
        if (rec.fields.size() != width)
            throw InputError(fill(msg::kCliRagged, name, rec.line, rec.fields.size(), width));
        if (skip > 0 && trim(rec.fields[0]).empty()) throw InputError(fill(msg::kCliEmptyLabel, name, rec.line));
        for (std::size_t c = skip; c < width; ++c) {
            double v = 0;
            switch (parseNumber(rec.fields[c], v, decimalComma)) {
                case Parsed::Ok: break;
                case Parsed::Empty: throw InputError(fill(msg::kCliEmptyValue, name, rec.line, c + 1));
                case Parsed::Range:
                    throw InputError(fill(msg::kCliValueRange, name, rec.line, c + 1, trim(rec.fields[c])));
                case Parsed::MixedDecimal:
                    throw InputError(fill(msg::kCliMixedDecimal, name, rec.line, c + 1, trim(rec.fields[c])));
                case Parsed::NotNumber: {
                    std::string m = fill(msg::kCliNotNumber, name, rec.line, c + 1, trim(rec.fields[c]));
                    if (!decimalComma && decimalCommaNumber(rec.fields[c])) m += msg::kCliDecimalHint;
                    else if (c == 0 && skip == 0 && allNumbers(rec, 1, decimalComma)) m += msg::kCliRowNamesHint;
                    else if (headerHint && r == first) m += msg::kCliHeaderHint;
                    throw InputError(m);
                }
            }
            if (c > skip) out.push_back('\t');
            // The shortest text that reads back as the same double.
            char buf[32];
            auto res = std::to_chars(buf, buf + sizeof buf, v);
            out.append(buf, res.ptr);
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace velmora::cli
