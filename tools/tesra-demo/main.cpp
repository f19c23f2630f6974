// tesra-demo: shows the libraries under the saver at work. It prints the
// 4x4 rotation of the tesseract's first rotation plane (the plane of the x
// and w axes) for a few angles, and a few values of the gamma family.
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "linalg/linalg.h"
#include "numeric/Constants.h"
#include "numeric/Gamma.h"

namespace {

linalg::Column Axis(int n, int k) {
  linalg::Column e(n);
  e.Zero();
  e[k] = 1.0;
  return e;
}

// Rounding leaves values like 6e-17 where the exact rotation has 0; show
// them as 0 so the matrices read as the rotations they are.
void Tidy(linalg::Matrix& m) {
  for (int i = 0; i < m.rows * m.cols; ++i) {
    if (std::fabs(m.data[i]) < 1e-12) m.data[i] = 0.0;
  }
}

void PrintRotations() {
  const linalg::Column x = Axis(4, 0);
  const linalg::Column w = Axis(4, 3);
  const double degToRad = static_cast<double>(numeric::PI) / 180.0;
  for (double degrees : {0.0, 30.0, 90.0, 180.0}) {
    linalg::Matrix r = linalg::Rotate(degrees * degToRad, x, w);
    Tidy(r);
    std::printf("Rotation by %g degrees in the plane of x and w:\n", degrees);
    linalg::print(r);
  }
}

void PrintGammaFamily() {
  std::printf("Gamma family:\n");
  std::printf("GammaF(0.5) = %.15g (sqrt(pi) = %.15g)\n", numeric::GammaF(0.5),
              std::sqrt(static_cast<double>(numeric::PI)));
  std::printf("GammaF(5) = %.15g\n", numeric::GammaF(5.0));
  std::printf("GammaF(-1.5) = %.15g\n", numeric::GammaF(-1.5));
  std::printf("Factorial(10) = %.15g\n", numeric::Factorial(10));
  std::printf("Factorial(20) = %.15g\n", numeric::Factorial(20));
  std::printf("BinCof(4, 2) = %.15g\n", numeric::BinCof(4, 2));
  std::printf("BinCof(52, 5) = %.15g\n", numeric::BinCof(52, 5));
  std::printf("lnGammaF(100) = %.15g\n", numeric::lnGammaF(100.0));
}

}  // namespace

int main() {
  PrintRotations();
  PrintGammaFamily();
  return 0;
}
