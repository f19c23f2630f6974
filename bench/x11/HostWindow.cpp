// A window for a preview to draw into, as a screen-saver host makes one:
// prints its id in hex on standard output and lives until standard input
// closes or the process is ended.
//
//   tesra_host_window WIDTH HEIGHT
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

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
  XSetWindowAttributes a{};
  a.background_pixel = BlackPixel(display, DefaultScreen(display));
  a.override_redirect = True;
  const Window w =
      XCreateWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                    static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                    CWBackPixel | CWOverrideRedirect, &a);
  XStoreName(display, w, "preview host");
  XMapRaised(display, w);
  XSync(display, False);
  std::printf("0x%lx\n", static_cast<unsigned long>(w));
  std::fflush(stdout);
  char c;
  while (read(0, &c, 1) > 0) {
  }
  XCloseDisplay(display);
  return 0;
}
