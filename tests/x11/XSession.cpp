// Support of the X11 end-to-end tests (tests/x11/XSession.h).
#include "tests/x11/XSession.h"

#include "tests/support/HostWindow.h"

#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

// Runs child processes and an X connection for tests, and turns server state into values a test
// can check. Xvfb and Program both launch through Spawn and hold the child as pid_, where -1 means
// no child is held, so stopping twice does nothing. Once Xvfb::Start has succeeded, its Display
// serves the window lookups and grabs. The waiting functions poll against a steady clock, so
// changes to the system time don't move their deadlines.
extern char** environ;

namespace tesra_test {
namespace {

// Xlib's default handler ends the process on a protocol error. Returning here lets the failed call
// report it instead, as when a window vanishes between being listed and being queried.
int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

using Clock = std::chrono::steady_clock;

// Far beyond the usual fraction of a second, for a machine whose every core
// is busy.
constexpr int kServerStartMs = 60000;
constexpr int kToolMs = 60000;

int ElapsedMs(Clock::time_point since) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

std::vector<std::string> MergedEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  for (const std::string& c : changes) {
    // A bare NAME has no '=', so find gives npos and substr keeps the whole word; the entry is
    // then removed and nothing is added back.
    const std::string name = c.substr(0, c.find('='));
    // The comparison includes the "=", so changing DISPLAY leaves a variable such as DISPLAY2
    // alone. erase already returns the next element, hence the step forward only for kept entries.
    for (auto it = env.begin(); it != env.end();)
      it = it->compare(0, name.size() + 1, name + "=") == 0 ? env.erase(it) : it + 1;
    if (c.find('=') != std::string::npos) env.push_back(c);
  }
  return env;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& errFile, int keepFd) {
  // args and envp point into argv and merged, so both must stay unchanged until the exec. They are
  // built before the fork, which spares the child these allocations.
  std::vector<std::string> merged = MergedEnvironment(env);
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : merged) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const pid_t pid = fork();
  // The parent leaves here, with the child's id or with -1 when fork failed.
  if (pid != 0) return pid;
  // Child: its own process group, so that a stop reaches what it starts.
  setpgid(0, 0);
  const int devnull = open("/dev/null", O_RDWR);
  dup2(devnull, 0);
  dup2(devnull, 1);
  if (!errFile.empty()) {
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) dup2(err, 2);
  } else {
    dup2(devnull, 2);
  }
  // Descriptors inherited from the test, such as its X connection or a pipe's read end, would
  // otherwise stay open in the child. A keepFd of -1 matches none, so 3 to 255 are all closed.
  for (int fd = 3; fd < 256; ++fd)
    if (fd != keepFd) close(fd);
  // execve takes the name as a path and returns only on failure; execvpe then searches PATH, which
  // is how a plain "Xvfb" is found.
  execve(args[0], args.data(), envp.data());
  execvpe(args[0], args.data(), envp.data());
  // _exit skips exit handlers and the stdio buffers copied from the parent. A failed exec
  // therefore shows up as exit status 127, not as a failed Spawn.
  _exit(127);
}

}  // namespace

bool Xvfb::Start(int width, int height, int depth, const std::vector<std::string>& extra) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const std::string screen =
      std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
  std::vector<std::string> argv = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                   "-screen",   "0",          screen,
                                   "-nolisten", "tcp",        "-noreset"};
  argv.insert(argv.end(), extra.begin(), extra.end());
  pid_ = Spawn(argv, {}, "", fds[1]);
  // With the parent's copy of the write end closed, a server that dies early gives end of file on
  // the read below instead of a wait until the deadline.
  close(fds[1]);
  std::string number;
  const auto start = Clock::now();
  while (ElapsedMs(start) < kServerStartMs) {
    pollfd p{fds[0], POLLIN, 0};
    // Slices of 100 ms let the loop check its deadline even when the server writes nothing.
    if (poll(&p, 1, 100) <= 0) continue;
    char c = 0;
    if (read(fds[0], &c, 1) != 1) break;
    if (c == '\n') break;
    number += c;
  }
  close(fds[0]);
  // Empty after a timeout as well as after an early end of the server. Otherwise the digits before
  // the newline form the name: "12\n" gives ":12".
  if (number.empty()) {
    Stop();
    return false;
  }
  name_ = ":" + number;
  display_ = XOpenDisplay(name_.c_str());
  if (!display_) {
    Stop();
    return false;
  }
  XSetErrorHandler(IgnoreErrors);
  return true;
}

void Xvfb::Stop() {
  // Closed while the server still runs, since Xlib treats a lost connection as fatal to the
  // process.
  if (display_) XCloseDisplay(display_);
  display_ = nullptr;
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    const auto start = Clock::now();
    // waitpid gives 0 while the child still runs. After 5 seconds SIGKILL follows, and the
    // blocking wait then reaps it.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (ElapsedMs(start) > 5000) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      Pause(10);
    }
  }
  pid_ = -1;
}

bool Program::Start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                    const std::string& errFile) {
  pid_ = Spawn(argv, env, errFile, -1);
  return pid_ > 0;
}

