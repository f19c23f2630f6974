// Uses the installed libraries through their installed headers and checks a
// few results; ends with status 1 when one is wrong.
#include <cmath>
#include <cstdio>

#include "linalg/linalg.h"
#ifdef CONSUMER_HAS_NUMERIC
#include "numeric/numeric.h"
#endif

namespace {

int failures = 0;

// Prints a line for each result and carries on after a wrong one, so a single run shows every
// failure.
void Check(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "WRONG", what);
  if (!ok) ++failures;
}

}  // namespace

int main() {
  linalg::Column x(4), w(4);
  x.Zero();
  w.Zero();
  x[0] = 1;
  w[3] = 1;
  const linalg::Matrix r = linalg::Rotate(std::acos(-1.0) / 2, x, w);
  // With x and w as the first and last axes, the result should be (0, 0, 0, 1). The cosine of the
  // rounded angle is not exactly zero, hence the tolerance.
  const linalg::Column turned = r * x;
  Check(std::fabs(turned[3] - 1) < 1e-15 && std::fabs(turned[0]) < 1e-15,
        "a quarter turn carries x onto w");
  Check(std::fabs(linalg::det(r) - 1) < 1e-14, "the rotation has determinant 1");

  linalg::Matrix a(2, 2);
  a[0][0] = 1;
  a[0][1] = 2;
  a[1][0] = 3;
  a[1][1] = 4;
  // Compared without a tolerance: 1*4 - 2*3 = -2 must come out exactly.
  Check(linalg::det(a) == -2, "det of (1 2; 3 4) is -2");
  // Only the first row of the product is checked, against 1 and 0.
  const linalg::Matrix product = a * linalg::Inv(a);
  Check(std::fabs(product[0][0] - 1) < 1e-14 && std::fabs(product[0][1]) < 1e-14,
        "a matrix times its inverse is the identity");

#ifdef CONSUMER_HAS_NUMERIC
  Check(numeric::Factorial(5) == 120, "5! is 120");
  Check(numeric::BinCof(10, 3) == 120, "C(10, 3) is 120");
#endif
  return failures == 0 ? 0 : 1;
}
