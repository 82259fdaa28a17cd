#pragma once
// Statistics commands: mean, variance, standard deviation and fluctuation of
// A (results in the B text); covariance, correlation, regression lines and
// cross-correlation function of A and B (results in the C text).

#include "core/registry.h"

namespace velmora {

class Program;

void registerStats(Registry& registry);

// Row statistics of A: one value per row of A into the B text.
void meanClick(Program& p, int keyCode);
void varClick(Program& p, int keyCode);
void stdClick(Program& p, int keyCode);
// Fluctuation exponent of the single column of A from its power spectrum.
void flucClick(Program& p, int keyCode);

}  // namespace velmora
