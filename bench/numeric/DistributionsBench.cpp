// Cost per call of the noncentral t and chi-square functions, the binomial
// distribution function and the Poisson critical count, beside Boost.Math's
// functions for the same quantities. The noncentral functions run at
// noncentralities (lambda = delta^2 for the t law) of 4, 100 and 1000, where
// the walks outward from the Poisson mode must keep the cost near the peak.
// After the usual Google Benchmark table a second table gives ns per call
// and the ratio library / Boost for each pair.
#include <benchmark/benchmark.h>

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/non_central_chi_squared.hpp>
#include <boost/math/distributions/non_central_t.hpp>
#include <boost/math/distributions/poisson.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "numeric/Binomial.h"
#include "numeric/NoncentralChiSquare.h"
#include "numeric/NoncentralT.h"
#include "numeric/Poisson.h"

#include "bench/numeric/TimingReporter.h"

namespace {

namespace bm = boost::math;

// The loop index wraps at this count, so every benchmark cycles through the same 64 points however
// many iterations are run.
constexpr int kArgs = 64;

// Points spread over the bulk of each law, fixed so that runs compare: the
// noncentral t at t in delta +- 3, the chi-square at x in mean +- 3 sd,
// probabilities in (0.001, 0.999).
struct Args {
  std::vector<double> u;
  Args() {
    unsigned s = 2468;
    for (int i = 0; i < kArgs; ++i) {
      // Unsigned arithmetic wraps by definition, so the sequence is the same in every run. The
      // shift keeps the upper 24 of 32 bits and 16777216 is 2^24, so u lies in [0, 1) and never
      // reaches 1. The first step gives s = 826984627 and u of about 0.193.
      s = s * 1664525u + 1013904223u;
      u.push_back((s >> 8) / 16777216.0);
    }
  }
};
// Built on the first call and shared afterwards. Loop calls it before its timed loop, so making
// the points is not measured.
const Args& A() {
  static const Args args;
  return args;
}

constexpr double kNctDf = 10.0;
constexpr double kNcx2Df = 5.0;

// The root of lambda is delta, the centre of the band: lambda = 100 and u = 0.193 give 10 - 1.84 =
// 8.16.
double NctPoint(double lambda, double u) {
  return std::sqrt(lambda) + 6.0 * (u - 0.5);
}
double Ncx2Point(double lambda, double u) {
  const double mean = kNcx2Df + lambda, sd = std::sqrt(2.0 * (kNcx2Df + 2.0 * lambda));
  // The floor keeps x positive when lambda is small. At lambda = 4 the mean is 9 and sd about 5.1,
  // so the band would start near -6.3, and any u below about 0.206 gives 0.01 instead. At lambda =
  // 100 the band runs from about 44 to 166 and the floor has no effect.
  return std::fmax(0.01, mean + 6.0 * sd * (u - 0.5));
}
// Stays clear of 0 and 1, where a quantile can be infinite.
double Alpha(double u) {
  return 0.001 + 0.998 * u;
}

// Both sides of a pair run through this loop, so the index step and the mapping from u to the
// argument, which f does inside the timed part, weigh on both alike. DoNotOptimize keeps the
// compiler from dropping a call whose result is unused.
template <class F>
void Loop(benchmark::State& state, F f) {
  const Args& a = A();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f(a.u[i]));
    i = (i + 1) % kArgs;
  }
}

// ---- Noncentral t -------------------------------------------------------------

