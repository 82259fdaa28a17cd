#pragma once
// A planted circle for the include graph check: first.h needs second.h and
// second.cpp needs first.h. The names resolve only from this folder as the top.
#include "parts/second.h"
