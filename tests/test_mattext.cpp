/*
 * Tests how matrices turn into text and back. textVal reads the leading number of a string, and
 * numText writes a double in a fixed form with a sign slot. matText joins a block of store cells
 * into TAB- and line-end-separated text, and readMatrixText parses such text into a Store under
 * the capacity rules A, B and C. Random cases with fixed seeds check that the short and general
 * readers agree bit for bit, and that writing then reading gives the same text back. The last test
 * drives reading through the Desktop fixture with very large inputs.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <random>

#include "core/errors.h"
#include "core/mattext.h"
#include "core/messages.h"
#include "fixture.h"

using namespace velmora;
using velmora::testing::Desktop;

// Blanks, TABs and LF are skipped inside a number ("1 2" is 12, " \t\n-1\n0" is -10), while a
// comma or CR ends it. D works like E as the exponent mark, and &H and &O read hex and octal. A
// bad digit ("&o8") or an unknown prefix ("&X1") gives 0.
TEST(TextVal, ReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"12abc", 12},   {"abc", 0},      {"1,5", 1},        {"1 2", 12},      {"- 3", -3},
        {"1.2.3", 1.2},  {"2E3", 2000},   {"2e-3", 0.002},   {"2D3", 2000},    {"1.5d+2", 150},
        {"+7", 7},       {".5", 0.5},     {"-.25", -0.25},   {"5.", 5},        {"", 0},
        {".", 0},        {"-", 0},        {"2E", 2},         {"2E+", 2},       {"3e\t1", 30},
        {"&H1F", 31},    {"&hff", 255},   {"&O17", 15},      {"&o8", 0},       {"&X1", 0},
        {" \t\n-1\n0", -10}, {"1\r2", 1}, {"１２", 0},       {"0.1", 0.1},     {"007", 7},
    };
    // The failing text is printed in quotes so that an empty or blank case can still be seen.
    for (const auto& c : cases) EXPECT_EQ(textVal(c.text), c.value) << '"' << c.text << '"';
}

// Plain numbers are read by a short way; a blank after the number sends the
// same text the general way, which must give the same bits.
TEST(TextVal, PlainNumbersReadAsTheGeneralWay) {
    // Hand-picked edges: doubled signs, bare points, subnormals, overflow, underflow and a digit
    // run longer than a double can hold.
    std::vector<std::string> texts = {"0",     "-0",      "+0",     "+-5",     "-+5",    "007",    "1.",
                                      "1.5",   "-1.5E-05", "2e+300", "2E-310",  "1e400",  "-1E-400", "12345678901234567890123",
                                      "0.1",   "+.5",     "9.999999999999999E+307", "4.9e-324", "1e-324",
                                      ".5",    "-.25E-3", "5.",     ".",       "-.",     "1.e5",   ".e5"};
    // The fixed seed makes the 2000 random cases the same on every run.
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> u(-1, 1);
    std::uniform_int_distribution<int> e(-320, 308);
    char buf[64];
    for (int k = 0; k < 2000; ++k) {
        // A factor in (-1,1) times 10 to a power from -320 to 308 covers magnitudes from subnormal
        // up to near DBL_MAX.
        const double x = u(rng) * std::pow(10.0, e(rng));
        // Three printf forms rotate, so lower and upper exponent letters, 17 to 21 digits and a
        // forced + sign all appear.
        std::snprintf(buf, sizeof buf, k % 3 == 0 ? "%.17g" : (k % 3 == 1 ? "%.15G" : "%+.20e"), x);
        texts.push_back(buf);
        // For a negative x, substr(1) drops the minus, so "-.25" is also tried as ".25".
        texts.push_back(numText(x).substr(1));  // as the program writes it: ".5", not "0.5"
        texts.push_back(numText(x));
    }
    for (const std::string& t : texts) {
        const double fast = textVal(t), general = textVal(t + " ");
        // memcmp compares the bits, so a -0 against +0 mismatch fails here where == would pass.
        EXPECT_EQ(std::memcmp(&fast, &general, sizeof(double)), 0) << '"' << t << "\": " << fast << " and " << general;
    }
    // A second sign ends the number before any digit, so the result is 0.
    EXPECT_EQ(textVal("+-5"), 0);
}

// Overflow clamps to plus or minus DBL_MAX, even for a huge exponent, 400 nines or 300 hex digits.
// Values below the smallest subnormal become 0.
TEST(TextVal, OutOfRangeNeverGivesInfinity) {
    EXPECT_EQ(textVal("1E400"), DBL_MAX);
    EXPECT_EQ(textVal("-1e400"), -DBL_MAX);
    EXPECT_EQ(textVal("1E99999999999999999999"), DBL_MAX);
    EXPECT_EQ(textVal("1E-400"), 0.0);
    EXPECT_EQ(textVal("0e999999"), 0.0);
    EXPECT_EQ(textVal("0.000001e-400"), 0.0);
    EXPECT_TRUE(std::isfinite(textVal(std::string(400, '9'))));
    EXPECT_EQ(textVal("&H" + std::string(300, 'F')), DBL_MAX);
    EXPECT_EQ(textVal("4.9e-324"), 4.9e-324);  // the smallest subnormal is still a number
}

// A positive value gets a leading blank that a minus replaces, and -0 writes as " 0". A zero
// before the point is dropped. Up to 15 significant digits are kept, so 0.1+0.2 gives " .3". E
// form with a signed exponent of at least two digits is used from 1e15 up and below 1e-4.
TEST(NumText, FormsOfNumbers) {
    struct Case {
        double x;
        const char* text;
    } cases[] = {
        {3, " 3"},          {-0.25, "-.25"},         {0, " 0"},
        {-0.0, " 0"},       {0.5, " .5"},            {1024, " 1024"},
        {1.0 / 3, " .333333333333333"},              {2.0 / 3, " .666666666666667"},
        {123456789012345, " 123456789012345"},       {1e15, " 1E+15"},
        {-1.5e20, "-1.5E+20"},                        {0.0001, " .0001"},
        {0.00001, " 1E-05"},                          {1.25e-7, " 1.25E-07"},
        {1e100, " 1E+100"},                           {DBL_MAX, " 1.79769313486232E+308"},
        {0.1 + 0.2, " .3"},                           {-12.5, "-12.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(numText(c.x), c.text) << c.x;
}

TEST(NumText, RefusesNonFiniteValues) {
    EXPECT_THROW(numText(INFINITY), NonFiniteError);
    EXPECT_THROW(numText(-INFINITY), NonFiniteError);
    EXPECT_THROW(numText(NAN), NonFiniteError);
}

// A relative tolerance of 1e-14 fits 15 written digits. The second check shows that writing a
// read-back value gives the same text again.
TEST(NumText, ReadsBackToFifteenDigits) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mant(-10, 10);
    std::uniform_int_distribution<int> ex(-30, 30);
    for (int i = 0; i < 2000; ++i) {
        double x = mant(rng) * std::pow(10.0, ex(rng));
        double back = textVal(numText(x));
        EXPECT_NEAR(back, x, std::fabs(x) * 1e-14) << numText(x);
        EXPECT_EQ(numText(back), numText(x));
    }
}

// replace(3,3) makes indices 0..3. The arguments of matText are the row range and then the column
// range. true drops the final line end, a reversed range gives "", and row 4 is outside the store.
TEST(MatText, IdentityAndForms) {
    Store s;
    s.replace(3, 3);
    s(0, 0) = 1;
    s(1, 1) = 1;
    EXPECT_EQ(matText(s, 0, 1, 0, 1), " 1\t 0\r\n 0\t 1\r\n");
    EXPECT_EQ(matText(s, 0, 1, 0, 1, true), " 1\t 0\r\n 0\t 1");
    EXPECT_EQ(matText(s, 0, -1, 0, 1), "");
    EXPECT_EQ(matText(s, 1, 1, 1, 1), " 1\r\n");
    EXPECT_THROW(matText(s, 0, 4, 0, 1), StoreRangeError);
    s(2, 2) = NAN;
    EXPECT_THROW(matText(s, 0, 2, 0, 2), NonFiniteError);
}

namespace {
// cells[i][j] is row i, column j, and it is checked as s(j, i).
struct ReadCase {
    const char* name;
    std::string text;
    int rows, cols;
    std::vector<std::vector<double>> cells;  // leading cells of each stored row
};
}  // namespace

// cols is the count of the last row read. A doubled or trailing TAB adds no column, and a line of
// only blanks and TABs is skipped.
TEST(Reader, Cases) {
    const ReadCase cases[] = {
        {"two rows, no final line end", "1\t2\r\n3\t4", 2, 2, {{1, 2}, {3, 4}}},
        {"blank inside a value", "1 2", 1, 1, {{12}}},
        {"double TAB", "1\t\t2", 1, 2, {{1, 2}}},
        {"blank line of spaces and TABs skipped", "1\t2\r\n \t \r\n3\t4\r\n", 2, 2, {{1, 2}, {3, 4}}},
        {"cols from the last row", "1\t2\t3\r\n4\t5", 2, 2, {{1, 2, 3}, {4, 5}}},
        {"letters", "abc", 1, 1, {{0}}},
        {"LF alone", "1\t2\n3\t4\n", 2, 2, {{1, 2}, {3, 4}}},
        {"CR alone", "1\t2\r3\t4\r", 2, 2, {{1, 2}, {3, 4}}},
        {"TAB after the last value", "1\t2\t\r\n", 1, 2, {{1, 2}}},
        {"leading TABs and blanks", "\t 5\t  6 \r\n", 1, 2, {{5, 6}}},
        {"empty", "", 0, 0, {}},
        {"only line ends", "\r\n\r\n \n", 0, 0, {}},
        {"full-width blank is a value", "\xE3\x80\x80", 1, 1, {{0}}},
        // A byte-order mark an editor wrote first is skipped; elsewhere it is an ordinary character.
        {"byte-order mark first", "\xEF\xBB\xBF" "1\t2\r\n3\t4", 2, 2, {{1, 2}, {3, 4}}},
        {"byte-order mark inside", "1\t\xEF\xBB\xBF" "2", 1, 2, {{1, 0}}},
    };
    for (const auto& c : cases) {
        // A 10x10 store with capacity 10 hits no limit here, so every read must return true.
        Store s("MatA");
        s.replace(10, 10);
        int rows = -1, cols = -1;
        EXPECT_TRUE(readMatrixText(c.text, s, rows, cols, ReadRule::A, 10, 10)) << c.name;
        EXPECT_EQ(rows, c.rows) << c.name;
        EXPECT_EQ(cols, c.cols) << c.name;
        for (std::size_t i = 0; i < c.cells.size(); ++i)
            for (std::size_t j = 0; j < c.cells[i].size(); ++j) EXPECT_EQ(s(j, i), c.cells[i][j]) << c.name;
    }
}

// Reading does not clear the store: "0" changes only (0,0), and the 9 from the earlier 3x3 text
// stays at (2,2).
TEST(Reader, ShorterMatrixLeavesOldCells) {
    Store s("MatA");
    s.replace(5, 5);
    int r, c;
    readMatrixText("1\t2\t3\r\n4\t5\t6\r\n7\t8\t9", s, r, c, ReadRule::A, 5, 5);
    readMatrixText("0", s, r, c, ReadRule::A, 5, 5);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(s(0, 0), 0);
    EXPECT_EQ(s(2, 2), 9);
}

// The last two arguments are the row and column capacities (2 and 3). false means the reader
// stopped.
TEST(Reader, CapacityOfA) {
    Store s("MatA");
    s.replace(3, 2);
    int r, c;
    // exactly memATate rows: read in full, then stopped
    EXPECT_FALSE(readMatrixText("1\r\n2", s, r, c, ReadRule::A, 2, 3));
    EXPECT_EQ(r, 2);
    EXPECT_EQ(s(0, 1), 2);
    // three rows with room for two: stops after two
    EXPECT_FALSE(readMatrixText("1\r\n2\r\n3", s, r, c, ReadRule::A, 2, 3));
    EXPECT_EQ(r, 2);
    // a row of exactly memAYoko values passes; a TAB after it stops
    EXPECT_TRUE(readMatrixText("1\t2\t3", s, r, c, ReadRule::A, 2, 3));
    EXPECT_EQ(c, 3);
    // The stopped second row is not counted, so r and c keep the first row's 1 and 1.
    EXPECT_FALSE(readMatrixText("9\r\n1\t2\t3\t", s, r, c, ReadRule::A, 2, 3));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(c, 1);
    // zero rows of capacity: even the empty text stops at once
    EXPECT_FALSE(readMatrixText("", s, r, c, ReadRule::A, 0, 3));
    EXPECT_EQ(r, 0);
}

// Under rule B, one row and one column past the given capacity still go into the store, which
// holds 0..2, before the stop.
TEST(Reader, CapacityOfB) {
    Store s("MatB");
    s.replace(2, 2);  // rows 0..2, columns 0..2
    int r, c;
    EXPECT_FALSE(readMatrixText("1\r\n2\r\n3\r\n4", s, r, c, ReadRule::B, 2, 2));
    EXPECT_EQ(r, 3);  // the third row is stored in full, then the message
    EXPECT_EQ(s(0, 2), 3);
    EXPECT_FALSE(readMatrixText("1\t2\t3", s, r, c, ReadRule::B, 2, 2));
    EXPECT_EQ(c, 3);  // memBYoko + 1 values still fit the store
    EXPECT_EQ(s(2, 0), 3);
    s(0, 1) = 42;
    // Four values exceed even the store, so the reader stops on the first row, reports 0 rows and
    // leaves the 42 in place.
    EXPECT_FALSE(readMatrixText("1\t2\t3\t4\r\n5", s, r, c, ReadRule::B, 2, 2));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(s(0, 1), 42);  // the row after the stop is not read
    EXPECT_TRUE(readMatrixText("1\t2\r\n3\t4", s, r, c, ReadRule::B, 2, 2));
}

// Rule C is not limited by its 200 capacities. Text that runs past the store's 0..1 range throws
// CommandError instead of returning false.
TEST(Reader, COutsideItsStoreStopsTheCommand) {
    Store s("MatC");
    s.replace(1, 1);
    int r, c;
    EXPECT_TRUE(readMatrixText("1\t2\r\n3\t4", s, r, c, ReadRule::C, 200, 200));
    EXPECT_THROW(readMatrixText("1\t2\t3", s, r, c, ReadRule::C, 200, 200), CommandError);
    EXPECT_THROW(readMatrixText("1\r\n2\r\n3", s, r, c, ReadRule::C, 200, 200), CommandError);
}

// The values are compared through numText, since text keeps 15 digits, not every bit. The last
// check shows that a second write gives identical text.
TEST(Reader, RoundTripOfMatText) {
    std::mt19937_64 rng(11);
    std::normal_distribution<double> val(0, 1e3);
    Store s("MatA"), t("MatA");
    s.replace(20, 20);
    t.replace(20, 20);
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 5; ++j) s(j, i) = val(rng);
    int r, c;
    std::string text = matText(s, 0, 6, 0, 4);
    ASSERT_TRUE(readMatrixText(text, t, r, c, ReadRule::A, 20, 20));
    EXPECT_EQ(r, 7);
    EXPECT_EQ(c, 5);
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 5; ++j) EXPECT_EQ(numText(t(j, i)), numText(s(j, i)));
    EXPECT_EQ(matText(t, 0, 6, 0, 4), text);
}

// setA gives A's text and p.setMatA reads it into ws. A million TABs give 0 rows, a million LFs
// are skipped as blank lines, and the invalid bytes count as a value, giving 2 columns.
TEST(Reader, HostileTextsEndAtACapacity) {
    Desktop d;
    // a line of a million TABs, a million empty lines, bytes that are not UTF-8
    d.setA(std::string(1000000, '\t'));
    d.p.setMatA();
    EXPECT_EQ(d.ws.rowA, 0);
    d.setA(std::string(1000000, '\n') + "5");
    d.p.setMatA();
    EXPECT_EQ(d.ws.rowA, 1);
    EXPECT_EQ(d.ws.MatA(0, 0), 5);
    d.setA("\xff\xfe\x80\t1\r\n");
    d.p.setMatA();
    EXPECT_EQ(d.ws.colA, 2);
    // a million values on one line: stops at A's column capacity with its message
    std::string wide;
    for (int i = 0; i < 1000000; ++i) wide += "1\t";
    d.setA(wide);
    d.p.setMatA();
    // The wide line stops with kEnlargeA, and no row is counted.
    EXPECT_EQ(d.lastMessage(), msg::kEnlargeA);
    EXPECT_EQ(d.ws.rowA, 0);
    // 20 MiB of '7' is one value that overflows and clamps to DBL_MAX.
    d.setB(std::string(20 * 1024 * 1024, '7'));
    d.p.setMatB();
    EXPECT_EQ(d.ws.rowB, 1);
    EXPECT_EQ(d.ws.MatB(0, 0), DBL_MAX);
}
