// The Linux saver on a real X server: each test starts its own Xvfb, runs
// the tesra program in it, drives it with xdotool and looks at the screen.
// Screenshots go to the folder TESRA_SHOTS for a person to look at.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <X11/extensions/Xfixes.h>

#include "platform/Backends.h"
#include "platform/Win32.h"
#include "tests/x11/XProxy.h"
#include "tests/x11/XSession.h"

// After gtest: Xlib defines macros (None, Bool) that its headers use as names.
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace {

using tesra_test::Program;

// The deadlines of the waits for an event: a close trigger ending the saver
// (between two 20 ms frames), OK or Cancel ending the dialog (after the
// registry's flush to disk), a program starting and showing its first
// picture. They take milliseconds, and seconds on a machine whose every
// core is busy; a deadline is reached only when the event never comes.
constexpr int kEndMs = 60000;
constexpr int kStartMs = 60000;

// The saver handles input in the order it comes: once the picture shows
// the effect of a key sent last, everything sent before it has been taken.
bool WireFrame(const platform::Image& image) {
  return tesra_test::LitShare(image) < 0.02;
}

const char kSaverTitle[] = "Tesra";
const char kDialogTitle[] = "Tesra Screen Saver Configuration Dialog";

std::string Hex(Window w) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "0x%lx", static_cast<unsigned long>(w));
  return buffer;
}

class SaverX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(xvfb_.Start(width_, height_, depth_, xvfbArgs_)) << "Xvfb did not start";
    config_ = tesra_test::TempFolder("config");
    std::filesystem::create_directories(TESRA_SHOTS);
  }
  void TearDown() override {
    if (HasFailure())
      std::fprintf(stderr, "tesra's standard error:\n%s\n",
                   tesra_test::ReadFile(config_ + "/stderr.txt").c_str());
    std::error_code ignored;
    std::filesystem::remove_all(config_, ignored);
  }

  std::vector<std::string> Env(std::vector<std::string> more = {}) const {
    more.push_back("DISPLAY=" + xvfb_.Name());
    more.push_back("XDG_CONFIG_HOME=" + config_);
    more.push_back("TESRA_BACKEND");
    return more;
  }

  bool Tesra(Program& p, std::vector<std::string> args, std::vector<std::string> env = {}) {
    args.insert(args.begin(), TESRA_EXE);
    std::vector<std::string> all = Env(env);
    if (!saverDisplay_.empty()) all.push_back("DISPLAY=" + saverDisplay_);
    return p.Start(args, all, config_ + "/stderr.txt");
  }

  bool Tool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    return tesra_test::RunTool(args, Env());
  }

  void Shot(const platform::Image& image, const std::string& name) {
    platform::WritePng(image, std::string(TESRA_SHOTS) + "/" + name + ".png");
  }

  // Starts the full-screen saver and waits for its first picture.
  // What a window manager sends when the user clicks a window's close box.
  void CloseBox(Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d(), "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d(), "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d(), w, False, NoEventMask, &e);
    XSync(d(), False);
  }

  void StartSaver(Program& p, std::vector<std::string> env = {}) {
    ASSERT_TRUE(Tesra(p, {"/s"}, env));
    ASSERT_NE(tesra_test::WaitForWindow(d(), xvfb_.Root(), kSaverTitle, kStartMs), 0u);
    ASSERT_TRUE(tesra_test::WaitForPicture(d(), xvfb_.Root(), 0.02, kStartMs));
  }

  // The wire frame (O) with both turns stopped (S S S, 3). A stopped saver
  // draws no new frames, so no key sent after the stops can show that they
  // were taken; the picture counts as still once it has not changed for a
  // second of grabs, where a turning one changes every 20 ms.
  platform::Image StillWireFrame() {
    for (const char* key : {"o", "s", "s", "s", "3"}) EXPECT_TRUE(Tool({"key", key}));
    platform::Image image, previous;
    EXPECT_TRUE(tesra_test::WaitForImage(d(), xvfb_.Root(), WireFrame, kEndMs, &image))
        << "lit share " << tesra_test::LitShare(image);
    auto since = std::chrono::steady_clock::now();
    EXPECT_TRUE(tesra_test::WaitForImage(
        d(), xvfb_.Root(),
        [&](const platform::Image& i) {
          const auto now = std::chrono::steady_clock::now();
          if (i.pixels != previous.pixels) since = now;
          previous = i;
          return now - since >= std::chrono::seconds(1);
        },
        kEndMs, &image));
    return image;
  }

  Display* d() const { return xvfb_.display(); }

  // What the last program started by Tesra wrote on standard error.
  std::string ReadErr() const {
    std::ifstream in(config_ + "/stderr.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  int width_ = 1280, height_ = 720;  // of the server's screen
  int depth_ = 24;
  std::vector<std::string> xvfbArgs_;
  tesra_test::Xvfb xvfb_;
  std::string config_;
  // Where the saver connects when not to xvfb_ itself (a proxy before it).
  std::string saverDisplay_;
};

// ---- full screen ----

struct PixelPath {
  const char* name;
  int depth;        // of the server's screen
  const char* env;  // selects how pixels reach the server
};

void PrintTo(const PixelPath& p, std::ostream* os) {
  *os << p.name;
}

class SaverPixelsTest : public SaverX11Test, public ::testing::WithParamInterface<PixelPath> {
 protected:
  SaverPixelsTest() { depth_ = GetParam().depth; }
};

TEST_P(SaverPixelsTest, FullScreenShowsShadedTesseractAndOSwitchesToWireFrame) {
  Program saver;
  StartSaver(saver, {GetParam().env});

  const Window w = tesra_test::WaitForWindow(d(), xvfb_.Root(), kSaverTitle, 0);
  XWindowAttributes a{};
  ASSERT_TRUE(XGetWindowAttributes(d(), w, &a));
  EXPECT_EQ(a.width, 1280);
  EXPECT_EQ(a.height, 720);
  EXPECT_TRUE(a.override_redirect) << "a full-screen saver is not managed (no decorations)";
  Window child = 0;
  int x = -1, y = -1;
  XTranslateCoordinates(d(), w, xvfb_.Root(), 0, 0, &x, &y, &child);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);

  // Shaded faces: a good part of the screen, in more than one shade. Each
  // run starts from a pose of its own, which may face the viewer with one
  // face alone, so the test waits for a picture that shows two as it turns.
  platform::Image opaque;
  EXPECT_TRUE(tesra_test::WaitForImage(
      d(), xvfb_.Root(),
      [](const platform::Image& i) {
        return tesra_test::LitShare(i) > 0.05 && tesra_test::LitColours(i) >= 2;
      },
      kEndMs, &opaque))
      << "lit share " << tesra_test::LitShare(opaque) << ", "
      << tesra_test::LitColours(opaque) << " colours";
  Shot(opaque, std::string("saver-opaque-") + GetParam().name);

  ASSERT_TRUE(Tool({"key", "o"}));
  platform::Image wire;
  tesra_test::WaitForImage(d(), xvfb_.Root(), WireFrame, kEndMs, &wire);
  Shot(wire, std::string("saver-wire-") + GetParam().name);
  // Thin edges only: little of the screen, but something.
  EXPECT_LT(tesra_test::LitShare(wire), 0.02);
  EXPECT_GT(tesra_test::LitShare(wire), 0.0005);
  EXPECT_TRUE(saver.Running()) << "O is a command key and keeps the saver running";
}

