// Fractions, the report forms of a matrix text and the step lists of the
// elimination commands.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/mattext.h"
#include "core/messages.h"
#include "fixture.h"
#include "linalg/gauss.h"
#include "report/fraction.h"
#include "report/render.h"
#include "report/steps.h"
#include "tests/japanese_text.h"

using namespace velmora;
using namespace velmora::report;
using velmora::testing::Desktop;

namespace {

// Splits a text at each '\n' with getline, so a trailing newline adds no empty last element, a
// '\r' would stay in its line, and an empty text gives an empty vector. The step tests compare
// whole lists this way.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

}  // namespace

// Each case puts one double through fractionText. Round-off of 1.1E-16 and -2E-13 becomes "0",
// while 1E-9 and 5E-11 stay decimals. A denominator of 999983 is kept but 1000003 is not. Values
// with no such fraction print up to 15 significant digits, with trailing zeros dropped (sqrt 2
// gives "1.4142135623731").
TEST(Fraction, TableOfValues) {
    struct Case {
        const char* what;
        double x;
        const char* text;
    };
    // The constant has 15 significant digits. It and M_PI expect the same text, so the printed
    // form cannot tell the two apart.
    const double pi = 3.14159265358979;  // the program's constant
    const Case cases[] = {
        {"0.6", 0.6, "3/5"},
        {"fifteen threes", .333333333333333, "1/3"},
        {"minus one and a half", -1.5, "-3/2"},
        {"round-off next to zero", 1.1E-16, "0"},
        {"negative round-off", -2E-13, "0"},
        {"small value stays a decimal", 1E-9, "1E-09"},
        {"tiny value above the tolerance", 5E-11, "5E-11"},
        {"0.1 + 0.2", 0.1 + 0.2, "3/10"},
        {"pi", pi, "3.14159265358979"},
        {"double pi", M_PI, "3.14159265358979"},
        {"square root of two", std::sqrt(2.0), "1.4142135623731"},
        {"huge", 1E20, "1E+20"},
        {"huge negative", -3.5E300, "-3.5E+300"},
        {"large whole number below 1E15", 123456789012345.0, "123456789012345"},
        {"integer", 7.0, "7"},
        {"negative integer", -42.0, "-42"},
        {"zero", 0.0, "0"},
        {"negative zero", -0.0, "0"},
        {"denominator near the limit", 1.0 / 999983, "1/999983"},
        {"denominator beyond the limit", 1.0 / 1000003, "9.99997000009E-07"},
        {"mixed value", 22.0 / 7, "22/7"},
        {"one seventh after arithmetic", (1.0 / 7) * 3 - 2.0 / 7, "1/7"},
        {"infinite", INFINITY, ""},
    };
    // A non-finite value only checks that toFraction gives no value. fractionText is never called
    // on it, and the case's text field is not used.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!std::isfinite(c.x)) {
            EXPECT_FALSE(toFraction(c.x).has_value());
            continue;
        }
        EXPECT_EQ(fractionText(c.x), c.text);
    }
    // The sign rides on the numerator: -0.6 gives p = -3 and q = 5, not 3 over -5.
    const auto f = toFraction(-0.6);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->p, -3);
    EXPECT_EQ(f->q, 5);
}

// One text rendered four ways. The leading space and ".6" are the forms the program writes. LaTeX
// gives \frac and "\times 10^{}". Markdown numbers its columns and aligns them right. CSV writes
// plain decimals (0.6, -0.25). The fraction form pads each column to its widest cell and puts two
// spaces between columns: "-2" is padded to the width of "-1/4".
TEST(Render, TwoByThreeWithFractionAndNegative) {
    // .6 = 3/5, -2 and a decimal that is no fraction
    const std::string text = " .6\t-2\t 1.5E-07\r\n 1\t-.25\t 3.14159265358979\r\n";
    EXPECT_EQ(renderAs("latex", text),
              "\\begin{bmatrix}\n"
              "\\frac{3}{5} & -2 & 1.5 \\times 10^{-7} \\\\\n"
              "1 & -\\frac{1}{4} & 3.14159265358979\n"
              "\\end{bmatrix}\n");
    EXPECT_EQ(renderAs("markdown", text),
              "| 1 | 2 | 3 |\n"
              "|---:|---:|---:|\n"
              "| 3/5 | -2 | 1.5E-07 |\n"
              "| 1 | -1/4 | 3.14159265358979 |\n");
    EXPECT_EQ(renderAs("csv", text), "0.6,-2,1.5E-07\r\n1,-0.25,3.14159265358979\r\n");
    EXPECT_EQ(renderAs("fraction", text),
              "3/5    -2           1.5E-07\n"
              "  1  -1/4  3.14159265358979\n");
}

