// Row statistics, fluctuation and the paired statistics of A and B.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/mattext.h"
#include "core/messages.h"
#include "core/parallel.h"
#include "fixture.h"
#include "stats/paired.h"

using namespace velmora;
using velmora::testing::Desktop;

namespace {

// The values of a matrix text, row by row (TAB and CR LF separated).
std::vector<std::vector<double>> values(const std::string& text) {
    std::vector<std::vector<double>> rows(1);
    std::string cell;
    auto flushCell = [&] {
        if (!cell.empty()) rows.back().push_back(textVal(cell));
        cell.clear();
    };
    for (char c : text) {
        if (c == '\t') {
            flushCell();
        } else if (c == '\r') {
        } else if (c == '\n') {
            flushCell();
            rows.emplace_back();
        } else {
            cell.push_back(c);
        }
    }
    flushCell();
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

bool endsWithCrLf(const std::string& s) { return s.size() >= 2 && s.substr(s.size() - 2) == "\r\n"; }

}  // namespace

// ---- mean, variance, standard deviation -------------------------------------

TEST(RowStatistics, ExamplesTable) {
    struct Case {
        const char* a;
        const char* control;
        const char* b;
    } cases[] = {
        {"5", "frmMain.cmdMean", " 5\r\n"},
        {"5", "frmMain.cmdVar", " 0\r\n"},
        {"5", "frmMain.cmdStd", " 0\r\n"},
        {"1\t2\t3\r\n4\t6\t8", "frmMain.cmdMean", " 2\r\n 6\r\n"},
        {"1\t2\t3\r\n4\t6\t8", "frmMain.cmdVar", " .666666666666667\r\n 2.66666666666667\r\n"},
        {"1\t2\t3\r\n4\t6\t8", "frmMain.cmdStd", " .816496580927726\r\n 1.63299316185545\r\n"},
        {"1\r\n2\r\n-3", "frmMain.cmdMean", " 1\r\n 2\r\n-3\r\n"},
        {"1\r\n2\r\n-3", "frmMain.cmdVar", " 0\r\n 0\r\n 0\r\n"},
        {"-1\t-4", "frmMain.cmdMean", "-2.5\r\n"},
        {"-1\t-4", "frmMain.cmdVar", " 2.25\r\n"},
        {"-1\t-4", "frmMain.cmdStd", " 1.5\r\n"},
    };
    for (const auto& c : cases) {
        Desktop d;
        d.setA(c.a);
        d.setB("old");
        d.click(c.control);
        EXPECT_EQ(d.B(), c.b) << c.control << " of " << c.a;
        EXPECT_TRUE(d.messages().empty()) << c.control << " of " << c.a;
    }
}

TEST(RowStatistics, RefusalsLeaveBAsItWas) {
    struct Case {
        const char* a;
        const char* message;
    } cases[] = {
        {"", msg::kShapeInvalid},
        {" \r\n\t\r\n", msg::kShapeInvalid},
        {"1E308\t1E308", msg::kNonFinite},  // the row sum overflows
    };
    for (const char* control : {"frmMain.cmdMean", "frmMain.cmdVar", "frmMain.cmdStd"}) {
        for (const auto& c : cases) {
            Desktop d;
            d.setA(c.a);
            d.setB("keep");
            d.click(control);
            EXPECT_EQ(d.messages(), std::vector<std::string>{c.message}) << control << " of " << c.a;
            EXPECT_EQ(d.B(), "keep");
        }
    }
}

// ---- fluctuation ------------------------------------------------------------

TEST(Fluctuation, OneToFourGivesOne) {
    Desktop d;
    d.setA("1\r\n2\r\n3\r\n4\r\n");
    d.setB("5\t6\r\n7\t8");
    d.p.setMatB();  // rowB, colB = 2, 2 must survive
    d.click("frmMain.cmdFluc");
    ASSERT_TRUE(d.messages().empty()) << d.lastMessage();
    const std::string head = "A のゆらぎ\r\n";
    ASSERT_EQ(d.B().substr(0, head.size()), head);
    EXPECT_FALSE(endsWithCrLf(d.B()));
    EXPECT_NEAR(textVal(d.B().substr(head.size())), 1.0, 1e-12);
    // the power spectrum and the scaled imaginary parts stay in B's store
    const double power[] = {6.25, 0.5, 0.25, 0.5};
    const double imag[] = {0, 0.5, 0, -0.5};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(d.ws.MatB(0, k), power[k], 1e-14) << k;
        EXPECT_NEAR(d.ws.MatB(1, k), imag[k], 1e-14) << k;
    }
    EXPECT_EQ(d.ws.rowB, 2);
    EXPECT_EQ(d.ws.colB, 2);
}

