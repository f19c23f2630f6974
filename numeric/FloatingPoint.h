#pragma once
// Classification of doubles by their bit pattern, the double limits and an
// integer power by repeated squaring.

namespace numeric {

// Exact for every bit pattern, NaNs included.
bool IsZero(double x);  // +0 or -0
bool IsPos(double x);   // sign bit clear and not zero (so +INF and +NaN too)
bool IsNeg(double x);   // sign bit set and not zero
bool IsINF(double x);   // +INF or -INF
bool IsNaN(double x);   // any NaN

// The smallest normal double, 2^-1022.
double GetDblMin();

// The largest finite double (the platform's HUGE_VAL is infinite).
double GetDblMax();

// x^n by repeated squaring; NaN when n < 0 and x^|n| is 0.
double bpow(double x, int n);

}  // namespace numeric
