// One sweep of every public function of the special-function families and
// the noncentral laws over
// the awkward arguments: NaN, the infinities, signed zeros, the smallest
// subnormal, +-1e-300, +-1e300, negative degrees of freedom and probabilities
// outside [0, 1]. The sweep runs in a child process with a watchdog on the
// processor time of each call, so a crash or a hang is reported with the
// call that caused it; on the way it checks the answers the functions
// declare (NaN in, NaN out; probabilities within [0, 1]; the limits of the
// percentage points).
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include "numeric/numeric.h"
#include "tests/support/Child.h"

namespace {

namespace nm = numeric;

const double kNaN = nm::NaN, kInf = nm::INF;
// These 15 values feed each double argument, so a three-argument function gets 15^3 = 3375 calls.
// One more value raises that to 4096 for every row of the ternary table. The grid mixes valid and
// invalid arguments on purpose; the checks after each call sort out which answer is due.
const double kDoubles[] = {kNaN,   kInf,    -kInf, 0.0,    -0.0, 4.9406564584124654e-324,
                           1e-300, -1e-300, 1e300, -1e300, 0.5,  1.0,
                           -2.0,   1.5,     3.0};
// The two extremes are there for integer code that negates, increments or multiplies its argument,
// where INT_MIN and INT_MAX would overflow first. The list is also paired with itself, which gives
// 144 (n, k) pairs.
const int kInts[] = {INT_MIN, -1000, -2, -1, 0, 1, 2, 7, 33, 101, 1000, INT_MAX};
const unsigned kUnsigned[] = {0u, 1u, 2u, 3u, 49u, 50u, 1000u, UINT_MAX};

// The call in progress, for the watchdog's message.
char gCurrent[256];
// Counts failures inside the child process. The parent test learns the total only from the line
// printed at the end of the sweep.
int gFailures = 0;

// Runs as a signal handler in the middle of whatever the hung call was doing, so it keeps to
// write, strlen and _exit. printf could deadlock or corrupt its buffer if the signal arrived
// inside stdio.
void OnHung(int) {
  const char head[] = "HUNG: ";
  // sizeof counts the terminating zero, hence the - 1. The results of write are stored only to
  // quiet the unused-result warning, since nothing useful can be done here if writing fails.
  ssize_t ignored = write(1, head, sizeof head - 1);
  ignored = write(1, gCurrent, std::strlen(gCurrent));
  ignored = write(1, "\n", 1);
  (void)ignored;
  // Returning would resume the hung call, and exit would run handlers and flush streams that the
  // interrupted code may have left half updated. _exit does neither.
  _exit(3);
}

// Runs one call under a watchdog on the processor time it takes, so that a
// busy machine, which only stretches the wall time, is not taken for a
// hang. The costliest calls take some 50 ms in the sanitizer build; the
// limit is a hundred times that.
double Guarded(const std::function<double()>& call) {
  // The zeroed it_interval makes this a one-shot timer.
  itimerval limit{};
  limit.it_value.tv_sec = 5;
  // ITIMER_PROF counts user and system time of the process and raises SIGPROF on expiry. A call
  // that sleeps or blocks without using the processor never trips it; only the time limit on the
  // whole child covers that.
  setitimer(ITIMER_PROF, &limit, nullptr);
  const double r = call();
  itimerval off{};
  // A zero it_value disarms the timer. Left armed, it would go on counting through the code
  // between guarded calls and could blame whatever gCurrent names by then.
  setitimer(ITIMER_PROF, &off, nullptr);
  return r;
}

// Records a failure and carries on, so one run shows every broken answer. The first 50 are printed
// and later ones only counted: the 51st still raises the total. Callers whose condition joins
// several calls pass 0 as got, and the printed value then means nothing.
void Expect(bool ok, const char* what, double got) {
  if (ok) return;
  if (++gFailures <= 50) std::printf("FAIL: %s: %s (got %.17g)\n", gCurrent, what, got);
}

bool AnyNaN(std::initializer_list<double> args) {
  for (double v : args)
    if (std::isnan(v)) return true;
  return false;
}

// NaN passes because the grids contain arguments for which no probability exists. Where NaN itself
// is the required answer, a separate check demands it.
bool IsProbability(double p) {
  return std::isnan(p) || (p >= 0.0 && p <= 1.0);
}

// Families of functions by their shape of arguments and declared answers.
struct Unary {
  const char* name;
  double (*f)(double);
  // When set, each answer has to pass IsProbability.
  bool probability;
};
struct Binary {
  const char* name;
  double (*f)(double, double);
  bool probability;
  bool firstIsDf;  // NaN for a negative first argument
};
struct Ternary {
  const char* name;
  double (*f)(double, double, double);
  bool probability;
  bool firstIsDf;  // NaN for a negative first argument
};

// The tables hold plain pointers to functions returning double, and a differing return type does
// not convert through a pointer, so the cast needs a wrapper.
double IBetaCfD(double x, double a, double b) {
  return static_cast<double>(nm::IBetaCf(x, a, b));
}
// IBeta2 takes x and its complement as separate arguments; the wrapper derives the second to fit
// three parameters. For x = 1e-300 the complement rounds to exactly 1.
double IBeta2Sym(double x, double a, double b) {
  return nm::IBeta2(x, 1.0 - x, a, b);
}
// AS243's answer where it reports success, NaN where it reports a fault (its
// fault paths return 0 or a partial sum, not a NaN).
double AS243Checked(double df, double delta, double t) {
  int fault = 0;
  const double r = nm::AS243(df, delta, t, fault);
  return fault == 0 ? r : nm::NaN;
}

// Runs in the child. It first drives the tables over the full grid, then checks limits and end
// points one by one, then the integer functions and the predicates. It returns normally even after
// failures, so its verdict travels only through the printed text.
void Sweep() {
  // Must come before the first Guarded call: the default action of SIGPROF ends the process
  // without naming the call.
  signal(SIGPROF, OnHung);
  // The flag is set only where the answer has to lie in [0, 1]. erfc, for example, reaches 2 at
  // -INF and so is left unflagged.
  const Unary unary[] = {
      {"ZPdf", nm::ZPdf, false},
      {"ZCdf", nm::ZCdf, true},
      {"ZTail", nm::ZTail, true},
      {"ZUprPct", nm::ZUprPct, false},
      {"erf", nm::erf, false},
      {"erfc", nm::erfc, false},
      {"lnGammaF", nm::lnGammaF, false},
      {"GammaF", nm::GammaF, false},
      {"digamma", nm::digamma, false},
      {"Di_Gamma", nm::Di_Gamma, false},
      {"Ddc", nm::Ddc, false},
      {"dDdc", nm::dDdc, false},
      {"asinh", nm::asinh, false},
      {"acosh", nm::acosh, false},
      {"atanh", nm::atanh, false},
      {"Ei", nm::Ei, false},
      {"EiInverse", nm::EiInverse, false},
      {"PeizerPrattG", nm::PeizerPrattG, false},
  };
  // The two flags are independent: TPdf rejects a negative first argument but is a density, while
  // NormalArea is a probability that accepts negative limits.
  const Binary binary[] = {
      {"GammaP", nm::GammaP, true, true},
      {"GammaQ", nm::GammaQ, true, true},
      {"GammaSer", nm::GammaSer, false, false},
      {"GammaCf", nm::GammaCf, false, false},
      {"BetaF", nm::BetaF, false, false},
      {"lnBetaF", nm::lnBetaF, false, false},
      {"TPdf", nm::TPdf, false, true},
      {"TCdf", nm::TCdf, true, true},
      {"TTail", nm::TTail, true, true},
      {"TUprPct", nm::TUprPct, false, true},
      {"WilHilCrit", nm::WilHilCrit, false, false},
      {"NormalArea", nm::NormalArea, true, false},
      {"NormalAreaC", nm::NormalAreaC, true, false},
      {"MixHyp", nm::MixHyp, false, false},
  };
  // A function of three doubles joins the sweep by adding a row here. The 60 rows make 202500
  // calls, which is why a slow function is felt most in this table.
  const Ternary ternary[] = {
      {"GammaPdf", nm::GammaPdf, false, false},
      {"GamPdf", nm::GamPdf, false, false},
      {"GammaUprPct", nm::GammaUprPct, false, false},
      {"GamUprPct", nm::GamUprPct, false, false},
      {"IBeta", nm::IBeta, true, false},
      {"IBeta2", IBeta2Sym, true, false},
      {"IBetaCf", IBetaCfD, false, false},
      {"FPdf", nm::FPdf, false, false},
      {"FCdf", nm::FCdf, true, false},
      {"FTail", nm::FTail, true, false},
      {"FUprPct", nm::FUprPct, false, false},
      {"Hyper1F1", nm::Hyper1F1, false, false},
      {"Kummer1F1", nm::Kummer1F1, false, false},
      {"Ser1F1", nm::Ser1F1, false, false},
      {"Ser1F1Peak", nm::Ser1F1Peak, false, false},
      {"NCX2Cdf", nm::NCX2Cdf, true, true},
      {"NCX2Tail", nm::NCX2Tail, true, true},
      {"NCX2Pdf", nm::NCX2Pdf, false, true},
      {"NCX2__Cdf", nm::NCX2__Cdf, true, true},
      {"NCX2__Pdf", nm::NCX2__Pdf, false, true},
      {"NCX2UprPct", nm::NCX2UprPct, false, true},
      {"NCX2_Lambda_nxb", nm::NCX2_Lambda_nxb, false, true},
      {"NCX2_Lambda_nab", nm::NCX2_Lambda_nab, false, true},
      {"NCX2_App_Cdf", nm::NCX2_App_Cdf, false, false},
      {"NCX2_App_Tail", nm::NCX2_App_Tail, false, false},
      {"NCX2_App_UprPct", nm::NCX2_App_UprPct, false, false},
      {"d_NCX2_dl", nm::d_NCX2_dl, false, true},
      {"dNCX2dl", nm::dNCX2dl, false, true},
      {"d2_NCX2_dl2", nm::d2_NCX2_dl2, false, true},
      {"xxd2_NCX2_dl2", nm::xxd2_NCX2_dl2, false, true},
      {"d2_NCX2_dx2", nm::d2_NCX2_dx2, false, true},
      {"NctPdf", nm::NctPdf, false, true},
      {"Nct_Pdf", nm::Nct_Pdf, false, true},
      {"NctCdf", nm::NctCdf, true, true},
      {"NctTail", nm::NctTail, true, true},
      {"AS243", AS243Checked, false, false},
      {"NctA", nm::NctA, true, true},
      {"NctAc", nm::NctAc, true, true},
      {"NctCdfSum", nm::NctCdfSum, false, true},
      {"NctTailSum", nm::NctTailSum, false, true},
      {"NctASum", nm::NctASum, false, true},
      {"NctAcSum", nm::NctAcSum, false, true},
      {"d_NctA_dt", nm::d_NctA_dt, false, true},
      {"d2_NctA_dt2", nm::d2_NctA_dt2, false, true},
      {"d_NctA_dd", nm::d_NctA_dd, false, true},
      {"_d_NctA_dl", nm::_d_NctA_dl, false, true},
      {"d2_NctA_dl2", nm::d2_NctA_dl2, false, true},
      {"d2_NctA_dd2", nm::d2_NctA_dd2, false, true},
      {"x_d2_NctA_dl2", nm::x_d2_NctA_dl2, false, true},
      {"x_d2_NctA_dd2", nm::x_d2_NctA_dd2, false, true},
      {"xxd_NctA_dd", nm::xxd_NctA_dd, false, true},
      {"d_NctCdf_dd", nm::d_NctCdf_dd, false, true},
      {"Nct_Delta_ntb", nm::Nct_Delta_ntb, false, true},
      {"Nct_Delta_nab", nm::Nct_Delta_nab, false, true},
      {"Nct_Delta_A_ntb", nm::Nct_Delta_A_ntb, false, true},
      {"Nct_Delta_A_nab", nm::Nct_Delta_A_nab, false, true},
      {"Nct_App_Delta_ntb", nm::Nct_App_Delta_ntb, false, false},
      {"Nct_App_Delta_nab", nm::Nct_App_Delta_nab, false, false},
      {"Nct_App_Cdf", nm::Nct_App_Cdf, false, false},
      {"Nct_App_Tail", nm::Nct_App_Tail, false, false},
  };

  for (const Unary& u : unary)
    for (double x : kDoubles) {
      // The label is complete before Guarded arms the timer, so the handler never reads a
      // half-written string. Keep this order in every loop.
      std::snprintf(gCurrent, sizeof gCurrent, "%s(%g)", u.name, x);
      const double r = Guarded([&] { return u.f(x); });
      if (std::isnan(x)) Expect(std::isnan(r), "NaN in, NaN out", r);
      if (u.probability) Expect(IsProbability(r), "a probability", r);
    }
  for (const Binary& b : binary)
    for (double x : kDoubles)
      for (double y : kDoubles) {
        std::snprintf(gCurrent, sizeof gCurrent, "%s(%g, %g)", b.name, x, y);
        const double r = Guarded([&] { return b.f(x, y); });
        // These two answer without regard to a NaN in the other argument when this one is zero, as
        // in WilHilCrit(0, NaN), so the NaN rule is waived for them. The comparison also matches
        // -0.0.
        const bool declaredZero = (std::strcmp(b.name, "WilHilCrit") == 0 && x == 0.0) ||
                                  (std::strcmp(b.name, "MixHyp") == 0 && y == 0.0);
        if (AnyNaN({x, y}) && !declaredZero) Expect(std::isnan(r), "NaN in, NaN out", r);
        // GammaP and GammaQ continue analytically to negative x.
        if (b.probability && y >= 0) Expect(IsProbability(r), "a probability", r);
        // Neither -0.0 nor NaN is less than 0, so negative zero is not required to give NaN here.
        if (b.firstIsDf && x < 0) Expect(std::isnan(r), "NaN for a negative first argument", r);
      }
  for (const Ternary& t : ternary)
    for (double x : kDoubles)
      for (double y : kDoubles)
        for (double z : kDoubles) {
          std::snprintf(gCurrent, sizeof gCurrent, "%s(%g, %g, %g)", t.name, x, y, z);
          const double r = Guarded([&] { return t.f(x, y, z); });
          if (AnyNaN({x, y, z})) Expect(std::isnan(r), "NaN in, NaN out", r);
          // Unlike the two-argument case, no sign is excluded: negative arguments must also give a
          // probability or NaN.
          if (t.probability) Expect(IsProbability(r), "a probability", r);
          if (t.firstIsDf && x < 0) Expect(std::isnan(r), "NaN for a negative first argument", r);
        }

  // Percentage points: NaN outside [0, 1], the declared points at the ends.
  for (double p : {-0.5, -1e-300, 1.0 + 1e-15, 1.5, kInf, -kInf}) {
    // The values hug the ends from outside: 1.0 + 1e-15 is still a distinct double, as the spacing
    // above 1 is about 2.2e-16. These direct calls are not under the watchdog, only under the
    // child's overall limit.
    std::snprintf(gCurrent, sizeof gCurrent, "percentage points at %g", p);
    Expect(std::isnan(nm::ZUprPct(p)), "ZUprPct", nm::ZUprPct(p));
    Expect(std::isnan(nm::TUprPct(3, p)), "TUprPct", nm::TUprPct(3, p));
    Expect(std::isnan(nm::FUprPct(3, 4, p)), "FUprPct", nm::FUprPct(3, 4, p));
    // The gamma percentage points take the probability first, the T and F ones take it last.
    Expect(std::isnan(nm::GammaUprPct(p, 2, 1)), "GammaUprPct", nm::GammaUprPct(p, 2, 1));
    Expect(std::isnan(nm::GamUprPct(p, 2, 1)), "GamUprPct", nm::GamUprPct(p, 2, 1));
  }
  std::snprintf(gCurrent, sizeof gCurrent, "percentage points at 0 and 1");
  // The argument is an upper tail area, so 0 maps to the top of the range and 1 to the bottom. For
  // the normal and T laws the bottom is -INF; for F and gamma, which start at 0, it is 0.
  Expect(nm::ZUprPct(0) == kInf && nm::ZUprPct(1) == -kInf, "ZUprPct ends", 0);
  Expect(nm::TUprPct(3, 0) == kInf && nm::TUprPct(3, 1) == -kInf, "TUprPct ends", 0);
  Expect(nm::FUprPct(3, 4, 0) == kInf && nm::FUprPct(3, 4, 1) == 0, "FUprPct ends", 0);
  Expect(nm::GammaUprPct(0, 2, 1) == kInf && nm::GammaUprPct(1, 2, 1) == 0, "GammaUprPct ends", 0);
  // Declared limits of the one-argument functions.
  std::snprintf(gCurrent, sizeof gCurrent, "limits");
  Expect(nm::ZTail(kInf) == 0 && nm::ZTail(-kInf) == 1, "ZTail at +-INF", 0);
  Expect(nm::erf(kInf) == 1 && nm::erf(-kInf) == -1, "erf at +-INF", 0);
  Expect(nm::erfc(kInf) == 0 && nm::erfc(-kInf) == 2, "erfc at +-INF", 0);
  Expect(nm::digamma(kInf) == kInf, "digamma(INF)", nm::digamma(kInf));
  Expect(nm::digamma(-kInf) == 0, "digamma below 0", nm::digamma(-kInf));
  Expect(nm::atanh(1) == kInf && nm::atanh(-1) == -kInf, "atanh(+-1)", 0);
  Expect(nm::Ei(-kInf) == 0 && nm::Ei(kInf) == kInf, "Ei at +-INF", 0);
  // With infinite degrees of freedom the T law is the normal law. The comparison is exact, so both
  // must yield the same double.
  Expect(nm::TTail(kInf, 2) == nm::ZTail(2), "TTail with INF df", 0);

  // The noncentral laws: their limits in x (or t) hold for every valid df and
  // noncentrality, and so do the ends of the percentage point and solvers.
  for (double df : kDoubles)
    for (double nc : kDoubles) {
      // NaN arguments were already checked in the table sweep, and they would fail every equality
      // below.
      if (std::isnan(df) || std::isnan(nc)) continue;
      std::snprintf(gCurrent, sizeof gCurrent, "noncentral limits at df %g, noncentrality %g", df,
                    nc);
      // This admits both zeros and +INF, so zero degrees of freedom are held to the same ends as
      // positive ones.
      if (df >= 0) {
        Expect(nm::NCX2Cdf(df, nc, 0) == 0 && nm::NCX2Tail(df, nc, 0) == 1, "NCX2 at x = 0", 0);
        Expect(nm::NCX2Cdf(df, nc, kInf) == 1 && nm::NCX2Tail(df, nc, kInf) == 0, "NCX2 at INF", 0);
        Expect(nm::NCX2Pdf(df, nc, -1) == 0, "NCX2Pdf below 0", nm::NCX2Pdf(df, nc, -1));
        Expect(nm::NCX2UprPct(df, nc, 0) == kInf && nm::NCX2UprPct(df, nc, 1) == 0,
               "NCX2UprPct ends", 0);
        Expect(std::isnan(nm::NCX2UprPct(df, nc, 1.5)) && std::isnan(nm::NCX2UprPct(df, nc, -0.5)),
               "NCX2UprPct outside [0, 1]", 0);
      }
      if (df > 0) {
        Expect(nm::NctCdf(df, nc, kInf) == 1 && nm::NctCdf(df, nc, -kInf) == 0, "NctCdf at +-INF",
               0);
        Expect(nm::NctTail(df, nc, kInf) == 0 && nm::NctTail(df, nc, -kInf) == 1,
               "NctTail at +-INF", 0);
        Expect(nm::NctPdf(df, nc, kInf) == 0 && nm::NctPdf(df, nc, -kInf) == 0, "NctPdf at +-INF",
               0);
        Expect(nm::NctA(df, nc, kInf) == 1 && nm::NctAc(df, nc, kInf) == 0, "NctA, NctAc at INF",
               0);
        Expect(std::isnan(nm::NctA(df, nc, -1)) && std::isnan(nm::NctAc(df, nc, -1)),
               "NctA, NctAc for t < 0", 0);
        // The infinite ends are demanded only for a finite second argument, whereas the
        // out-of-range probability below must give NaN for an infinite one too.
        if (std::isfinite(nc)) {
          Expect(nm::Nct_Delta_ntb(df, nc, 0) == kInf && nm::Nct_Delta_ntb(df, nc, 1) == -kInf,
                 "Nct_Delta_ntb ends", 0);
        }
        Expect(std::isnan(nm::Nct_Delta_ntb(df, nc, 1.5)), "Nct_Delta_ntb beyond 1",
               nm::Nct_Delta_ntb(df, nc, 1.5));
      } else {
        int fault = 0;
        const double r = nm::AS243(df, nc, 1, fault);
        // Reached for both zeros and all negative values of the grid. This is the raw answer that
        // AS243Checked turns into NaN for the table sweep.
        Expect(r == 0 && fault == -1, "AS243 for df <= 0", r);
      }
    }
  std::snprintf(gCurrent, sizeof gCurrent, "normal areas");
  Expect(nm::NormalArea(0.3, 0.3) == 0, "NormalArea(a, a)", nm::NormalArea(0.3, 0.3));
  Expect(nm::NormalArea(-kInf, kInf) == 1 && nm::NormalAreaC(-kInf, kInf) == 0, "the whole line",
         0);

  // Integer arguments: tables are never read out of bounds, loops end.
  for (int n : kInts) {
    std::snprintf(gCurrent, sizeof gCurrent, "integer functions at %d", n);
    // The sum is discarded; the call only shows that the four functions end. They share one time
    // limit and one label, so a hang here is pinned to n, not to a function.
    Guarded([&] { return nm::Factorial(n) + nm::FactLn(n) + nm::zeta(n) + nm::Bernoulli(n); });
    Guarded([&] {
      return static_cast<double>(nm::Gamma2(n) + nm::lnGamma2(n) + nm::Beta2(n, 3) +
                                 nm::Beta2(3, n));
    });
    for (int k : kInts) {
      // The label also covers the inner loop but leaves out x, so a failure there has to be
      // narrowed down by trying the grid values.
      std::snprintf(gCurrent, sizeof gCurrent, "BinCof(%d, %d) / Beta2 / bpow / PeizerPrattArea", n,
                    k);
      const double c = Guarded([&] { return nm::BinCof(n, k); });
      Expect(std::isnan(c) || c >= 0, "BinCof is a count or NaN", c);
      Guarded([&] { return static_cast<double>(nm::Beta2(n, k)); });
      for (double x : kDoubles) {
        Guarded([&] { return nm::bpow(x, k); });
        const double pp = Guarded([&] { return nm::PeizerPrattArea(k, x, false); });
        Expect(IsProbability(pp), "PeizerPrattArea is a probability", pp);
        if (std::isnan(x)) Expect(std::isnan(pp), "NaN in, NaN out", pp);
      }
    }
    // Factorial and FactLn signal a negative argument with -1, not NaN, so callers have to test
    // for it.
    if (n < 0) {
      Expect(nm::Factorial(n) == -1.0 && nm::FactLn(n) == -1.0, "-1 below 0", nm::Factorial(n));
      Expect(std::isnan(nm::Bernoulli(n)), "Bernoulli below 0", nm::Bernoulli(n));
    }
  }
  for (unsigned n : kUnsigned) {
    std::snprintf(gCurrent, sizeof gCurrent, "psi(%u)", n);
    const double p = Guarded([&] { return nm::psi(n); });
    if (n == 0) Expect(std::isnan(p), "psi(0)", p);
    for (double x : kDoubles)
      for (double y : kDoubles) {
        // En depends only on x and EnInverse only on y; one label serves both, and each value is
        // simply repeated across the other loop.
        std::snprintf(gCurrent, sizeof gCurrent, "E_%u at %g, inverse at %g", n, x, y);
        const double e = Guarded([&] { return nm::En(x, n); });
        if (std::isnan(x)) Expect(std::isnan(e), "NaN in, NaN out", e);
        // Both expansions are run over the whole grid, including arguments where one of them
        // converges badly, purely to show that their loops end.
        Guarded([&] { return nm::EnSeries(x, n) + nm::EnCf(x, n); });
        const double inv = Guarded([&] { return nm::EnInverse(y, n); });
        if (std::isnan(y)) Expect(std::isnan(inv), "NaN in, NaN out", inv);
      }
  }
  // Predicates and limits need no watchdog, but belong to the sweep.
  for (double x : kDoubles) {
    // NaN is in the grid too, so exactly one of the three predicates has to claim it as well.
    const int classes = nm::IsZero(x) + nm::IsPos(x) + nm::IsNeg(x);
    std::snprintf(gCurrent, sizeof gCurrent, "predicates at %g", x);
    Expect(classes == 1, "exactly one of zero, positive, negative", x);
    Expect(nm::IsNaN(x) == std::isnan(x) && nm::IsINF(x) == std::isinf(x), "IsNaN / IsINF", x);
  }
  // The parent searches for this wording, so change both together. The comma and space before the
  // number matter: "swept, 10 failures" does not contain "swept, 0 failures".
  std::printf("swept, %d failures\n", gFailures);
}

// Judges the sweep by how the child ended and by what it printed, because checks made in the child
// cannot reach this process's test results directly.
TEST(EdgeCases, EveryFunctionEndsWithTheDeclaredAnswer) {
  const tesra_test::ChildResult r = tesra_test::RunInChild(Sweep, 120000);
  EXPECT_FALSE(r.timedOut);
  EXPECT_TRUE(r.returned) << "the sweep crashed or hung: " << r.out << r.err;
  EXPECT_EQ(r.out.find("HUNG"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("FAIL"), std::string::npos) << r.out;
  // Finding this line proves that the sweep ran to its end; the absence of FAIL and HUNG alone
  // would also fit a child that stopped early.
  EXPECT_NE(r.out.find("swept, 0 failures"), std::string::npos) << r.out;
}

}  // namespace