// Shared memory and the socket; the server's own layout of 24 bits in 32
// (where the server draws the frames, or, with TESRA_DRAW=raster, our
// rasteriser), and layouts that are converted pixel by pixel.
INSTANTIATE_TEST_SUITE_P(Paths, SaverPixelsTest,
                         ::testing::Values(PixelPath{"shm", 24, "TESRA_X11_NO_SHM"},
                                           PixelPath{"raster", 24, "TESRA_DRAW=raster"},
                                           PixelPath{"plain", 24, "TESRA_X11_NO_SHM=1"},
                                           PixelPath{"depth30", 30, "TESRA_X11_NO_SHM"},
                                           PixelPath{"depth16", 16, "TESRA_X11_NO_SHM"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- whole frames ----

// Another client that reads the saver's window as fast as it can must only
// ever find a finished frame, never one erased and partly redrawn nor one
// whose top rows are new and bottom rows old. A capture is judged against
// the distinct captures before and after it: a partial frame is made of
// their pixels (and of black where it was erased), while a frame of its
// own, the picture having turned, lights pixels that neither has.
struct FramesCase {
  const char* name;
  bool wire;
  std::vector<std::string> env;
};

void PrintTo(const FramesCase& c, std::ostream* os) {
  *os << c.name;
}

class WholeFramesTest : public SaverX11Test, public ::testing::WithParamInterface<FramesCase> {
 protected:
  WholeFramesTest() {
    width_ = 640;
    height_ = 360;
  }
};

// True when every lit pixel of `c` is that of `p` or of `n` at its place.
bool MadeOfNeighbours(const std::vector<uint32_t>& p, const std::vector<uint32_t>& c,
                      const std::vector<uint32_t>& n) {
  for (size_t i = 0; i < c.size(); ++i)
    if (c[i] != 0 && c[i] != p[i] && c[i] != n[i]) return false;
  return true;
}

TEST_P(WholeFramesTest, AnotherClientOnlyEverCapturesWholeFrames) {
  Program saver;
  std::vector<std::string> env = GetParam().env;
  StartSaver(saver, env);
  const Window w = tesra_test::WaitForWindow(d(), xvfb_.Root(), kSaverTitle, 0);
  ASSERT_NE(w, 0u);
  if (GetParam().wire) {
    ASSERT_TRUE(Tool({"key", "o"}));
    const auto start = std::chrono::steady_clock::now();
    while (tesra_test::LitShare(tesra_test::GrabAll(d(), w)) >= 0.02)
      ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kStartMs))
          << "the wire frame did not come";
  }
  // At least this many captures over at least this many distinct frames;
  // a loaded machine makes fewer of both per second, so only the deadline
  // is in time.
  constexpr int kCaptures = 3000, kFrames = 60;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  std::vector<uint32_t> prev, cur, next;
  auto capture = [&](std::vector<uint32_t>* out) {
    XImage* image = XGetImage(d(), w, 0, 0, static_cast<unsigned>(width_),
                              static_cast<unsigned>(height_), AllPlanes, ZPixmap);
    if (!image) return false;
    out->resize(static_cast<size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        (*out)[static_cast<size_t>(y) * width_ + x] =
            static_cast<uint32_t>(XGetPixel(image, x, y)) & 0x00FFFFFFu;
    XDestroyImage(image);
    return true;
  };
  int captures = 0, frames = 0, partial = 0;
  ASSERT_TRUE(capture(&prev));
  ASSERT_TRUE(capture(&cur));
  while ((captures < kCaptures || frames < kFrames) && std::chrono::steady_clock::now() < deadline) {
    ASSERT_TRUE(capture(&next));
    ++captures;
    if (next == cur) continue;
    if (cur != prev) {
      ++frames;
      if (MadeOfNeighbours(prev, cur, next)) {
        if (partial == 0) {
          platform::Image shot;
          shot.width = width_;
          shot.height = height_;
          shot.pixels = cur;
          Shot(shot, std::string("partial-frame-") + GetParam().name);
        }
        ++partial;
      }
    }
    std::swap(prev, cur);
    std::swap(cur, next);
  }
  EXPECT_GE(frames, kFrames) << "the saver showed too few frames to judge";
  EXPECT_EQ(partial, 0) << partial << " of " << frames << " frames seen in " << captures
                        << " captures were partial";
  EXPECT_TRUE(saver.Running());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, WholeFramesTest,
    ::testing::Values(
        FramesCase{"server_wire_shm", true, {"TESRA_X11_NO_SHM", "TESRA_DRAW"}},
        FramesCase{"server_opaque_shm", false, {"TESRA_X11_NO_SHM", "TESRA_DRAW"}},
        FramesCase{"server_wire_plain", true, {"TESRA_X11_NO_SHM=1", "TESRA_DRAW"}},
        FramesCase{"server_opaque_plain", false, {"TESRA_X11_NO_SHM=1", "TESRA_DRAW"}},
        FramesCase{"raster_wire_shm", true, {"TESRA_X11_NO_SHM", "TESRA_DRAW=raster"}},
        FramesCase{"raster_opaque_shm", false, {"TESRA_X11_NO_SHM", "TESRA_DRAW=raster"}},
        FramesCase{"raster_wire_plain", true, {"TESRA_X11_NO_SHM=1", "TESRA_DRAW=raster"}},
        FramesCase{"raster_opaque_plain", false, {"TESRA_X11_NO_SHM=1", "TESRA_DRAW=raster"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaverX11Test, CloseTriggersEndTheSaverWithCodeZero) {
  struct Trigger {
    const char* name;
    std::vector<std::string> xdotool;  // empty: the focus goes to another program
  };
  const Trigger triggers[] = {
      {"a key that is no command", {"key", "x"}},
      // Keys Windows has codes for, and one it has none for: each comes as
      // WM_KEYDOWN.
      {"Scroll Lock", {"key", "Scroll_Lock"}},
      {"a Windows key", {"key", "Super_L"}},
      {"a letter outside ASCII", {"key", "adiaeresis"}},
      {"a mouse button", {"click", "1"}},
      {"movement beyond the threshold", {"mousemove_relative", "--", "80", "0"}},
      {"loss of the focus", {}},
  };
  for (const Trigger& t : triggers) {
    SCOPED_TRACE(t.name);
    Program saver;
    StartSaver(saver);
    if (t.xdotool.empty()) {
      const Window other = tesra_test::MakeHostWindow(d(), 50, 50, "other program");
      XSetInputFocus(d(), other, RevertToParent, CurrentTime);
      XSync(d(), False);
    } else {
      ASSERT_TRUE(Tool(t.xdotool));
    }
    int status = -1;
    ASSERT_TRUE(saver.WaitExit(kEndMs, &status)) << "still running";
    EXPECT_EQ(status, 0);
  }
}

// A focus that goes to no program's window is not the user leaving: a
// window manager that refuses the focus to a window it does not manage
// (None, as XWayland's does at once) or hands it to the pointer's window
// (PointerRoot). The saver keeps running and still has the keys through
// its grab: O, sent after the focus moved, switches to the wire frame.
TEST_F(SaverX11Test, FocusThatGoesToNoProgramKeepsTheSaver) {
  for (const Window to : {static_cast<Window>(None), static_cast<Window>(PointerRoot)}) {
    SCOPED_TRACE(to == None ? "None" : "PointerRoot");
    Program saver;
    StartSaver(saver);
    XSetInputFocus(d(), to, RevertToNone, CurrentTime);
    XSync(d(), False);
    ASSERT_TRUE(Tool({"key", "o"}));
    bool wire = false;
    for (int i = 0; i < kEndMs / 20 && !wire && saver.Running(); ++i) {
      wire = tesra_test::LitShare(tesra_test::GrabAll(d(), xvfb_.Root())) < 0.02;
      if (!wire) tesra_test::Pause(20);
    }
    EXPECT_TRUE(wire) << "O did not reach the saver";
    ASSERT_TRUE(saver.Running()) << "the saver ended when the focus moved";
    ASSERT_TRUE(Tool({"key", "x"}));
    int status = -1;
    ASSERT_TRUE(saver.WaitExit(kEndMs, &status)) << "still running after a key";
    EXPECT_EQ(status, 0);
  }
}

// A desktop scaled to 200 % says so in the Xft.dpi resource; the saver
// then draws its edges twice as wide, so its wire frame lights about twice
// the pixels of one at the default density.
TEST_F(SaverX11Test, XftDpiScalesThePenWidths) {
  double lit[2] = {0, 0};
  for (int run = 0; run < 2; ++run) {
    const Atom resources = XInternAtom(d(), "RESOURCE_MANAGER", False);
    if (run == 1) {
      const char text[] = "Xft.dpi:\t192\nXft.antialias:\t1\n";
      XChangeProperty(d(), xvfb_.Root(), resources, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text), sizeof text - 1);
    } else {
      XDeleteProperty(d(), xvfb_.Root(), resources);
    }
    XSync(d(), False);
    Program saver;
    StartSaver(saver);
    ASSERT_TRUE(Tool({"key", "o"}));
    platform::Image shot;
    ASSERT_TRUE(tesra_test::WaitForImage(d(), xvfb_.Root(), WireFrame, kEndMs, &shot));
    Shot(shot, run == 1 ? "saver-wire-192dpi" : "saver-wire-96dpi");
    lit[run] = tesra_test::LitShare(shot);
    ASSERT_TRUE(Tool({"key", "x"}));
    int status = -1;
    ASSERT_TRUE(saver.WaitExit(kEndMs, &status));
  }
  // The pose differs between the two runs, and with it the edges' lengths.
  EXPECT_GT(lit[1] / lit[0], 1.5);
  EXPECT_LT(lit[1] / lit[0], 2.6);
}

// ---- two monitors on one screen ----

// A 2560 x 720 screen split by RandR into two monitors of 1280 x 720, as
// `xrandr --setmonitor` does for a wide display: the output goes to the
// left one, so the screen's own monitor is replaced.
class TwoMonitorTest : public SaverX11Test {
 protected:
  TwoMonitorTest() { width_ = 2560; }
  void SetUp() override {
    SaverX11Test::SetUp();
    ASSERT_TRUE(tesra_test::RunTool(
        {"xrandr", "--setmonitor", "left", "1280/338x720/190+0+0", "screen"}, Env()));
    ASSERT_TRUE(tesra_test::RunTool(
        {"xrandr", "--setmonitor", "right", "1280/338x720/190+1280+0", "none"}, Env()));
  }
};

// The bounds of the lit pixels of an image; right < 0 when none.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Box LitBox(const platform::Image& image) {
  Box b;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if ((image.pixels[static_cast<size_t>(y) * image.width + x] & 0xFFFFFF) == 0) continue;
      b.left = std::min(b.left, x);
      b.top = std::min(b.top, y);
      b.right = std::max(b.right, x);
      b.bottom = std::max(b.bottom, y);
    }
  }
  return b;
}

TEST_F(TwoMonitorTest, EachMonitorShowsTheWholePictureAndNothingCrossesTheSeam) {
  Program saver;
  StartSaver(saver);
  const Window w = tesra_test::WaitForWindow(d(), xvfb_.Root(), kSaverTitle, 0);
  XWindowAttributes a{};
  ASSERT_TRUE(XGetWindowAttributes(d(), w, &a));
  EXPECT_EQ(a.width, 2560);
  EXPECT_EQ(a.height, 720);
  // The wire frame shows the edges' pens; S S S and 3 stop the motion, so
  // that no screenshot falls between the two monitors' copies of a frame.
  const platform::Image all = StillWireFrame();
  Shot(all, "two-monitors-wire");
  platform::Image left, right;
  for (platform::Image* half : {&left, &right}) {
    half->width = 1280;
    half->height = 720;
  }
  for (int y = 0; y < 720; ++y) {
    const uint32_t* row = all.pixels.data() + static_cast<size_t>(y) * all.width;
    left.pixels.insert(left.pixels.end(), row, row + 1280);
    right.pixels.insert(right.pixels.end(), row + 1280, row + 2560);
  }
  // Both monitors have the same size, so they show the same pixels.
  EXPECT_TRUE(left.pixels == right.pixels) << "the two monitors show different pictures";
  for (const platform::Image* half : {&left, &right}) {
    const Box b = LitBox(*half);
    ASSERT_GE(b.right, 0) << "a monitor shows nothing";
    // Whole, and off the seam and the screen's edges.
    EXPECT_GT(b.left, 100);
    EXPECT_LT(b.right, 1180);
    EXPECT_GT(b.top, 20);
    EXPECT_LT(b.bottom, 700);
    // Undistorted: the tesseract is about as wide as high in every pose
    // (stretched to the monitor it was 1.6 times as wide).
    const double ratio = double(b.right - b.left + 1) / (b.bottom - b.top + 1);
    EXPECT_GT(ratio, 0.6);
    EXPECT_LT(ratio, 1.6);
    // Centred: the monitor's middle lies in the middle third of the picture.
    EXPECT_LT(std::abs((b.left + b.right) / 2 - 640), (b.right - b.left) / 6);
  }
  EXPECT_TRUE(saver.Running());
}

// A server without RandR: the screen is one monitor, with one picture in
// its middle.
class NoRandRTest : public SaverX11Test {
 protected:
  NoRandRTest() {
    width_ = 1600;
    height_ = 900;
    xvfbArgs_ = {"-extension", "RANDR"};
  }
};

TEST_F(NoRandRTest, TheScreenIsOneMonitor) {
  int event = 0, error = 0;
  ASSERT_FALSE(XQueryExtension(d(), "RANDR", &event, &event, &error)) << "RandR is there";
  Program saver;
  StartSaver(saver);
  const platform::Image all = StillWireFrame();
  const Box b = LitBox(all);
  ASSERT_GE(b.right, 0);
  EXPECT_LT(std::abs((b.left + b.right) / 2 - 800), (b.right - b.left) / 6);
  EXPECT_LT(std::abs((b.top + b.bottom) / 2 - 450), (b.bottom - b.top) / 6);
  const double ratio = double(b.right - b.left + 1) / (b.bottom - b.top + 1);
  EXPECT_GT(ratio, 0.6);
  EXPECT_LT(ratio, 1.6);
}

TEST_F(TwoMonitorTest, CloseTriggersEndTheSaverWithCodeZero) {
  const std::vector<std::vector<std::string>> triggers = {
      {"key", "x"},
      {"click", "1"},
      {"mousemove", "1900", "400"},  // from the left monitor to the right
  };
  for (const std::vector<std::string>& t : triggers) {
    SCOPED_TRACE(t[0]);
    ASSERT_TRUE(Tool({"mousemove", "600", "300"}));
    Program saver;
    StartSaver(saver);
    ASSERT_TRUE(Tool(t));
    int status = -1;
    ASSERT_TRUE(saver.WaitExit(kEndMs, &status)) << "still running";
    EXPECT_EQ(status, 0);
  }
}

// Whether the cursor on the screen shows any pixel.
bool CursorShows(Display* display) {
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (!image) return true;
  bool shows = false;
  for (int i = 0; i < image->width * image->height; ++i)
    shows = shows || (image->pixels[i] >> 24) != 0;
  XFree(image);
  return shows;
}

TEST_F(SaverX11Test, TheCursorIsHiddenWhileTheSaverRuns) {
  int event = 0, error = 0;
  ASSERT_TRUE(XFixesQueryExtension(d(), &event, &error));
  ASSERT_TRUE(CursorShows(d())) << "the server's own cursor, before the saver";
  Program saver;
  StartSaver(saver);
  bool hidden = !CursorShows(d());
  for (int waited = 0; waited < kStartMs && !hidden; waited += 20) {
    tesra_test::Pause(20);
    hidden = !CursorShows(d());
  }
  EXPECT_TRUE(hidden);
}

TEST_F(SaverX11Test, SmallMovesCommandKeysAndAltKeysKeepTheSaverRunning) {
  Program saver;
  StartSaver(saver);
  // The default threshold is 50 pixels; F and 3 are commands; Alt alone,
  // keys with Alt and F10 come as WM_SYSKEYDOWN, and Alt+F4 is swallowed;
  // Print Screen sends no WM_KEYDOWN.
  for (const std::vector<std::string>& input :
       {std::vector<std::string>{"mousemove_relative", "--", "10", "0"},
        std::vector<std::string>{"mousemove_relative", "--", "0", "-10"},
        std::vector<std::string>{"key", "f"}, std::vector<std::string>{"key", "3"},
        std::vector<std::string>{"key", "Alt_L"}, std::vector<std::string>{"key", "alt+x"},
        std::vector<std::string>{"key", "alt+F4"}, std::vector<std::string>{"key", "F10"},
        std::vector<std::string>{"key", "Print"}}) {
    ASSERT_TRUE(Tool(input));
  }
  // O last: once the wire frame shows, the saver has taken all the rest.
  ASSERT_TRUE(Tool({"key", "o"}));
  platform::Image wire;
  EXPECT_TRUE(tesra_test::WaitForImage(d(), xvfb_.Root(), WireFrame, kEndMs, &wire));
  EXPECT_TRUE(saver.Running());
}

TEST_F(SaverX11Test, TheSaverEndsWhenTheXServerGoesAndSaysSo) {
  Program saver;
  StartSaver(saver);
  xvfb_.Stop();
  int status = -1;
  ASSERT_TRUE(saver.WaitExit(kEndMs, &status)) << "still running, or ended by a signal";
  EXPECT_EQ(status, 1) << "an end the user did not ask for";
  EXPECT_EQ(ReadErr(), "tesra: the connection to the X server was lost\n");
}

// No display to use: one line that names the display tried, status 1.
TEST_F(SaverX11Test, WithoutADisplayTheSaverSaysWhichAndEndsWithOne) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"DISPLAY"}, "DISPLAY is not set"},
      {{"DISPLAY="}, "DISPLAY is empty"},
      {{"DISPLAY=:4095"}, "cannot open the X display \":4095\""},
      {{"DISPLAY", "TESRA_BACKEND=x11"},
       "\"x11\" named by TESRA_BACKEND cannot run: DISPLAY is not set"},
      {{"DISPLAY=:4095", "TESRA_BACKEND=x11"}, "\":4095\""},
  };
  for (const auto& [env, named] : cases) {
    SCOPED_TRACE(named);
    Program saver;
    std::vector<std::string> all = {"TESRA_BACKEND", "XDG_CONFIG_HOME=" + config_};
    all.insert(all.end(), env.begin(), env.end());
    ASSERT_TRUE(saver.Start({TESRA_EXE, "/s"}, all, config_ + "/stderr.txt"));
    int status = -1;
    ASSERT_TRUE(saver.WaitExit(kStartMs, &status));
    EXPECT_EQ(status, 1);
    const std::string err = ReadErr();
    EXPECT_NE(err.find(named), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

// ---- preview and xscreensaver ----

TEST_F(SaverX11Test, PreviewDrawsInsideTheHostWindowAndEndsWithIt) {
  const Window host = tesra_test::MakeHostWindow(d(), 320, 240, "preview host");
  Program saver;
  ASSERT_TRUE(Tesra(saver, {"/p", std::to_string(host)}));
  ASSERT_TRUE(tesra_test::WaitForPicture(d(), host, 0.05, kStartMs));
  Shot(tesra_test::GrabAll(d(), host), "preview-320x240");

  Window rootReturn = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  ASSERT_TRUE(XQueryTree(d(), host, &rootReturn, &parent, &children, &count));
  ASSERT_EQ(count, 1u) << "one child window, the saver's";
  XWindowAttributes a{};
  XGetWindowAttributes(d(), children[0], &a);
  XFree(children);
  EXPECT_EQ(a.width, 320);
  EXPECT_EQ(a.height, 240);

  XDestroyWindow(d(), host);
  XSync(d(), False);
  int status = -1;
  ASSERT_TRUE(saver.WaitExit(kEndMs, &status)) << "the preview outlived its host window";
  EXPECT_EQ(status, 0);
}

TEST_F(SaverX11Test, PreviewOfAWindowThatDoesNotExistSaysSo) {
  // 0x1FE00001 lies in the id range of a client the server never had.
  const std::tuple<std::vector<std::string>, int, const char*> cases[] = {
      {{"/p", "0"}, 1, "/p 0 names no window on the X display"},
      {{"/p", "534773761"}, 1, "/p 534773761 names no window"},
      {{"/p", "0x7fffffff"}, 1, "/p 0x7fffffff names no window"},
      {{"--window-id", "0x1FE00001"}, 1, "--window-id 0x1FE00001 names no window"},
      {{"/c:534773761"}, 1, "/c 534773761 names no window"},
      {{"/p", "junk"}, 2, "junk"},
  };
  for (const auto& [args, expected, named] : cases) {
    SCOPED_TRACE(named);
    Program saver;
    ASSERT_TRUE(Tesra(saver, args));
    int status = -1;
    ASSERT_TRUE(saver.WaitExit(kStartMs, &status));
    EXPECT_EQ(status, expected);
    const std::string err = ReadErr();
    EXPECT_NE(err.substr(0, err.find('\n')).find(named), std::string::npos) << err;
  }
  // $XSCREENSAVER_WINDOW that names no window is the environment's fault.
  Program saver;
  ASSERT_TRUE(Tesra(saver, {"-root"}, {"XSCREENSAVER_WINDOW=0x1FE00001"}));
  int status = -1;
  ASSERT_TRUE(saver.WaitExit(kStartMs, &status));
  EXPECT_EQ(status, 1);
  EXPECT_NE(ReadErr().find("$XSCREENSAVER_WINDOW 0x1FE00001 names no window"), std::string::npos);
}

TEST_F(SaverX11Test, RootDrawsIntoTheXScreenSaverWindow) {
  const Window host = tesra_test::MakeHostWindow(d(), 400, 300, "xscreensaver");
  Program saver;
  ASSERT_TRUE(Tesra(saver, {"--root"}, {"XSCREENSAVER_WINDOW=" + Hex(host)}));
  ASSERT_TRUE(tesra_test::WaitForPicture(d(), host, 0.05, kStartMs));
  Shot(tesra_test::GrabAll(d(), host), "xscreensaver-root");
  EXPECT_TRUE(saver.Running());
}

TEST_F(SaverX11Test, WindowIdDrawsAtTheWindowsSize) {
  const Window host = tesra_test::MakeHostWindow(d(), 152, 112, "small preview");
  Program saver;
  ASSERT_TRUE(Tesra(saver, {"--window-id", Hex(host)}));
  ASSERT_TRUE(tesra_test::WaitForPicture(d(), host, 0.05, kStartMs));
  Shot(tesra_test::GrabAll(d(), host), "window-id-152x112");
  // Input given to the host is not the saver's: it keeps drawing, so the
  // picture moves on after it.
  ASSERT_TRUE(Tool({"mousemove", "100", "100", "click", "1", "key", "x"}));
  const platform::Image after = tesra_test::GrabAll(d(), host);
  platform::Image later;
  EXPECT_TRUE(tesra_test::WaitForImage(
      d(), host, [&](const platform::Image& i) { return i.pixels != after.pixels; }, kEndMs,
      &later));
  EXPECT_TRUE(saver.Running());
}

TEST_F(SaverX11Test, RootWithoutXScreenSaverWindowCoversTheRootWindow) {
  Program saver;
  ASSERT_TRUE(Tesra(saver, {"-root"}));
  ASSERT_TRUE(tesra_test::WaitForPicture(d(), xvfb_.Root(), 0.05, kStartMs));
  const Window w = tesra_test::WaitForWindow(d(), xvfb_.Root(), "Tesra", kStartMs);
  ASSERT_NE(w, 0u);
  XWindowAttributes a{};
  ASSERT_TRUE(XGetWindowAttributes(d(), w, &a));
  EXPECT_EQ(a.width, 1280);
  EXPECT_EQ(a.height, 720);
  EXPECT_TRUE(a.override_redirect);
  EXPECT_TRUE(saver.Running());
}

// ---- message boxes ----

TEST_F(SaverX11Test, MessageBoxesAnswerEnterEscapeAndClicks) {
  struct Case {
    const char* name;
    UINT type;
    std::vector<std::string> xdotool;  // after the box appeared
    int answer;
  };
  const Case cases[] = {
      {"Enter takes the default button", MB_OKCANCEL, {"key", "Return"}, IDOK},
      {"the second default button", MB_YESNO | MB_DEFBUTTON2, {"key", "Return"}, IDNO},
      {"Escape cancels", MB_YESNOCANCEL, {"key", "Escape"}, IDCANCEL},
      {"Escape on a box without Cancel is ignored", MB_YESNO, {"key", "Escape", "Return"}, IDYES},
      {"Escape on a lone OK button", MB_OK, {"key", "Escape"}, IDOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      setenv("DISPLAY", xvfb_.Name().c_str(), 1);
      if (!platform::SelectBackend("x11")) _exit(100);
      _exit(MessageBoxA(nullptr, "Cannot create mdc", "Error", c.type));
    }
    const Window box = tesra_test::WaitForWindow(d(), xvfb_.Root(), "Error", kStartMs);
    EXPECT_NE(box, 0u);
    if (box) {
      Shot(tesra_test::GrabAll(d(), box), "message-box");
      EXPECT_TRUE(Tool(c.xdotool));
    }
    int status = 0;
    for (int waited = 0; waited < kEndMs && waitpid(child, &status, WNOHANG) == 0; waited += 5) {
      tesra_test::Pause(5);
    }
    if (waitpid(child, &status, WNOHANG) == 0) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      ADD_FAILURE() << "the message box did not end";
      continue;
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.answer);
  }
}

// ---- configuration dialog ----

TEST_F(SaverX11Test, DialogStoresTheBoxesOnEnterAndEscapeChangesNothing) {
  const std::string file = config_ + "/tesra/registry.reg";
  {
    Program dialog;
    ASSERT_TRUE(Tesra(dialog, {"/c"}));
    const Window w = tesra_test::WaitForWindow(d(), xvfb_.Root(), kDialogTitle, kStartMs);
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(tesra_test::WaitForPicture(d(), w, 0.5, kStartMs));
    const platform::Image before = tesra_test::GrabAll(d(), w);
    Shot(before, "dialog");
    // The "3-D rotation" box sits at (13, 38) dialog units, 6/4 and 13/8
    // pixels each: its 12-pixel box is centred in the 16-pixel control.
    ASSERT_TRUE(Tool({"mousemove", "--window", std::to_string(w), "25", "69", "click", "1"}));
    // The focus starts on the first tab stop, "Opaque": Space toggles it.
    ASSERT_TRUE(Tool({"key", "space"}));
    platform::Image toggled;
    tesra_test::WaitForImage(
        d(), w, [&](const platform::Image& i) { return i.pixels != before.pixels; }, kEndMs,
        &toggled);
    Shot(toggled, "dialog-toggled");
    ASSERT_TRUE(Tool({"key", "Return"}));
    int status = -1;
    ASSERT_TRUE(dialog.WaitExit(kEndMs, &status));
    EXPECT_EQ(status, 0);
  }
  const std::string stored = tesra_test::ReadFile(file);
  EXPECT_NE(stored.find("\"Opaque\"=dword:00000000"), std::string::npos) << stored;
  EXPECT_NE(stored.find("\"Rotate3D\"=dword:00000000"), std::string::npos) << stored;
  EXPECT_NE(stored.find("\"Cube\"=dword:00000001"), std::string::npos) << stored;

  {
    Program dialog;
    ASSERT_TRUE(Tesra(dialog, {"/c"}));
    const Window w = tesra_test::WaitForWindow(d(), xvfb_.Root(), kDialogTitle, kStartMs);
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(tesra_test::WaitForPicture(d(), w, 0.5, kStartMs));
    ASSERT_TRUE(Tool({"key", "space", "Tab", "space", "Escape"}));
    int status = -1;
    ASSERT_TRUE(dialog.WaitExit(kEndMs, &status));
    EXPECT_EQ(status, 0);
  }
  EXPECT_EQ(tesra_test::ReadFile(file), stored);
}

TEST_F(SaverX11Test, DialogOwnedByAWindowOfAnotherProgram) {
  const Window owner = tesra_test::MakeHostWindow(d(), 200, 100, "control panel");
  Program dialog;
  ASSERT_TRUE(Tesra(dialog, {"/c:" + std::to_string(owner)}));
  const Window w = tesra_test::WaitForWindow(d(), xvfb_.Root(), kDialogTitle, kStartMs);
  ASSERT_NE(w, 0u);
  Window transientFor = 0;
  EXPECT_TRUE(XGetTransientForHint(d(), w, &transientFor));
  EXPECT_EQ(transientFor, owner);
  ASSERT_TRUE(Tool({"key", "Escape"}));
  int status = -1;
  ASSERT_TRUE(dialog.WaitExit(kEndMs, &status));
  EXPECT_EQ(status, 0);
}

TEST_F(SaverX11Test, DialogClosedByTheWindowManagerCancels) {
  Program dialog;
  ASSERT_TRUE(Tesra(dialog, {"/c"}));
  const Window w = tesra_test::WaitForWindow(d(), xvfb_.Root(), kDialogTitle, kStartMs);
  ASSERT_NE(w, 0u);
  ASSERT_TRUE(Tool({"key", "space"}));
  CloseBox(w);
  int status = -1;
  ASSERT_TRUE(dialog.WaitExit(kEndMs, &status));
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(std::filesystem::exists(config_ + "/tesra/registry.reg"));
}

// ---- a window of its own ----

// The middle of the lit pixels' bounding box, or (-1, -1) when none is lit.
std::pair<int, int> LitMiddle(const platform::Image& image) {
  int left = image.width, top = image.height, right = -1, bottom = -1;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.pixels[static_cast<size_t>(y) * image.width + x] != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0) return {-1, -1};
  return {(left + right) / 2, (top + bottom) / 2};
}

