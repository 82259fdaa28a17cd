#include "cli/cli_input.h"

#include <algorithm>
#include <cstring>

#include "cli/cli_text.h"
#include "cli/input_fields.h"
#include "core/messages.h"

namespace velmora::cli {

Sep parseSep(const std::string& text) {
    const std::string t = lower(text);
    if (t == "tab") return Sep::Tab;
    if (t == "space") return Sep::Space;
    if (t == "comma") return Sep::Comma;
    if (t == "semicolon") return Sep::Semicolon;
    if (t == "auto") return Sep::Auto;
    throw InputError(fill(msg::kCliBadSep, text));
}

namespace {

// The layout of a text as the first lines that hold anything show it.
struct Layout {
    Sep sep = Sep::Tab;
    bool decimalComma = false;
};

const char* sepName(Sep sep) {
    switch (sep) {
        case Sep::Tab: return "tab";
        case Sep::Space: return "space";
        case Sep::Comma: return "comma";
        case Sep::Semicolon: return "semicolon";
        case Sep::Auto: return "auto";
    }
    return "tab";
}

// What --sep (and --decimal) reads a layout: "semicolon --decimal comma".
std::string layoutOption(const Layout& l) {
    std::string s = sepName(l.sep);
    if (l.decimalComma) s += " --decimal comma";
    return s;
}

// TAB before semicolon before comma before blanks: a TAB file may hold
// decimal commas, a semicolon file always does where it has fractions.
// `head` is the start of the text with its full-width forms made ASCII
// (`fullWidth` when it had any).
Layout detectLayout(std::string_view head, bool fullWidth) {
    int seen = 0;
    bool tab = false, semicolon = false, comma = false, blankInside = false, decimalComma = false;
    for (std::string_view line : splitLines(head)) {
        if (blankOnly(line)) continue;
        if (++seen > 5) break;
        const std::string_view t = trim(line);
        bool quoted = false;
        std::size_t fieldStart = 0;
        for (std::size_t i = 0; i <= t.size(); ++i) {
            const bool end = i == t.size();
            const char c = end ? '\0' : t[i];
            if (c == '"') quoted = !quoted;
            if (quoted && !end) continue;
            if (c == '\t') tab = true;
            if (c == ';') semicolon = true;
            if (c == ',') comma = true;
            if (c == ' ') blankInside = true;
            if (c == '\t' || c == ';' || c == ' ' || end) {
                if (decimalCommaNumber(t.substr(fieldStart, i - fieldStart))) decimalComma = true;
                fieldStart = i + 1;
            }
        }
    }
    Layout l;
    if (tab && !fullWidth) l.sep = Sep::Tab;
    else if (semicolon) l.sep = Sep::Semicolon;
    else if (comma && !(tab && decimalComma)) l.sep = Sep::Comma;
    else if (tab || blankInside || fullWidth) l.sep = Sep::Space;
    l.decimalComma = decimalComma && l.sep != Sep::Comma;
    return l;
}

// The first 64 KB of a text, full-width forms made ASCII: what the layout is
// decided from.
struct Head {
    std::string ascii;
    bool fullWidth = false;
};

Head headOf(std::string_view text) {
    const std::size_t size = std::min<std::size_t>(text.size(), 1 << 16);
    Head h{toAscii(text.substr(0, size))};
    h.fullWidth = h.ascii.size() != size;
    return h;
}

Layout detectLayout(std::string_view text) {
    const Head head = headOf(text);
    return detectLayout(head.ascii, head.fullWidth);
}

// The application's own reading of one value: sign, digits with at most one
// point, an exponent with E or D; or &H hexadecimal, &O octal digits.
bool appNumber(std::string_view v) {
    std::size_t i = 0;
    if (v.size() > 2 && v[0] == '&' && (v[1] == 'H' || v[1] == 'h' || v[1] == 'O' || v[1] == 'o')) {
        const bool hex = v[1] == 'H' || v[1] == 'h';
        for (i = 2; i < v.size(); ++i) {
            const char c = v[i];
            const bool ok = hex ? (isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) : (c >= '0' && c <= '7');
            if (!ok) return false;
        }
        return true;
    }
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) ++i;
    std::size_t digits = 0;
    bool point = false;
    for (; i < v.size(); ++i) {
        if (isDigit(v[i])) ++digits;
        else if (v[i] == '.' && !point) point = true;
        else break;
    }
    if (digits == 0) return false;
    return skipExponent(v, i, "eEdD") && i == v.size();
}

// Whether a line's TAB-separated values are all numbers by the application's rules.
bool appNumbersLine(std::string_view line) {
    std::size_t start = 0;
    bool any = false;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != '\t') continue;
        const std::string_view value = trim(line.substr(start, i - start));
        start = i + 1;
        if (value.empty()) continue;
        if (!appNumber(value)) return false;
        any = true;
    }
    return any;
}

