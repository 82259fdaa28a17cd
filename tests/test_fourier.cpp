// Discrete Fourier transform, its inverse and the power spectrum.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/mattext.h"
#include "core/messages.h"
#include "core/parallel.h"
#include "fixture.h"
#include "fourier/fourier.h"

using namespace velmora;
using velmora::testing::Desktop;

namespace {

// The lines of a result text as (first value, second value) pairs.
std::vector<std::pair<double, double>> pairs(const std::string& text) {
    std::vector<std::pair<double, double>> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        std::size_t tab = line.find('\t');
        out.emplace_back(textVal(line.substr(0, tab)),
                         tab == std::string::npos ? 0.0 : textVal(line.substr(tab + 1)));
        pos = end + 2;
    }
    return out;
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

std::string run(Desktop& d, const std::string& a, const char* control) {
    d.setA(a);
    d.click(control);
    return d.B();
}

constexpr const char* kFourie = "frmMain.cmdFourie";
constexpr const char* kFInv = "frmMain.cmdFInv";
constexpr const char* kPower = "frmMain.cmdPower";

// rows x cols random values of mixed magnitudes, as A text.
std::string randomText(std::mt19937_64& rng, int rows, int cols) {
    std::uniform_real_distribution<double> u(-1, 1);
    Store s;
    s.replace(cols - 1, rows - 1);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) s(j, i) = u(rng) * std::pow(10, (i + j) % 7 - 3);
    return matText(s, 0, rows - 1, 0, cols - 1);
}

// Restores the processor's number of threads when a test ends.
struct ThreadsRestored {
    ~ThreadsRestored() { parallel::setThreads(0); }
};

// A desk whose stores hold rows x cols, and at least two columns (an A text
// of exactly memATate rows is refused, hence one more).
void makeRoom(Desktop& d, int rows, int cols = 2) {
    cols = std::max(cols, 2);
    for (Store* s : {&d.ws.MatA, &d.ws.MatB, &d.ws.MatC}) s->replace(cols, rows);
    d.ws.memATate = d.ws.memBTate = d.ws.memCTate = rows + 1;
    d.ws.memAYoko = d.ws.memBYoko = d.ws.memCYoko = cols + 1;
}

}  // namespace

TEST(Fourier, ExactExamplesTable) {
    struct Case {
        std::string a;
        const char* control;
        std::string b;
    } cases[] = {
        {"1\r\n0\r\n0\r\n0", kFourie, repeat(" .25\t 0\r\n", 4)},
        {"1\r\n0\r\n0\r\n0", kPower, repeat(" .0625\r\n", 4)},
        {"1\r\n0\r\n0\r\n0", kFInv, repeat(" 1\t 0\r\n", 4)},
        // one row: N = 1, the third value is ignored
        {"3\t-2\t7", kFourie, " 3\t-2\r\n"},
        {"3\t-2\t7", kFInv, " 3\t-2\r\n"},
        {"3\t-2\t7", kPower, " 13\r\n"},
    };
    for (const auto& c : cases) {
        Desktop d;
        d.setA("9\t9\r\n9\t9\r\n9\t9\r\n9\t9");  // stale imaginary parts in A's store
        d.p.setMatA();
        EXPECT_EQ(run(d, c.a, c.control), c.b) << c.control << " of " << c.a;
        EXPECT_TRUE(d.messages().empty()) << d.lastMessage();
        EXPECT_EQ(d.A(), c.a);  // the A text is not changed
    }
}

TEST(Fourier, ConstantSequence) {
    Desktop d;
    auto x = pairs(run(d, "1\r\n1\r\n1\r\n1", kFourie));
    ASSERT_EQ(x.size(), 4u);
    EXPECT_EQ(x[0].first, 1);
    EXPECT_EQ(x[0].second, 0);
    for (int k = 1; k < 4; ++k) {
        EXPECT_LT(std::fabs(x[k].first), 1e-14) << k;
        EXPECT_LT(std::fabs(x[k].second), 1e-14) << k;
    }
    // the result is kept in B's store, real parts in column 0, imaginary in column 1
    EXPECT_EQ(d.ws.MatB(0, 0), 1);
    EXPECT_EQ(d.ws.MatB(1, 0), 0);
}

TEST(Fourier, AngleStepUsesTheFifteenDigitPi) {
    // For 0, 1, 0, 0 the real part of coefficient 1 is cos(w) / 4 with
    // w = 2 pi' / 4, which is (pi - pi') / 8 for the 15-digit pi' (about 4E-16),
    // not the 1.5E-17 that the full-precision pi gives.
    // pi - pi' in two exact pieces: the double nearest pi minus pi', and the
    // part of pi below that double.
    const double gap = (M_PI - 3.14159265358979) + 1.2246467991473532e-16;
    const double expected = gap / 8;
    Desktop d;
    auto x = pairs(run(d, "0\r\n1\r\n0\r\n0", kFourie));
    ASSERT_EQ(x.size(), 4u);
    EXPECT_NEAR(x[1].first, expected, expected * 1e-9);
    EXPECT_EQ(x[1].second, -0.25);
}