TEST_F(SaverX11Test, AWindowOfItsOwnIsManagedFollowsItsSizeAndCloses) {
  for (const char* close : {"Escape", "close box"}) {
    SCOPED_TRACE(close);
    Program saver;
    ASSERT_TRUE(Tesra(saver, {"-window", "-opaque"}));
    const Window w = tesra_test::WaitForWindow(d(), xvfb_.Root(), "Tesra", kStartMs);
    ASSERT_NE(w, 0u);
    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(d(), w, &a));
    EXPECT_FALSE(a.override_redirect) << "a window manager frames it";
    XClassHint cls{};
    ASSERT_TRUE(XGetClassHint(d(), w, &cls));
    EXPECT_STREQ(cls.res_name, "tesra");
    EXPECT_STREQ(cls.res_class, "Tesra");
    XFree(cls.res_name);
    XFree(cls.res_class);
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(d(), w, &hints, &supplied));
    EXPECT_FALSE(hints.flags & (PMinSize | PMaxSize)) << "the user may resize it";
    ASSERT_TRUE(tesra_test::WaitForPicture(d(), w, 0.02, kStartMs));

    // The picture follows a new size: it is drawn in the middle of it.
    XResizeWindow(d(), w, 300, 200);
    XSync(d(), False);
    bool centred = false;
    for (int waited = 0; waited < kStartMs && !centred; waited += 50) {
      const auto [x, y] = LitMiddle(tesra_test::Grab(d(), w, 0, 0, 300, 200));
      centred = std::abs(x - 150) < 40 && std::abs(y - 100) < 40;
      if (!centred) tesra_test::Pause(50);
    }
    EXPECT_TRUE(centred);
    EXPECT_TRUE(saver.Running());

    if (std::string(close) == "Escape") {
      ASSERT_TRUE(Tool({"windowfocus", "--sync", std::to_string(w), "key", "Escape"}));
    } else {
      CloseBox(w);
    }
    int status = -1;
    ASSERT_TRUE(saver.WaitExit(kEndMs, &status));
    EXPECT_EQ(status, 0);
  }
}