// Tab: one warning for the first value that the application's reader takes
// as one value although it looks like several or another layout, or reads as
// 0 (or its leading digits) because it is not a number. `linesBefore` lines
// were skipped above the text.
void warnTabText(std::string_view text, const std::string& name, std::vector<std::string>& notes,
                 std::size_t linesBefore) {
    // One pass over the lines, the values of each found with memchr; a value
    // the application reads as a number holds nothing to warn of, so only the
    // others are looked at closely.
    bool firstLine = true;
    std::size_t l = 0;
    forEachLine(text, [&](std::string_view line, std::size_t next) {
        const std::size_t lineNo = l++;
        if (blankOnly(line)) return true;
        const bool first = firstLine;
        firstLine = false;
        std::size_t col = 1;
        for (std::size_t start = 0; start <= line.size();) {
            const void* tab = std::memchr(line.data() + start, '\t', line.size() - start);
            const std::size_t i = tab ? static_cast<std::size_t>(static_cast<const char*>(tab) - line.data()) : line.size();
            const std::string_view value = trim(line.substr(start, i - start));
            start = i + 1;
            if (value.empty()) continue;
            if (appNumber(value)) {
                ++col;
                continue;
            }
            const char* what = nullptr;
            for (std::size_t k = 0; k < value.size() && !what; ++k) {
                char a = 0;
                if (value[k] == ';') what = msg::kCliSemicolon;
                else if (value[k] == ' ') what = msg::kCliBlank;
                else if (value[k] == ',' && value.find(';') == std::string_view::npos) what = msg::kCliComma;
                else if (fullWidthAt(value, k, a)) what = msg::kCliFullWidth;
            }
            if (what) {
                Layout layout = detectLayout(line);
                if (layout.sep == Sep::Tab) layout.sep = Sep::Space;
                notes.push_back(fill(msg::kCliWarnJoined, name, linesBefore + lineNo + 1, col, value, what,
                                     layoutOption(layout)));
                return false;
            }
            // Not a number. A line of words above lines of numbers is a header.
            bool numbersBelow = false;
            for (std::string_view below : splitLines(text.substr(next)))
                if (!numbersBelow && !blankOnly(below)) numbersBelow = appNumbersLine(below);
            std::string hint;
            if (first && numbersBelow) hint = msg::kCliHeaderHint;
            notes.push_back(fill(msg::kCliWarnNotNumber, name, linesBefore + lineNo + 1, col, value) + hint);
            return false;
        }
        return true;
    });
}

// The first line that holds anything: where it ends (past its line end) and
// its text.
std::size_t firstLineEnd(std::string_view raw, std::string_view& line, std::size_t& skipped) {
    std::size_t at = 0;
    skipped = 0;
    for (std::string_view l : splitLines(raw)) {
        at = static_cast<std::size_t>(l.data() - raw.data()) + l.size();
        ++skipped;
        line = l;
        if (!blankOnly(l)) break;
    }
    if (at < raw.size() && raw[at] == '\r') ++at;
    if (at < raw.size() && raw[at] == '\n') ++at;
    return at;
}