TEST(Fluctuation, SpectrumFallingAsOneOverKSquaredGivesOneHalf) {
    // x is the real sequence whose coefficients are 1 and 1/k (k = 1 .. 4,
    // mirrored), so P(k) = 1/(64 k^2) and the exponent is 1/2.
    const int n = 8;
    std::string a;
    for (int j = 0; j < n; ++j) {
        double x = 1;
        for (int k = 1; k < n; ++k) {
            const int f = k <= n / 2 ? k : n - k;
            x += std::cos(2 * M_PI * k * j / n) / f;
        }
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.17g\r\n", x);
        a += buf;
    }
    Desktop d;
    d.setA(a);
    d.click("frmMain.cmdFluc");
    ASSERT_TRUE(d.messages().empty()) << d.lastMessage();
    EXPECT_NEAR(textVal(d.B().substr(d.B().find('\n') + 1)), 0.5, 1e-12);
}

TEST(Fluctuation, RefusalsTable) {
    struct Case {
        const char* a;
        const char* message;
    } cases[] = {
        {"1\t2\t3\t4", msg::kMatrixAInvalid},           // a row, not a column
        {"1\r\n2\t3", msg::kMatrixAInvalid},            // the last row decides: two columns
        {"", msg::kMatrixAInvalid},                     // empty
        {"1\r\n-1\r\n1\r\n-1", msg::kZeroSpectrum},  // mean 0: P(0) = 0
        {"0\r\n0\r\n0\r\n0\r\n0", msg::kZeroSpectrum},
        {"5", msg::kFlucTooFew},  // no point of the fit at all
        {"1\r\n2", msg::kFlucTooFew},
        {"1\r\n2\r\n4", msg::kFlucTooFew},            // one point: no slope
        {"1\r\n0\r\n0\r\n0", msg::kFlucFlat},         // P(1) = P(2): Suw = 0
        {"1E300\r\n1E300\r\n1E300\r\n2E300", msg::kNonFinite},
    };
    for (const auto& c : cases) {
        Desktop d;
        d.setA(c.a);
        d.setB("keep");
        d.click("frmMain.cmdFluc");
        EXPECT_EQ(d.messages(), std::vector<std::string>{c.message}) << c.a;
        EXPECT_EQ(d.B(), "keep") << c.a;
    }
}

TEST(Fluctuation, ColumnLongerThanBStoreIsRefused) {
    Desktop d;
    d.ws.MatB.replace(200, 2);  // three rows of B
    d.setA("1\r\n2\r\n3\r\n4");
    d.setB("keep");
    d.click("frmMain.cmdFluc");
    EXPECT_EQ(d.messages(), std::vector<std::string>{msg::kStoreTooSmall});
    EXPECT_EQ(d.B(), "keep");
}

// ---- covariance -------------------------------------------------------------

TEST(Covariance, ExamplesWithOpenEnd) {
    struct Case {
        const char* a;
        const char* b;
        const char* c;
    } cases[] = {
        {"1\t2\t3", "1\r\n2\r\n3", " .666666666666667"},
        {"1\t2\t3\r\n2\t4\t9", "1\t3\r\n2\t2\r\n3\t1",
         " .666666666666667\t-.666666666666667\r\n 2.33333333333333\t-2.33333333333333"},
        {"5\t5", "1\r\n2", " 0"},
    };
    for (const auto& c : cases) {
        Desktop d;
        d.setA(c.a);
        d.setB(c.b);
        d.click("frmMain.cmdCov");
        EXPECT_TRUE(d.messages().empty()) << d.lastMessage();
        EXPECT_EQ(d.C(), c.c) << c.a;
        EXPECT_EQ(d.desk.formState("frmC"), FormState::Shown);
        EXPECT_EQ(d.ws.rowC, 0);  // the C size is not touched
    }
}

TEST(Covariance, Refusals) {
    struct Case {
        const char* a;
        const char* b;
        bool smallC;
        const char* message;
    } cases[] = {
        {"1\t2\t3\r\n4\t5\t6", "1\t2\t3\r\n4\t5\t6", false, msg::kStatNoProduct},
        {"", "1", false, msg::kStatNoProduct},
        {"1\t2", "", false, msg::kStatNoProduct},
        {"1\t2\t3\r\n2\t4\t9", "1\t3\r\n2\t2\r\n3\t1", true, msg::kStoreTooSmall},
        {"1E300\t-1E300", "1E300\r\n-1E300", false, msg::kNonFinite},
    };
    for (const auto& c : cases) {
        Desktop d;
        if (c.smallC) d.ws.MatC.replace(0, 0);
        d.setA(c.a);
        d.setB(c.b);
        d.click("frmMain.cmdCov");
        EXPECT_EQ(d.messages(), std::vector<std::string>{c.message}) << c.a;
        EXPECT_EQ(d.desk.formState("frmC"), FormState::NotLoaded) << c.a;
    }
}

