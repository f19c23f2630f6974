// Time per call of the special functions, each beside the Boost.Math
// function that computes the same quantity, over one fixed grid of
// arguments per family (both tails, small and large degrees of freedom).
// The "per_call" counter (seconds per call, n = nanoseconds) is the figure to
// compare.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/expint.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/special_functions/hypergeometric_1F1.hpp>

#include "numeric/numeric.h"

namespace {

namespace bm = boost::math;

// The fields have no fixed meaning: each grid fills them in its own order and the expressions in
// its PAIR must read them in that order. Unused fields are 0.
struct Args {
  double a, b, c;
};

// The grids.
std::vector<Args> NormalArgs() {
  std::vector<Args> v;
  // Gives 103 points. At the upper end the tail is still about 1e-194, well within the range of a
  // double.
  for (double z = -8; z <= 30; z += 0.37) v.push_back({z, 0, 0});
  return v;
}
std::vector<Args> ProbabilityArgs() {
  std::vector<Args> v;
  // Geometric steps give 26 values from 1e-12 to about 0.36. Each is also mirrored to 1 - p, so
  // both tails are covered with 52 points.
  for (double p = 1e-12; p < 1; p *= 2.9) {
    v.push_back({p, 0, 0});
    v.push_back({1 - p, 0, 0});
  }
  return v;
}
std::vector<Args> GammaArgs() {
  std::vector<Args> v;
  for (double a : {0.3, 1.5, 4.0, 20.0, 150.0, 2000.0})
    for (double r : {0.05, 0.5, 0.9, 1.0, 1.1, 2.0, 5.0}) v.push_back({a, a * r, 0});
  // The second argument scales with the first, so each shape is tried from far below its mean (r =
  // 1) to far above.
  return v;
}
std::vector<Args> BetaArgs() {
  std::vector<Args> v;
  for (double a : {0.5, 2.0, 10.0, 300.0})
    for (double b : {0.5, 3.0, 40.0, 1000.0})
      for (double x : {0.01, 0.2, 0.5, 0.8, 0.99}) v.push_back({x, a, b});
  return v;
}
std::vector<Args> TArgs() {
  std::vector<Args> v;
  for (double df : {1.0, 3.0, 10.0, 50.0, 1e3, 1e6})
    for (double t : {-20.0, -3.0, -0.5, 0.3, 1.0, 2.5, 6.0, 40.0}) v.push_back({df, t, 0});
  return v;
}
std::vector<Args> TPctArgs() {
  std::vector<Args> v;
  // These are upper tail probabilities, so 0.75 and 0.99 lead to negative points.
  for (double df : {1.0, 3.0, 10.0, 50.0, 1e3, 1e6})
    for (double p : {1e-12, 1e-6, 0.01, 0.1, 0.4, 0.75, 0.99}) v.push_back({df, p, 0});
  return v;
}
std::vector<Args> FArgs() {
  std::vector<Args> v;
  for (double d1 : {1.0, 4.0, 20.0, 300.0})
    for (double d2 : {2.0, 9.0, 100.0})
      for (double x : {0.05, 0.5, 1.0, 2.0, 8.0, 50.0}) v.push_back({d1, d2, x});
  return v;
}
std::vector<Args> FPctArgs() {
  std::vector<Args> v;
  for (double d1 : {1.0, 4.0, 20.0, 300.0})
    for (double d2 : {2.0, 9.0, 100.0})
      for (double p : {1e-10, 1e-4, 0.05, 0.5, 0.9}) v.push_back({d1, d2, p});
  return v;
}
std::vector<Args> EiArgs() {
  std::vector<Args> v;
  // Ends near 582. The bound stays below about 709, beyond which e^x overflows a double.
  for (double x = 0.01; x < 600; x *= 1.23) v.push_back({x, 0, 0});
  return v;
}
std::vector<Args> HyperArgs() {
  std::vector<Args> v;
  for (double a : {0.5, 2.0, 7.0})
    for (double b : {1.5, 4.0, 20.0})
      for (double x : {-3.0, -0.5, 0.7, 5.0, 25.0}) v.push_back({a, b, x});
  return v;
}

// One iteration covers the whole grid, so the time column depends on the grid's size and only
// per_call compares across families. The inverted rate is time / (iterations * points): 2060 ns
// for 103 points shows as 20 ns. Summing into sink, which is handed to DoNotOptimize at the end,
// keeps the calls from being removed.
template <typename F>
void Run(benchmark::State& state, const std::vector<Args>& grid, F f) {
  double sink = 0;
  for (auto _ : state)
    for (const Args& g : grid) sink += f(g);
  benchmark::DoNotOptimize(sink);
  // Seconds per call, printed with an SI prefix (n = nanoseconds).
  state.counters["per_call"] = benchmark::Counter(
      static_cast<double>(grid.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Defines and registers two benchmarks whose expressions read the grid point as g. The grid is
// built before Run starts timing. Commas in an expression must stand inside parentheses, since the
// preprocessor does not group by angle brackets.
#define PAIR(name, grid, ours, boost)                    \
  void name##_Tesra(benchmark::State& s) {               \
    Run(s, grid(), [](const Args& g) { return ours; });  \
  }                                                      \
  void name##_Boost(benchmark::State& s) {               \
    Run(s, grid(), [](const Args& g) { return boost; }); \
  }                                                      \
  BENCHMARK(name##_Tesra);                               \
  BENCHMARK(name##_Boost)

// At namespace scope, so that the captureless lambdas of PAIR can use it and its construction is
// not timed.
const bm::normal_distribution<double> kNormal;

PAIR(ZTail, NormalArgs, numeric::ZTail(g.a), bm::cdf(bm::complement(kNormal, g.a)));
PAIR(ZUprPct, ProbabilityArgs, numeric::ZUprPct(g.a), bm::quantile(bm::complement(kNormal, g.a)));
// One tail evaluation at each of the points ZUprPct finds on its grid: the
// least that Newton steps on the tail can cost, beside Boost's tail there.
std::vector<Args> NormalPointArgs() {
  std::vector<Args> v;
  // fabs folds the points of 1 - p onto those of p, so the values run from about 0.35 to 7.03,
  // nearly each one twice. ZUprPct runs here while the grid is made, outside the timing.
  for (const Args& g : ProbabilityArgs()) v.push_back({std::fabs(numeric::ZUprPct(g.a)), 0, 0});
  return v;
}
PAIR(ZTailAtPoints, NormalPointArgs, numeric::ZTail(g.a), bm::cdf(bm::complement(kNormal, g.a)));
PAIR(GammaP, GammaArgs, numeric::GammaP(g.a, g.b), bm::gamma_p(g.a, g.b));
// The grid holds x in g.a; Boost takes x last, hence the changed order.
PAIR(IBeta, BetaArgs, numeric::IBeta(g.a, g.b, g.c), bm::ibeta(g.b, g.c, g.a));
// The degrees of freedom change from point to point, so Boost's distribution object is built
// within each timed call, as in the other t and F pairs.
PAIR(TCdf, TArgs, numeric::TCdf(g.a, g.b), bm::cdf(bm::students_t_distribution<double>(g.a), g.b));
PAIR(TUprPct, TPctArgs, numeric::TUprPct(g.a, g.b),
     bm::quantile(bm::complement(bm::students_t_distribution<double>(g.a), g.b)));
PAIR(FCdf, FArgs, numeric::FCdf(g.a, g.b, g.c),
     bm::cdf(bm::fisher_f_distribution<double>(g.a, g.b), g.c));
PAIR(FUprPct, FPctArgs, numeric::FUprPct(g.a, g.b, g.c),
     bm::quantile(bm::complement(bm::fisher_f_distribution<double>(g.a, g.b), g.c)));
PAIR(Ei, EiArgs, numeric::Ei(g.a), bm::expint(g.a));
PAIR(Hyper1F1, HyperArgs, numeric::Hyper1F1(g.a, g.b, g.c), bm::hypergeometric_1F1(g.a, g.b, g.c));

}  // namespace

BENCHMARK_MAIN();
