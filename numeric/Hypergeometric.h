#pragma once
// The confluent hypergeometric function 1F1(a; b; x) (Kummer's M).

namespace numeric {

// 1F1 with Kummer's transformation 1F1(a; b; x) = e^x 1F1(b - a; b; -x) when
// that shortens the series; NaN for b a non-positive integer.
double Hyper1F1(double a, double b, double x);

// The forward series sum (a)_k x^k / ((b)_k k!).
double Kummer1F1(double a, double b, double x);

// The series summed outward from its largest term; for x > 0.
double Ser1F1(double a, double b, double x);

// The index of the largest term of the series (0 when the terms only fall).
double Ser1F1Peak(double a, double b, double x);

}  // namespace numeric
