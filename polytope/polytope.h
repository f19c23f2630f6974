#pragma once
// The polytope model: a convex polytope as a cell complex (vertices and
// oriented faces of every dimension), subsets of vertex and axis numbers,
// the builders of the regular polytopes with the derivation and check of
// their orientations, normals and signed volumes, and the stages that take
// a complex through a viewing context onto the device. Everything
// is in namespace polytope.
#include "polytope/Failure.h"
#include "polytope/Face.h"
#include "polytope/FaceList.h"
#include "polytope/Vertex.h"
#include "polytope/PComplex.h"
#include "polytope/Projection.h"
#include "polytope/Combo.h"
#include "polytope/Parity.h"
#include "polytope/Geometry.h"
