// The TESRA_* environment variables (platform/Environment.h).
#include "platform/Environment.h"

#include "platform/Backends.h"

#include <cstdlib>
#include <cstring>

namespace platform::detail {

namespace {

// Set, and neither empty nor "0".
bool On(const char* name) {
  const char* v = std::getenv(name);
  // Only the exact text "0" counts as off: "00" or "no" is on.
  return v && *v && !(v[0] == '0' && v[1] == '\0');
}

}  // namespace

const char* WantedBackend() {
  const char* v = std::getenv("TESRA_BACKEND");
  // The text belongs to the environment, so a caller that keeps it past a later change of the
  // variable must copy it.
  return v && *v ? v : nullptr;
}

bool X11NoSharedMemory() {
  return On("TESRA_X11_NO_SHM");
}

bool RasterDrawingOnly() {
  const char* v = std::getenv("TESRA_DRAW");
  // The whole value is compared, case included, so "Raster" does not count.
  return v && std::strcmp(v, "raster") == 0;
}

bool WaylandNoLayerShell() {
  return On("TESRA_WAYLAND_NO_LAYER_SHELL");
}

const char* StartSeedText() {
  const char* v = std::getenv("TESRA_SEED");
  return v && *v ? v : nullptr;
}

}  // namespace platform::detail

const char* platform::StartSeedSetting() {
  return platform::detail::StartSeedText();
}
