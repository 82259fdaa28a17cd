#include "cli/cli_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <charconv>
#include <cmath>
#include <cstring>

#include "cli/cli_text.h"
#include "core/messages.h"
#include "core/pages.h"

namespace velmora::cli {

namespace {

// A path that names a descriptor of this program: its number, or -1.
int descriptorOf(const std::string& name) {
    if (name == "/dev/stdin") return STDIN_FILENO;
    std::string_view rest;
    for (std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")})
        if (name.rfind(prefix, 0) == 0) rest = std::string_view(name).substr(prefix.size());
    if (rest.empty()) return -1;
    int fd = -1;
    auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), fd);
    if (ec != std::errc() || ptr != rest.data() + rest.size() || fd < 0) return -1;
    return fd;
}

extern "C" void onAlarm(int) {}

// open() of a named pipe, given up after kPipeWaitSeconds without a writer.
int openPipeWaiting(const std::string& name) {
    struct sigaction sa {}, previous {};
    sa.sa_handler = onAlarm;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no restart: the alarm breaks the waiting open
    ::sigaction(SIGALRM, &sa, &previous);
    const unsigned before = ::alarm(kPipeWaitSeconds);
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    const int error = errno;
    ::alarm(0);
    ::sigaction(SIGALRM, &previous, nullptr);
    if (before > 0) ::alarm(before);
    errno = fd < 0 && error == EINTR ? ETIMEDOUT : error;
    return fd;
}

// One read(2) into dest, retried when a signal breaks it; 0 at the end.
std::size_t readSome(int fd, char* dest, std::size_t size, const std::string& name) {
    for (;;) {
        const ssize_t n = ::read(fd, dest, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) throw InputError(fill(msg::kCliCannotRead, name, std::strerror(errno)));
    }
}

// Bytes just read: no NUL (a binary file), and the whole within kMaxInputBytes.
void checkRead(const char* bytes, std::size_t n, std::size_t total, const std::string& name) {
    if (std::memchr(bytes, '\0', n)) throw InputError(fill(msg::kCliBinary, name));
    if (total > kMaxInputBytes) throw InputError(fill(msg::kCliTooLarge, name));
}

// Everything a descriptor gives until its end. A regular file is read into one
// string of the size fstat gives; should it grow meanwhile, what follows is
// read like a pipe. A pipe is read in blocks that grow with what came (from
// 64 KB up to 64 MB), which are then put together once: no byte is copied more
// than once, and the memory never exceeds twice the input.
std::string readDescriptor(int fd, const std::string& name) {
    std::string data;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        if (static_cast<unsigned long long>(st.st_size) > kMaxInputBytes) throw InputError(fill(msg::kCliTooLarge, name));
        reserveLarge(data, static_cast<std::size_t>(st.st_size));
        data.resize(static_cast<std::size_t>(st.st_size));
        std::size_t have = 0;
        while (have < data.size()) {
            const std::size_t n = readSome(fd, data.data() + have, data.size() - have, name);
            if (n == 0) break;  // cut short while read
            checkRead(data.data() + have, n, have + n, name);
            have += n;
        }
        data.resize(have);
        if (have < static_cast<std::size_t>(st.st_size)) return data;
    }
    std::vector<std::string> blocks;
    std::size_t total = data.size(), blockSize = std::size_t(1) << 16;
    for (;;) {
        std::string block;
        reserveLarge(block, blockSize);
        block.resize(blockSize);
        std::size_t have = 0;
        while (have < block.size()) {
            const std::size_t n = readSome(fd, block.data() + have, block.size() - have, name);
            if (n == 0) break;
            checkRead(block.data() + have, n, total + have + n, name);
            have += n;
        }
        block.resize(have);
        total += have;
        if (have > 0) blocks.push_back(std::move(block));
        if (have < blockSize) break;
        blockSize = std::min<std::size_t>(blockSize * 2, std::size_t(1) << 26);
    }
    if (blocks.empty()) return data;
    if (data.empty() && blocks.size() == 1) return std::move(blocks.front());
    reserveLarge(data, total);
    for (std::string& b : blocks) {
        data.append(b);
        std::string().swap(b);
    }
    return data;
}

}  // namespace