TEST(Fourier, TermsAccumulateLeftToRight) {
    // N = 2, k = 1, j = 1: theta = pi', cos(theta) = -1 exactly, s = sin(pi')
    // about 3.2E-15. With R = (R + x cos) + y sin the sum is (1 - 1) + s = s;
    // adding x cos + y sin first would round -1 + s and lose bits of s.
    const double s = std::sin(3.14159265358979);
    ASSERT_EQ(std::cos(3.14159265358979), -1.0);
    Desktop d;
    run(d, "1\t0\r\n1\t1", kFourie);
    EXPECT_EQ(d.ws.MatB(0, 1), s / 2);
    run(d, "1\t0\r\n1\t1", kFInv);
    EXPECT_EQ(d.ws.MatB(0, 1), -s);
}

TEST(Fourier, InverseOfAQuarterImpulseSpectrum) {
    Desktop d;
    auto x = pairs(run(d, repeat("0.25\t0\r\n", 4), kFInv));
    ASSERT_EQ(x.size(), 4u);
    const double real[] = {1, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(x[k].first, real[k], 1e-14) << k;
        EXPECT_NEAR(x[k].second, 0, 1e-14) << k;
    }
}

TEST(Fourier, ForwardThenInverseReturnsTheInput) {
    const double re[] = {1.5, -2, 0.25, 3, 7, -1e-3, 4.5};
    const double im[] = {0, 1, -2.5, 0.5, 0, 8, -3};
    std::string a;
    for (int j = 0; j < 7; ++j) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17g\t%.17g\r\n", re[j], im[j]);
        a += buf;
    }
    Desktop d;
    const std::string forward = run(d, a, kFourie);
    auto power = pairs(run(d, a, kPower));
    auto coeff = pairs(forward);
    ASSERT_EQ(power.size(), 7u);
    for (int k = 0; k < 7; ++k) {
        const double p = coeff[k].first * coeff[k].first + coeff[k].second * coeff[k].second;
        EXPECT_NEAR(power[k].first, p, 1e-13 * (1 + p)) << k;
        EXPECT_EQ(d.ws.MatB(1, k), 0) << k;  // the power spectrum clears the imaginary parts
    }
    auto back = pairs(run(d, forward, kFInv));
    ASSERT_EQ(back.size(), 7u);
    for (int j = 0; j < 7; ++j) {
        EXPECT_NEAR(back[j].first, re[j], 1e-13) << j;
        EXPECT_NEAR(back[j].second, im[j], 1e-13) << j;
    }
}

TEST(Fourier, SingleColumnAgainstKnownSpectrum) {
    // cos(2 pi j / 8): coefficients 1 and 7 are 1/2, every other one is 0.
    std::string a;
    for (int j = 0; j < 8; ++j) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.17g\r\n", std::cos(2 * M_PI * j / 8));
        a += buf;
    }
    Desktop d;
    auto x = pairs(run(d, a, kFourie));
    ASSERT_EQ(x.size(), 8u);
    for (int k = 0; k < 8; ++k) {
        EXPECT_NEAR(x[k].first, (k == 1 || k == 7) ? 0.5 : 0.0, 1e-14) << k;
        EXPECT_NEAR(x[k].second, 0, 1e-14) << k;
    }
}

TEST(Fourier, LongSequenceWithRaisedCapacity) {
    Desktop d(300);
    std::string a = "1\r\n" + repeat("0\r\n", 249);
    const std::string b = run(d, a, kPower);
    ASSERT_TRUE(d.messages().empty()) << d.lastMessage();
    EXPECT_EQ(b, repeat(" 1.6E-05\r\n", 250));
}

