#pragma once
// Polynomial roots and eigenproblems: the algebraic equation, the eigenvalues
// of A through its characteristic polynomial, and the eigenvectors for the
// real eigenvalues listed in the B text.

#include "core/registry.h"

namespace velmora {

class Program;

// Roots of the equation whose coefficients (highest power first) are the one
// row or column of A: the equation into the C text, the roots into the B text.
void aeqClick(Program& p, int keyCode);
// The characteristic equation of the square A into the C text, its roots (the
// eigenvalues) into the B text; enables the eigenvector button.
void eigenValueClick(Program& p, int keyCode);
// For every real eigenvalue line of the B text, a basis of the null space of
// A - lambda I into the C text.
void eigenVectorClick(Program& p, int keyCode);

void registerPoly(Registry& registry);

}  // namespace velmora