TEST(Render, ComplexListInLatex) {
    // The flag reads each two-column row as a real part and an imaginary part. A zero part is left
    // out, a unit imaginary part is written as a bare i ("-.5, -1" gives "-\frac{1}{2} -
    // \mathrm{i}"), and each row becomes one line of a single column.
    const std::string roots = " 1\t 2\r\n-.5\t-1\r\n 0\t 1\r\n 3\t 0\r\n 0\t-.5\r\n";
    EXPECT_EQ(renderAs("latex", roots, true),
              "\\begin{bmatrix}\n"
              "1 + 2\\mathrm{i} \\\\\n"
              "-\\frac{1}{2} - \\mathrm{i} \\\\\n"
              "\\mathrm{i} \\\\\n"
              "3 \\\\\n"
              "-\\frac{1}{2}\\mathrm{i}\n"
              "\\end{bmatrix}\n");
    // Not a complex list: two columns are kept
    EXPECT_EQ(renderAs("latex", " 1\t 2\r\n", false), "\\begin{bmatrix}\n1 & 2\n\\end{bmatrix}\n");
    // Three columns are never a complex list
    EXPECT_EQ(renderAs("latex", "1\t2\t3", true), "\\begin{bmatrix}\n1 & 2 & 3\n\\end{bmatrix}\n");
}

// Every character LaTeX gives a meaning to, in a text cell, comes out as
// itself: a bare & would start a new column, a bare % end the line.
TEST(Render, LatexEscapesEachSpecialCharacter) {
    // Each cell is the second cell of a one-row text "1\t<cell>". A cell that is no number is
    // wrapped in \text{} with every special character escaped, including a doubled one.
    struct Case {
        const char* cell;
        const char* latex;
    };
    const Case cases[] = {
        {"a&b", "\\text{a\\&b}"},
        {"50%", "\\text{50\\%}"},
        {"$x", "\\text{\\$x}"},
        {"#1", "\\text{\\#1}"},
        {"x_1", "\\text{x\\_1}"},
        {"{y}", "\\text{\\{y\\}}"},
        {"a~b", "\\text{a\\textasciitilde{}b}"},
        {"a^b", "\\text{a\\textasciicircum{}b}"},
        {"a\\b", "\\text{a\\textbackslash{}b}"},
        {"&&", "\\text{\\&\\&}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(renderAs("latex", std::string("1\t") + c.cell + "\r\n"),
                  std::string("\\begin{bmatrix}\n1 & ") + c.latex + "\n\\end{bmatrix}\n");
    }
}

