#pragma once
// The F law with df1 and df2 degrees of freedom: density, distribution
// function, upper tail and upper percentage point, through the incomplete
// beta function.

namespace numeric {

// The density; 0 for x < 0, and at x = 0: INF for df1 < 2, 1 for df1 = 2,
// 0 for df1 > 2.
double FPdf(double df1, double df2, double x);

// P(F <= x) and P(F >= x): 0 and 1 for x <= 0.
double FCdf(double df1, double df2, double x);
double FTail(double df1, double df2, double x);

// The x with FTail(df1, df2, x) = alpha: INF at 0, 0 at 1, NaN outside [0, 1].
double FUprPct(double df1, double df2, double alpha);

}  // namespace numeric