// ---- correlation ------------------------------------------------------------

TEST(Correlation, LayoutsTable) {
    struct Case {
        const char* a;
        const char* b;
        std::vector<std::vector<double>> r;
        bool lineEnd;  // vector layout: CR LF after the value
    } cases[] = {
        {"1\t2\t3", "3\t2\t1", {{-1}}, true},                          // two rows
        {"1\t2\t3", "1\r\n2\r\n3", {{1}}, false},                      // colA = rowB = 3: matrix layout
        {"1\r\n2\r\n3", "2\r\n4\r\n7", {{0.993399267798783}}, true},   // two columns
        {"1\r\n2\r\n3", "2\t4\t7", {{0.993399267798783}}, true},       // column of A, row of B
        {"1\r\n2\r\n3\r\n4", "1\t9\r\n2\t0\r\n3\t9\r\n4\t0", {{1}}, true},  // first columns
        // both fillings apply: the column of A against the row of B stands
        {"1\t0\r\n2\t0", "3\t4\r\n0\t0\r\n0\t0", {{1}}, true},
        {"1\t2\t3\r\n2\t4\t9", "1\t3\r\n2\t2\r\n3\t1",
         {{1, -1}, {0.970725343394151, -0.970725343394151}}, false},
    };
    for (const auto& c : cases) {
        Desktop d;
        d.setA(c.a);
        d.setB(c.b);
        d.click("frmMain.cmdCor");
        ASSERT_TRUE(d.messages().empty()) << c.a << " / " << c.b << ": " << d.lastMessage();
        EXPECT_EQ(d.desk.formState("frmC"), FormState::Shown);
        EXPECT_EQ(endsWithCrLf(d.C()), c.lineEnd) << c.a << " / " << c.b;
        auto got = values(d.C());
        ASSERT_EQ(got.size(), c.r.size()) << d.C();
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].size(), c.r[i].size()) << d.C();
            for (std::size_t j = 0; j < got[i].size(); ++j)
                EXPECT_NEAR(got[i][j], c.r[i][j], 1e-14) << c.a << " / " << c.b;
        }
        EXPECT_NEAR(d.ws.MatC(0, 0), c.r[0][0], 1e-14);
    }
    Desktop d;
    d.setA("1\t2\t3");
    d.setB("3\t2\t1");
    d.click("frmMain.cmdCor");
    EXPECT_EQ(d.C(), "-1\r\n");
}

TEST(Correlation, VectorLayoutLeavesCentredSeries) {
    Desktop d;
    d.setA("1\t2\t6");
    d.setB("3\t2\t1");
    d.click("frmMain.cmdCor");
    ASSERT_TRUE(d.messages().empty());
    EXPECT_EQ(d.ws.vecX(0), -2);
    EXPECT_EQ(d.ws.vecX(2), 3);
    EXPECT_EQ(d.ws.vecY(0), 1);
}

TEST(Correlation, Refusals) {
    struct Case {
        const char* a;
        const char* b;
        const char* message;
    } cases[] = {
        {"1\t2\t3\r\n4\t5\t6", "1\t2\t3\t4\t5\r\n1\t2\t3\t4\t5\r\n1\t2\t3\t4\t5\r\n1\t2\t3\t4\t5",
         msg::kStatNoProduct},  // no size of A meets one of B
        {"", "1", msg::kStatNoProduct},
        {"5", "7", msg::kStatNoVariation},                    // two single numbers
        {"1\t2\t3", "5\t5\t5", msg::kStatNoVariation},        // B constant
        {"4\t4\t4", "1\t2\t3", msg::kStatNoVariation},        // A constant
        {"1\t2\t3", "1\r\n2\r\n3\r\n4", msg::kStatNoVariation},  // no pair can be formed
        {"1\t2\t3\r\n2\t2\t2", "1\t3\r\n2\t2\r\n3\t1", msg::kStatNoVariation},  // a constant row of A
        {"1\t2\t3\r\n2\t4\t9", "1\t3\r\n2\t3\r\n3\t3", msg::kStatNoVariation},  // a constant column of B
        {"1E300\t-1E300\t5", "1\t2\t3", msg::kNonFinite},
    };
    for (const auto& c : cases) {
        Desktop d;
        d.setA(c.a);
        d.setB(c.b);
        d.click("frmMain.cmdCor");
        EXPECT_EQ(d.messages(), std::vector<std::string>{c.message}) << c.a << " / " << c.b;
        EXPECT_EQ(d.desk.formState("frmC"), FormState::NotLoaded) << c.a;
    }
}

