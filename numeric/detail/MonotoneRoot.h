#pragma once
// The root of a decreasing function (internal to the library, not
// installed): bisection of a bracket, its bracketing by halving and
// doubling, and the Newton search that first bisects away a turning point
// of the curve, as the percentage points and noncentrality solvers of the
// noncentral laws use them.
#include <cmath>

#include "numeric/Constants.h"

namespace numeric {
namespace detail {

// Bisection halves the interval until no double lies strictly inside, which
// takes at most some 2100 steps from any bracket of doubles; the cap only
// backs that up.
constexpr int kMaxBisect = 2200;
// Far in a tail Newton's steps shrink to about one Mills ratio each and
// creep; after this many the rest of the bracket is bisected.
constexpr int kMaxNewton = 100;

// The x in [lo, hi] with f(x) = target for f decreasing, f(lo) >= target >=
// f(hi): the midpoint once lo and hi are adjacent doubles, or the first
// midpoint where f meets the target; NaN where f is NaN.
template <class F>
double BisectDecreasing(F f, double target, double lo, double hi) {
  for (int i = 0; i < kMaxBisect; ++i) {
    const double mid = 0.5 * (lo + hi);
    if (!(lo < mid && mid < hi)) return mid;
    const double v = f(mid);
    if (v == target) return mid;
    if (std::isnan(v)) return NaN;
    (v > target ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// A bracket [lo, hi] of the root of a decreasing f on (0, INF) from a
// positive start: lo halved while f(lo) < target, then hi = 2 lo doubled
// while f(hi) > target. Halving ends at 0 and doubling at infinity, where f
// is taken to pass the target (the bounds only make that explicit).
struct Bracket {
  double lo, hi;
};
template <class F>
Bracket BracketByScaling(F f, double target, double start) {
  double lo = start;
  while (lo > 0 && f(lo) < target) lo /= 2;
  double hi = 2 * lo;
  while (hi < INF && f(hi) > target) hi *= 2;
  return {lo, hi};
}

// The root of a decreasing f in the bracket [lo, hi], given its slope
// f' < 0 and its curvature f''. While f turns inside the bracket (concave at
// lo, convex at hi) the bracket is bisected down to one side of the turning
// point; there Newton's steps x + (target - f(x))/f'(x) approach the root
// monotonically: upward from lo where f is convex, downward from hi where it
// is concave, returning the first x from which a step does not move on.
// Where the curvature is NaN (beyond the reach of its series) the bracket is
// bisected to the end instead. A slope that is not negative ends the search
// with NaN.
//
// A NaN curvature at either end decides on bisection whatever the other end
// gives, so hi is tried first: a bracket doubled up to the reach of the
// series ends there with a NaN at once, while the series at lo, just within
// its reach but with weights below the normal range, can walk to its cap
// of ten million sweeps only to answer NaN as well.
template <class F, class Slope, class Curvature>
double NewtonDecreasing(F f, Slope slope, Curvature curvature, double target, double lo,
                        double hi) {
  double chi = curvature(hi);
  if (std::isnan(chi)) return BisectDecreasing(f, target, lo, hi);
  double clo = curvature(lo);
  double previous = NaN;
  while (clo < 0 && chi > 0) {
    const double mid = 0.5 * (lo + hi);
    if (!(mid > lo && mid < hi) || mid == previous) return mid;
    previous = mid;
    const double v = f(mid);
    if (v == target) return mid;
    if (std::isnan(v)) return NaN;
    const double c = curvature(mid);
    if (v > target) {
      lo = mid;
      clo = c;
    } else {
      hi = mid;
      chi = c;
    }
  }
  if (std::isnan(clo) || std::isnan(chi)) return BisectDecreasing(f, target, lo, hi);
  const bool up = clo > 0;
  double x = up ? lo : hi;
  for (int i = 0; i < kMaxNewton; ++i) {
    const double s = slope(x);
    if (!(s < 0)) return NaN;
    const double next = x + (target - f(x)) / s;
    if (up ? !(next > x) : !(next < x)) return x;
    x = next;
  }
  return up ? BisectDecreasing(f, target, x, hi) : BisectDecreasing(f, target, lo, x);
}

// The same Newton steps from a start x near the root instead of from an end
// of a bracket. From a start on the far side of the root for the curve's
// bend, the first step crosses the root; from there the steps approach it
// from one side, and, as in NewtonDecreasing, the search ends at the first x
// from which a step does not move on in that direction. Near a turning point
// of the curve the steps may cross the root once more, by a small amount;
// the first such step back of at most `settle` relative is taken, and the
// search ends at the next one. NaN where the steps do not settle so (a step
// that leaves (lo, hi), a slope that is not negative, a larger step back, or
// kMaxNewton steps), for the caller to fall back on a bracket.
template <class F, class Slope>
double NewtonFromStart(F f, Slope slope, double target, double x, double lo, double hi,
                       double settle) {
  double direction = 0;
  bool turned = false;
  for (int i = 0; i < kMaxNewton; ++i) {
    const double s = slope(x);
    if (!(s < 0)) return NaN;
    const double next = x + (target - f(x)) / s;
    if (!(next > lo && next < hi)) return NaN;
    const double step = next - x;
    if (step == 0) return x;
    // The first step may cross the root; the second sets the direction.
    if (i == 1) direction = step;
    if (i > 1 && (step > 0) != (direction > 0)) {
      if (turned || !(std::fabs(step) <= settle * std::fabs(x))) {
        return turned ? x : NaN;
      }
      turned = true;
      direction = step;
    }
    x = next;
  }
  return NaN;
}

}  // namespace detail
}  // namespace numeric