// A window list names each window of the program: WM_NAME, _NET_WM_NAME
// and WM_CLASS ("tesra", "Tesra"), the picture under xscreensaver too.
TEST_F(SaverX11Test, EveryWindowNamesTheProgram) {
  const std::pair<std::vector<std::string>, const char*> runs[] = {
      {{"/s"}, kSaverTitle}, {{"-root"}, "Tesra"}, {{"-window"}, "Tesra"}, {{"/c"}, kDialogTitle}};
  const Atom netWmName = XInternAtom(d(), "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(d(), "UTF8_STRING", False);
  for (const auto& [args, title] : runs) {
    SCOPED_TRACE(args[0]);
    Program p;
    ASSERT_TRUE(Tesra(p, args));
    const Window w = tesra_test::WaitForWindow(d(), xvfb_.Root(), title, kStartMs);
    ASSERT_NE(w, 0u);
    XClassHint cls{};
    ASSERT_TRUE(XGetClassHint(d(), w, &cls));
    EXPECT_STREQ(cls.res_name, "tesra");
    EXPECT_STREQ(cls.res_class, "Tesra");
    XFree(cls.res_name);
    XFree(cls.res_class);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* name = nullptr;
    ASSERT_EQ(XGetWindowProperty(d(), w, netWmName, 0, 64, False, utf8, &type, &format, &count,
                                 &after, &name),
              Success);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name), count), title);
    if (name) XFree(name);
    p.Kill();
  }
}