// ---- regression lines -------------------------------------------------------

TEST(Regression, TextAndValuesTable) {
    struct Case {
        const char* a;
        const char* b;
        const char* c;
        double b1, a1, b2, a2;
    } cases[] = {
        {"1\t2\t3", "2\r\n3\r\n4",
         "B の A への回帰直線\r\nB= 1*A + 1\r\n\r\nA の B への回帰直線\r\nA= 1*B -1\r\n", 1, 1, 1, -1},
        {"1\t2\t3", "3\t2\t1",
         "B の A への回帰直線\r\nB=-1*A + 4\r\n\r\nA の B への回帰直線\r\nA=-1*B + 4\r\n", -1, 4, -1, 4},
        {"1\r\n2\r\n3", "2\r\n4\r\n6",
         "B の A への回帰直線\r\nB= 2*A  0\r\n\r\nA の B への回帰直線\r\nA= .5*B  0\r\n", 2, 0, 0.5, 0},
        {"0\r\n1\r\n2\r\n3", "1\t0\t3\t2",
         "B の A への回帰直線\r\nB= .6*A + .6\r\n\r\nA の B への回帰直線\r\nA= .6*B + .6\r\n", 0.6, 0.6, 0.6, 0.6},
    };
    for (const auto& c : cases) {
        Desktop d;
        d.setA(c.a);
        d.setB(c.b);
        d.click("frmMain.cmdRegLine");
        EXPECT_TRUE(d.messages().empty()) << d.lastMessage();
        EXPECT_EQ(d.desk.formState("frmC"), FormState::Shown);
        EXPECT_EQ(d.C(), c.c);
        EXPECT_DOUBLE_EQ(d.ws.regBonASlope, c.b1);
        EXPECT_DOUBLE_EQ(d.ws.regBonAIntercept, c.a1);
        EXPECT_DOUBLE_EQ(d.ws.regAonBSlope, c.b2);
        EXPECT_DOUBLE_EQ(d.ws.regAonBIntercept, c.a2);
    }
}

TEST(Regression, DirectCallLeavesTheSeriesForTheGraph) {
    Desktop d;
    d.setA("1\t2\t3");
    d.setB("2\r\n3\r\n4");
    cmdRegLine_Click(d.p);
    ASSERT_TRUE(d.messages().empty());
    ASSERT_EQ(d.ws.vecX.xMax(), 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d.ws.vecX(i), i + 1);
        EXPECT_EQ(d.ws.vecY(i), i + 2);
    }
    EXPECT_EQ(d.desk.formState("frmC"), FormState::Shown);
}

TEST(Regression, RefusalsKeepTheRegressionValues) {
    struct Case {
        const char* a;
        const char* b;
        const char* message;
    } cases[] = {
        {"1\t2\t3", "", msg::kStatEnterValues},
        {"", "1\t2", msg::kStatEnterValues},
        {"5", "1", msg::kShapeInvalid},                      // single numbers
        {"1\t2\t3", "7", msg::kShapeInvalid},
        {"1\t2\t3", "1\t2\t3\t4", msg::kShapeInvalid},       // three values against four
        {"1\t2\r\n3\t4", "1\t2\t3\t4", msg::kShapeInvalid},  // A not a vector
        {"1\t2\t3", "1\t2\t3\r\n4\t5\t6", msg::kShapeInvalid},
        {"2\t2\t2", "1\t2\t3", msg::kStatNoVariation},    // Sxx = 0
        {"1\t2\t3", "5\r\n5\r\n5", msg::kStatNoVariation},  // Syy = 0
        {"1E300\t-1E300\t1E300", "1\t2\t3", msg::kNonFinite},
    };
    for (const auto& c : cases) {
        Desktop d;
        d.ws.regAonBSlope = 11;
        d.ws.regBonASlope = 12;
        d.ws.regAonBIntercept = 13;
        d.ws.regBonAIntercept = 14;
        d.setA(c.a);
        d.setB(c.b);
        cmdRegLine_Click(d.p);  // as the correlation diagram calls it: no exception escapes
        EXPECT_EQ(d.messages(), std::vector<std::string>{c.message}) << c.a << " / " << c.b;
        EXPECT_EQ(d.desk.formState("frmC"), FormState::NotLoaded);
        EXPECT_EQ(d.ws.regAonBSlope, 11);
        EXPECT_EQ(d.ws.regBonASlope, 12);
        EXPECT_EQ(d.ws.regAonBIntercept, 13);
        EXPECT_EQ(d.ws.regBonAIntercept, 14);
    }
}

// ---- cross-correlation function ---------------------------------------------

