// The other half of the planted circle (see first.h).
#include "parts/first.h"
