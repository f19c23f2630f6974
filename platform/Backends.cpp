// Choosing the back end (see platform/Backends.h): the first that can run,
// unless TESRA_BACKEND or SelectBackend names one. Back ends marked
// "on demand" are chosen only by name.
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// In order of preference; the X11 back end joins when it is built.
const Entry kBackends[] = {
#ifdef TESRA_HAVE_X11
    {"x11", CreateX11Backend, false},
#endif
    {"headless", CreateHeadlessBackend, true},
};

const Backend* current = nullptr;
bool triedAutomatic = false;

const Backend* Choose(const char* name) {
  for (const Entry& e : kBackends) {
    if (name ? std::strcmp(name, e.name) != 0 : e.onDemand) continue;
    if (const Backend* b = e.create()) return b;
    if (name) return nullptr;
  }
  return nullptr;
}

}  // namespace

const Backend* SelectedBackend() {
  return current;
}

const Backend* CurrentBackend() {
  if (current || triedAutomatic) return current;
  triedAutomatic = true;
  const char* wanted = WantedBackend();
  current = Choose(wanted);
  if (!current) {
    if (wanted)
      std::fprintf(stderr, "tesra: the back end \"%s\" named by TESRA_BACKEND cannot run\n",
                   wanted);
    else
      std::fprintf(stderr,
                   "tesra: no display back end can run (TESRA_BACKEND=headless selects the "
                   "in-memory one)\n");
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

HWND platform::ScreenRootWindow() {
  const platform::detail::Backend* b = platform::detail::CurrentBackend();
  return b && b->rootWindow ? b->rootWindow() : nullptr;
}