TEST(CrossCorrelation, ExamplesTable) {
    struct Case {
        const char* a;
        const char* b;
        const char* c;
    } cases[] = {
        {"1\r\n2\r\n3", "1\r\n2\r\n3", " 4.66666666666667\t 0\r\n 3.66666666666667\t 0\r\n 3.66666666666667\t 0\r\n"},
        // the lag moves A against B
        {"1\r\n0\r\n0", "0\r\n1\r\n0", " 0\t 0\r\n 0\t 0\r\n .333333333333333\t 0\r\n"},
        {"1\t1", "2\t-1", " 1\t 3\r\n"},  // (1 + i) conj(2 - i)
        {"1\r\n2", "1\t1\r\n0\t2", " .5\t-2.5\r\n 1\t-2\r\n"},
        // per term (re + ar br) + ai bi: the 1 of the first term is absorbed by 1E17
        // before -1E17 is added, so R(0) is 0, not .5
        {"1\t0\r\n1E17\t1E17", "1\t0\r\n1\t-1", " 0\t 1E+17\r\n 5E+16\t 5E+16\r\n"},
    };
    for (const auto& c : cases) {
        Desktop d;
        d.setA("9\t9\r\n9\t9\r\n9\t9");  // stale imaginary parts in the stores
        d.setB("9\t9\r\n9\t9\r\n9\t9");
        d.p.setMatA();
        d.p.setMatB();
        d.setA(c.a);
        d.setB(c.b);
        d.click("frmMain.cmdCorFunc");
        EXPECT_TRUE(d.messages().empty()) << d.lastMessage();
        EXPECT_EQ(d.C(), c.c) << c.a << " / " << c.b;
        EXPECT_EQ(d.desk.formState("frmC"), FormState::Shown);
    }
}

TEST(CrossCorrelation, Refusals) {
    struct Case {
        const char* a;
        const char* b;
    } cases[] = {
        {"1\t2\t3", "1\t2\t3"},
        {"1", "1\t2\t3"},
        {"1\r\n2", "1"},
        {"", ""},
        {"1", ""},
    };
    for (const auto& c : cases) {
        Desktop d;
        d.setA(c.a);
        d.setB(c.b);
        d.click("frmMain.cmdCorFunc");
        EXPECT_EQ(d.messages(), std::vector<std::string>{msg::kShapeInvalid}) << c.a << " / " << c.b;
        EXPECT_EQ(d.desk.formState("frmC"), FormState::NotLoaded);
    }
}

// ---- one thread and several -------------------------------------------------

namespace {

// rows x cols random values of three digits and mixed magnitudes, times
// scale (short texts, quick to read; their sums are still rounded).
Store randomStore(std::mt19937_64& rng, int rows, int cols, double scale = 1) {
    std::uniform_int_distribution<int> u(-999, 999);
    Store s;
    s.replace(cols - 1, rows - 1);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) s(j, i) = u(rng) * std::pow(10, (i + j) % 7 - 6) * scale;
    return s;
}

std::string textOf(const Store& s) { return matText(s, 0, s.yMax(), 0, s.xMax()); }

// What a command leaves: its texts, its messages and every cell of A, B and C.
struct Outcome {
    std::string a, b, c;
    std::vector<std::string> messages;
    std::vector<double> cells;
    std::vector<double> bColumn{};  // the first column of B's store
};

Outcome runOn(int threads, const char* control, const std::string& a, const std::string& b, int rows, int cols) {
    parallel::setThreads(threads);
    Desktop d;
    rows = std::max(rows, 2);
    cols = std::max(cols, 2);
    for (Store* s : {&d.ws.MatA, &d.ws.MatB, &d.ws.MatC}) s->replace(cols, rows);
    d.ws.memATate = d.ws.memBTate = d.ws.memCTate = rows + 1;  // a text of exactly memATate rows is refused
    d.ws.memAYoko = d.ws.memBYoko = d.ws.memCYoko = cols + 1;
    d.setA(a);
    d.setB(b);
    d.p.showC("old C");
    d.click(control);
    Outcome o{d.A(), d.B(), d.C(), d.messages(), {}};
    for (const Store* s : {&d.ws.MatA, &d.ws.MatB, &d.ws.MatC})
        for (int r = 0; r <= s->yMax(); ++r) o.cells.insert(o.cells.end(), s->row(r), s->row(r) + s->xMax() + 1);
    for (int r = 0; r <= d.ws.MatB.yMax(); ++r) o.bColumn.push_back(d.ws.MatB(0, r));
    return o;
}

std::size_t firstDifference(const std::string& x, const std::string& y) {
    return std::mismatch(x.begin(), x.end(), y.begin(), y.end()).first - x.begin();
}