TEST(Fourier, RefusalsTable) {
    struct Case {
        std::string a;
        int memBTate;
        const char* message;
    } cases[] = {
        {"", 200, msg::kMatrixAInvalid},
        {" \r\n\t", 200, msg::kMatrixAInvalid},
        {"1\r\n2\r\n3\r\n4", 3, msg::kEnlargeB},  // one more sample than B's row capacity
        {"1E308\r\n1E308", 200, msg::kNonFinite},
    };
    for (const char* control : {kFourie, kFInv, kPower}) {
        for (const auto& c : cases) {
            Desktop d;
            d.ws.memBTate = c.memBTate;
            d.setA("9\t9\r\n9\t9\r\n9\t9\r\n9\t9");
            d.p.setMatA();
            d.setB("keep");
            d.setA(c.a);
            d.click(control);
            EXPECT_EQ(d.messages(), std::vector<std::string>{c.message}) << control << " of " << c.a;
            EXPECT_EQ(d.B(), "keep");
            if (std::string(c.message) == msg::kEnlargeB) {
                EXPECT_EQ(d.ws.MatA(1, 0), 9) << "A zero-filled before the test";
            }
        }
    }
    // exactly memBTate samples are accepted
    Desktop d;
    d.ws.memBTate = 4;
    EXPECT_EQ(run(d, "1\r\n0\r\n0\r\n0", kFourie), repeat(" .25\t 0\r\n", 4));
}

TEST(Fourier, DefinitionRoutineMatchesTheCommand) {
    const double x[] = {1, 2, 3}, y[] = {0, -1, 0.5};
    double re[3], im[3];
    dftDefinition(x, y, 3, false, re, im);
    Desktop d;
    auto got = pairs(run(d, "1\t0\r\n2\t-1\r\n3\t.5", kFourie));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(d.ws.MatB(0, k), re[k]);
        EXPECT_EQ(d.ws.MatB(1, k), im[k]);
    }
    // X0 is the mean of the samples
    EXPECT_EQ(re[0], 2);
    EXPECT_EQ(im[0], -0.5 / 3);
}

// The double sum term by term as its definition reads: each output from 0,
// samples in ascending j, each term from its own angle.
void plainDft(const std::vector<double>& x, const std::vector<double>& y, bool inverse, std::vector<double>& re,
              std::vector<double>& im) {
    const int n = static_cast<int>(x.size());
    const double w = (2 * 3.14159265358979) / n;
    re.assign(n, 0);
    im.assign(n, 0);
    for (int k = 0; k < n; ++k) {
        double r = 0, i = 0;
        for (int j = 0; j < n; ++j) {
            const double theta = static_cast<double>(static_cast<long long>(k) * j) * w;
            const double c = std::cos(theta), s = std::sin(theta);
            if (inverse) {
                r = r + x[j] * c - y[j] * s;
                i = i + y[j] * c + x[j] * s;
            } else {
                r = r + x[j] * c + y[j] * s;
                i = i + y[j] * c - x[j] * s;
            }
        }
        re[k] = inverse ? r : r / n;
        im[k] = inverse ? i : i / n;
    }
}

bool sameBytes(const std::vector<double>& a, const std::vector<double>& b, std::size_t count) {
    return std::memcmp(a.data(), b.data(), count * sizeof(double)) == 0;
}

// The transform shares each angle between two terms; every output must still
// be the plain sum's bit for bit: lengths around the tiles of outputs (64),
// within one tile and over many, on one thread and on several.
TEST(Fourier, SharedAnglesGiveThePlainSumsBytes) {
    ThreadsRestored restore;
    std::mt19937_64 rng(31);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int n : {1, 2, 3, 8, 63, 64, 65, 127, 128, 129, 200, 383, 700}) {
        std::vector<double> x(n), y(n);
        for (int j = 0; j < n; ++j) {
            x[j] = u(rng) * std::pow(10, j % 5 - 2);
            y[j] = j % 3 == 0 ? 0 : u(rng);
        }
        for (bool inverse : {false, true}) {
            std::vector<double> wantRe, wantIm;
            plainDft(x, y, inverse, wantRe, wantIm);
            for (int threads : {1, 3}) {
                parallel::setThreads(threads);
                std::vector<double> re(n), im(n);
                dftDefinition(x.data(), y.data(), n, inverse, re.data(), im.data());
                EXPECT_TRUE(sameBytes(re, wantRe, n) && sameBytes(im, wantIm, n))
                    << "n = " << n << (inverse ? " inverse" : " forward") << " on " << threads << " threads";
            }
        }
    }
}

// The fluctuation's spectrum up to its first zero power: the plain sums'
// bytes up to that output, and the right output, whether the zero comes in
// the first outputs or there is none.
TEST(Fourier, SpectrumUntilZeroPowerGivesThePlainSumsBytes) {
    ThreadsRestored restore;
    std::mt19937_64 rng(32);
    std::uniform_real_distribution<double> u(-1, 1);
    struct Case {
        std::vector<double> x;
        int firstZero;
    };
    std::vector<Case> cases;
    for (int n : {5, 64, 65, 300}) {
        std::vector<double> x(n);
        for (double& v : x) v = u(rng);
        cases.push_back({x, n});
    }
    cases.push_back({std::vector<double>(100, 0.0), 0});         // all zero: P(0) = 0
    cases.push_back({{1, -1, 1, -1, 1, -1, 1, -1, 1, -1}, 0});  // mean 0: P(0) = 0
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.x.size());
        std::vector<double> wantRe, wantIm;
        plainDft(c.x, std::vector<double>(n, 0.0), false, wantRe, wantIm);
        for (int threads : {1, 3}) {
            parallel::setThreads(threads);
            std::vector<double> re(n), im(n);
            const int zero = forwardUntilZeroPower(c.x.data(), n, re.data(), im.data());
            EXPECT_EQ(zero, c.firstZero) << "n = " << n;
            const std::size_t upTo = static_cast<std::size_t>(std::min(zero + 1, n));
            EXPECT_TRUE(sameBytes(re, wantRe, upTo) && sameBytes(im, wantIm, upTo))
                << "n = " << n << " on " << threads << " threads";
        }
    }
}

