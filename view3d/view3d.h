#pragma once
// Three-dimensional viewing: points, vectors and homogeneous transforms, the
// look-at viewing context with its PostScript line output, and polygon
// clipping.
#include "view3d/Boundary.h"
#include "view3d/Clipper2.h"
#include "view3d/Clipper3.h"
#include "view3d/Context.h"
#include "view3d/Matrix3.h"
#include "view3d/MyRectangle.h"
#include "view3d/PolygonClipper.h"
#include "view3d/Test3d.h"
#include "view3d/Vector2.h"
#include "view3d/Vector3.h"