// ---- the screen's pixels against tesra-render's ----

// The saver with a given seed, the 4-D step 0.125 and no 3-D turn shows,
// at its k-th frame, the pixels that tesra-render draws as its k-th frame
// with the same options: for both drivers, since the server must draw our
// rasteriser's pixels. The saver starts at 0.125 degrees a frame, four
// frames a second, and S (the speed down to 0) stops it after its first
// picture, so that the frame compared is one that turned. k is not known, but it is at most the frames
// the time of the run leaves room for; the test finds it among them.
struct Still {
  const char* shape;
  bool opaque;
  int dpi;  // Xft.dpi: 96 draws pens of 2 pixels, 48 of 1
  unsigned seed;
};

void PrintTo(const Still& s, std::ostream* os) {
  *os << s.shape << (s.opaque ? " opaque " : " wire ") << s.dpi << " dpi";
}

std::string StillName(const Still& s) {
  std::string name = std::string(s.shape) + (s.opaque ? "_opaque" : "_wire") +
                     (s.dpi == 96 ? "_pen2" : "_pen1");
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

constexpr int kStillDelayMs = 250;

class ScreenEqualsRenderTest : public SaverX11Test {
 protected:
  // The X resources of a desktop at `dpi`; none at 96, the default.
  void SetDpi(int dpi) {
    const Atom resources = XInternAtom(d(), "RESOURCE_MANAGER", False);
    if (dpi == 96) {
      XDeleteProperty(d(), xvfb_.Root(), resources);
    } else {
      const std::string text = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
      XChangeProperty(d(), xvfb_.Root(), resources, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text.data()),
                      static_cast<int>(text.size()));
    }
    XSync(d(), False);
  }

  // Runs the full-screen saver until its picture stands still and grabs
  // it; `frames` is the most frames it can have drawn by then.
  void StillPicture(const Still& s, const std::vector<std::string>& env, platform::Image* shot,
                    int* frames, Window* window = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    Program saver;
    ASSERT_TRUE(Tesra(saver,
                      {"-shape", s.shape, s.opaque ? "-opaque" : "-wireframe", "-no-turn3d",
                       "-speed", "1", "-delay", std::to_string(kStillDelayMs * 1000), "/s"},
                      env));
    const Window w = tesra_test::WaitForWindow(d(), xvfb_.Root(), kSaverTitle, kStartMs);
    ASSERT_NE(w, 0u);
    if (window) *window = w;
    ASSERT_TRUE(tesra_test::WaitForPicture(d(), w, 0.0005, kStartMs));
    ASSERT_TRUE(Tool({"key", "s"}));
    // Still once unchanged over four frames' time: a moving picture changes
    // with every frame. A grab never holds part of a frame's copy, so on
    // one monitor even one taken early is one of the saver's frames; on
    // two, each monitor has a copy of its own.
    platform::Image previous;
    auto since = std::chrono::steady_clock::now();
    ASSERT_TRUE(tesra_test::WaitForImage(
        d(), w,
        [&](const platform::Image& i) {
          const auto now = std::chrono::steady_clock::now();
          if (i.pixels != previous.pixels) since = now;
          previous = i;
          return now - since >= std::chrono::milliseconds(4 * kStillDelayMs);
        },
        kEndMs, shot));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    *frames = static_cast<int>(ms / kStillDelayMs) + 2;
    EXPECT_TRUE(saver.Running());
  }

  // tesra-render's frames 1 to `frames` for `s` over `monitors`, into a
  // folder of the run.
  std::string Render(const Still& s, const std::string& monitors, int frames) {
    const std::string out = config_ + "/render-" + std::to_string(frames) + "/";
    std::filesystem::create_directories(out);
    Program tool;
    EXPECT_TRUE(tool.Start({TESRA_RENDER_EXE, "--seed", std::to_string(s.seed), "--step", "0.125",
                            "--turn3d", "off", "--shape", s.shape, "--mode",
                            s.opaque ? "opaque" : "wire", "--monitors", monitors, "--count",
                            std::to_string(frames), "--out", out},
                           {}, config_ + "/render-stderr.txt"));
    int status = -1;
    EXPECT_TRUE(tool.WaitExit(kEndMs, &status));
    EXPECT_EQ(status, 0) << tesra_test::ReadFile(config_ + "/render-stderr.txt");
    return out + "frame";
  }

  // The first of tesra-render's frames under `prefix` that has the pixels
  // of `shot`, or 0; then the shot, the nearest frame and their difference
  // (white where they differ) go to the shots folder, and `why` says how
  // they differ.
  int MatchingFrame(const platform::Image& shot, const std::string& prefix, int frames,
                    const std::string& name, std::string* why) {
    int best = 0;
    size_t fewest = SIZE_MAX;
    platform::Image nearest;
    for (int k = 1; k <= frames; ++k) {
      char file[32];
      std::snprintf(file, sizeof file, "-%05d.png", k);
      platform::Image frame;
      if (!platform::ReadPng(prefix + file, &frame)) {
        *why = prefix + file + " cannot be read";
        return 0;
      }
      if (frame.width != shot.width || frame.height != shot.height) {
        *why = "tesra-render drew " + std::to_string(frame.width) + "x" +
               std::to_string(frame.height);
        return 0;
      }
      size_t differ = 0;
      for (size_t i = 0; i < shot.pixels.size(); ++i)
        differ += (shot.pixels[i] & 0xFFFFFF) != (frame.pixels[i] & 0xFFFFFF);
      if (differ == 0) return k;
      if (differ < fewest) {
        fewest = differ;
        best = k;
        nearest = std::move(frame);
      }
    }
    platform::Image diff = shot;
    Box box;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x) {
        const size_t i = static_cast<size_t>(y) * shot.width + x;
        const bool same = (shot.pixels[i] & 0xFFFFFF) == (nearest.pixels[i] & 0xFFFFFF);
        diff.pixels[i] = same ? 0 : 0xFFFFFF;
        if (same) continue;
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
      }
    Shot(shot, "render-" + name + "-screen");
    Shot(nearest, "render-" + name + "-frame");
    Shot(diff, "render-" + name + "-difference");
    std::ostringstream text;
    text << "no frame of 1 to " << frames << " matches; the nearest, " << best << ", differs in "
         << fewest << " pixels within (" << box.left << "," << box.top << ")-(" << box.right
         << "," << box.bottom << ")";
    *why = text.str();
    return 0;
  }

  // Both drivers' still pictures of `s` equal tesra-render's frames over
  // `monitors`, and so each other where they are the same frame.
  void ExpectBothDriversDrawTheRenderedFrame(const Still& s, const std::string& monitors) {
    SetDpi(s.dpi);
    struct Driver {
      const char* name;
      std::vector<std::string> env;
    };
    const Driver drivers[] = {{"x11", {"TESRA_DRAW", "TESRA_X11_NO_SHM"}},
                              {"raster", {"TESRA_DRAW=raster", "TESRA_X11_NO_SHM"}}};
    platform::Image shots[2];
    int frames[2] = {0, 0};
    int shmMajor = -1, event = 0, error = 0;
    ASSERT_TRUE(XQueryExtension(d(), "MIT-SHM", &shmMajor, &event, &error));
    for (int i = 0; i < 2; ++i) {
      std::vector<std::string> env = drivers[i].env;
      env.push_back("TESRA_SEED=" + std::to_string(s.seed));
      // Through a proxy that tells which driver drew: the server's
      // bitmap reaches the window by CopyArea, the raster driver's frames
      // by ShmPutImage.
      tesra_test::XProxy proxy;
      ASSERT_TRUE(proxy.Start(xvfb_.Name(), shmMajor));
      saverDisplay_ = proxy.Name();
      Window w = 0;
      ASSERT_NO_FATAL_FAILURE(StillPicture(s, env, &shots[i], &frames[i], &w));
      proxy.Stop();
      saverDisplay_.clear();
      const std::vector<tesra_test::DrawRequest> seen = proxy.Requests();
      const auto copies = std::count_if(seen.begin(), seen.end(), [w](const auto& r) {
        return r.drawable == w && r.major == tesra_test::kCopyArea;
      });
      EXPECT_EQ(copies > 0, i == 0) << "the " << drivers[i].name << " driver did not draw";
    }
    const std::string prefix = Render(s, monitors, std::max(frames[0], frames[1]));
    int matched[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(drivers[i].name);
      std::string why;
      const std::string name =
          StillName(s) + "-" + drivers[i].name +
          (monitors.find(',') != std::string::npos ? "-two-monitors" : "");
      matched[i] = MatchingFrame(shots[i], prefix, frames[i], name, &why);
      EXPECT_NE(matched[i], 0) << why;
    }
    if (matched[0] && matched[0] == matched[1]) {
      EXPECT_TRUE(shots[0].pixels == shots[1].pixels);
    }
    std::printf("[ frames   ] x11 frame %d, raster frame %d\n", matched[0], matched[1]);
  }
};

