#pragma once
// Geometric measures that need elliptic integrals: the surface of an
// ellipsoid and the solid angles of an ellipse and of a disk; and the area of
// a polygon.

namespace numeric {

// Surface area of the ellipsoid with semi-axes a, b, c (in any order). NaN
// for a negative or NaN semi-axis; a zero semi-axis gives the doubled area of
// the flat figure.
double EllSurf(double a, double b, double c);

// Solid angle of the ellipse with semi-axes a, b seen from height h on the
// line through its centre perpendicular to its plane.
double EllOmega(double a, double b, double h);

// Solid angle of a disk of radius r seen from height h above its plane at
// lateral distance d from its axis; never negative.
double DiskOmega(double r, double h, double d);

// Area of the polygon with vertices (x[i], y[i]), i = 0..n-1, by the
// trapezoid (shoelace) sum; either orientation gives the positive area.
// 0 for n < 3.
double PolyArea(int n, const double* x, const double* y);

}  // namespace numeric