void BM_NctCdf(benchmark::State& state) {
  const double lambda = static_cast<double>(state.range(0)), delta = std::sqrt(lambda);
  Loop(state, [&](double u) { return numeric::NctCdf(kNctDf, delta, NctPoint(lambda, u)); });
}
void BM_Boost_nct_cdf(benchmark::State& state) {
  const double lambda = static_cast<double>(state.range(0));
  // Built once outside the timed loop, so only the evaluation is measured. Boost takes delta for
  // this law but lambda itself for the chi-square.
  const bm::non_central_t_distribution<> d(kNctDf, std::sqrt(lambda));
  Loop(state, [&](double u) { return bm::cdf(d, NctPoint(lambda, u)); });
}
void BM_NctPdf(benchmark::State& state) {
  const double lambda = static_cast<double>(state.range(0)), delta = std::sqrt(lambda);
  Loop(state, [&](double u) { return numeric::NctPdf(kNctDf, delta, NctPoint(lambda, u)); });
}
void BM_Boost_nct_pdf(benchmark::State& state) {
  const double lambda = static_cast<double>(state.range(0));
  const bm::non_central_t_distribution<> d(kNctDf, std::sqrt(lambda));
  Loop(state, [&](double u) { return bm::pdf(d, NctPoint(lambda, u)); });
}

// ---- Noncentral chi-square -----------------------------------------------------

void BM_NCX2Cdf(benchmark::State& state) {
  const double lambda = static_cast<double>(state.range(0));
  Loop(state, [&](double u) { return numeric::NCX2Cdf(kNcx2Df, lambda, Ncx2Point(lambda, u)); });
}
void BM_Boost_ncx2_cdf(benchmark::State& state) {
  const double lambda = static_cast<double>(state.range(0));
  const bm::non_central_chi_squared_distribution<> d(kNcx2Df, lambda);
  Loop(state, [&](double u) { return bm::cdf(d, Ncx2Point(lambda, u)); });
}
void BM_NCX2Pdf(benchmark::State& state) {
  const double lambda = static_cast<double>(state.range(0));
  Loop(state, [&](double u) { return numeric::NCX2Pdf(kNcx2Df, lambda, Ncx2Point(lambda, u)); });
}
void BM_Boost_ncx2_pdf(benchmark::State& state) {
  const double lambda = static_cast<double>(state.range(0));
  const bm::non_central_chi_squared_distribution<> d(kNcx2Df, lambda);
  Loop(state, [&](double u) { return bm::pdf(d, Ncx2Point(lambda, u)); });
}
void BM_NCX2UprPct(benchmark::State& state) {
  const double lambda = static_cast<double>(state.range(0));
  Loop(state, [&](double u) { return numeric::NCX2UprPct(kNcx2Df, lambda, Alpha(u)); });
}
void BM_Boost_ncx2_quantile(benchmark::State& state) {
  const double lambda = static_cast<double>(state.range(0));
  const bm::non_central_chi_squared_distribution<> d(kNcx2Df, lambda);
  // The complement makes alpha an upper tail, so Boost solves P(X > x) = alpha without 1 - alpha
  // being formed first.
  Loop(state, [&](double u) { return bm::quantile(bm::complement(d, Alpha(u))); });
}

// ---- Binomial and Poisson --------------------------------------------------------

void BM_BinomialCdf(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const numeric::Binomial law(n, 0.3);
  // As u is below 1, the count runs from 0 to n - 1: n = 50 and u = 0.193 give 9. The counts cover
  // that whole range, not just a band about the mean 0.3 n.
  Loop(state, [&](double u) { return law.Cdf(static_cast<int>(u * n)); });
}
void BM_Boost_binomial_cdf(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bm::binomial_distribution<> d(n, 0.3);
  Loop(state, [&](double u) { return bm::cdf(d, static_cast<int>(u * n)); });
}
void BM_PoissonCritical(benchmark::State& state) {
  const numeric::Poisson law(static_cast<double>(state.range(0)));
  Loop(state, [&](double u) { return law.Critical(Alpha(u)); });
}
// The smallest k with P(X <= k) >= 1 - alpha is Boost's quantile rounded up.
using RoundUp =
    bm::policies::policy<bm::policies::discrete_quantile<bm::policies::integer_round_up>>;
// Boost's default policy rounds discrete quantiles outwards, which means down for probabilities
// below 0.5. RoundUp is needed there for both sides to compute the same count.
void BM_Boost_poisson_quantile(benchmark::State& state) {
  const bm::poisson_distribution<double, RoundUp> d(static_cast<double>(state.range(0)));
  Loop(state, [&](double u) { return bm::quantile(d, 1.0 - Alpha(u)); });
}