// A server whose lines are not ours, played by the proxy moving every
// segment of PolySegment a row down: the check of its lines, made through
// the proxy, finds them wrong, and the saver's frames are the raster
// driver's shared images, with tesra-render's pixels.
TEST_F(ScreenEqualsRenderTest, AServerWhoseLinesDifferShowsTheRasterDriversFrames) {
  int shmMajor = -1, event = 0, error = 0;
  ASSERT_TRUE(XQueryExtension(d(), "MIT-SHM", &shmMajor, &event, &error));
  tesra_test::XProxy proxy;
  ASSERT_TRUE(proxy.Start(xvfb_.Name(), shmMajor, [](int16_t* segment) {
    ++segment[1];
    ++segment[3];
  }));
  saverDisplay_ = proxy.Name();
  const Still s{"24-cell", false, 96, 81};
  platform::Image shot;
  int frames = 0;
  Window w = 0;
  ASSERT_NO_FATAL_FAILURE(StillPicture(
      s, {"TESRA_DRAW", "TESRA_X11_NO_SHM", "TESRA_SEED=" + std::to_string(s.seed)}, &shot,
      &frames, &w));
  proxy.Stop();
  const std::vector<tesra_test::DrawRequest> seen = proxy.Requests();
  auto count = [&](uint8_t major, uint8_t minor, bool onWindow) {
    return std::count_if(seen.begin(), seen.end(), [&](const tesra_test::DrawRequest& r) {
      return r.major == major && r.minor == minor && (r.drawable == w) == onWindow;
    });
  };
  EXPECT_GT(count(tesra_test::kPolySegment, 0, false), 0) << "the check's lines did not come";
  EXPECT_EQ(count(tesra_test::kCopyArea, 0, true), 0) << "a server bitmap was copied";
  EXPECT_GT(count(static_cast<uint8_t>(shmMajor), tesra_test::kShmPutImageMinor, true), 0);
  std::string why;
  EXPECT_NE(MatchingFrame(shot, Render(s, "1280x720+0+0@96", frames), frames, "bent-lines", &why),
            0)
      << why;
}

