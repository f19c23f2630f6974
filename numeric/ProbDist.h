#pragma once
// The common interface of the library's probability laws: density (or mass),
// mean, variance, distribution function, upper tail and a random draw.

namespace numeric {

class ProbDist {
 public:
  // Density at x, or the probability mass at x for a discrete law.
  virtual double f(double x) const = 0;
  virtual double E() const = 0;
  virtual double Var() const = 0;
  // P(X <= x).
  virtual double Cdf(double x) const = 0;
  // P(X >= x).
  virtual double Tail(double x) const = 0;
  virtual double Random() const = 0;

 protected:
  // The laws are plain values used by value or through references; the
  // destructor is protected rather than virtual so that deleting a law
  // through a ProbDist pointer, which would skip the derived destructor,
  // does not compile.
  ProbDist() = default;
  ProbDist(const ProbDist&) = default;
  ProbDist& operator=(const ProbDist&) = default;
  ~ProbDist() = default;
};

}  // namespace numeric
