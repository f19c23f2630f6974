#pragma once
// Self-test of the plane clipper: clips a fixed non-convex hexagon against
// the unit square and prints the vertices of the result, one Print each.
namespace view3d {

// Returns 0.
int Test3d();

}  // namespace view3d