// The empty line and the blanks-only line are dropped, so two rows remain. The width is the
// longest row, three cells. The missing third cell of the first row is empty in every form.
TEST(Render, TextValuesRaggedRowsAndRefusals) {
    // A value that is no number stays text (escaped for each form); a short
    // row gets empty cells.
    const std::string text = "1\tx_1\r\n\r\n  \t \r\n2\t3\t4,5|\"\r\n";
    // hasText is set because "x_1" is no number, so it is kept as text rather than read.
    const Table t = splitMatrixText(text);
    EXPECT_TRUE(t.hasText);
    EXPECT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.cols, 3);
    // LaTeX escapes the underscore and wraps the last cell, which holds a comma, a bar and a
    // quote, in \text{}.
    EXPECT_EQ(latexMatrix(t), "\\begin{bmatrix}\n1 & \\text{x\\_1} &  \\\\\n2 & 3 & \\text{4,5|\"}\n\\end{bmatrix}\n");
    // Only the bar needs escaping in Markdown, since it would otherwise split the cell.
    EXPECT_EQ(markdownTable(t), "| 1 | 2 | 3 |\n|---:|---:|---:|\n| 1 | x_1 |  |\n| 2 | 3 | 4,5\\|\" |\n");
    // CSV quotes the cell holding a comma and doubles its quote. "x_1" stays bare.
    EXPECT_EQ(csvText(t), "1,x_1,\r\n2,3,\"4,5|\"\"\"\r\n");
    // The fraction form leaves text as written and adds no trailing blanks: the first row ends
    // after "x_1" even though its third cell is empty.
    EXPECT_EQ(fractionTable(t), "1  x_1\n2    3  4,5|\"\n");

    struct Bad {
        const char* what;
        std::string fmt, text, message;
    };
    // 201 tab-ended cells in one row and 201 one-cell rows. Both get the same message, which names
    // the 200 × 200 limit and not the size of the input.
    std::string wide;
    for (int i = 0; i < 201; ++i) wide += "1\t";
    std::string tall;
    for (int i = 0; i < 201; ++i) tall += "1\r\n";
    const std::string tooLarge = std::string(msg::kReportTooLargeHead) + "200 行 × 200 列" + msg::kReportTooLargeTail;
    const Bad bad[] = {
        {"empty", "latex", "", msg::kReportEmpty},
        {"blanks only", "csv", " \t \r\n\r\n", msg::kReportEmpty},
        {"unknown format", "html", "1", msg::kReportUnknownFormat},
        {"201 columns", "fraction", wide, tooLarge},
        {"201 rows", "markdown", tall, tooLarge},
    };
    // A renderAs that returns is recorded as a failure. A throw of any type other than
    // CommandError leaves the test as an error.
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        try {
            renderAs(b.fmt, b.text);
            ADD_FAILURE() << "no refusal";
        } catch (const CommandError& e) {
            EXPECT_EQ(std::string(e.what()), b.message);
        }
    }
    // plainNumber accepts a D exponent, a leading dot and &H hex of either case. It rejects an
    // exponent with no digits, 8 after &O, and a lone dot.
    EXPECT_TRUE(plainNumber("-1.5D+3"));
    EXPECT_TRUE(plainNumber(".5"));
    EXPECT_FALSE(plainNumber("1e"));
    EXPECT_TRUE(plainNumber("&HfF"));
    EXPECT_FALSE(plainNumber("&O8"));
    // Blanks inside a number are skipped: "1 2" reads as 12, "- .5" as -0.5, and &H10 as 16.
    EXPECT_EQ(renderAs("csv", "1 2\t&H10\t- .5"), "12,16,-0.5\r\n");
    EXPECT_FALSE(plainNumber("."));
}

// Worked inverse of [[2,1],[1,3]]. Row 1 is divided by 2, giving 1 1/2 | 1/2 0. Subtracting it
// from row 2 leaves 0 5/2 | -1/2 1. Dividing by 5/2 and clearing row 1 yields the inverse
// (1/5)[[3,-1],[-1,2]]. The determinant is 5.
TEST(Steps, InverseOfTwoByTwo) {
    Desktop d;
    d.setA("2\t1\r\n1\t3");
    d.click("frmMain.cmdInverse");
    // The steps are recorded separately from the command. Both the result rebuilt from the record
    // and s.result must equal what the command wrote to B.
    const Steps s = recordSteps(StepsCommand::Inverse, d.A(), "");
    EXPECT_EQ(recordedResult(s), d.B());
    EXPECT_EQ(s.result, d.B());
    const std::vector<std::string> expected = {
        "逆行列の計算: A (2 行 × 2 列) の右に単位行列を付け加えて簡約します。しきい値は 1E-10 です。",
        "はじめの行列:",
        "    2  1  |  1  0",
        "    1  3  |  0  1",
        "",
        "(1) 第 1 列: 第 1 行の 2 をピボットに選ぶ。",
        "(2) 第 1 行を 2 で割る。",
        "(3) 第 2 行から第 1 行の 1 倍を引く。",
        "ピボット 1 の後の行列:",
        "    1  1/2  |   1/2  0",
        "    0  5/2  |  -1/2  1",
        "",
        "(4) 第 2 列: 第 2 行の 5/2 をピボットに選ぶ。",
        "(5) 第 2 行を 5/2 で割る。",
        "(6) 第 1 行から第 2 行の 1/2 倍を引く。",
        "ピボット 2 の後の行列:",
        "    1  0  |   3/5  -1/5",
        "    0  1  |  -1/5   2/5",
        "",
        "結果: 左の 2 列が単位行列になったので、右の 2 列が A の逆行列です (B に書かれる値)。",
        "     3/5  -1/5",
        "    -1/5   2/5",
    };
    EXPECT_EQ(lines(stepsText(s)), expected);
    // Giving the command by name must produce the same list as recording first and formatting
    // after.
    EXPECT_EQ(stepsText("inv", d.A(), ""), stepsText(s));
}

