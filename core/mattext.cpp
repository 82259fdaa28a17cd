#include "core/mattext.h"

#include "core/progress.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "core/errors.h"
#include "core/messages.h"
#include "core/pages.h"

namespace velmora {

namespace {

inline bool skipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Iterates the characters of a value's text with blanks, TABs and LFs removed.
struct Filtered {
    std::string_view s;
    std::size_t i = 0;
    void skip() {
        while (i < s.size() && skipped(s[i])) ++i;
    }
    bool atEnd() {
        skip();
        return i >= s.size();
    }
    char peek() {
        skip();
        return i < s.size() ? s[i] : '\0';
    }
    char take() {
        skip();
        return i < s.size() ? s[i++] : '\0';
    }
};

double radixInteger(Filtered& f, int radix) {
    double v = 0;
    for (;;) {
        char c = f.peek();
        int d;
        if (isDigit(c))
            d = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        if (d >= radix) break;
        f.take();
        v = v * radix + d;
    }
    return std::isfinite(v) ? v : std::numeric_limits<double>::max();
}

// The value of a text that is exactly a plain decimal number, as the program
// writes them: an optional sign, digits with an optional point (".5" and
// "0.5" alike), and optionally E or e, a sign and digits, with nothing else.
// For such a text the general way below collects "0" and those very
// characters for from_chars; this does the same without its checks per
// character. nullopt for any other text, and for a value beyond the range of
// a double (the general way decides those).
std::optional<double> plainNumber(std::string_view t) {
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    constexpr std::size_t kLongest = 62;
    const std::size_t m = t.size();
    if (m == 0 || m > kLongest) return std::nullopt;
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < m && isDigit(t[i])) ++i;
        return i > from;
    };
    const bool whole = digits();
    bool fraction = false;
    if (i < m && t[i] == '.') {
        ++i;
        fraction = digits();
        if (!fraction) return std::nullopt;
    }
    if (!whole && !fraction) return std::nullopt;
    if (i < m && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        if (i < m && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digits()) return std::nullopt;
    }
    if (i != m) return std::nullopt;
    double value = 0;
    if (isDigit(t[0])) {
        // A leading digit: from_chars reads the text where it is.
        const auto [ptr, ec] = std::from_chars(t.data(), t.data() + m, value);
        if (ec != std::errc() || ptr != t.data() + m) return std::nullopt;
        return negative ? -value : value;
    }
    char buf[kLongest + 1];
    buf[0] = '0';
    std::memcpy(buf + 1, t.data(), m);
    const auto [ptr, ec] = std::from_chars(buf, buf + m + 1, value);
    if (ec != std::errc() || ptr != buf + m + 1) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace

double textVal(std::string_view text) {
    if (const std::optional<double> v = plainNumber(text)) return *v;
    Filtered f{text};
    // &H and &O integers
    if (f.peek() == '&') {
        Filtered g = f;
        g.take();
        char k = g.take();
        if (k == 'H' || k == 'h') return radixInteger(g, 16);
        if (k == 'O' || k == 'o') return radixInteger(g, 8);
        return 0;
    }

    // Collect the longest leading number into a clean buffer for from_chars.
    char small[96];
    std::string big;
    std::size_t len = 0;
    bool useBig = false;
    auto put = [&](char c) {
        if (!useBig && len < sizeof small) {
            small[len++] = c;
            return;
        }
        if (!useBig) {
            big.assign(small, len);
            useBig = true;
        }
        big.push_back(c);
        ++len;
    };

    bool negative = false;
    char c = f.peek();
    if (c == '+' || c == '-') {
        negative = (c == '-');
        f.take();
    }
    put('0');  // from_chars wants a digit before a leading point
    long long digits = 0, intDigitsAfterLead = 0, zerosAfterPoint = 0;
    bool point = false, seenNonZero = false;
    for (;;) {
        c = f.peek();
        if (isDigit(c)) {
            f.take();
            put(c);
            ++digits;
            if (c != '0') seenNonZero = true;
            if (!point && seenNonZero) ++intDigitsAfterLead;
            if (point && !seenNonZero) ++zerosAfterPoint;
        } else if (c == '.' && !point) {
            f.take();
            put('.');
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return 0;

    long long exponent = 0;
    c = f.peek();
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        Filtered g = f;
        g.take();
        bool expNegative = false;
        char s = g.peek();
        if (s == '+' || s == '-') {
            expNegative = (s == '-');
            g.take();
        }
        if (isDigit(g.peek())) {
            put('e');
            if (expNegative) put('-');
            while (isDigit(g.peek())) {
                char d = g.take();
                put(d);
                if (exponent < 1000000000) exponent = exponent * 10 + (d - '0');
            }
            if (expNegative) exponent = -exponent;
            f = g;
        }
    }

    const char* first = useBig ? big.data() : small;
    double value = 0;
    auto [ptr, ec] = std::from_chars(first, first + len, value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        if (!seenNonZero) return 0;
        // Decimal magnitude of the first significant digit decides overflow or underflow.
        long long magnitude = (intDigitsAfterLead > 0 ? intDigitsAfterLead : -zerosAfterPoint) + exponent;
        value = magnitude > 0 ? std::numeric_limits<double>::max() : 0.0;
    } else if (ec != std::errc()) {
        return 0;
    }
    return negative ? -value : value;
}

namespace {
NumDigits numDigits = NumDigits::Fifteen;
}

void setNumDigits(NumDigits digits) { numDigits = digits; }

void appendNumText(std::string& out, double x) {
    if (!std::isfinite(x)) throw NonFiniteError();
    if (x == 0) {
        out += " 0";
        return;
    }
    char buf[48];
    auto res = numDigits == NumDigits::Shortest ? std::to_chars(buf, buf + sizeof buf, std::fabs(x))
                                                : std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::general, 15);
    const char* p = buf;
    const char* end = res.ptr;
    if (p[0] == '0' && p + 1 < end && p[1] == '.') ++p;  // ".5", not "0.5"
    char text[50];
    char* q = text;
    *q++ = x < 0 ? '-' : ' ';
    for (; p < end; ++p) *q++ = *p == 'e' ? 'E' : *p;
    out.append(text, static_cast<std::size_t>(q - text));
}

std::string numText(double x) {
    std::string s;
    appendNumText(s, x);
    return s;
}

std::string matText(const Store& store, int r0, int r1, int c0, int c1, bool openEnd) {
    std::string out;
    if (r1 < r0) return out;
    if (c1 >= c0) {
        if (!store.holds(c0, r0)) throw StoreRangeError(store.name(), c0, r0);
        if (!store.holds(c1, r1)) throw StoreRangeError(store.name(), c1, r1);
        reserveLarge(out, static_cast<std::size_t>(r1 - r0 + 1) * (static_cast<std::size_t>(c1 - c0 + 1) * 24 + 2));
    }
    progress::setStage("format");
    for (int i = r0; i <= r1; ++i) {
        progress::poll(i - r0, r1 - r0 + 1);
        if (c1 >= c0) {
            const double* row = store.row(i);
            for (int j = c0; j <= c1; ++j) {
                if (j > c0) out.push_back('\t');
                appendNumText(out, row[j]);
            }
        }
        if (!(openEnd && i == r1)) out += "\r\n";
    }
    return out;
}

bool firstJoinedValue(std::string_view text, JoinedValue& found) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int row = 0, col = 0;
    bool lineHasValue = false;
    std::size_t p = 0;
    while (p < text.size()) {
        const char c = text[p];
        if (c == '\r' || c == '\n') {
            if (lineHasValue) ++row;
            lineHasValue = false;
            col = 0;
            ++p;
            continue;
        }
        if (c == '\t' || c == ' ') {
            ++p;
            continue;
        }
        // A value: from here to the next TAB or line end, blanks at its end aside.
        std::size_t end = p;
        while (end < text.size() && text[end] != '\t' && text[end] != '\r' && text[end] != '\n') ++end;
        std::string_view value = text.substr(p, end - p);
        while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
        for (char v : value) {
            const auto u = static_cast<unsigned char>(v);
            if (v != ' ' && v != ',' && u < 0x80) continue;
            found.row = row;
            found.col = col;
            found.text = std::string(value);
            found.what = v == ' ' ? JoinedValue::What::Blank : v == ',' ? JoinedValue::What::Comma : JoinedValue::What::NonAscii;
            return true;
        }
        lineHasValue = true;
        ++col;
        p = end;
    }
    return false;
}

