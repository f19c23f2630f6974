#pragma once
// The beta law with shapes a and b on [0, 1], with its mode, raw moments and
// upper percentage points.
#include "numeric/ProbDist.h"

namespace numeric {

class Beta final : public ProbDist {
 public:
  // Stores a and b and sets B = BetaF(a, b).
  Beta(double a, double b);

  // 0 outside [0, 1].
  double f(double x) const override;
  double E() const override;
  double Var() const override;
  double Cdf(double x) const override;
  double Tail(double x) const override;
  // UprPct(1 - U): inversion of the tail.
  double Random() const override;

  double Mode() const;
  // E[X^k].
  double Moment(int k) const;

  // The x in [0, 1] with Tail(x) = alpha; NaN outside [0, 1].
  double UprPct(double alpha) const;
  // Searches for UprPct from a start x with t = Tail(x): UprPctLo from the
  // left of the answer, UprPctHi from the right. Each first brackets by
  // halving towards 0 (or 1), then takes Newton steps while they make
  // monotone progress, and returns the last iterate.
  double UprPctLo(double alpha, double x, double t) const { return UprPctFrom(alpha, x, t, true); }
  double UprPctHi(double alpha, double x, double t) const { return UprPctFrom(alpha, x, t, false); }
  // Both, one search mirrored about alpha.
  double UprPctFrom(double alpha, double x, double t, bool fromLeft) const;

  // x^y with 0^0 = 1 and 0^y = 0, as the density needs at the ends.
  static double SafePow(double x, double y);

  double a;
  double b;
  double B;
};

}  // namespace numeric
