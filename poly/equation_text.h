#pragma once
// Pieces of the text of a polynomial equation, each number by numText.

#include <string>

#include "core/store.h"

namespace velmora {

// "+" and c, or "-" and |c| when c < 0; then "*x^", the power and a blank.
void appendMiddleTerm(std::string& e, double c, int power);
// "+" before a constant >= 0, the constant with its own sign, " = 0".
void appendConstantTerm(std::string& e, double c);

// The text of the algebraic equation command for the m coefficients
// coef(0..m-1), highest power first: "方程式", CR LF, then the equation line.
std::string equationText(const Store& coef, int m);

}  // namespace velmora
