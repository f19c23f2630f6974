#include "linalg/Fatal.h"

#include <cstdio>
#include <cstdlib>

namespace linalg {

void Fatal(const char* message) {
  std::printf("FATAL - %s\n", message != nullptr ? message : "");
  // exit() flushes as well; flushing first keeps the message even if an
  // exit handler of the caller misbehaves.
  std::fflush(stdout);
  std::exit(0);
}

}  // namespace linalg
