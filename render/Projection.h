#pragma once
// The renderer places the points of its other outputs with the same central
// projection as the projection stages of the polytope library.
#include "polytope/Projection.h"

namespace render {

using polytope::CentralProjection;

}  // namespace render
