// Choosing the back end (see platform/Backends.h): the first that can run,
// unless TESRA_BACKEND or SelectBackend names one. Back ends marked
// "on demand" are chosen only by name.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Backend.h"
#include "platform/Backends.h"
#include "platform/Environment.h"
#include "platform/Reset.h"

namespace platform::detail {
namespace {

struct Entry {
  const char* name;
  const Backend* (*create)();
  bool onDemand;
};

// In order of preference; the Wayland and X11 back ends join when they are
// built. Wayland's factory runs only where a compositor is to be expected
// ($WAYLAND_DISPLAY, or $XDG_RUNTIME_DIR/wayland-0), so an X session
// without one still gets X11.
const Entry kBackends[] = {
#ifdef TESRA_HAVE_WAYLAND
    {"wayland", CreateWaylandBackend, false},
#endif
#ifdef TESRA_HAVE_X11
    {"x11", CreateX11Backend, false},
#endif
    {"headless", CreateHeadlessBackend, true},
};

const Backend* current = nullptr;
bool triedAutomatic = false;
std::string failure;  // why the last factory that ran gave nothing

const Backend* Choose(const char* name) {
  failure.clear();
  for (const Entry& e : kBackends) {
    if (name ? std::strcmp(name, e.name) != 0 : e.onDemand) continue;
    if (const Backend* b = e.create()) return b;
    if (name) break;
  }
  return nullptr;
}

std::string BuiltNames() {
  std::string names;
  for (const Entry& e : kBackends) names += std::string(names.empty() ? "" : ", ") + e.name;
  return names;
}

bool IsBuilt(const char* name) {
  for (const Entry& e : kBackends)
    if (std::strcmp(name, e.name) == 0) return true;
  return false;
}

}  // namespace

void SetBackendFailure(const std::string& why) {
  failure = why;
}

const Backend* SelectedBackend() {
  return current;
}

const Backend* CurrentBackend() {
  if (current || triedAutomatic) return current;
  triedAutomatic = true;
  const char* wanted = WantedBackend();
  current = Choose(wanted);
  // One line that names the cause and the display tried.
  if (!current) {
    if (wanted && !IsBuilt(wanted))
      std::fprintf(stderr, "tesra: TESRA_BACKEND names \"%s\", which is none of %s\n", wanted,
                   BuiltNames().c_str());
    else if (wanted)
      std::fprintf(stderr, "tesra: the back end \"%s\" named by TESRA_BACKEND cannot run%s%s\n",
                   wanted, failure.empty() ? "" : ": ", failure.c_str());
    else
      std::fprintf(stderr, "tesra: %s (TESRA_BACKEND=headless selects the in-memory back end)\n",
                   failure.empty() ? "no display back end can run" : failure.c_str());
  }
  return current;
}

}  // namespace platform::detail

bool platform::SelectBackend(const char* name) {
  using namespace platform::detail;
  ResetCoreState();
  current = nullptr;
  if (!name) {
    triedAutomatic = false;
    return CurrentBackend() != nullptr;
  }
  current = Choose(name);
  triedAutomatic = true;
  return current != nullptr;
}

const char* platform::CurrentBackendName() {
  const platform::detail::Backend* b = platform::detail::SelectedBackend();
  return b ? b->name : nullptr;
}

bool platform::DisplayReady() {
  return platform::detail::CurrentBackend() != nullptr;
}

bool platform::DisplayLost() {
  const platform::detail::Backend* b = platform::detail::SelectedBackend();
  return b && b->lost && b->lost();
}

std::string platform::DisplayName() {
  const platform::detail::Backend* b = platform::detail::SelectedBackend();
  if (!b) return "no display";
  return b->displayName ? b->displayName() : std::string("the ") + b->name + " back end";
}

bool platform::SelectBackendForOtherWindows() {
  using namespace platform::detail;
  if (const char* wanted = WantedBackend()) return std::strcmp(wanted, "wayland") != 0;
  if (current) return std::strcmp(current->name, "wayland") != 0;
#ifdef TESRA_HAVE_WAYLAND
  if (!WaylandExpected()) return true;
  // On a Wayland desktop the windows of other programs are X windows of
  // XWayland, when it runs.
  current = Choose("x11");
  triedAutomatic = true;
  return current != nullptr;
#else
  return true;
#endif
}

HWND platform::ScreenRootWindow() {
  const platform::detail::Backend* b = platform::detail::CurrentBackend();
  return b && b->rootWindow ? b->rootWindow() : nullptr;
}
