#include "cli/cli_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "cli/cli_text.h"
#include "core/messages.h"

namespace velmora::cli {

namespace {

// Paths that name a descriptor the shell already opened (process substitution,
// /dev/stdin): reading them never waits for a writer to appear.
bool openDescriptorPath(const std::string& name) {
    return name.rfind("/dev/fd/", 0) == 0 || name.rfind("/proc/self/fd/", 0) == 0 || name == "/dev/stdin";
}

std::string readDescriptor(int fd, const std::string& name) {
    std::string data;
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw InputError(fill(msg::kCliCannotRead, name, std::strerror(errno)));
        }
        if (n == 0) break;
        if (std::memchr(buf, '\0', static_cast<std::size_t>(n))) throw InputError(fill(msg::kCliBinary, name));
        if (data.size() + static_cast<std::size_t>(n) > kMaxInputBytes) throw InputError(fill(msg::kCliTooLarge, name));
        data.append(buf, static_cast<std::size_t>(n));
    }
    return data;
}

}  // namespace

std::string readInput(const std::string& name) {
    if (name == "-") return readDescriptor(STDIN_FILENO, "標準入力");
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0) throw InputError(fill(msg::kCliCannotRead, name, std::strerror(errno)));
    if (S_ISDIR(st.st_mode)) throw InputError(fill(msg::kCliCannotRead, name, std::strerror(EISDIR)));
    const bool descriptor = openDescriptorPath(name);
    if (S_ISFIFO(st.st_mode) && !descriptor) throw InputError(fill(msg::kCliNamedPipe, name));
    if (!S_ISREG(st.st_mode) && !descriptor) throw InputError(fill(msg::kCliNotRegular, name));
    if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > kMaxInputBytes)
        throw InputError(fill(msg::kCliTooLarge, name));
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | (descriptor ? 0 : O_NONBLOCK));
    if (fd < 0) throw InputError(fill(msg::kCliCannotRead, name, std::strerror(errno)));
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

// Tab: the first value that the application's reader would read as one value
// although it looks like several or like another layout.
void warnJoinedValue(std::string_view text, const std::string& name, std::vector<std::string>& notes,
                     std::size_t linesBefore) {
    const auto lines = splitLines(text);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        std::string_view line = lines[l];
        std::size_t col = 1, start = 0;
        for (std::size_t i = 0; i <= line.size(); ++i) {
            if (i < line.size() && line[i] != '\t') continue;
            const std::string_view value = trim(line.substr(start, i - start));
            const char* what = nullptr;
            const char* sep = "space";
            for (std::size_t k = 0; k < value.size() && !what; ++k) {
                char a = 0;
                if (value[k] == ' ') {
                    what = msg::kCliBlank;
                } else if (value[k] == ',') {
                    what = msg::kCliComma;
                    sep = "comma";
                } else if (fullWidthAt(value, k, a)) {
                    what = msg::kCliFullWidth;
                    if (line.find(',') != std::string_view::npos) sep = "comma";
                }
            }
            if (what) {
                notes.push_back(fill(msg::kCliWarnJoined, name, linesBefore + l + 1, col, value, what, sep));
                return;
            }
            if (!value.empty()) ++col;
            start = i + 1;
        }
    }
}

// One CSV record per entry: its fields and the line it starts on.
struct Record {
    std::vector<std::string> fields;
    std::size_t line = 0;
};