// Tab with row labels or decimal commas: a copy of the text without the first
// value of each line, with commas made points.
std::string tabCopy(std::string_view text, bool rowNames, bool decimalComma, const std::string& name,
                    std::size_t linesBefore) {
    std::string out;
    out.reserve(text.size());
    std::size_t lineNo = linesBefore;
    for (std::string_view line : splitLines(text)) {
        ++lineNo;
        if (blankOnly(line)) continue;
        std::size_t from = 0;
        if (rowNames) {
            const std::size_t lead = line.find_first_not_of(" \t");
            const std::size_t tab = line.find('\t', lead);
            if (lead == std::string_view::npos || tab == std::string_view::npos)
                throw InputError(fill(msg::kCliEmptyLabel, name, lineNo));
            from = tab + 1;
        }
        std::string_view rest = line.substr(from);
        if (decimalComma) {
            std::size_t start = 0, col = 1;
            for (std::size_t i = 0; i <= rest.size(); ++i) {
                if (i < rest.size() && rest[i] != '\t') continue;
                const std::string_view v = trim(rest.substr(start, i - start));
                if (v.find('.') != std::string_view::npos)
                    throw InputError(fill(msg::kCliMixedDecimal, name, lineNo, col + (rowNames ? 1 : 0), v));
                if (!v.empty()) ++col;
                start = i + 1;
            }
            for (char c : rest) out.push_back(c == ',' ? '.' : c);
        } else {
            out.append(rest);
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace

namespace {

// What --sep auto decided for one input from its first lines: the layout,
// the decimal mark (unless --decimal named one), whether the first line is a
// header and whether row labels stand below it. The note says this choice and
// the reading follows it.
struct AutoChoice {
    ReadOptions options;
    bool headerFound = false;  // a header that --header did not name
    bool labelsFound = false;  // row labels that --row-names did not name
};

AutoChoice decideAuto(std::string_view raw, ReadOptions o, const std::string& name) {
    AutoChoice choice;
    const Head head = headOf(raw);
    const Layout layout = detectLayout(head.ascii, head.fullWidth);
    o.sep = layout.sep;
    if (!o.decimalGiven) o.decimalComma = layout.decimalComma;
    bool header = o.header;
    try {
        auto records = o.sep == Sep::Comma       ? splitCsv(head.ascii, ',', name)
                       : o.sep == Sep::Semicolon ? splitCsv(head.ascii, ';', name)
                                                 : splitBlanks(head.ascii, o.sep == Sep::Tab);
        if (records.size() >= 2 && !allNumbers(records[0], 0, o.decimalComma)) {
            const bool labels = labelsBelow(records[0], &records[1]);
            if (allNumbers(records[1], 0, o.decimalComma) || (labels && allNumbers(records[1], 1, o.decimalComma)))
                header = true;
            if (header && labels && !o.rowNames) o.rowNames = choice.labelsFound = true;
        }
    } catch (const InputError&) {
        // A quote left open by the cut at the end of the first lines: no header guessed.
    }
    choice.headerFound = header && !o.header;
    o.header = header;
    choice.options = o;
    return choice;
}

// The note that says what --sep auto chose.
std::string autoNote(const AutoChoice& choice, const std::string& name) {
    std::string chosen = sepName(choice.options.sep);
    if (choice.options.decimalComma) chosen += msg::kCliDecimalChosen;
    return fill(choice.headerFound ? msg::kCliAutoHeader : msg::kCliAutoSep, name, chosen);
}

// The matrix text of raw. Where it is raw itself from some byte on (a TAB text
// without row labels or decimal commas, after a byte-order mark or a header)
// and `from` is given, *from is set to that byte and nothing is copied: the
// result is empty.
std::string convert(std::string_view raw, ReadOptions o, const std::string& name, std::vector<std::string>& notes,
                    std::size_t* from) {
    const char* const whole = raw.data();
    static constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (raw.substr(0, 3) == kBom) raw.remove_prefix(3);
    if (const std::size_t at = raw.find(kBom); at != std::string_view::npos) {
        const std::size_t line = 1 + static_cast<std::size_t>(std::count(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        throw InputError(fill(msg::kCliInnerBom, name, line));
    }
    if (o.decimalComma && o.sep == Sep::Comma) throw InputError(msg::kCliCommaTwice);
    bool labelsNoted = false;
    if (o.sep == Sep::Auto) {
        const AutoChoice choice = decideAuto(raw, o, name);
        notes.push_back(autoNote(choice, name));
        o = choice.options;
        labelsNoted = choice.labelsFound;
    }
    switch (o.sep) {
        case Sep::Tab:
        case Sep::Auto: {
            std::size_t skipped = 0;
            if (o.header) {
                // The first line that holds anything is a header: the reader starts after it.
                std::string_view headerLine;
                const std::size_t at = firstLineEnd(raw, headerLine, skipped);
                raw.remove_prefix(at);
                if (!o.rowNames) {
                    // A TAB before the first heading: the rows below start with their labels.
                    const auto below = splitBlanks(raw.substr(0, std::min<std::size_t>(raw.size(), 1 << 16)), true);
                    const auto heads = splitBlanks(headerLine, true);
                    if (!heads.empty() && labelsBelow(heads[0], below.empty() ? nullptr : &below[0]))
                        o.rowNames = labelsNoted = true;
                }
            }
            if (labelsNoted) notes.push_back(fill(msg::kCliRowNamesSkipped, name));
            if (o.rowNames || o.decimalComma) {
                const std::string copy = tabCopy(raw, o.rowNames, o.decimalComma, name, skipped);
                warnTabText(copy, name, notes, skipped);
                return copy;
            }
            warnTabText(raw, name, notes, skipped);
            if (from) {
                *from = static_cast<std::size_t>(raw.data() - whole);
                return {};
            }
            return std::string(raw);
        }
        case Sep::Space:
        case Sep::Comma:
        case Sep::Semicolon: {
            const std::string ascii = toAscii(raw);
            const auto records = o.sep == Sep::Space ? splitBlanks(ascii)
                                                     : splitCsv(ascii, o.sep == Sep::Comma ? ',' : ';', name);
            if (o.header && !o.rowNames && !records.empty() && labelsBelow(records[0], records.size() > 1 ? &records[1] : nullptr))
                o.rowNames = labelsNoted = true;
            if (labelsNoted) notes.push_back(fill(msg::kCliRowNamesSkipped, name));
            return recordsToText(records, o.header ? 1 : 0, o.rowNames ? 1 : 0, o.decimalComma,
                                 !o.header && o.sep != Sep::Space, name);
        }
    }
    return std::string(raw);
}

}  // namespace

std::string toMatrixText(std::string_view raw, ReadOptions options, const std::string& name,
                         std::vector<std::string>& notes) {
    return convert(raw, options, name, notes, nullptr);
}

std::string toMatrixText(std::string&& raw, ReadOptions options, const std::string& name,
                         std::vector<std::string>& notes) {
    std::size_t from = std::string::npos;
    std::string text = convert(raw, options, name, notes, &from);
    if (from == std::string::npos) return text;
    raw.erase(0, from);
    return std::move(raw);
}

void matrixTextSize(std::string_view text, long long& rows, long long& cols) {
    rows = 0;
    cols = 0;
    // A line counts when it holds anything but blanks and TABs, with one
    // value more than its TABs.
    forEachLine(text, [&](std::string_view line, std::size_t) {
        if (line.find_first_not_of(" \t") == std::string_view::npos) return true;
        ++rows;
        const long long n = 1 + static_cast<long long>(std::count(line.begin(), line.end(), '\t'));
        if (n > cols) cols = n;
        return true;
    });
}

}  // namespace velmora::cli