class OneMonitorRenderTest : public ScreenEqualsRenderTest,
                             public ::testing::WithParamInterface<Still> {};

TEST_P(OneMonitorRenderTest, BothDriversShowTesraRendersFrame) {
  ExpectBothDriversDrawTheRenderedFrame(
      GetParam(), std::to_string(width_) + "x" + std::to_string(height_) + "+0+0@" +
                      std::to_string(GetParam().dpi));
}

// Every shape in both modes with both pens, each from a pose of its own.
INSTANTIATE_TEST_SUITE_P(
    Shapes, OneMonitorRenderTest,
    ::testing::Values(
        Still{"simplex", false, 96, 11}, Still{"simplex", false, 48, 12},
        Still{"simplex", true, 96, 13}, Still{"simplex", true, 48, 14},
        Still{"tesseract", false, 96, 21}, Still{"tesseract", false, 48, 22},
        Still{"tesseract", true, 96, 23}, Still{"tesseract", true, 48, 24},
        Still{"16-cell", false, 96, 31}, Still{"16-cell", false, 48, 32},
        Still{"16-cell", true, 96, 33}, Still{"16-cell", true, 48, 34},
        Still{"24-cell", false, 96, 41}, Still{"24-cell", false, 48, 42},
        Still{"24-cell", true, 96, 43}, Still{"24-cell", true, 48, 44},
        Still{"120-cell", false, 96, 51}, Still{"120-cell", false, 48, 52},
        Still{"120-cell", true, 96, 53}, Still{"120-cell", true, 48, 54},
        Still{"600-cell", false, 96, 61}, Still{"600-cell", false, 48, 62},
        Still{"600-cell", true, 96, 63}, Still{"600-cell", true, 48, 64}),
    [](const auto& info) { return StillName(info.param); });