// False means either that time ran out, with the child still held, or that a signal ended it, with
// pid_ cleared. The id is dropped once reaped because the system may reuse it. With ms at 0 the
// child is checked once.
bool Program::WaitExit(int ms, int* status) {
  if (pid_ <= 0) return false;
  const auto start = Clock::now();
  for (;;) {
    int s = 0;
    const pid_t r = waitpid(pid_, &s, WNOHANG);
    if (r == pid_) {
      pid_ = -1;
      if (!WIFEXITED(s)) return false;
      if (status) *status = WEXITSTATUS(s);
      return true;
    }
    if (ElapsedMs(start) >= ms) return false;
    Pause(5);
  }
}

// Noticing the end also reaps the child, so its exit status is lost and a later WaitExit returns
// false.
bool Program::Running() {
  if (pid_ <= 0) return false;
  int s = 0;
  if (waitpid(pid_, &s, WNOHANG) == pid_) {
    pid_ = -1;
    return false;
  }
  return true;
}

void Program::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int s = 0;
  waitpid(pid_, &s, 0);
  pid_ = -1;
}

bool RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  Program p;
  if (!p.Start(argv, env)) return false;
  int status = -1;
  // On a timeout the destructor of p kills the tool.
  return p.WaitExit(kToolMs, &status) && status == 0;
}

namespace {

// Searches depth first, testing a window before its descendants. Children of a window that doesn't
// match, or isn't viewable, are still searched.
Window FindNamed(Display* display, Window under, const std::string& name) {
  Window rootReturn = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, under, &rootReturn, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* title = nullptr;
    XWindowAttributes a{};
    const bool viewable =
        XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable;
    if (viewable && XFetchName(display, children[i], &title) && title) {
      if (name == title) found = children[i];
      XFree(title);
    }
    if (!found) found = FindNamed(display, children[i], name);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

Window WaitForWindow(Display* display, Window under, const std::string& name, int ms) {
  const auto start = Clock::now();
  // The lookup runs before the clock is checked, so even an ms of 0 gets one try.
  do {
    if (Window w = FindNamed(display, under, name)) return w;
    Pause(20);
  } while (ElapsedMs(start) < ms);
  return 0;
}

platform::Image Grab(Display* display, Window window, int x, int y, int width, int height) {
  platform::Image out;
  XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  // XGetImage fails for an unviewable window or a rectangle reaching outside it; the caller then
  // gets an image without pixels.
  if (!image) return out;
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  // Each channel scaled to 8 bits, whatever the server's layout.
  auto channel = [](unsigned long pixel, unsigned long mask) -> uint32_t {
    // A zero mask would never end the shift loop below. For a 16-bit red mask of 0xF800, shift is
    // 11 and max 31, so a channel value of 16 becomes 16 * 255 / 31 = 131.
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long max = mask >> shift;
    return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / max);
  };
  for (int py = 0; py < height; ++py)
    for (int px = 0; px < width; ++px) {
      const unsigned long p = XGetPixel(image, px, py);
      out.pixels[static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)] =
          channel(p, image->red_mask) << 16 | channel(p, image->green_mask) << 8 |
          channel(p, image->blue_mask);
    }
  XDestroyImage(image);
  return out;
}

platform::Image GrabAll(Display* display, Window window) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(display, window, &a)) return {};
  return Grab(display, window, 0, 0, a.width, a.height);
}

double LitShare(const platform::Image& image) {
  // Avoids dividing zero by zero, and makes a failed grab count as fully black, so waiting for a
  // positive share goes on.
  if (image.pixels.empty()) return 0;
  size_t lit = 0;
  for (uint32_t p : image.pixels) lit += p != 0;
  return static_cast<double>(lit) / static_cast<double>(image.pixels.size());
}

int LitColours(const platform::Image& image) {
  std::set<uint32_t> colours;
  for (uint32_t p : image.pixels)
    if (p) colours.insert(p);
  return static_cast<int>(colours.size());
}

bool WaitForPicture(Display* display, Window window, double share, int ms) {
  const auto start = Clock::now();
  do {
    if (LitShare(GrabAll(display, window)) >= share) return true;
    Pause(50);
  } while (ElapsedMs(start) < ms);
  return false;
}

bool WaitForImage(Display* display, Window window,
                  const std::function<bool(const platform::Image&)>& wanted, int ms,
                  platform::Image* image) {
  const auto start = Clock::now();
  do {
    *image = GrabAll(display, window);
    if (wanted(*image)) return true;
    Pause(20);
  } while (ElapsedMs(start) < ms);
  return false;
}

Window MakeHostWindow(Display* display, int width, int height, const char* name) {
  return CreateHostWindow(display, 40, 30, width, height, name);
}

void Pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string TempFolder(const std::string& stem) {
  std::string pattern = "/tmp/tesra-x11-" + stem + "-XXXXXX";
  // mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const char* made = mkdtemp(buffer.data());
  return made ? made : "/tmp";
}

// A file that can't be opened gives an empty string, just as an empty file does.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace tesra_test
