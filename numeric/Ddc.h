#pragma once
// (1 - e^-x)/x and its derivative, without the loss of accuracy of the
// closed forms near 0.

namespace numeric {

// (1 - e^-x)/x; 1 at 0.
double Ddc(double x);

// d/dx of Ddc: ((1 + x) e^-x - 1)/x^2; -1/2 at 0.
double dDdc(double x);

}  // namespace numeric