// Runs the command on one, two and three threads and expects the same bytes;
// returns the outcome on one thread.
Outcome expectSameOnThreads(const char* control, const Store& a, const Store* b) {
    struct Restore {
        ~Restore() { parallel::setThreads(0); }
    } restore;
    const std::string ta = textOf(a), tb = b ? textOf(*b) : std::string();
    const int rows = std::max(a.yMax(), b ? b->yMax() : 0) + 1, cols = std::max(a.xMax(), b ? b->xMax() : 0) + 1;
    const Outcome one = runOn(1, control, ta, tb, rows, cols);
    for (int t : {2, 3}) {
        const Outcome o = runOn(t, control, ta, tb, rows, cols);
        EXPECT_TRUE(o.b == one.b) << t << " threads: B from byte " << firstDifference(one.b, o.b);
        EXPECT_TRUE(o.c == one.c) << t << " threads: C from byte " << firstDifference(one.c, o.c);
        EXPECT_TRUE(o.a == one.a) << t << " threads: A";
        EXPECT_EQ(o.messages, one.messages) << t << " threads";
        EXPECT_TRUE(o.cells.size() == one.cells.size() &&
                    std::memcmp(o.cells.data(), one.cells.data(), one.cells.size() * sizeof(double)) == 0)
            << t << " threads: the stores differ";
    }
    return one;
}

}  // namespace

// The fluctuation: lengths below, at and above the one from which the
// spectrum runs on several threads (182), around the blocks of 8 outputs,
// odd and prime lengths; spectra that reach 0 at k = 0 and, through underflow,
// part-way, when B's store keeps the spectrum up to that 0 only; a row and
// two columns (refused).
TEST(Fluctuation, ThreadsGiveTheSameBytes) {
    std::mt19937_64 rng(15);
    struct Case {
        int rows, cols;
        double scale;    // of the values
        bool alternate;  // +1, -1, ...: the mean is 0, so P(0) = 0
        const char* message;
    } cases[] = {
        {1, 1, 1, false, msg::kFlucTooFew},      {4, 1, 1, false, nullptr},   {7, 1, 1, false, nullptr},
        {9, 1, 1, false, nullptr},               {17, 1, 1, false, nullptr},  {181, 1, 1, false, nullptr},
        {182, 1, 1, false, nullptr},             {183, 1, 1, false, nullptr}, {257, 1, 1, false, nullptr},
        {331, 1, 1, false, nullptr},             {1000, 1, 1, false, nullptr},
        {400, 1, 1, true, msg::kZeroSpectrum},   {400, 1, 1E-162, false, msg::kZeroSpectrum},
        {1000, 1, 5E-162, false, msg::kZeroSpectrum},
        {1, 300, 1, false, msg::kMatrixAInvalid}, {300, 2, 1, false, msg::kMatrixAInvalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.cols) + " scale " + std::to_string(c.scale));
        Store a = randomStore(rng, c.rows, c.cols, c.scale);
        if (c.alternate)
            for (int i = 0; i < c.rows; ++i) a(0, i) = i % 2 ? -1 : 1;
        const Outcome one = expectSameOnThreads("frmMain.cmdFluc", a, nullptr);
        EXPECT_EQ(one.messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        if (c.scale < 1) {  // the spectrum underflows to 0 after the first block of outputs
            int k = 0;
            while (k < c.rows && one.bColumn[k] != 0) ++k;
            EXPECT_GT(k, 8);
            EXPECT_LT(k, c.rows - 1);
        }
    }
}

