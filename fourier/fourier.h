#pragma once
// The discrete Fourier transform of the complex sequence in A (one sample per
// row: real part, imaginary part), computed from its definition, with the
// results in the B text.

#include "core/registry.h"

namespace velmora {

class Program;

void registerFourier(Registry& registry);

// Forward transform scaled by 1/N: real part TAB imaginary part per line.
void cmdFourie_Click(Program& p);
// Inverse transform, unscaled.
void cmdFInv_Click(Program& p);
// Squared magnitude of the scaled forward transform, one value per line.
void cmdPower_Click(Program& p);

// The double sum itself over n samples x[j] + i y[j]: forward (with the 1/n
// scaling) or inverse (unscaled) into re[k] + i im[k].
void dftDefinition(const double* x, const double* y, int n, bool inverse, double* re, double* im);

}  // namespace velmora
