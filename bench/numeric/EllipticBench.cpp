// Cost per call of the Carlson integrals and the incomplete integral of the
// third kind, beside Boost.Math's functions for the same quantities, both
// with Boost's default policy (long-double internals) and kept in double.
// After the usual Google Benchmark table a second table gives ns per call and
// the ratio library / Boost for each pair.
#include <benchmark/benchmark.h>

#include <boost/math/special_functions/ellint_3.hpp>
#include <boost/math/special_functions/ellint_rf.hpp>
#include <boost/math/special_functions/ellint_rj.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "numeric/Elliptic.h"

#include "bench/numeric/TimingReporter.h"

namespace {

constexpr int kArgs = 256;

// Boost evaluates double arguments in long double by default; this policy
// keeps it in double, the precision the library works in.
using DoublePolicy = boost::math::policies::policy<boost::math::policies::promote_double<false>>;

// Arguments spread over a few decades, fixed so that runs compare.
struct Args {
  std::vector<double> x, y, z, p, phi, n, k;
  Args() {
    unsigned s = 12345;
    auto next = [&s] {
      s = s * 1664525u + 1013904223u;
      return (s >> 8) / 16777216.0;
    };
    for (int i = 0; i < kArgs; ++i) {
      x.push_back(0.01 + 10 * next());
      y.push_back(0.01 + 10 * next());
      z.push_back(0.01 + 10 * next());
      p.push_back(0.01 + 10 * next());
      phi.push_back(1.5 * next());
      n.push_back(-0.9 + 1.8 * next());
      k.push_back(0.95 * next());
    }
  }
};
const Args& A() {
  static const Args args;
  return args;
}

void BM_CarlRf(benchmark::State& state) {
  const Args& a = A();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(numeric::CarlRf(a.x[i], a.y[i], a.z[i]));
    i = (i + 1) % kArgs;
  }
}
void BM_BoostDouble_ellint_rf(benchmark::State& state) {
  const Args& a = A();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(boost::math::ellint_rf(a.x[i], a.y[i], a.z[i], DoublePolicy()));
    i = (i + 1) % kArgs;
  }
}
void BM_Boost_ellint_rf(benchmark::State& state) {
  const Args& a = A();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(boost::math::ellint_rf(a.x[i], a.y[i], a.z[i]));
    i = (i + 1) % kArgs;
  }
}
void BM_CarlRj(benchmark::State& state) {
  const Args& a = A();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(numeric::CarlRj(a.x[i], a.y[i], a.z[i], a.p[i]));
    i = (i + 1) % kArgs;
  }
}
void BM_BoostDouble_ellint_rj(benchmark::State& state) {
  const Args& a = A();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        boost::math::ellint_rj(a.x[i], a.y[i], a.z[i], a.p[i], DoublePolicy()));
    i = (i + 1) % kArgs;
  }
}
void BM_Boost_ellint_rj(benchmark::State& state) {
  const Args& a = A();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(boost::math::ellint_rj(a.x[i], a.y[i], a.z[i], a.p[i]));
    i = (i + 1) % kArgs;
  }
}
void BM_EllPi(benchmark::State& state) {
  const Args& a = A();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(numeric::EllPi(a.phi[i], a.n[i], a.k[i]));
    i = (i + 1) % kArgs;
  }
}
void BM_BoostDouble_ellint_3(benchmark::State& state) {
  const Args& a = A();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(boost::math::ellint_3(a.k[i], -a.n[i], a.phi[i], DoublePolicy()));
    i = (i + 1) % kArgs;
  }
}
// Boost's characteristic has the opposite sign.
void BM_Boost_ellint_3(benchmark::State& state) {
  const Args& a = A();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(boost::math::ellint_3(a.k[i], -a.n[i], a.phi[i]));
    i = (i + 1) % kArgs;
  }
}

BENCHMARK(BM_CarlRf);
BENCHMARK(BM_Boost_ellint_rf);
BENCHMARK(BM_BoostDouble_ellint_rf);
BENCHMARK(BM_CarlRj);
BENCHMARK(BM_Boost_ellint_rj);
BENCHMARK(BM_BoostDouble_ellint_rj);
BENCHMARK(BM_EllPi);
BENCHMARK(BM_Boost_ellint_3);
BENCHMARK(BM_BoostDouble_ellint_3);

// Prints each function beside Boost.Math in its default and in double precision.
class RatioReporter : public TimingReporter {
 public:
  void PrintRatios() const {
    const char* rows[][3] = {{"BM_CarlRf", "BM_Boost_ellint_rf", "BM_BoostDouble_ellint_rf"},
                             {"BM_CarlRj", "BM_Boost_ellint_rj", "BM_BoostDouble_ellint_rj"},
                             {"BM_EllPi", "BM_Boost_ellint_3", "BM_BoostDouble_ellint_3"}};
    std::printf("\n%-8s %9s %11s %7s %14s %7s\n", "function", "tesra ns", "boost ns", "ratio",
                "boost(dbl) ns", "ratio");
    for (const auto& row : rows) {
      const double ours = Time(row[0]), boost = Time(row[1]), boostDouble = Time(row[2]);
      std::printf("%-8s %9.1f %11.1f %7.2f %14.1f %7.2f\n", row[0] + 3, ours, boost, ours / boost,
                  boostDouble, ours / boostDouble);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
