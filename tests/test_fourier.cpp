// Discrete Fourier transform, its inverse and the power spectrum.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/mattext.h"
#include "core/messages.h"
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

TEST(FourierWiring, AliasesAndOutputs) {
    Desktop d;
    const std::pair<const char*, const char*> cases[] = {
        {"fft", "frmMain.cmdFourie"}, {"ifft", "frmMain.cmdFInv"}, {"power", "frmMain.cmdPower"}};
    for (const auto& [alias, control] : cases) {
        const Entry* e = d.registry.findCommand(alias);
        ASSERT_NE(e, nullptr) << alias;
        EXPECT_EQ(e->control, control);
        EXPECT_EQ(e->output, Output::B);
    }
}