// Column 1 has 0 in row 1, so rows 1 and 2 are swapped before 2 becomes the pivot. Column 2 then
// has nothing above the threshold from row 2 down and is skipped. Column 3's pivot therefore sits
// in row 2. A swap or a skip is followed by a blank line, and a pivot by the matrix after it.
TEST(Steps, ExchangeAndSkippedColumn) {
    Desktop d;
    d.setA("0\t0\t1\r\n2\t4\t6\r\n0\t0\t3");
    d.click("frmMain.cmdGauss");
    const Steps s = recordSteps(StepsCommand::Gauss, d.A(), "");
    EXPECT_EQ(recordedResult(s), d.B());
    const std::vector<std::string> expected = {
        "Gauss-Jordan法: A (3 行 × 3 列) を簡約します。しきい値は 1E-10 です。",
        "はじめの行列:",
        "    0  0  1",
        "    2  4  6",
        "    0  0  3",
        "(1) 第 1 列: 第 1 行の値の絶対値がしきい値より小さいので、しきい値を超える最初の行、第 2 行と入れ替える。",
        "",
        "(2) 第 1 列: 第 1 行の 2 をピボットに選ぶ。",
        "(3) 第 1 行を 2 で割る。",
        "(4) 第 2 行から第 1 行の 0 倍を引く (変わらない)。",
        "(5) 第 3 行から第 1 行の 0 倍を引く (変わらない)。",
        "ピボット 1 の後の行列:",
        "    1  2  3",
        "    0  0  1",
        "    0  0  3",
        "(6) 第 2 列: 第 2 行から下にしきい値を超える値がないので、この列を飛ばす。",
        "",
        "(7) 第 3 列: 第 2 行の 1 をピボットに選ぶ。",
        "(8) 第 2 行を 1 で割る。",
        "(9) 第 1 行から第 2 行の 3 倍を引く。",
        "(10) 第 3 行から第 2 行の 3 倍を引く。",
        "ピボット 2 の後の行列:",
        "    1  2  0",
        "    0  0  1",
        "    0  0  0",
        "",
        "結果: 簡約した行列です (B に書かれる値)。",
        "    1  2  0",
        "    0  0  1",
        "    0  0  0",
    };
    EXPECT_EQ(lines(stepsText(s)), expected);

    // The same matrix has no inverse: the list ends with the command's message.
    d.click("frmMain.cmdInverse");
    // The same rank-2 matrix has no inverse. The list's last line names the place where
    // elimination stopped and quotes the same message the command showed.
    const std::string inv = stepsText(recordSteps(StepsCommand::Inverse, d.A(), ""));
    EXPECT_EQ(lines(inv).back(), std::string("結果: 第 3 行第 3 列の値がしきい値より小さいので、") + msg::kNoInverse);
    EXPECT_EQ(d.lastMessage(), msg::kNoInverse);
}