int openForReading(const std::string& name) {
    if (const int fd = descriptorOf(name); fd >= 0) return ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0) return -1;
    if (S_ISFIFO(st.st_mode)) return openPipeWaiting(name);
    return ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

std::string readInput(const std::string& name) {
    if (name == "-") return readDescriptor(STDIN_FILENO, msg::kCliStdinName);
    const bool descriptor = descriptorOf(name) >= 0;
    struct stat st {};
    if (!descriptor) {
        if (::stat(name.c_str(), &st) != 0) throw InputError(fill(msg::kCliCannotRead, name, std::strerror(errno)));
        if (S_ISDIR(st.st_mode)) throw InputError(fill(msg::kCliCannotRead, name, std::strerror(EISDIR)));
        if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) throw InputError(fill(msg::kCliNotRegular, name));
        if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > kMaxInputBytes)
            throw InputError(fill(msg::kCliTooLarge, name));
    }
    const int fd = openForReading(name);
    if (fd < 0) {
        if (errno == ETIMEDOUT) throw InputError(fill(msg::kCliPipeNoWriter, name, kPipeWaitSeconds));
        throw InputError(fill(msg::kCliCannotRead, name, std::strerror(errno)));
    }
    if (!descriptor) {
        // Reading waits for data like standard input does.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    try {
        std::string data = readDescriptor(fd, name);
        ::close(fd);
        return data;
    } catch (...) {
        ::close(fd);
        throw;
    }
}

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

// One record per row: its fields and the line it starts on.
struct Record {
    std::vector<std::string> fields;
    std::size_t line = 0;
};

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
std::vector<Record> splitBlanks(std::string_view text, bool tabOnly = false) {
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

enum class Parsed { Ok, Empty, NotNumber, Range, MixedDecimal };

bool isDigit(char c) { return c >= '0' && c <= '9'; }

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
    if (i < f.size() && (f[i] == 'e' || f[i] == 'E')) {
        ++i;
        if (i < f.size() && (f[i] == '+' || f[i] == '-')) ++i;
        const std::size_t expStart = i;
        while (i < f.size() && isDigit(f[i])) ++i;
        if (i == expStart) return false;
    }
    return i == f.size();
}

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
Layout detectLayout(std::string_view text) {
    const std::string head = toAscii(text.substr(0, std::min<std::size_t>(text.size(), 1 << 16)));
    const bool fullWidth = head.size() != std::min<std::size_t>(text.size(), 1 << 16);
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
    if (i < v.size() && (v[i] == 'e' || v[i] == 'E' || v[i] == 'd' || v[i] == 'D')) {
        ++i;
        if (i < v.size() && (v[i] == '+' || v[i] == '-')) ++i;
        const std::size_t expStart = i;
        while (i < v.size() && isDigit(v[i])) ++i;
        if (i == expStart) return false;
    }
    return i == v.size();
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
        // Decided once, from the first lines that hold anything.
        const Layout layout = detectLayout(raw);
        o.sep = layout.sep;
        if (!o.decimalGiven) o.decimalComma = layout.decimalComma;
        const std::string head = toAscii(raw.substr(0, std::min<std::size_t>(raw.size(), 1 << 16)));
        bool header = o.header;
        try {
            auto records = o.sep == Sep::Comma       ? splitCsv(head, ',', name)
                           : o.sep == Sep::Semicolon ? splitCsv(head, ';', name)
                                                     : splitBlanks(head, o.sep == Sep::Tab);
            if (records.size() >= 2 && !allNumbers(records[0], 0, o.decimalComma)) {
                const bool labels = labelsBelow(records[0], &records[1]);
                if (allNumbers(records[1], 0, o.decimalComma) || (labels && allNumbers(records[1], 1, o.decimalComma)))
                    header = true;
                if (header && labels && !o.rowNames) o.rowNames = labelsNoted = true;
            }
        } catch (const InputError&) {
            // A quote left open by the cut at the end of the first lines: no header guessed.
        }
        std::string chosen = sepName(o.sep);
        if (o.decimalComma) chosen += msg::kCliDecimalChosen;
        notes.push_back(fill(header && !o.header ? msg::kCliAutoHeader : msg::kCliAutoSep, name, chosen));
        o.header = header;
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