bool readMatrixText(std::string_view text, Store& store, int& rows, int& cols, ReadRule rule,
                    int memTate, int memYoko) {
    // A UTF-8 byte-order mark that an editor put before the text is no character of it.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    rows = 0;
    cols = 0;
    int n = 0;
    bool inValue = false, rowHasValue = false;
    std::size_t start = 0;
    const std::size_t total = text.size() + 2;  // the text followed by CR LF

    double* rowPtr = nullptr;  // cells of store row `rows`, when it exists
    int rowPtrIndex = -1;
    auto storeValue = [&](std::size_t from, std::size_t to) -> bool {
        if (rule == ReadRule::B && n > memYoko) return false;  // column beyond B's capacity
        if (rowPtrIndex != rows) {
            rowPtr = store.holds(0, rows) ? store.row(rows) : nullptr;
            rowPtrIndex = rows;
        }
        if (rowPtr == nullptr || n > store.xMax()) {
            if (rule == ReadRule::C) throw CommandError(msg::kEnlargeC);
            throw StoreRangeError(store.name(), n, rows);
        }
        rowPtr[n] = textVal(text.substr(from, to - from));
        return true;
    };
    auto capacityOk = [&]() {
        switch (rule) {
            case ReadRule::A: return !(rows >= memTate || n >= memYoko);
            case ReadRule::B: return !(rows > memTate || cols > memYoko);
            case ReadRule::C: return true;
        }
        return true;
    };

    for (std::size_t p = 0; p < total; ++p) {
        const char c = p < text.size() ? text[p] : (p == text.size() ? '\r' : '\n');
        if (c == '\t') {
            if (inValue) {
                if (!storeValue(start, p)) return false;
                ++n;
            }
            inValue = false;
        } else if (c == '\r' || c == '\n') {
            if (inValue) {
                if (!storeValue(start, p)) return false;
                cols = n + 1;
                ++rows;
                n = 0;
                inValue = false;
                rowHasValue = false;
            } else if (rowHasValue) {
                cols = n;
                ++rows;
                n = 0;
                rowHasValue = false;
            } else if (p != 0) {
                continue;  // an empty line: nothing changed since the last test
            }
        } else {
            if (c != ' ') {
                rowHasValue = true;
                if (!inValue) {
                    start = p;
                    inValue = true;
                }
            }
            // The counts only change at TAB and line ends, so the test can only
            // newly fail there; the first character is tested all the same.
            if (p != 0) continue;
        }
        if (!capacityOk()) return false;
    }
    return true;
}

}  // namespace velmora
