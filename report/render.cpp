/*
 * Turns a matrix text into report forms. splitMatrixText reads it once into a Table of Cells,
 * marks each value numeric when plainNumber accepts it, and enforces the row and column limits.
 * renderAs checks the format name and then hands the Table to one of four renderers. Numbers
 * appear as fractions in the aligned and Markdown forms, as \frac or powers of ten in LaTeX, and
 * as decimals in CSV. Short rows get empty cells up to the longest row in every form except the
 * aligned one.
 */
#include "report/render.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/errors.h"
#include "core/mattext.h"
#include "core/messages.h"
#include "report/fraction.h"

namespace velmora::report {

namespace {

// The message states both limits, such as "200 行 × 200 列", between its head and tail texts.
[[noreturn]] void tooLarge() {
    throw CommandError(std::string(msg::kReportTooLargeHead) + std::to_string(kMaxRenderRows) + " 行 × " +
                       std::to_string(kMaxRenderCols) + " 列" + msg::kReportTooLargeTail);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Display width of a UTF-8 text: one per character, two for the wide
// (three- and four-byte) characters such as kana and kanji.
int displayWidth(std::string_view s) {
    int w = 0;
    for (unsigned char c : s) {
        // Continuation bytes are skipped, so each character counts once, at its lead byte: "行1"
        // has width 3.
        if ((c & 0xC0) == 0x80) continue;
        w += c >= 0xE0 ? 2 : 1;
    }
    return w;
}

// A decimal text with a zero before a leading point: ".6" -> "0.6".
std::string withLeadingZero(std::string t) {
    // A negative value gets the zero after its sign: "-.5" becomes "-0.5".
    if (!t.empty() && t[0] == '.') t.insert(0, "0");
    else if (t.size() > 1 && t[0] == '-' && t[1] == '.') t.insert(1, "0");
    return t;
}

std::string latexNumber(double v) {
    if (auto f = toFraction(v)) {
        if (f->q == 1) return std::to_string(f->p);
        // The sign goes in front of \frac and the magnitude inside it: -3/2 gives -\frac{3}{2}.
        return std::string(f->p < 0 ? "-" : "") + "\\frac{" + std::to_string(std::llabs(f->p)) + "}{" +
               std::to_string(f->q) + "}";
    }
    std::string t = decimalText(v);
    // A number that is no fraction uses the program's decimal text, and an exponent part after E
    // is rewritten as a power of ten.
    const auto e = t.find('E');
    if (e == std::string::npos) return withLeadingZero(t);
    const std::string mant = withLeadingZero(t.substr(0, e));
    // atoi reads the sign and digits after E, so "-07" gives -7 and the power prints as 10^{-7}.
    const int ex = std::atoi(t.c_str() + e + 1);
    const std::string pow = "10^{" + std::to_string(ex) + "}";
    // A mantissa of exactly 1 is dropped: "1E-09" gives 10^{-9}.
    if (mant == "1") return pow;
    if (mant == "-1") return "-" + pow;
    return mant + " \\times " + pow;
}

std::string latexText(std::string_view s) {
    // Text values are set upright with LaTeX's special characters escaped: "a_b" becomes
    // \text{a\_b}.
    std::string out = "\\text{";
    for (char c : s) {
        switch (c) {
            case '\\': out += "\\textbackslash{}"; break;
            case '~': out += "\\textasciitilde{}"; break;
            case '^': out += "\\textasciicircum{}"; break;
            case '{': case '}': case '$': case '&': case '#': case '_': case '%':
                out += '\\';
                out += c;
                break;
            default: out += c;
        }
    }
    return out + "}";
}

std::string latexCell(const Cell& c) { return c.numeric ? latexNumber(c.value) : latexText(c.text); }

std::string latexComplex(double re, double im) {
    auto imagPart = [](double m) {
        if (m == 1) return std::string("\\mathrm{i}");
        return latexNumber(m) + "\\mathrm{i}";
    };
    if (im == 0) return latexNumber(re);
    // A purely imaginary number. -1 needs its own case because imagPart treats only +1 as the
    // unit; -2 gives -2\mathrm{i}.
    if (re == 0) return im == -1 ? std::string("-\\mathrm{i}") : imagPart(im);
    // The sign is written between the parts and imagPart gets the magnitude: re = 3 and im = -0.5
    // give 3 - \frac{1}{2}\mathrm{i}.
    return latexNumber(re) + (im < 0 ? " - " : " + ") + imagPart(std::fabs(im));
}

bool isComplexList(const Table& t) {
    // A table qualifies only if every row has exactly two numeric cells. Any text cell or short
    // row keeps the ordinary matrix layout.
    if (t.cols != 2) return false;
    for (const auto& r : t.rows)
        if (r.size() != 2 || !r[0].numeric || !r[1].numeric) return false;
    return true;
}

std::string csvField(const Cell& c) {
    if (c.numeric) return withLeadingZero(decimalText(c.value));
    // A text is quoted only when it holds a comma, a quote or a line break, and inner quotes are
    // doubled: a"b becomes "a""b".
    if (c.text.find_first_of(",\"\r\n") == std::string::npos) return c.text;
    std::string out = "\"";
    for (char ch : c.text) {
        if (ch == '"') out += '"';
        out += ch;
    }
    return out + "\"";
}

std::string markdownCell(const Cell& c) {
    if (c.numeric) return fractionText(c.value);
    std::string out;
    for (char ch : c.text) {
        // A pipe would end a Markdown cell and a backslash would escape, so both get a backslash
        // in front.
        if (ch == '|' || ch == '\\') out += '\\';
        out += ch;
    }
    return out;
}

}  // namespace

bool plainNumber(std::string_view text) {
    // The reader skips blanks inside a value ("1 2" is 12).
    std::string s;
    for (char c : text)
        if (c != ' ') s += c;
    std::size_t i = 0;
    // &H and &O need at least one digit after the prefix. "&H" alone falls through to the decimal
    // rules and fails there.
    if (s.size() > 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
        const bool hex = s[1] == 'H' || s[1] == 'h';
        for (i = 2; i < s.size(); ++i) {
            const char c = s[i];
            const bool ok = hex ? (isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) : (c >= '0' && c <= '7');
            if (!ok) return false;
        }
        return true;
    }
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    // A value needs a digit before or after the point, so ".", "+" and "-." are refused.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t ed = 0;
        while (i < s.size() && isDigit(s[i])) ++i, ++ed;
        // An exponent letter must be followed by digits: "1E" and "1E+" are refused, while
        // "1.5D+3" is accepted.
        if (ed == 0) return false;
    }
    return i == s.size();
}

Table splitMatrixText(std::string_view text) {
    Table t;
    std::vector<Cell> row;
    // Only the first and last non-blank positions bound a value, so blanks inside it stay in its
    // text. "1 2" keeps its blank, yet plainNumber still reads it as a number.
    std::size_t start = 0, last = 0;  // the value in progress: [start, last]
    bool inValue = false;
    auto endValue = [&] {
        if (!inValue) return;
        Cell c;
        c.text.assign(text.substr(start, last - start + 1));
        c.numeric = plainNumber(c.text);
        c.value = textVal(c.text);
        t.hasText = t.hasText || !c.numeric;
        row.push_back(std::move(c));
        // A row is refused as soon as its columns pass the limit, before the rest of the text is
        // read.
        if (static_cast<int>(row.size()) > kMaxRenderCols) tooLarge();
        inValue = false;
    };
    auto endLine = [&] {
        endValue();
        // A line with no value, whether empty or only blanks, adds no row.
        if (row.empty()) return;
        if (static_cast<int>(t.rows.size()) >= kMaxRenderRows) tooLarge();
        t.cols = std::max(t.cols, static_cast<int>(row.size()));
        t.rows.push_back(std::move(row));
        row.clear();
    };
    for (std::size_t p = 0; p < text.size(); ++p) {
        const char c = text[p];
        if (c == '\t') {
            endValue();
        } else if (c == '\r' || c == '\n') {
            endLine();
        } else if (c != ' ') {
            if (!inValue) start = p;
            inValue = true;
            last = p;
        }
    }
    endLine();
    if (t.rows.empty()) throw CommandError(msg::kReportEmpty);
    return t;
}

std::string fractionTable(const Table& t) {
    std::vector<std::vector<std::string>> cells;
    // Widths are per column over all rows. A shorter row simply ends early, with no padding after
    // it.
    std::vector<int> width(static_cast<std::size_t>(t.cols), 0);
    for (const auto& r : t.rows) {
        std::vector<std::string> line;
        for (std::size_t j = 0; j < r.size(); ++j) {
            line.push_back(r[j].numeric ? fractionText(r[j].value) : r[j].text);
            width[j] = std::max(width[j], displayWidth(line.back()));
        }
        cells.push_back(std::move(line));
    }
    std::string out;
    for (const auto& line : cells) {
        std::string l;
        for (std::size_t j = 0; j < line.size(); ++j) {
            if (j > 0) l += "  ";
            // Cells are right-aligned by display width, so a wide character takes two places.
            l.append(static_cast<std::size_t>(width[j] - displayWidth(line[j])), ' ');
            l += line[j];
        }
        out += l + "\n";
    }
    return out;
}

std::string latexMatrix(const Table& t, bool complexList) {
    // The complex form is used only when the caller asks for it and the table has the two numeric
    // columns; otherwise the columns stay as they are.
    const bool complex = complexList && isComplexList(t);
    std::string out = "\\begin{bmatrix}\n";
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        const auto& r = t.rows[i];
        std::string l;
        if (complex) {
            l = latexComplex(r[0].value, r[1].value);
        } else {
            for (int j = 0; j < t.cols; ++j) {
                if (j > 0) l += " & ";
                if (j < static_cast<int>(r.size())) l += latexCell(r[static_cast<std::size_t>(j)]);
            }
        }
        out += l;
        out += i + 1 < t.rows.size() ? " \\\\\n" : "\n";
    }
    return out + "\\end{bmatrix}\n";
}