std::vector<Record> splitCsv(std::string_view text, const std::string& name) {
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
        } else if (c == ',') {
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

std::vector<Record> splitBlanks(std::string_view text) {
    std::vector<Record> records;
    const auto lines = splitLines(text);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        Record rec;
        rec.line = l + 1;
        std::string_view line = lines[l];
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

enum class Parsed { Ok, Empty, NotNumber, Range };

Parsed parseNumber(std::string_view field, double& value) {
    field = trim(field);
    if (field.empty()) return Parsed::Empty;
    if (field.front() == '+') field.remove_prefix(1);
    if (field.empty() || field.front() == '+') return Parsed::NotNumber;
    const char* end = field.data() + field.size();
    auto [ptr, ec] = std::from_chars(field.data(), end, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) return Parsed::Range;
    if (ec != std::errc() || ptr != end) return Parsed::NotNumber;
    if (!std::isfinite(value)) return Parsed::NotNumber;  // "inf", "nan"
    return Parsed::Ok;
}

bool allNumbers(const Record& r) {
    double v = 0;
    for (const auto& f : r.fields)
        if (parseNumber(f, v) != Parsed::Ok) return false;
    return true;
}

// Records of numbers to matrix text; every row must have as many values as the first.
std::string recordsToText(const std::vector<Record>& records, std::size_t first, bool headerHint,
                          const std::string& name) {
    if (first >= records.size()) throw InputError(fill(msg::kCliNoData, name));
    const std::size_t width = records[first].fields.size();
    std::string out;
    out.reserve(records.size() * width * 8);
    for (std::size_t r = first; r < records.size(); ++r) {
        const Record& rec = records[r];
        if (rec.fields.size() != width)
            throw InputError(fill(msg::kCliRagged, name, rec.line, rec.fields.size(), width));
        for (std::size_t c = 0; c < width; ++c) {
            double v = 0;
            switch (parseNumber(rec.fields[c], v)) {
                case Parsed::Ok: break;
                case Parsed::Empty: throw InputError(fill(msg::kCliEmptyValue, name, rec.line, c + 1));
                case Parsed::Range:
                    throw InputError(fill(msg::kCliValueRange, name, rec.line, c + 1, trim(rec.fields[c])));
                case Parsed::NotNumber: {
                    std::string m = fill(msg::kCliNotNumber, name, rec.line, c + 1, trim(rec.fields[c]));
                    if (headerHint && r == 0) m += msg::kCliHeaderHint;
                    throw InputError(m);
                }
            }
            if (c > 0) out.push_back('\t');
            // The shortest text that reads back as the same double.
            char buf[32];
            auto res = std::to_chars(buf, buf + sizeof buf, v);
            out.append(buf, res.ptr);
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace

std::string toMatrixText(std::string_view raw, Sep sep, bool header, const std::string& name,
                         std::vector<std::string>& notes) {
    if (sep == Sep::Auto) {
        // The first few lines that hold anything decide.
        std::string head = toAscii(raw.substr(0, 1 << 16));
        int seen = 0;
        bool tab = false, comma = false, blankInside = false;
        for (std::string_view line : splitLines(head)) {
            if (blankOnly(line)) continue;
            if (++seen > 5) break;
            const std::string_view t = trim(line);
            tab = tab || t.find('\t') != std::string_view::npos;
            comma = comma || t.find(',') != std::string_view::npos;
            blankInside = blankInside || t.find(' ') != std::string_view::npos;
        }
        // Full-width characters are read only by space and comma (which also split at TABs).
        const bool fullWidth = head != raw.substr(0, head.size()) || head.size() != std::min<std::size_t>(raw.size(), 1 << 16);
        if (fullWidth) tab = false;
        const char* chosen = tab ? "tab" : comma ? "comma" : (blankInside || fullWidth) ? "space" : "tab";
        sep = tab ? Sep::Tab : comma ? Sep::Comma : (blankInside || fullWidth) ? Sep::Space : Sep::Tab;
        if (!header) {
            // A first line that is not numbers while the next one is: a header.
            const std::string ascii = toAscii(raw.substr(0, 1 << 16));
            try {
                auto records = sep == Sep::Comma ? splitCsv(ascii, name) : splitBlanks(ascii);
                if (records.size() >= 2 && !allNumbers(records[0]) && allNumbers(records[1])) header = true;
            } catch (const InputError&) {
                // A quote left open by the cut at the end of the first lines: no header guessed.
            }
        }
        notes.push_back(fill(header ? msg::kCliAutoHeader : msg::kCliAutoSep, name, chosen));
    }
    switch (sep) {
        case Sep::Tab:
        case Sep::Auto: {
            std::size_t skipped = 0;
            if (header) {
                // The first line that holds anything is a header: the reader starts after it.
                std::size_t at = 0;
                for (std::string_view line : splitLines(raw)) {
                    at = static_cast<std::size_t>(line.data() - raw.data()) + line.size();
                    ++skipped;
                    if (!blankOnly(line)) break;
                }
                if (at < raw.size() && raw[at] == '\r') ++at;
                if (at < raw.size() && raw[at] == '\n') ++at;
                raw.remove_prefix(at);
            }
            warnJoinedValue(raw, name, notes, skipped);
            return std::string(raw);
        }
        case Sep::Space: {
            const auto records = splitBlanks(toAscii(raw));
            return recordsToText(records, header ? 1 : 0, false, name);
        }
        case Sep::Comma: {
            const auto records = splitCsv(toAscii(raw), name);
            return recordsToText(records, header ? 1 : 0, !header, name);
        }
    }
    return std::string(raw);
}

void matrixTextSize(std::string_view text, long long& rows, long long& cols) {
    rows = 0;
    cols = 0;
    long long n = 1;
    bool any = false;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : '\n';
        if (c == '\t') {
            ++n;
        } else if (c == '\n' || c == '\r') {
            if (any) {
                ++rows;
                if (n > cols) cols = n;
            }
            n = 1;
            any = false;
        } else if (c != ' ') {
            any = true;
        }
    }
}

}  // namespace velmora::cli
