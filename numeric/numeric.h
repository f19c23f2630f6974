#pragma once
// The numerical library: constants, gamma family, random variates, special
// functions and probability distributions. Everything is in namespace
// numeric, whose erf, erfc, asinh, acosh and atanh would otherwise meet
// those of <cmath>.
#include "numeric/Random.h"
#include "numeric/Variates.h"
#include "numeric/Elliptic.h"
#include "numeric/Geometry.h"
#include "numeric/Constants.h"
#include "numeric/Gamma.h"
#include "numeric/NormalIntegral.h"
#include "numeric/IncompleteGamma.h"
#include "numeric/IncompleteBeta.h"
#include "numeric/NormalApproximations.h"
#include "numeric/StudentT.h"
#include "numeric/FDistribution.h"
#include "numeric/Ddc.h"
#include "numeric/FloatingPoint.h"
#include "numeric/InverseHyperbolic.h"
#include "numeric/ExpIntegral.h"
#include "numeric/Hypergeometric.h"
