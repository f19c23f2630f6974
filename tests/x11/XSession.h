#pragma once
// What the end-to-end tests of the Linux saver need around a real X server:
// a private Xvfb on a free display (stopped by its process id), the saver
// started as a separate program, xdotool, screenshots and window lookup.
#include <X11/Xlib.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Image.h"

namespace tesra_test {

// An Xvfb of its own: -displayfd picks a free display number.
class Xvfb {
 public:
  Xvfb() = default;
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  ~Xvfb() { Stop(); }

  // `extra`: more arguments of the server, e.g. {"-extension", "RANDR"}.
  bool Start(int width, int height, int depth = 24, const std::vector<std::string>& extra = {});
  void Stop();
  const std::string& Name() const { return name_; }  // ":N"
  Display* display() const { return display_; }
  Window Root() const { return DefaultRootWindow(display_); }
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
  Display* display_ = nullptr;
};

// A program run on that server, ended by its process id when still running.
class Program {
 public:
  Program() = default;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program() { Kill(); }

  // Starts argv[0] with the environment plus `env` (NAME=value; a bare
  // NAME removes the variable). Standard error goes to `errFile` if given.
  bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             const std::string& errFile = "");
  // Waits up to `ms` for the end; true and the exit status when it ended
  // by exit().
  bool WaitExit(int ms, int* status);
  bool Running();
  void Kill();
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

// Runs a tool (xdotool) to its end; true when it exited with status 0.
bool RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& env);

// The first viewable window below `under` (recursively) named `name`, waiting
// up to `ms`; 0 when none appeared.
Window WaitForWindow(Display* display, Window under, const std::string& name, int ms);

// Pixels of a rectangle of a window, 0x00RRGGBB.
platform::Image Grab(Display* display, Window window, int x, int y, int width, int height);
platform::Image GrabAll(Display* display, Window window);

// The share of pixels that are not black, and the number of distinct
// non-black colours.
double LitShare(const platform::Image& image);
int LitColours(const platform::Image& image);

// Waits up to `ms` until `window` shows at least `share` non-black pixels.
bool WaitForPicture(Display* display, Window window, double share, int ms);

// Grabs `window` again and again until `wanted` holds for its picture
// (true) or `ms` have passed (false); the last grab is left in `image`.
bool WaitForImage(Display* display, Window window,
                  const std::function<bool(const platform::Image&)>& wanted, int ms,
                  platform::Image* image);

// A top-level window made by the test, as a preview host makes one.
Window MakeHostWindow(Display* display, int width, int height, const char* name);

// Sleeps for `ms` milliseconds.
void Pause(int ms);

// A fresh empty folder under the build tree's temporary folder.
std::string TempFolder(const std::string& stem);
std::string ReadFile(const std::string& path);

}  // namespace tesra_test
