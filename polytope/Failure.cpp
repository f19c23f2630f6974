#include "polytope/Failure.h"

#include <cstdio>
#include <cstdlib>

namespace polytope {

namespace {

void DefaultReporter(const char* text) {
  std::fprintf(stderr, "%s\n", text);
  std::fflush(stderr);
}

FailureReporter g_reporter = &DefaultReporter;

}  // namespace

FailureReporter SetFailureReporter(FailureReporter reporter) {
  FailureReporter previous = g_reporter;
  g_reporter = reporter ? reporter : &DefaultReporter;
  return previous;
}

void Fail(const char* text) {
  g_reporter(text ? text : "");
  // Buffered diagnostic lines printed before the failure must not be lost.
  std::fflush(stdout);
  std::exit(0);
}

}  // namespace polytope