std::string markdownTable(const Table& t) {
    std::string head = "|", rule = "|";
    for (int j = 0; j < t.cols; ++j) {
        head += " " + std::to_string(j + 1) + " |";
        rule += "---:|";
    }
    std::string out = head + "\n" + rule + "\n";
    for (const auto& r : t.rows) {
        std::string l = "|";
        for (int j = 0; j < t.cols; ++j)
            l += " " + (j < static_cast<int>(r.size()) ? markdownCell(r[static_cast<std::size_t>(j)]) : std::string()) + " |";
        out += l + "\n";
    }
    return out;
}

std::string csvText(const Table& t) {
    std::string out;
    for (const auto& r : t.rows) {
        for (int j = 0; j < t.cols; ++j) {
            if (j > 0) out += ',';
            // The missing cells of a short row become empty fields, so every line has cols - 1
            // commas.
            if (j < static_cast<int>(r.size())) out += csvField(r[static_cast<std::size_t>(j)]);
        }
        out += "\r\n";
    }
    return out;
}

bool writesComplexList(std::string_view control, char area) {
    if (area == 'B')
        return control == "frmMain.cmdAEq" || control == "frmMain.cmdEigenValue" || control == "frmMain.cmdFourie" ||
               control == "frmMain.cmdFInv";
    if (area == 'C') return control == "frmMain.cmdHermite" || control == "frmMain.cmdCorFunc";
    return false;
}

std::string renderAs(std::string_view fmt, std::string_view matrixText, bool complexList) {
    // The format is checked before the text is split, so an unknown format is reported even for an
    // empty text.
    if (fmt != "fraction" && fmt != "latex" && fmt != "markdown" && fmt != "csv")
        throw CommandError(msg::kReportUnknownFormat);
    const Table t = splitMatrixText(matrixText);
    if (fmt == "fraction") return fractionTable(t);
    if (fmt == "latex") return latexMatrix(t, complexList);
    if (fmt == "markdown") return markdownTable(t);
    return csvText(t);
}

}  // namespace velmora::report
