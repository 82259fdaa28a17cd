#pragma once
// The discrete Fourier transform of the complex sequence in A (one sample per
// row: real part, imaginary part), computed from its definition, with the
// results in the B text.

#include "core/registry.h"

namespace velmora {

class Program;

void registerFourier(Registry& registry);

// Forward transform scaled by 1/N: real part TAB imaginary part per line.
void fourierClick(Program& p, int keyCode);
// Inverse transform, unscaled.
void inverseFourierClick(Program& p, int keyCode);
// Squared magnitude of the scaled forward transform, one value per line.
void powerSpectrumClick(Program& p, int keyCode);

// The double sum itself over n samples x[j] + i y[j]: forward (with the 1/n
// scaling) or inverse (unscaled) into re[k] + i im[k].
void dftDefinition(const double* x, const double* y, int n, bool inverse, double* re, double* im);

// The forward sum (with the 1/n scaling) of the real samples x[j] (imaginary
// parts 0), output by output, up to the first k whose power re[k]^2 + im[k]^2
// is 0. Returns that k, or n when no power is 0; outputs above it may be unset.
int forwardUntilZeroPower(const double* x, int n, double* re, double* im);

}  // namespace velmora
