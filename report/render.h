#pragma once
// A matrix text in the forms a report needs: aligned fractions, a LaTeX
// bmatrix, a Markdown table and CSV. The text is split as the readers split it
// (values between TAB, CR and LF; blanks around a value dropped; lines without
// a value skipped); a value that is not a plain number is kept as its text.

#include <string>
#include <string_view>
#include <vector>

namespace velmora::report {

// The renderers show at most this many rows and columns.
inline constexpr int kMaxRenderRows = 200;
inline constexpr int kMaxRenderCols = 200;

struct Cell {
    std::string text;      // the value's text as typed (blanks around it dropped)
    double value = 0;      // its number, when numeric
    bool numeric = false;  // the whole text is a plain number
};

struct Table {
    std::vector<std::vector<Cell>> rows;  // rows as found; they may differ in length
    int cols = 0;                         // the longest row
    bool hasText = false;                 // some value is not a plain number
};

// Splits a matrix text. Throws CommandError with a clear message for a text
// without any value or one beyond kMaxRenderRows x kMaxRenderCols (it stops
// reading as soon as it knows).
Table splitMatrixText(std::string_view text);

// Whether the text of one value is a plain number, blanks aside: sign, digits
// with at most one point, an exponent with E or D; or &H hex, &O octal.
bool plainNumber(std::string_view text);

// Aligned columns of fractions (decimals where a value is no fraction), one
// line per row, each line ended by LF.
std::string fractionTable(const Table& t);
// A LaTeX bmatrix: \frac{p}{q} for fractions, 1.5 \times 10^{-7} for powers of
// ten. A complex list (two columns: real and imaginary part) becomes one
// column of a + b\mathrm{i}.
std::string latexMatrix(const Table& t, bool complexList = false);
// A Markdown table with a header of column numbers, values as fractions.
std::string markdownTable(const Table& t);
// Comma-separated values as decimals (a spreadsheet would read 3/5 as a date),
// text values quoted where needed; lines ended by CR LF.
std::string csvText(const Table& t);

// Whether the command of a control ("frmMain.cmdAEq") writes a list of complex
// numbers, one per line as real part TAB imaginary part, into the text of
// area 'B' or 'C': roots, eigenvalues, Fourier transforms, the Hermitian
// product and the cross-correlation function.
bool writesComplexList(std::string_view control, char area);

// The entry point for velmora-cli's --format: fmt is "fraction", "latex",
// "markdown" or "csv". Throws CommandError with a Japanese message for another
// format, an empty text or a matrix too large to show.
std::string renderAs(std::string_view fmt, std::string_view matrixText, bool complexList = false);

}  // namespace velmora::report