// Must stay above the BENCHMARK lines: Apply calls Noncentral during static initialization, which
// runs in order of definition within the file, so the vector has to be constructed by then.
const std::vector<long> kLambdas = {4, 100, 1000};
void Noncentral(benchmark::internal::Benchmark* b) {
  for (long l : kLambdas) b->Arg(l);
}

// Both partners of a pair need the same arguments, because PrintRatios matches them by the text
// after the slash. The times are kept in each benchmark's own unit, so the default, nanoseconds,
// must stay for the table's headings to hold.
BENCHMARK(BM_NctCdf)->Apply(Noncentral);
BENCHMARK(BM_Boost_nct_cdf)->Apply(Noncentral);
BENCHMARK(BM_NctPdf)->Apply(Noncentral);
BENCHMARK(BM_Boost_nct_pdf)->Apply(Noncentral);
BENCHMARK(BM_NCX2Cdf)->Apply(Noncentral);
BENCHMARK(BM_Boost_ncx2_cdf)->Apply(Noncentral);
BENCHMARK(BM_NCX2Pdf)->Apply(Noncentral);
BENCHMARK(BM_Boost_ncx2_pdf)->Apply(Noncentral);
BENCHMARK(BM_NCX2UprPct)->Apply(Noncentral);
BENCHMARK(BM_Boost_ncx2_quantile)->Apply(Noncentral);
BENCHMARK(BM_BinomialCdf)->Arg(50)->Arg(5000);
BENCHMARK(BM_Boost_binomial_cdf)->Arg(50)->Arg(5000);
BENCHMARK(BM_PoissonCritical)->Arg(5)->Arg(100)->Arg(3000);
BENCHMARK(BM_Boost_poisson_quantile)->Arg(5)->Arg(100)->Arg(3000);

// Prints each function beside its Boost.Math counterpart, per argument.
class RatioReporter : public TimingReporter {
 public:
  // Reads the times that ReportRuns collected, so it has rows to print only after the benchmarks
  // have run.
  void PrintRatios() const {
    const char* pairs[][2] = {{"BM_NctCdf", "BM_Boost_nct_cdf"},
                              {"BM_NctPdf", "BM_Boost_nct_pdf"},
                              {"BM_NCX2Cdf", "BM_Boost_ncx2_cdf"},
                              {"BM_NCX2Pdf", "BM_Boost_ncx2_pdf"},
                              {"BM_NCX2UprPct", "BM_Boost_ncx2_quantile"},
                              {"BM_BinomialCdf", "BM_Boost_binomial_cdf"},
                              {"BM_PoissonCritical", "BM_Boost_poisson_quantile"}};
    std::printf("\n%-26s %12s %12s %8s\n", "function/parameter", "tesra ns", "boost ns", "ratio");
    const auto& times = Times();
    for (const auto& pr : pairs) {
      // The map is sorted by name as text, so the rows of one function come in the order 100,
      // 1000, 4.
      for (const auto& entry : times) {
        const std::string& name = entry.first;
        // The slash ends the function name, so a longer name with the same beginning does not
        // match.
        const std::string prefix = std::string(pr[0]) + "/";
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string arg = name.substr(prefix.size());
        const auto theirs = times.find(std::string(pr[1]) + "/" + arg);
        // A filter on the command line may have run only one side; such a row is left out.
        if (theirs == times.end()) continue;
        // Adding 3 skips "BM_". A ratio above 1 means that the library takes longer than Boost.
        std::printf("%-26s %12.1f %12.1f %8.2f\n", (std::string(pr[0] + 3) + "/" + arg).c_str(),
                    entry.second, theirs->second, entry.second / theirs->second);
      }
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  // Passing the reporter puts it in place of the default one; it still prints the usual table
  // through its base class.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
