#pragma once
// The numerical library: constants, gamma family, random variates, special
// functions and probability distributions. Everything is in namespace
// numeric, whose erf, erfc, asinh, acosh and atanh would otherwise meet
// those of <cmath>.
#include "numeric/Random.h"
