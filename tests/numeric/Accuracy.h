#pragma once
// Accuracy figures for the numerical tests: the largest and the RMS relative
// error over a grid, and the row where the largest occurred, printed with the
// test output so that a change in accuracy shows as a figure, not only as a
// pass or a failure.
#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace tesra_test {

class Accuracy {
 public:
  // floor: references below it in magnitude are compared absolutely (as if
  // they were floor), where a relative error would measure only the
  // reference's own rounding.
  explicit Accuracy(std::string name, double floor = 0.0) : name_(std::move(name)), floor_(floor) {}

  void Add(double got, double want, const std::string& row) {
    double err;
    if (std::isnan(want) || std::isnan(got) || std::isinf(want) || std::isinf(got)) {
      err = (got == want || (std::isnan(got) && std::isnan(want))) ? 0.0 : INFINITY;
    } else {
      err = std::fabs(got - want) / std::fmax(std::fabs(want), floor_);
      if (want == 0.0 && floor_ == 0.0) err = got == 0.0 ? 0.0 : INFINITY;
    }
    ++count_;
    sumSq_ += err * err;
    if (!(err <= maxErr_)) {
      maxErr_ = err;
      worst_ = row + ": got " + Format(got) + ", want " + Format(want);
    }
  }

  double Max() const { return maxErr_; }

  // Prints the figures and checks the largest error against tol.
  void Check(double tol) const {
    std::printf("[ accuracy ] %-34s max %.2e  rms %.2e  over %d  (tolerance %.0e)\n    worst %s\n",
                name_.c_str(), maxErr_, count_ ? std::sqrt(sumSq_ / count_) : 0.0, count_, tol,
                worst_.c_str());
    EXPECT_LE(maxErr_, tol) << name_ << " worst " << worst_;
  }

  static std::string Format(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
  }

 private:
  std::string name_;
  double floor_;
  double maxErr_ = 0.0;
  double sumSq_ = 0.0;
  int count_ = 0;
  std::string worst_;
};

// "f(1, 2.5)" for the worst-row text.
template <typename... Args>
std::string Row(const char* fn, Args... args) {
  std::string s = fn;
  s += "(";
  const char* sep = "";
  for (double v : {static_cast<double>(args)...}) {
    s += sep + Accuracy::Format(v);
    sep = ", ";
  }
  return s + ")";
}

}  // namespace tesra_test