// On one thread and on several the three transforms give the same B text,
// the same messages and the same bytes in B's store, for lengths below, at
// and above the length from which the sums run on several threads (182),
// around the blocks of outputs each thread takes (8), odd and prime lengths,
// one real column, one complex row and a row too wide to be a sequence.
TEST(Fourier, ThreadsGiveTheSameBytes) {
    ThreadsRestored restore;
    std::mt19937_64 rng(15);
    struct Shape {
        int rows, cols;
    };
    const Shape shapes[] = {{1, 1}, {1, 2}, {1, 7}, {2, 2},   {7, 2},   {8, 1},   {9, 2},   {17, 2},  {180, 2},
                            {181, 1}, {182, 2}, {183, 2}, {256, 1}, {257, 2}, {331, 2}, {500, 1}, {1000, 2}};
    for (const Shape sh : shapes) {
        const std::string a = randomText(rng, sh.rows, sh.cols);
        for (const char* control : {kFourie, kFInv, kPower}) {
            SCOPED_TRACE(std::string(control) + " of " + std::to_string(sh.rows) + " x " + std::to_string(sh.cols));
            std::string text[3];
            std::vector<std::string> messages[3];
            std::vector<double> store[3];
            const int threads[3] = {1, 2, 3};
            for (int t = 0; t < 3; ++t) {
                parallel::setThreads(threads[t]);
                Desktop d;
                makeRoom(d, sh.rows, sh.cols);
                d.setB("old");
                text[t] = run(d, a, control);
                messages[t] = d.messages();
                for (int r = 0; r <= d.ws.MatB.yMax(); ++r)
                    store[t].insert(store[t].end(), d.ws.MatB.row(r), d.ws.MatB.row(r) + d.ws.MatB.xMax() + 1);
            }
            if (sh.cols <= 2) {
                EXPECT_TRUE(messages[0].empty()) << messages[0].front();
                EXPECT_EQ(std::count(text[0].begin(), text[0].end(), '\n'), sh.rows);
            }
            for (int t = 1; t < 3; ++t) {
                EXPECT_TRUE(text[t] == text[0]) << threads[t] << " threads: from byte "
                                                << std::mismatch(text[0].begin(), text[0].end(), text[t].begin(), text[t].end()).first -
                                                       text[0].begin();
                EXPECT_EQ(messages[t], messages[0]) << threads[t] << " threads";
                ASSERT_EQ(store[t].size(), store[0].size());
                EXPECT_EQ(std::memcmp(store[t].data(), store[0].data(), store[0].size() * sizeof(double)), 0)
                    << threads[t] << " threads";
            }
        }
    }
}

// A transform stopped on several threads gets back its texts, and the threads
// are free for the next command, which gives the same bytes as on one.
TEST(Fourier, StoppedOnSeveralThreads) {
    ThreadsRestored restore;
    parallel::setThreads(2);
    std::mt19937_64 rng(16);
    const std::string big = randomText(rng, 4000, 2);  // well over the first report's 20 ms
    const std::string small = randomText(rng, 400, 2);
    Desktop d;
    makeRoom(d, 4000);
    volatile std::sig_atomic_t flag = 1;
    d.desk.watchInterrupt(&flag);
    d.setB("keep");
    d.setA(big);
    d.click(kFourie);
    EXPECT_TRUE(d.p.lastCancelled());
    EXPECT_TRUE(d.messages().empty());
    EXPECT_EQ(d.A(), big);
    EXPECT_EQ(d.B(), "keep");

    flag = 0;
    const std::string twoThreads = run(d, small, kFourie);
    EXPECT_FALSE(d.p.lastCancelled());
    parallel::setThreads(1);
    Desktop one;
    makeRoom(one, 4000);
    EXPECT_TRUE(run(one, small, kFourie) == twoThreads);
    EXPECT_EQ(std::count(twoThreads.begin(), twoThreads.end(), '\n'), 400);
}
