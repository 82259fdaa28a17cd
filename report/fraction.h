#pragma once
// Exact fractions for results that are ratios of small whole numbers, such as
// the inverse of a matrix of whole numbers: 0.6 is shown as 3/5.

#include <optional>
#include <string>

namespace velmora::report {

struct Fraction {
    long long p = 0;  // numerator, with the sign
    long long q = 1;  // denominator, 1 .. kMaxDenominator
};

inline constexpr long long kMaxDenominator = 1000000;

// The simplest fraction p/q (smallest q <= 10^6, among the convergents of the
// continued fraction of x) with |x - p/q| <= 1E-12 * max(1, |x|), when it is
// not a coincidence: with denominators up to 10^6 almost every number lies
// that close to some fraction, so a fraction is also required to be far closer
// than a typical one of its denominator, q^2 * |x - p/q| <= 1E-2 * max(1, |x|)
// (pi is not 1146408/364913). Empty for such a number, for |x| >= 1E15 and for
// a value that is not finite.
std::optional<Fraction> toFraction(double x);

// "3/5", "-3/2", "7" (a whole number), "0", or, when x is no such fraction,
// the program's own text of x without its leading blank (".333", "1E-09").
std::string fractionText(double x);

// The program's text of x without its leading blank.
std::string decimalText(double x);

}  // namespace velmora::report
