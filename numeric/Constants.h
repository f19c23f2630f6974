#pragma once
// The library's mathematical constants and its values for undefined and
// infinite results.
//
// The constants are long doubles that hold the double-precision value of each
// quantity (they are written as double literals, so their extra bits are
// zero); TWOPI and LOGPI are derived from PI in extended precision. All are
// constant expressions, so they are valid during static initialisation of any
// translation unit.
#include <limits>

namespace numeric {

inline constexpr long double PI = 3.141592653589793;
inline constexpr long double ROOTPI = 1.7724538509055161;     // sqrt(pi)
inline constexpr long double ROOT2PI = 2.5066282746310007;    // sqrt(2 pi)
inline constexpr long double ROOT2 = 1.4142135623730951;      // sqrt(2)
inline constexpr long double EULER = 0.5772156649015329;      // Euler's gamma
inline constexpr long double LOGROOTPI = 0.5723649429247001;  // ln sqrt(pi)
inline constexpr long double TWOPI = PI * 2;                  // exact doubling
// ln PI of the double-valued PI above, to extended precision.
inline constexpr long double LOGPI = 1.144729885849400135146119L;

// The quiet NaN whose 64 bits are all set except the sign bit. Where the
// compiler cannot build that pattern as a constant, any quiet NaN will do:
// callers test with std::isnan, never by comparing bits.
#if defined(__GNUC__) || defined(__clang__)
inline constexpr double NaN = __builtin_nan("0xfffffffffffff");
#else
inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
#endif
inline constexpr double INF = std::numeric_limits<double>::infinity();

}  // namespace numeric
