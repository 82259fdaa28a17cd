#pragma once
// The kernels' thread pool lives in core, where the Fourier and statistics
// commands reach it too; this name is kept for the elimination engine.
#include "core/parallel.h"
