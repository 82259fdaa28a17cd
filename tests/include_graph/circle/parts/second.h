#pragma once
// The header of the other half of the planted circle (see first.h).
