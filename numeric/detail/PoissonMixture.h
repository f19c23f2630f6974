#pragma once
// The toolkit of the Poisson-mixture series of the noncentral laws (internal
// to the library, not installed): the Poisson weight, the caps on walks and
// forward series, the outward walk from a series' largest term, and the
// start of a walk far in a tail.
#include <cmath>

#include "numeric/Constants.h"
#include "numeric/Gamma.h"

namespace numeric {
namespace detail {

// Outward walks end after about 10 sqrt(m) sweeps for a Poisson mean m (some
// 2e6 at the largest means the series take); the cap only guards against a
// runaway, and a walk that reaches it answers NaN.
constexpr long kMaxSweeps = 10000000;

// Whether a series summed forward from index 0 to past its peak, some
// peak + 10 sqrt(peak) terms, would need more than `limit` terms; true for a
// NaN peak.
inline bool ForwardTooLong(double peak, double limit) {
  return !(peak + 10.0 * std::sqrt(peak) + 100.0 <= limit);
}

// Stirling's remainder ln j! - ((j + 1/2) ln j - j + ln sqrt(2 pi)) for
// j >= 15, where the omitted term is below 1e-14.
inline double StirlingRemainder(double j) {
  const double r = 1.0 / j, r2 = r * r;
  return r * (1.0 / 12 - r2 * (1.0 / 360 - r2 * (1.0 / 1260 - r2 / 1680)));
}

// ln of the Poisson weight e^-m m^j / j! for an integral j >= 0 and m > 0.
// Near the mode j ln m, m and ln j! are all about m ln m, and their
// difference would keep only the digits that rounding leaves; in Stirling's
// form the large parts cancel exactly:
// j (ln(m/j) - (m - j)/j) - ln sqrt(2 pi j).
inline double LnPoissonWeight(double j, double m) {
  if (j < 15) return (j == 0 ? 0.0 : j * std::log(m)) - m - lnGammaF(j + 1);
  const double d = (m - j) / j;
  return j * (std::log1p(d) - d) - 0.5 * std::log(static_cast<double>(TWOPI) * j) -
         StirlingRemainder(j);
}

inline double PoissonWeight(double j, double m) {
  return std::exp(LnPoissonWeight(j, m));
}

// Sums a series outward from its largest term. Each sweep takes the next
// term above (up()) and, while lower() reports an index above 0, the next
// term below (down()); every step returns the term's contribution to the sum
// and sets its contribution to a companion total (the Poisson weights, say;
// left 0 when unused). The walk ends with the first sweep that changes
// neither total. NaN for a NaN sum or when the sweep cap is reached.
template <class Up, class Down, class Lower>
double Walk(double sum, double total, Up up, Down down, Lower lower) {
  for (long sweep = 0; sweep < kMaxSweeps; ++sweep) {
    const double sum0 = sum, total0 = total;
    double dt = 0;
    sum += up(dt);
    total += dt;
    if (lower()) {
      dt = 0;
      sum += down(dt);
      total += dt;
    }
    if (std::isnan(sum)) return sum;
    if (sum == sum0 && total == total0) return sum;
  }
  return NaN;
}

// The walk over positive terms t_j from index j0 with term t0, given
// ratio(j) = t_(j+1)/t_j: upward by the ratio, downward by its inverse.
template <class Ratio>
double OutwardSum(double j0, double t0, Ratio ratio) {
  double tu = t0, tl = t0, ju = j0, jl = j0;
  auto up = [&](double&) {
    tu *= ratio(ju);
    ju += 1;
    return tu;
  };
  auto down = [&](double&) {
    jl -= 1;
    tl /= ratio(jl);
    return tl;
  };
  return Walk(t0, 0.0, up, down, [&] { return jl > 0; });
}

// Far in a tail the incomplete function (gamma or beta) of a mixture's terms
// underflows at the Poisson mode, below kTinyStart, although the mixture
// does not: its terms then peak far from the mode, and a walk from there
// would add only zeros. Such walks start at the peak of the weight times the
// leading term of the incomplete function instead. Stepping from that start
// towards the mode the values fall by decades, and each difference of their
// recurrence multiplies the relative error of the value it came from by the
// factor of the fall; so on that side a value is taken afresh (fresh())
// whenever it has fallen tenfold since it was last taken.
constexpr double kTinyStart = 1e-280;
constexpr double kReanchor = 0.1;

struct Anchor {
  bool on;       // whether the walk started away from the mode
  double value;  // the value last taken afresh
  template <class Fresh>
  void Refresh(double& v, Fresh fresh) {
    if (on && v < kReanchor * value) value = v = fresh();
  }
};

// The index where terms with ratio r(j) = c (j + b) / ((j + 1)(j + 3/2))
// stop growing: the root of (j + 1)(j + 3/2) = c (j + b), rounded down, and
// not below 0.
inline double RatioPeak(double c, double b) {
  const double u = c - 2.5;
  const double disc = u * u - 4.0 * (1.5 - c * b);
  const double j = std::floor((u + std::sqrt(disc > 0 ? disc : 0.0)) / 2.0);
  return j > 0 ? j : 0.0;
}

// The index of the largest term of sum_j r^j / (j! Gamma(c + j)): the root
// of (j + c)(j + 1) = r, rounded up; 0 when the terms fall from the start.
inline double PeakIndex(double r, double c) {
  if (2 * (c + 1) > r) return 0;
  return std::ceil((std::sqrt(4 * (r - c) + (c + 1) * (c + 1)) - (c + 1)) / 2);
}

}  // namespace detail
}  // namespace numeric
