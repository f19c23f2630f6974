// The TESRA_* environment variables (platform/Environment.h).
#include "platform/Environment.h"

#include <cstdlib>
#include <cstring>

namespace platform::detail {

namespace {

// Set, and neither empty nor "0".
bool On(const char* name) {
  const char* v = std::getenv(name);
  return v && *v && !(v[0] == '0' && v[1] == '\0');
}

}  // namespace

const char* WantedBackend() {
  const char* v = std::getenv("TESRA_BACKEND");
  return v && *v ? v : nullptr;
}

bool X11NoSharedMemory() {
  return On("TESRA_X11_NO_SHM");
}

bool RasterDrawingOnly() {
  const char* v = std::getenv("TESRA_DRAW");
  return v && std::strcmp(v, "raster") == 0;
}

}  // namespace platform::detail