// For many matrices and all three commands, the recorded final matrix is the
// text the command wrote, and the recorded operations replayed one by one on
// the starting matrix give each recorded matrix bit for bit.
TEST(Steps, RecordedResultIsWhatTheCommandWrote) {
    struct Case {
        const char* a;
        const char* b;
    };
    // These cases cover a zero first pivot, fractions, a pivot of 1E-11 (below the 1E-10
    // threshold) and a singular 4 × 4 whose second row is twice the first. They also include a 5 ×
    // 5 with a B of three columns.
    const Case cases[] = {
        {"0\t1\t2\r\n1\t0\t3\r\n4\t-3\t8", "1\r\n2\r\n3"},
        {"2\t1\r\n1\t3", "1\t0\r\n0\t1"},
        {".1\t.2\t.3\r\n.4\t.5\t.6\r\n.7\t.8\t1", "1\t2\r\n3\t4\r\n5\t6"},
        {"1E-11\t1\r\n1\t1", "2\r\n3"},
        {"1\t2\t3\t4\r\n2\t4\t6\t8\r\n1\t0\t1\t0\r\n0\t0\t0\t1", "1\r\n1\r\n1\r\n1"},
        {"3.7\t-1.25\t9\t0\t2\r\n1\t1\t1\t1\t1\r\n0\t2\t-7\t.5\t1E5\r\n4\t4\t4\t4\t3\r\n1\t0\t0\t0\t1",
         "1\t2\t3\r\n4\t5\t6\r\n7\t8\t9\r\n1\t1\t1\r\n0\t0\t1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        Desktop d;
        d.setA(c.a);
        d.setB(c.b);
        d.click("frmMain.cmdGauss");
        Steps g = recordSteps(StepsCommand::Gauss, d.A(), "");
        EXPECT_EQ(recordedResult(g), d.B());
        d.click("frmMain.cmdInverse");
        Steps inv = recordSteps(StepsCommand::Inverse, d.A(), "");
        // When the record gives no result, the command is expected to have left B empty.
        EXPECT_EQ(inv.result.empty() ? std::string() : recordedResult(inv), d.B());
        // B is set again because the inverse overwrote it, and AX=B reads it.
        d.setB(c.b);
        d.click("frmMain.cmdAXB");
        Steps x = recordSteps(StepsCommand::Axb, d.A(), d.B());
        EXPECT_EQ(x.result.empty() ? std::string() : recordedResult(x), d.C());

        // Replay the operations with the single-step routines.
        for (const Steps* s : {&g, &inv, &x}) {
            const GaussRecord& r = s->record;
            if (!s->eliminated) continue;
            Workspace ws;
            // replace takes the highest column and row indices, hence the minus ones. The record
            // stores the start matrix row by row (i * cols + j), while MatA is indexed column
            // first.
            ws.MatA.replace(r.cols - 1, r.rows - 1);
            ws.rowA = r.rows;
            ws.colA = r.cols;
            ws.eps = r.eps;
            for (int i = 0; i < r.rows; ++i)
                for (int j = 0; j < r.cols; ++j) ws.MatA(j, i) = r.start[static_cast<std::size_t>(i) * r.cols + j];
            for (const auto& op : r.ops) {
                ws.pivRow = op.row;
                ws.pivCol = op.col;
                // MatAExch is expected to return 1 when the recorded op is a swap and 0 when the
                // column is skipped. Either way it runs on the pivot row and column set just
                // above.
                if (op.kind == GaussRecord::Kind::Exchange) {
                    ASSERT_EQ(MatAExch(ws, r.eps), 1);
                } else if (op.kind == GaussRecord::Kind::Skip) {
                    ASSERT_EQ(MatAExch(ws, r.eps), 0);
                } else {
                    // Before each sweep, the replayed matrix must hold the recorded pivot at (col,
                    // row). This shows the replay and the record agree on where the pivot is.
                    ASSERT_EQ(ws.MatA(op.col, op.row), op.pivot);
                    MatASweap(ws);
                    for (int i = 0; i < r.rows; ++i)
                        for (int j = 0; j < r.cols; ++j)
                            ASSERT_EQ(std::memcmp(&ws.MatA(j, i), &op.matrix[static_cast<std::size_t>(i) * r.cols + j],
                                                  sizeof(double)),
                                      0);
                }
            }
        }
    }
}

TEST(Steps, RefusalsLimitsAndBadInput) {
    // Refusals name the command's message and give no result.
    struct Case {
        const char* what;
        StepsCommand c;
        std::string a, b, last;
    };
    // big has 1000 rows of three columns. eleven is the 11 × 11 identity, one row beyond the
    // 10-row limit.
    std::string big, eleven;
    for (int i = 0; i < 1000; ++i) big += "1\t2\t3\r\n";
    for (int i = 0; i < 11; ++i) {
        for (int j = 0; j < 11; ++j) eleven += (i == j ? "1\t" : "0\t");
        eleven += "\r\n";
    }
    const Case cases[] = {
        {"empty A, Gauss", StepsCommand::Gauss, "", "", std::string("結果: ") + msg::kGaussCmdNoData},
        {"empty A, inverse", StepsCommand::Inverse, "", "", std::string("結果: ") + msg::kNoInverse},
        {"not square", StepsCommand::Inverse, "1\t2\t3\r\n4\t5\t6", "", std::string("結果: ") + msg::kNoInverse},
        {"AX=B, A not square", StepsCommand::Axb, "1\t2", "1", std::string("結果: ") + msg::kAxbNoInverse},
        {"AX=B, rows differ", StepsCommand::Axb, "1", "1\r\n2", std::string("結果: ") + msg::kAxbUndefined},
        {"AX=B, singular", StepsCommand::Axb, "1\t1\r\n1\t1", "2\r\n2",
         std::string("結果: 第 2 行第 2 列の値がしきい値より小さいので、") + msg::kAxbNoSolution},
        {"non-numeric text is read as the command reads it", StepsCommand::Gauss, "x\ty", "",
         "    x  y"},  // placeholder, checked below
        {"1000 rows", StepsCommand::Gauss, big, "", "この行列はこの大きさを超えるので、手順は記録していません。"},
        {"not square, within the limit", StepsCommand::Inverse, "1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0", "",
         std::string("結果: ") + msg::kNoInverse},
        {"11 x 11 to invert", StepsCommand::Inverse, eleven, "", "この行列はこの大きさを超えるので、手順は記録していません。"},
        {"A and B wider than the limit together", StepsCommand::Axb,
         "1\t0\r\n0\t1", "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15\t16\t17\t18\t19\r\n1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1",
         "この行列 (付け加えた列を含めて 2 行 × 21 列) はこの大きさを超えるので、手順は記録していません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Steps s = recordSteps(c.c, c.a, c.b);
        const auto l = lines(stepsText(s));
        ASSERT_FALSE(l.empty());
        // rfind at position 0 is a prefix test that selects the non-numeric case. That case's last
        // field is not compared.
        if (std::string(c.what).rfind("non-numeric", 0) == 0) {
            // The reader gives 0 for a value without digits: no pivot, nothing changes.
            EXPECT_EQ(s.result, " 0\t 0\r\n");
            EXPECT_EQ(l.back(), "    0  0");
            continue;
        }
        // An oversized record states the 10 × 20 limit and gives the refusal as its third line.
        // Every other case ends with the command's message.
        if (s.record.tooLarge) {
            EXPECT_NE(stepsText(s).find("手順は 10 行 × 20 列までの行列について記録します"), std::string::npos);
            EXPECT_EQ(l[2], c.last);
        } else {
            EXPECT_EQ(l.back(), c.last);
        }
        // A refused command gives an empty result. A matrix that is only too large to record still
        // carries the command's result.
        EXPECT_TRUE(s.result.empty() || s.record.tooLarge);
    }

    // The capacity message of the reader is named; the command goes on with what was read.
    Capacities caps;
    // With the capacity of A's rows set to 2, only [[1,2],[3,4]] is read. It has full rank, so
    // Gauss gives the identity, and the list opens with the reader's message.
    caps.aTate = 2;
    const Steps s = recordSteps(StepsCommand::Gauss, "1\t2\r\n3\t4\r\n5\t6", "", caps);
    EXPECT_EQ(lines(stepsText(s)).front(), std::string("読み込み: ") + msg::kEnlargeA);
    EXPECT_EQ(s.result, " 1\t 0\r\n 0\t 1\r\n");

    // "det" names no steps command, so stepsText refuses it with CommandError.
    EXPECT_THROW(stepsText("det", "1", ""), CommandError);
    EXPECT_EQ(stepsCommand("frmMain.cmdAXB"), StepsCommand::Axb);
    EXPECT_FALSE(stepsCommand("aba").has_value());
}

// The engine asked for no record keeps its result; asked for one it gives the
// same bits and records nothing beyond its limit.
TEST(Steps, EngineRecordLimit) {
    Desktop d;
    Workspace& ws = d.ws;
    // Fills a rows × cols block with sine values plus 2 on the diagonal. Each run reloads it
    // because GaussA reduces MatA in place.
    auto load = [&](int rows, int cols) {
        ws.rowA = rows;
        ws.colA = cols;
        ws.eps = 1e-10;
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j) ws.MatA(j, i) = std::sin(1.0 + i * 7 + j * 3) + (i == j ? 2 : 0);
    };
    GaussRecord rec;
    // 11 rows exceed the 10-row limit. The record is marked too large and keeps no start and no
    // ops, yet the reduced matrix matches the run made without a record.
    load(11, 11);
    ASSERT_TRUE(GaussA(ws, ws.eps, &rec));
    EXPECT_TRUE(rec.tooLarge);
    EXPECT_TRUE(rec.ops.empty());
    EXPECT_TRUE(rec.start.empty());
    const std::string recorded = matText(ws.MatA, 0, 10, 0, 10);
    load(11, 11);
    GaussA(ws, ws.eps);
    EXPECT_EQ(matText(ws.MatA, 0, 10, 0, 10), recorded);

    // The same rec is passed again, so tooLarge being false shows the flag from the 11 × 11 run
    // does not carry over. A 10 × 20 matrix sits exactly at the limit and is recorded.
    load(10, 20);
    ASSERT_TRUE(GaussA(ws, ws.eps, &rec));
    EXPECT_FALSE(rec.tooLarge);
    EXPECT_EQ(rec.ops.size(), 10u);
    const std::string small = matText(ws.MatA, 0, 9, 0, 19);
    load(10, 20);
    GaussA(ws, ws.eps);
    EXPECT_EQ(matText(ws.MatA, 0, 9, 0, 19), small);
}

// The step lists in English: the same operations, numbers and matrices as the
// Japanese lists, in English words; the messages they quote as the catalogue
// gives them in English. Japanese stays the default.
TEST(Steps, EnglishLists) {
    Desktop d;
    d.setA("0\t0\t1\r\n2\t4\t6\r\n0\t0\t3");
    const Steps g = recordSteps(StepsCommand::Gauss, d.A(), "");
    // stepsText without a language must equal the Japanese list.
    EXPECT_EQ(stepsText(g), stepsText(g, Language::Japanese));
    const std::vector<std::string> expected = {
        "Gauss-Jordan elimination: A (3 rows × 3 columns) is row-reduced. Threshold: 1E-10.",
        "Starting matrix:",
        "    0  0  1",
        "    2  4  6",
        "    0  0  3",
        "(1) Column 1: the entry in row 1 is below the threshold in absolute value, so swap rows 1 and 2 (row 2 is the "
        "first with an entry above it).",
        "",
        "(2) Column 1: choose the entry 2 in row 1 as the pivot.",
        "(3) Divide row 1 by 2.",
        "(4) Subtract 0 times row 1 from row 2 (no change).",
        "(5) Subtract 0 times row 1 from row 3 (no change).",
        "Matrix after pivot 1:",
        "    1  2  3",
        "    0  0  1",
        "    0  0  3",
        "(6) Column 2: no entry from row 2 down exceeds the threshold, so skip this column.",
        "",
        "(7) Column 3: choose the entry 1 in row 2 as the pivot.",
        "(8) Divide row 2 by 1.",
        "(9) Subtract 3 times row 2 from row 1.",
        "(10) Subtract 3 times row 2 from row 3.",
        "Matrix after pivot 2:",
        "    1  2  0",
        "    0  0  1",
        "    0  0  0",
        "",
        "Result: the reduced row echelon form of A (the values written to B).",
        "    1  2  0",
        "    0  0  1",
        "    0  0  0",
    };
    EXPECT_EQ(lines(stepsText(g, Language::English)), expected);
    EXPECT_EQ(stepsText("gauss", d.A(), "", Language::English), stepsText(g, Language::English));

    // A negative factor is added; the solution of AX=B with one column of B.
    const Steps x = recordSteps(StepsCommand::Axb, "1\t1\r\n-1\t1", "2\r\n0");
    const auto xl = lines(stepsText(x, Language::English));
    EXPECT_EQ(xl.front(),
              "Solution of AX=B: [A | B] is row-reduced; A has 2 rows × 2 columns and B 1 column. Threshold: 1E-10.");
    EXPECT_NE(std::find(xl.begin(), xl.end(), "(3) Add 1 times row 1 to row 2."), xl.end());
    EXPECT_EQ(xl[xl.size() - 3], "Result: [I | X]; the right column is the solution X (the values written to C).");
    EXPECT_EQ(xl[xl.size() - 2], "    1");
    EXPECT_EQ(xl.back(), "    1");

    // Closing lines and refusals, with the catalogue's message in English.
    const std::string singular = lines(stepsText(recordSteps(StepsCommand::Inverse, d.A(), ""), Language::English)).back();
    EXPECT_EQ(singular, "Result: the entry in row 3, column 3 is below the threshold. " +
                            msg::localize(msg::kNoInverse, Language::English));
    // When the rows of A and B differ, the list is only the title and the result line.
    EXPECT_EQ(lines(stepsText(recordSteps(StepsCommand::Axb, "1", "1\r\n2"), Language::English)),
              (std::vector<std::string>{"Solution of AX=B",
                                        "Result: " + msg::localize(msg::kAxbUndefined, Language::English)}));
    Capacities caps;
    caps.aTate = 2;
    EXPECT_EQ(lines(stepsText(recordSteps(StepsCommand::Gauss, "1\t2\r\n3\t4\r\n5\t6", "", caps), Language::English)).front(),
              "Reading: " + msg::localize(msg::kEnlargeA, Language::English));
    // An 11 × 11 matrix with 3 on the diagonal and 1 elsewhere is refused before any step, giving
    // a three-line list.
    std::string eleven;
    for (int i = 0; i < 11; ++i) {
        for (int j = 0; j < 11; ++j) eleven += (i == j ? "3\t" : "1\t");
        eleven += "\r\n";
    }
    EXPECT_EQ(lines(stepsText(recordSteps(StepsCommand::Inverse, eleven, ""), Language::English)),
              (std::vector<std::string>{
                  "Inverse matrix",
                  "Steps are recorded for matrices of up to 10 rows × 20 columns (for the inverse and the solution of "
                  "AX=B, including the appended columns).",
                  "This matrix exceeds this size, so no steps were recorded.",
              }));
    // A has 2 columns and B has 19, so [A | B] is 2 × 21, one column over the limit of 20.
    const Steps wide = recordSteps(StepsCommand::Axb, "1\t0\r\n0\t1",
                                   "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15\t16\t17\t18\t19\r\n"
                                   "1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1");
    EXPECT_EQ(lines(stepsText(wide, Language::English))[2],
              "This matrix (2 rows × 21 columns, including the appended columns) exceeds this size, so no steps were "
              "recorded.");

    // No Japanese word in any English list, whatever the command and outcome.
    const char* texts[] = {"2\t1\r\n1\t3", "0\t0\t1\r\n2\t4\t6\r\n0\t0\t3", "1\t2\r\n2\t4", "", "1\t2\t3", "x"};
    for (const char* a : texts)
        for (StepsCommand c : {StepsCommand::Gauss, StepsCommand::Inverse, StepsCommand::Axb}) {
            const std::string en = stepsText(recordSteps(c, a, "1\r\n2"), Language::English);
            EXPECT_EQ(velmora::testing::firstJapanese(en), 0u) << en;
            EXPECT_NE(velmora::testing::firstJapanese(stepsText(recordSteps(c, a, "1\r\n2"))), 0u);
        }
    EXPECT_EQ(velmora::testing::firstJapanese(stepsText(wide, Language::English)), 0u);
}