// The fluctuation's spectrum comes from the Fourier routine; its bytes must be
// those of the fluctuation's own sum written out plainly: per k from 0,
// Re = Re + x(j) cos(theta) and Im = Im - x(j) sin(theta) over j in ascending
// order, theta = (k j) w with w = 2 pi / n, each divided by n, and
// P(k) = Re^2 + Im^2, up to the first P(k) = 0. Columns of mixed signs and
// magnitudes, on one thread and several, one whose mean is 0 (P(0) = 0) and
// ones whose spectrum underflows to 0 part-way.
TEST(Fluctuation, SpectrumHasTheBytesOfThePlainSum) {
    struct Restore {
        ~Restore() { parallel::setThreads(0); }
    } restore;
    std::mt19937_64 rng(31);
    struct Case {
        int rows;
        double scale;
        bool alternate;
    } cases[] = {{4, 1, false},   {9, 1, false},      {64, 1E-3, false},    {183, 1, false},
                 {400, 1, false}, {400, 1, true},     {400, 1E-162, false}, {1000, 5E-162, false}};
    for (const Case& c : cases) {
        Store a = randomStore(rng, c.rows, 1, c.scale);
        if (c.alternate)
            for (int i = 0; i < c.rows; ++i) a(0, i) = i % 2 ? -1 : 1;
        const int n = c.rows;
        for (int threads : {1, 2}) {
            SCOPED_TRACE(std::to_string(n) + " rows, scale " + std::to_string(c.scale) + ", " +
                         std::to_string(threads) + " threads");
            parallel::setThreads(threads);
            Desktop d;
            d.ws.MatA.replace(1, n);
            d.ws.MatB.replace(1, n);
            d.ws.memATate = d.ws.memBTate = n + 1;
            d.setA(textOf(a));
            d.click("frmMain.cmdFluc");

            // The sum over the samples as the command read them from the A text.
            std::vector<double> power, imag;
            const double w = (2 * 3.14159265358979) / n;
            for (int k = 0; k < n; ++k) {
                double re = 0, im = 0;
                for (int j = 0; j < n; ++j) {
                    const double theta = static_cast<double>(k * j) * w;
                    re = re + d.ws.MatA(0, j) * std::cos(theta);
                    im = im - d.ws.MatA(0, j) * std::sin(theta);
                }
                re = re / n;
                im = im / n;
                power.push_back(re * re + im * im);
                imag.push_back(im);
                if (power.back() == 0) break;
            }
            ASSERT_EQ(power.back() == 0, c.alternate || c.scale < 1E-100) << "the case meets a zero of the spectrum";
            if (power.back() == 0)
                EXPECT_EQ(d.messages(), std::vector<std::string>{msg::kZeroSpectrum});
            else
                EXPECT_TRUE(d.messages().empty()) << d.lastMessage();
            for (std::size_t k = 0; k < power.size(); ++k) {
                const double got[] = {d.ws.MatB(0, static_cast<int>(k)), d.ws.MatB(1, static_cast<int>(k))};
                const double want[] = {power[k], imag[k]};
                ASSERT_EQ(std::memcmp(got, want, sizeof got), 0)
                    << "k = " << k << ": " << got[0] << ", " << got[1] << " against " << want[0] << ", " << want[1];
            }
        }
    }
}

