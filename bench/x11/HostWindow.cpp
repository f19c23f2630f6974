// A window for a preview to draw into, as a screen-saver host makes one:
// prints its id in hex on standard output and lives until standard input
// closes or the process is ended.
//
//   tesra_host_window WIDTH HEIGHT
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "tests/support/HostWindow.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT\n", argv[0]);
    return 2;
  }
  const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    std::fprintf(stderr, "%s: a size of 1 to 16384 pixels each way\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
    return 1;
  }
  const Window w = tesra_test::CreateHostWindow(display, 0, 0, width, height, "preview host");
  std::printf("0x%lx\n", static_cast<unsigned long>(w));
  std::fflush(stdout);
  char c;
  while (read(0, &c, 1) > 0) {
  }
  XCloseDisplay(display);
  return 0;
}
