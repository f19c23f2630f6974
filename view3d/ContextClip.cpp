// Clip codes and segment clipping against the viewing pyramid.
//
// Each clipping plane has a linear "outside" function h of the eye-space
// point, positive exactly where the point is outside that plane; the clip
// code has a bit for each positive h. With D the projection distance and W
// the window:
//   left   h = −(D·x + W.lo.x·z)     right h = D·x + W.hi.x·z
//   bottom h = −(D·y + W.lo.y·z)     top   h = D·y + W.hi.y·z
//   near   h = z + nearDist
#include <algorithm>
#include <cmath>
#include <limits>

#include "view3d/Context.h"

namespace view3d {

namespace {

double Outside(const Context& c, int bit, const Point3& p) {
  const double D = c.distance;
  const MyRectangle& W = c.window;
  switch (bit) {
    case kClipLeft:
      return -(D * p.x + W.lo.x * p.z);
    case kClipRight:
      return D * p.x + W.hi.x * p.z;
    case kClipBottom:
      return -(D * p.y + W.lo.y * p.z);
    case kClipTop:
      return D * p.y + W.hi.y * p.z;
    default:
      // z > −nearDist and z + nearDist > 0 agree exactly: with gradual
      // underflow the difference of two distinct doubles is never 0.
      return p.z + c.nearDist;
  }
}

bool Finite(const Point3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Rounding error of Outside() for points whose coordinates are at most s in
// magnitude: a point outside by less than this is on the plane as far as the
// arithmetic can tell.
double Tolerance(const Context& c, int bit, double s) {
  const double eps = 8 * std::numeric_limits<double>::epsilon();
  if (bit == kClipNear) return eps * (s + std::fabs(c.nearDist));
  const double w = bit == kClipLeft     ? c.window.lo.x
                   : bit == kClipRight  ? c.window.hi.x
                   : bit == kClipBottom ? c.window.lo.y
                                        : c.window.hi.y;
  return eps * s * (std::fabs(c.distance) + std::fabs(w));
}

double Magnitude(const Point3& p) {
  return std::max(std::fabs(p.x), std::max(std::fabs(p.y), std::fabs(p.z)));
}

}  // namespace

int Context::ClipCode(const Point3& e) const {
  int code = 0;
  for (int bit = kClipLeft; bit <= kClipNear; bit <<= 1)
    if (Outside(*this, bit, e) > 0) code |= bit;
  return code;
}

// Cohen–Sutherland in eye space. The crossing rule:
//   - Inside this routine a point counts as outside a plane only when it is
//     outside by more than the rounding error of h, relative to the size of
//     the original segment. A segment lying in a plane (a line drawn along
//     the window's edge, or any segment through the eye, where all four side
//     planes meet) has ends that rounding scatters a hair to either side; a
//     strict test would reject it, or cut it at an arbitrary point of itself.
//   - Each pass takes the lowest bit set in either code. It is set in exactly
//     one endpoint, outside that plane by more than the tolerance, while the
//     other is inside, on or within the tolerance of it, so h0 and h1 have
//     opposite signs or one is tiny.
//   - The crossing parameter is t = h0 / (h0 − h1). Subtracting numbers of
//     opposite sign cannot cancel, so |h0 − h1| ≥ |h0| after rounding too, and
//     t lies in [0, 1] whatever the geometry: an endpoint exactly on a plane
//     gives t = 0 or 1, and the crossing point is then that endpoint itself,
//     not a rounded copy of it (t is clamped there for the tolerance case).
//   - A plane, once clipped against, is dropped from both codes, so a point
//     that rounding leaves just outside it is not clipped again. Each pass
//     adds a plane, so there are at most five passes.
//   - Non-finite endpoints have no visible part.
// The visible part thus lies on the segment and inside the view up to
// rounding; points exactly on the boundary are inside, as for ClipCode.
bool Context::ClipSegment(Point3& p0, Point3& p1) const {
  if (!Finite(p0) || !Finite(p1)) return false;
  const double size = std::max(Magnitude(p0), Magnitude(p1));
  double tolerance[kClipNear + 1] = {};
  for (int bit = kClipLeft; bit <= kClipNear; bit <<= 1)
    tolerance[bit] = Tolerance(*this, bit, size);
  const auto code = [&](const Point3& p) {
    int c = 0;
    for (int bit = kClipLeft; bit <= kClipNear; bit <<= 1)
      if (Outside(*this, bit, p) > tolerance[bit]) c |= bit;
    return c;
  };

  int c0 = code(p0);
  int c1 = code(p1);
  int done = 0;
  while ((c0 | c1) != 0 && (c0 & c1) == 0) {
    const int bits = c0 | c1;
    const int bit = bits & -bits;
    const double h0 = Outside(*this, bit, p0);
    const double h1 = Outside(*this, bit, p1);
    const double t = h0 / (h0 - h1);
    Point3 q;
    if (!(t > 0))
      q = p0;
    else if (!(t < 1))
      q = p1;
    else
      q = p0 + t * (p1 - p0);
    done |= bit;
    if (c0 & bit) {
      p0 = q;
      c0 = code(p0) & ~done;
    } else {
      p1 = q;
      c1 = code(p1) & ~done;
    }
  }
  return (c0 | c1) == 0;
}

}  // namespace view3d