// Covariance and the correlation matrix of (rows x n) and (n x cols): below,
// at and above the work from which they run on several threads, one row or
// one column, sizes off the tiles of 64 rows and 8 columns; correlations
// that stop at a series without variation or at an overflow, at the end of
// the first row (long enough for the other threads to go on meanwhile),
// part-way, and one before the other.
namespace {

enum Change { kNone, kFlatRowA, kFlatColumnB, kHugeThenFlat, kFlatThenHuge };
struct PairedCase {
    int rows, n, cols;
    Change change;
    const char* message;
};

void expectPairedSameOnThreads(const char* control, const std::vector<PairedCase>& cases, unsigned seed) {
    std::mt19937_64 rng(seed);
    for (const PairedCase& c : cases) {
        SCOPED_TRACE(std::string(control) + " of " + std::to_string(c.rows) + " x " + std::to_string(c.n) + " x " +
                     std::to_string(c.cols) + " change " + std::to_string(c.change));
        Store a = randomStore(rng, c.rows, c.n), b = randomStore(rng, c.n, c.cols);
        auto flatRow = [&](int i) { std::fill_n(a.row(i), c.n, 2.5); };
        auto hugeRow = [&](int i) {
            for (int k = 0; k < c.n; ++k) a(k, i) = k % 2 ? -1E307 : 1E307;
        };
        if (c.change == kFlatRowA) flatRow(100);
        if (c.change == kFlatColumnB)
            for (int k = 0; k < c.n; ++k) b(c.cols - 1, k) = -3;  // every row stops at its end
        if (c.change == kHugeThenFlat) hugeRow(110), flatRow(120);
        if (c.change == kFlatThenHuge) flatRow(110), hugeRow(120);
        const Outcome one = expectSameOnThreads(control, a, &b);
        EXPECT_EQ(one.messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

}  // namespace

TEST(Covariance, ThreadsGiveTheSameBytes) {
    expectPairedSameOnThreads("frmMain.cmdCov",
                              {{1, 1, 1, kNone, nullptr},
                               {3, 1, 4, kNone, nullptr},
                               {1, 7, 1, kNone, nullptr},
                               {101, 101, 101, kNone, nullptr},
                               {102, 101, 102, kNone, nullptr},
                               {63, 256, 64, kNone, nullptr},
                               {64, 256, 64, kNone, nullptr},
                               {130, 91, 89, kNone, nullptr},
                               {1024, 1024, 1, kNone, nullptr},
                               {1, 1024, 1024, kNone, nullptr},
                               {130, 91, 89, kHugeThenFlat, msg::kNonFinite}},
                              16);
}

TEST(Correlation, ThreadsGiveTheSameBytes) {
    expectPairedSameOnThreads("frmMain.cmdCor",
                              {{2, 2, 2, kNone, nullptr},
                               {70, 71, 70, kNone, nullptr},
                               {71, 71, 71, kNone, nullptr},
                               {130, 91, 89, kNone, nullptr},
                               {600, 600, 1, kNone, nullptr},
                               {1, 600, 600, kNone, nullptr},
                               {130, 91, 89, kFlatRowA, msg::kStatNoVariation},
                               {130, 91, 89, kFlatColumnB, msg::kStatNoVariation},
                               {130, 400, 300, kFlatColumnB, msg::kStatNoVariation},
                               {130, 91, 89, kHugeThenFlat, msg::kNonFinite},
                               {130, 91, 89, kFlatThenHuge, msg::kStatNoVariation}},
                              17);
}

// The cross-correlation function of two sequences of n samples: below, at and
// above the length from which it runs on several threads (725), around the
// blocks of 16 lags, real and complex sequences, one sample.
TEST(CrossCorrelation, ThreadsGiveTheSameBytes) {
    std::mt19937_64 rng(18);
    struct Case {
        int n, colsA, colsB;
    } cases[] = {{1, 2, 2},   {2, 1, 2},   {15, 2, 2},  {16, 2, 1},  {17, 2, 2},  {100, 1, 1},
                 {723, 2, 2}, {724, 2, 2}, {725, 2, 1}, {726, 2, 2}, {1000, 1, 2}, {1031, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " samples");
        const Store a = randomStore(rng, c.n, c.colsA), b = randomStore(rng, c.n, c.colsB);
        const Outcome one = expectSameOnThreads("frmMain.cmdCorFunc", a, &b);
        EXPECT_TRUE(one.messages.empty()) << one.messages.front();
        EXPECT_EQ(std::count(one.c.begin(), one.c.end(), '\n'), c.n);
    }
}

// Every covariance and correlation coefficient is its own sums over k in
// ascending order, a multiply and then an add per term, as the plain loops
// below take them from the centred A and B that the command leaves in the
// stores; the values' magnitudes differ enough that another order of the
// terms gives other bits.
TEST(Paired, EachCoefficientIsItsPlainSums) {
    std::mt19937_64 rng(19);
    struct Case {
        int rows, n, cols;
    } cases[] = {{1, 1, 1}, {3, 5, 2}, {9, 13, 17}, {70, 71, 70}, {130, 91, 89}};
    for (const Case c : cases)
        for (const char* control : {"frmMain.cmdCov", "frmMain.cmdCor"}) {
            const bool cor = std::string(control) == "frmMain.cmdCor";
            if (cor && c.n == 1) continue;  // one value per series: the vector layout
            SCOPED_TRACE(std::string(control) + " of " + std::to_string(c.rows) + " x " + std::to_string(c.n) + " x " +
                         std::to_string(c.cols));
            const Store a = randomStore(rng, c.rows, c.n), b = randomStore(rng, c.n, c.cols);
            Desktop d;
            const int rows = std::max({c.rows, c.n, 2}), cols = std::max({c.n, c.cols, 2});
            for (Store* s : {&d.ws.MatA, &d.ws.MatB, &d.ws.MatC}) s->replace(cols, rows);
            d.ws.memATate = d.ws.memBTate = d.ws.memCTate = rows + 1;
            d.ws.memAYoko = d.ws.memBYoko = d.ws.memCYoko = cols + 1;
            d.setA(textOf(a));
            d.setB(textOf(b));
            d.click(control);
            ASSERT_TRUE(d.messages().empty()) << d.lastMessage();
            int mismatches = 0;
            for (int i = 0; i < c.rows; ++i)
                for (int j = 0; j < c.cols; ++j) {
                    double sab = 0, saa = 0, sbb = 0;
                    for (int k = 0; k < c.n; ++k) {
                        sab = sab + d.ws.MatA(k, i) * d.ws.MatB(j, k);
                        saa = saa + d.ws.MatA(k, i) * d.ws.MatA(k, i);
                        sbb = sbb + d.ws.MatB(j, k) * d.ws.MatB(j, k);
                    }
                    const double want = cor ? sab / std::sqrt(saa) / std::sqrt(sbb) : sab / c.n;
                    const double got = d.ws.MatC(j, i);
                    if (std::memcmp(&got, &want, sizeof got) != 0 && ++mismatches <= 3)
                        ADD_FAILURE() << "C(" << i << ", " << j << ") = " << got << " instead of " << want;
                }
            EXPECT_EQ(mismatches, 0);
        }
}