// Two monitors side by side, as TwoMonitorTest makes them: each shows the
// picture whole, from one bitmap copied once per monitor.
class TwoMonitorRenderTest : public ScreenEqualsRenderTest,
                             public ::testing::WithParamInterface<Still> {
 protected:
  TwoMonitorRenderTest() { width_ = 2560; }
  void SetUp() override {
    ScreenEqualsRenderTest::SetUp();
    ASSERT_TRUE(tesra_test::RunTool(
        {"xrandr", "--setmonitor", "left", "1280/338x720/190+0+0", "screen"}, Env()));
    ASSERT_TRUE(tesra_test::RunTool(
        {"xrandr", "--setmonitor", "right", "1280/338x720/190+1280+0", "none"}, Env()));
  }
};

TEST_P(TwoMonitorRenderTest, BothDriversShowTesraRendersFrame) {
  const std::string dpi = "@" + std::to_string(GetParam().dpi);
  ExpectBothDriversDrawTheRenderedFrame(GetParam(),
                                        "1280x720+0+0" + dpi + ",1280x720+1280+0" + dpi);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TwoMonitorRenderTest,
                         ::testing::Values(Still{"tesseract", false, 96, 71},
                                           Still{"tesseract", true, 96, 72},
                                           Still{"tesseract", false, 48, 73},
                                           Still{"24-cell", true, 48, 74}),
                         [](const auto& info) { return StillName(info.param); });

// ---- the window changes only by the frames' copies ----

// The saver runs through a proxy that writes down every request that
// draws: on its window, after the first frame, only the request that
// shows a finished frame may come. The server driver copies its Pixmap
// (CopyArea); the raster driver puts its shared image (ShmPutImage), or
// without MIT-SHM puts the changed boxes into a Pixmap behind the window
// and copies that (CopyArea). Anything else there would show a frame
// being drawn.
struct CopyCase {
  const char* name;
  bool opaque;
  bool raster;
  bool shm;
};

void PrintTo(const CopyCase& c, std::ostream* os) {
  *os << c.name;
}

class WindowCopiesTest : public SaverX11Test, public ::testing::WithParamInterface<CopyCase> {
 protected:
  WindowCopiesTest() {
    width_ = 640;
    height_ = 360;
  }
};

TEST_P(WindowCopiesTest, TheWindowChangesOnlyByTheFramesCopy) {
  const CopyCase& c = GetParam();
  int shmMajor = -1, event = 0, error = 0;
  if (!XQueryExtension(d(), "MIT-SHM", &shmMajor, &event, &error)) shmMajor = -1;
  ASSERT_TRUE(!c.shm || shmMajor >= 0) << "the server has no MIT-SHM";
  tesra_test::XProxy proxy;
  ASSERT_TRUE(proxy.Start(xvfb_.Name(), shmMajor)) << "no free display for the proxy";
  saverDisplay_ = proxy.Name();
  Program saver;
  ASSERT_TRUE(Tesra(saver, {c.opaque ? "-opaque" : "-wireframe", "/s"},
                    {c.raster ? "TESRA_DRAW=raster" : "TESRA_DRAW",
                     c.shm ? "TESRA_X11_NO_SHM" : "TESRA_X11_NO_SHM=1"}));
  const Window w = tesra_test::WaitForWindow(d(), xvfb_.Root(), kSaverTitle, kStartMs);
  ASSERT_NE(w, 0u);
  tesra_test::DrawRequest shown;
  shown.major = static_cast<uint8_t>(c.raster && c.shm ? shmMajor : int{tesra_test::kCopyArea});
  shown.minor = c.raster && c.shm ? tesra_test::kShmPutImageMinor : 0;
  auto isFrame = [&](const tesra_test::DrawRequest& r) {
    return r.drawable == w && r.major == shown.major && r.minor == shown.minor;
  };
  // A few seconds of frames, however long a busy machine takes for them.
  constexpr long kFrames = 150;
  std::vector<tesra_test::DrawRequest> seen;
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    seen = proxy.Requests();
    if (std::count_if(seen.begin(), seen.end(), isFrame) >= kFrames) break;
    ASSERT_TRUE(saver.Running());
    ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kEndMs))
        << std::count_if(seen.begin(), seen.end(), isFrame) << " frames came";
    tesra_test::Pause(50);
  }
  saver.Kill();
  proxy.Stop();

  // The frames are those copied from the drawable the last one came from
  // (the window's first paint, its erase, may come from another); all of
  // its requests before the first frame are listed, not judged.
  if (shown.major == tesra_test::kCopyArea)
    shown.source = std::find_if(seen.rbegin(), seen.rend(), isFrame)->source;
  auto isShown = [&](const tesra_test::DrawRequest& r) {
    return isFrame(r) && r.source == shown.source;
  };
  const auto first = std::find_if(seen.begin(), seen.end(), isShown);
  std::string before;
  for (auto r = seen.begin(); r != first; ++r)
    if (r->drawable == w) before += " " + tesra_test::RequestName(*r, shmMajor);
  std::map<std::string, long> onWindow, behind;
  long frames = 0;
  for (auto r = first; r != seen.end(); ++r) {
    if (isShown(*r))
      ++frames;
    else
      ++(r->drawable == w ? onWindow : behind)[tesra_test::RequestName(*r, shmMajor)];
  }
  std::string others, drawn;
  for (const auto& [name, count] : onWindow) others += " " + name + " x" + std::to_string(count);
  char perFrame[64];
  for (const auto& [name, count] : behind) {
    std::snprintf(perFrame, sizeof perFrame, " %s %.2f", name.c_str(), double(count) / frames);
    drawn += perFrame;
  }
  std::printf("[ requests ] %ld frames as %s; on the window before the first:%s; per frame "
              "elsewhere:%s\n",
              frames, tesra_test::RequestName(shown, shmMajor).c_str(),
              before.empty() ? " none" : before.c_str(), drawn.empty() ? " none" : drawn.c_str());
  EXPECT_TRUE(onWindow.empty()) << "on the window after its first frame:" << others;
  EXPECT_NE(shown.source, w) << "the window copied onto itself";
}

INSTANTIATE_TEST_SUITE_P(Drivers, WindowCopiesTest,
                         ::testing::Values(CopyCase{"server_wire_shm", false, false, true},
                                           CopyCase{"server_opaque_shm", true, false, true},
                                           CopyCase{"server_wire_plain", false, false, false},
                                           CopyCase{"server_opaque_plain", true, false, false},
                                           CopyCase{"raster_wire_shm", false, true, true},
                                           CopyCase{"raster_opaque_shm", true, true, true},
                                           CopyCase{"raster_wire_plain", false, true, false},
                                           CopyCase{"raster_opaque_plain", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
