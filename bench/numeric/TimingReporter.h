#pragma once
// A console reporter that also keeps the CPU time per iteration of every
// run, so that a benchmark program can print its ratios to Boost.Math after
// the usual table.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

class TimingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration) times_[r.benchmark_name()] = r.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Time of one run by its full name; NaN for a run that a filter left out.
  double Time(const std::string& name) const {
    const auto it = times_.find(name);
    return it == times_.end() ? NAN : it->second;
  }

  const std::map<std::string, double>& Times() const { return times_; }

 private:
  std::map<std::string, double> times_;
};
