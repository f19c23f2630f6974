#pragma once
// A window for a preview to draw into, as a screen-saver host makes one:
// black, not managed, mapped and raised, the server synced. Shared by the
// X11 tests and the cost bench's host program.
#include <X11/Xlib.h>

namespace tesra_test {

inline Window CreateHostWindow(Display* display, int x, int y, int width, int height,
                               const char* name) {
  XSetWindowAttributes a{};
  a.background_pixel = BlackPixel(display, DefaultScreen(display));
  a.override_redirect = True;
  const Window w =
      XCreateWindow(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                    static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                    CWBackPixel | CWOverrideRedirect, &a);
  XStoreName(display, w, name);
  XMapRaised(display, w);
  XSync(display, False);
  return w;
}

}  // namespace tesra_test
