#pragma once
// Matrix text: the TAB-separated, line-per-row text form of a matrix, and the
// conversions between one value's text and a double.

#include <string>
#include <string_view>

#include "core/store.h"

namespace velmora {

// The numeric value of one value's text. Blanks, TABs and LFs are skipped; the
// longest leading number is taken (sign, digits with one point, exponent with
// E or D; &H hex and &O octal integers); no digits gives 0. A number beyond the
// range of a double gives the largest finite double of its sign, one too small
// gives 0.
double textVal(std::string_view text);

// The text of a number: a leading blank for x >= 0 (a minus sign otherwise), at
// most 15 significant digits, no zero before the point, scientific notation
// (1.5E-07, 1E+15) below 1E-4 and from 1E15 on. Throws NonFiniteError for an
// infinite or undefined x.
std::string numText(double x);
// Appends numText(x) to out.
void appendNumText(std::string& out, double x);

// The digits numText writes: the application's 15 significant digits, or the
// shortest text that reads back as the same double (velmora-cli's JSON and
// CSV output, so that numbers pass through other programs unchanged). Set
// once before a run; the application never changes it.
enum class NumDigits { Fifteen, Shortest };
void setNumDigits(NumDigits digits);

// The text of rows r0..r1 and columns c0..c1 of a store: TAB between values,
// CR LF after each row except, with openEnd, the last. Throws StoreRangeError
// for a block outside the store and NonFiniteError for a non-finite value.
std::string matText(const Store& store, int r0, int r1, int c0, int c1, bool openEnd = false);

// The first value of a matrix text that holds a blank between its characters,
// a comma or a character beyond ASCII, which the reader joins (1 2 3 reads as
// 123) or stops at (1,5 reads as 1): its row and column as the reader counts
// them, its text and what it holds. A byte-order mark first is skipped, as
// the reader skips it.
struct JoinedValue {
    enum class What { Blank, Comma, NonAscii };
    int row = 0, col = 0;
    std::string text;
    What what = What::Blank;
};
bool firstJoinedValue(std::string_view text, JoinedValue& found);

// How a reader tests capacities.
enum class ReadRule { A, B, C };

// Reads a matrix text into a store and sets rows and cols as it goes. Returns
// false when the capacity test stopped the reading (the caller shows the
// message), true otherwise. With ReadRule::C a value outside the store throws
// CommandError with the C capacity message.
bool readMatrixText(std::string_view text, Store& store, int& rows, int& cols, ReadRule rule,
                    int memTate, int memYoko);

}  // namespace velmora
