// The Linux program's command line: the xscreensaver hack's options, what
// reaches the Windows parser, the overrides of one run, and the exit codes
// and texts of the program itself.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/LinuxFrontEnd.h"
#include "host/host.h"
#include "platform/headless/Headless.h"
#include "render/Options.h"
#include "render/Scene.h"
#include "render/ShapeNames.h"
#include "tests/host/HostFixture.h"

namespace tesra_test {
namespace {

namespace hl = platform::headless;
using Args = std::vector<std::string>;

// 0x2A3 is 675 in decimal, the id that the cases below expect when the root window is used.
HWND FakeRoot() {
  return reinterpret_cast<HWND>(std::uintptr_t{0x2A3});
}
// Stands in where the root must not be looked up: a call fails the test, though parsing goes on
// with a null window.
HWND NoRoot() {
  ADD_FAILURE() << "the root window was asked for";
  return nullptr;
}

std::string Joined(const Args& args) {
  std::string s;
  for (const std::string& a : args) s += (s.empty() ? "" : " ") + a;
  return s;
}

TEST(LinuxFrontEndTest, WindowOptionsBecomeAPreviewIntoTheirWindow) {
  struct Case {
    Args args;
    const char* xscreensaverWindow;
    HWND (*root)();
    Args expected;
  };
  const Case cases[] = {
      {{"tesra", "--root"}, "0x1e00007", NoRoot, {"tesra", "/p", "31457287"}},
      {{"tesra", "-root"}, "31457287", NoRoot, {"tesra", "/p", "31457287"}},
      {{"tesra", "--root"}, nullptr, FakeRoot, {"tesra", "/p", "675"}},
      {{"tesra", "--root"}, "", FakeRoot, {"tesra", "/p", "675"}},
      {{"tesra", "--window-id", "0x400001"}, nullptr, NoRoot, {"tesra", "/p", "4194305"}},
      {{"tesra", "-window-id", "4194305"}, "0x99", NoRoot, {"tesra", "/p", "4194305"}},
      {{"tesra", "--window-id=0x10"}, nullptr, NoRoot, {"tesra", "/p", "16"}},
      // What xscreensaver's settings program starts for its preview pane:
      // the given window wins over -root and $XSCREENSAVER_WINDOW.
      {{"tesra", "--root", "--window-id", "0x400EE5"}, "0x99", NoRoot, {"tesra", "/p", "4198117"}},
      {{"tesra", "--window-id", "0x400EE5", "-root"}, nullptr, NoRoot, {"tesra", "/p", "4198117"}},
      {{"tesra", "-fps", "-root", "-wireframe"}, "0x10", NoRoot, {"tesra", "/p", "16"}},
      // No root window, or $XSCREENSAVER_WINDOW no number: window 0, which
      // the run finds to be no window (status 1) before drawing anywhere.
      {{"tesra", "--root"}, nullptr, [] { return HWND{}; }, {"tesra", "/p", "0"}},
      {{"tesra", "--root"}, "junk", NoRoot, {"tesra", "/p", "0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args) + " / " + (c.xscreensaverWindow ? c.xscreensaverWindow : "unset"));
    const LinuxCommand command = ParseLinuxCommand(c.args, c.xscreensaverWindow, c.root);
    ASSERT_EQ(command.action, LinuxCommand::kRun) << command.error;
    EXPECT_EQ(command.args, c.expected);
    EXPECT_TRUE(command.checkWindow);
    EXPECT_EQ(std::to_string(command.window), c.expected[2]);
  }
}

TEST(LinuxFrontEndTest, WindowsSwitchesKeepTheirOneLetterMeaning) {
  struct Case {
    Args args, expected;
    bool checkWindow;
  };
  const Case cases[] = {
      {{"tesra"}, {"tesra"}, false},
      {{"tesra", "/s"}, {"tesra", "/s"}, false},
      {{"tesra", "-S"}, {"tesra", "-S"}, false},
      {{"tesra", "s"}, {"tesra", "s"}, false},
      {{"tesra", "/p", "1234"}, {"tesra", "/p", "1234"}, true},
      {{"tesra", "/p:1234"}, {"tesra", "/p", "1234"}, true},
      {{"tesra", "/p", "0"}, {"tesra", "/p", "0"}, true},
      {{"tesra", "/p scrprev"}, {"tesra", "/p scrprev"}, false},
      {{"tesra", "/c"}, {"tesra", "/c"}, false},
      {{"tesra", "/c:5678"}, {"tesra", "/c", "5678"}, true},
      {{"tesra", "/c", "0x10"}, {"tesra", "/c", "16"}, true},
      // The preview switch takes a window id in hex as xwininfo prints it.
      {{"tesra", "/p", "0x200006"}, {"tesra", "/p", "2097158"}, true},
      {{"tesra", "/p:0x200006"}, {"tesra", "/p", "2097158"}, true},
      {{"tesra", "-l", "0X2000aF"}, {"tesra", "/l", "2097327"}, true},
      {{"tesra", "P0x10"}, {"tesra", "/P", "16"}, true},
      {{"tesra", "/p", "0x20", "--speed", "5"}, {"tesra", "/p", "32"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const LinuxCommand command = ParseLinuxCommand(c.args, "0x10", NoRoot);
    ASSERT_EQ(command.action, LinuxCommand::kRun) << command.error;
    EXPECT_EQ(command.args, c.expected);
    EXPECT_EQ(command.checkWindow, c.checkWindow);
  }
}

TEST(LinuxFrontEndTest, EveryOptionWithOneDashOrTwo) {
  struct Case {
    const char* option;  // without its dashes
    std::vector<std::string> values;
    int opaque, rotate3D, cube, shape, speedIndex, delayMs;
    bool frameRate;
  };
  const Case cases[] = {
      {"wireframe", {}, 0, -1, -1, -1, -1, -1, false},
      {"opaque", {}, 1, -1, -1, -1, -1, -1, false},
      {"turn3d", {}, -1, 1, -1, -1, -1, -1, false},
      {"no-turn3d", {}, -1, 0, -1, -1, -1, -1, false},
      {"shape", {"simplex"}, -1, -1, 0, 0, -1, -1, false},
      {"shape", {"cube"}, -1, -1, 1, 1, -1, -1, false},
      {"shape", {"Tesseract"}, -1, -1, 1, 1, -1, -1, false},
      {"shape", {"600-cell"}, -1, -1, 0, 5, -1, -1, false},
      {"speed", {"0"}, -1, -1, -1, -1, 0, -1, false},
      {"speed", {"11"}, -1, -1, -1, -1, 11, -1, false},
      {"delay", {"20000"}, -1, -1, -1, -1, -1, 20, false},
      {"delay", {"0"}, -1, -1, -1, -1, -1, 0, false},
      {"delay", {"1000000"}, -1, -1, -1, -1, -1, 1000, false},
      {"fps", {}, -1, -1, -1, -1, -1, -1, true},
  };
  for (const Case& c : cases) {
    for (const char* dashes : {"-", "--"}) {
      for (bool inlineValue : {false, true}) {
        if (inlineValue && c.values.empty()) continue;
        Args args = {"tesra", "-root"};
        if (inlineValue) {
          args.push_back(dashes + std::string(c.option) + "=" + c.values[0]);
        } else {
          args.push_back(dashes + std::string(c.option));
          args.insert(args.end(), c.values.begin(), c.values.end());
        }
        SCOPED_TRACE(Joined(args));
        const LinuxCommand command = ParseLinuxCommand(args, "0x10", NoRoot);
        ASSERT_EQ(command.action, LinuxCommand::kRun) << command.error;
        EXPECT_EQ(command.args, (Args{"tesra", "/p", "16"}));
        const RunOverrides& o = command.overrides;
        EXPECT_EQ(o.opaque, c.opaque);
        EXPECT_EQ(o.rotate3D, c.rotate3D);
        EXPECT_EQ(o.cube, c.cube);
        EXPECT_EQ(o.shape, c.shape);
        EXPECT_EQ(o.speedIndex, c.speedIndex);
        EXPECT_EQ(o.delayMs, c.delayMs);
        EXPECT_EQ(o.frameRate, c.frameRate);
        EXPECT_FALSE(o.window);
      }
    }
  }
  // The last of two opposite options wins, as xscreensaver's dialog may
  // append one after the other.
  EXPECT_EQ(ParseLinuxCommand({"tesra", "-opaque", "--wireframe", "-root"}, "0x10", NoRoot)
                .overrides.opaque,
            0);
  // A window of its own: asked for, or options with no switch at all, as a
  // hack runs without -root.
  for (const Args& args : {Args{"tesra", "-window"}, Args{"tesra", "--window", "-fps"},
                           Args{"tesra", "-shape", "cube"}, Args{"tesra", "--speed=5"}}) {
    SCOPED_TRACE(Joined(args));
    const LinuxCommand command = ParseLinuxCommand(args, "0x10", NoRoot);
    ASSERT_EQ(command.action, LinuxCommand::kRun) << command.error;
    EXPECT_TRUE(command.overrides.window);
    EXPECT_FALSE(command.checkWindow);
    EXPECT_EQ(command.args, (Args{"tesra", "/p", "0"}));
  }
}

TEST(LinuxFrontEndTest, HelpVersionAndWrongCommandLines) {
  const std::pair<Args, LinuxCommand::Action> cases[] = {
      {{"tesra", "--help"}, LinuxCommand::kHelp},
      {{"tesra", "-help"}, LinuxCommand::kHelp},
      {{"tesra", "-h"}, LinuxCommand::kHelp},
      {{"tesra", "--root", "--help"}, LinuxCommand::kHelp},
      {{"tesra", "--version"}, LinuxCommand::kVersion},
      {{"tesra", "-version"}, LinuxCommand::kVersion},
      // Words that Windows would read by their first letter.
      {{"tesra", "-sync"}, LinuxCommand::kUsageError},
      {{"tesra", "-cycles", "3"}, LinuxCommand::kUsageError},
      {{"tesra", "-preview"}, LinuxCommand::kUsageError},
      {{"tesra", "/root"}, LinuxCommand::kUsageError},
      {{"tesra", "root"}, LinuxCommand::kUsageError},
      {{"tesra", "abc"}, LinuxCommand::kUsageError},
      {{"tesra", "--bogus"}, LinuxCommand::kUsageError},
      {{"tesra", "--"}, LinuxCommand::kUsageError},
      {{"tesra", "-root", "--fps", "--frobnicate"}, LinuxCommand::kUsageError},
      // Switches that name nothing to do here.
      {{"tesra", "/x"}, LinuxCommand::kUsageError},
      {{"tesra", "/"}, LinuxCommand::kUsageError},
      {{"tesra", "/s", "extra"}, LinuxCommand::kUsageError},
      {{"tesra", "/a", "12"}, LinuxCommand::kUsageError},
      // Missing and malformed values.
      {{"tesra", "/p"}, LinuxCommand::kUsageError},
      {{"tesra", "/p", "abc"}, LinuxCommand::kUsageError},
      {{"tesra", "/p", "0x"}, LinuxCommand::kUsageError},
      {{"tesra", "/p", "4294967297"}, LinuxCommand::kUsageError},
      {{"tesra", "/c:12ab"}, LinuxCommand::kUsageError},
      {{"tesra", "/c", "scrprev"}, LinuxCommand::kUsageError},
      {{"tesra", "--window-id"}, LinuxCommand::kUsageError},
      {{"tesra", "--window-id", "nope"}, LinuxCommand::kUsageError},
      {{"tesra", "--window-id", "-5"}, LinuxCommand::kUsageError},
      {{"tesra", "--window-id", "0x1FFFFFFFF"}, LinuxCommand::kUsageError},
      {{"tesra", "--shape"}, LinuxCommand::kUsageError},
      {{"tesra", "--shape", "sphere"}, LinuxCommand::kUsageError},
      {{"tesra", "--speed", "12"}, LinuxCommand::kUsageError},
      {{"tesra", "--speed", "-1"}, LinuxCommand::kUsageError},
      {{"tesra", "-speed", "fast"}, LinuxCommand::kUsageError},
      {{"tesra", "--speed="}, LinuxCommand::kUsageError},
      {{"tesra", "-delay", "1000001"}, LinuxCommand::kUsageError},
      {{"tesra", "-delay", "2e4"}, LinuxCommand::kUsageError},
      {{"tesra", "-fps=1"}, LinuxCommand::kUsageError},
      // A window option and a Windows switch ask for two things.
      {{"tesra", "--root", "/s"}, LinuxCommand::kUsageError},
      {{"tesra", "--root", "extra"}, LinuxCommand::kUsageError},
      {{"tesra", "--window-id", "1", "2"}, LinuxCommand::kUsageError},
      {{"tesra", "/s", "--root"}, LinuxCommand::kUsageError},
      {{"tesra", "-window", "-root"}, LinuxCommand::kUsageError},
  };
  for (const auto& [args, action] : cases) {
    SCOPED_TRACE(Joined(args));
    const LinuxCommand command = ParseLinuxCommand(args, nullptr, [] { return HWND{}; });
    EXPECT_EQ(command.action, action);
    EXPECT_EQ(command.error.empty(), action != LinuxCommand::kUsageError);
  }
}

TEST(LinuxFrontEndTest, UsageNamesEveryOptionShapeAndStatus) {
  const std::string usage = LinuxUsage("tesra");
  for (const char* word : {"-root",   "-window ", "-window-id",     "-delay", "-wireframe",
                           "-opaque", "-turn3d",  "-no-turn3d",     "-shape", "-speed",
                           "-fps",    "-help",    "-version",       "/s",     "/p",
                           "/c",      "0x hex",   "Exit status: 0", "1 when", "2 for"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
  for (const render::ShapeName& s : render::kShapeNames) {
    EXPECT_NE(usage.find(s.name), std::string::npos) << s.name;
    for (const char* alias : s.aliases) {
      if (!alias) continue;
      EXPECT_NE(usage.find(alias), std::string::npos) << alias;
    }
  }
}

// ---- one set of shape names ----

std::string ReadSource(const std::string& path) {
  std::ifstream in(std::string(TESRA_SOURCE_DIR) + "/" + path);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_FALSE(s.str().empty()) << path;
  return s.str();
}

// The shape a text names by the table, or -1.
int ShapeOf(const std::string& text) {
  render::Shape shape;
  return render::ShapeFromName(text, &shape) ? static_cast<int>(shape) : -1;
}

// Every place that names the shapes agrees with the one table: the
// xscreensaver entry, the dialog, the manual pages. (The usage text is made
// from the table; UsageNamesEveryOptionShapeAndStatus reads it.)
TEST(ShapeNamesTest, EveryPlaceAgreesWithTheTable) {
  // tesra.xml: each shape once, by its name, with a label it answers to.
  const std::string xml = ReadSource("host/xscreensaver/tesra.xml");
  std::set<int> offered;
  for (std::size_t at = xml.find("arg-set=\"-shape "); at != std::string::npos;
       at = xml.find("arg-set=\"-shape ", at + 1)) {
    const std::size_t start = at + std::strlen("arg-set=\"-shape ");
    const std::string name = xml.substr(start, xml.find('"', start) - start);
    const std::size_t line = xml.rfind('\n', at);
    const std::size_t label = xml.find("_label=\"", line) + std::strlen("_label=\"");
    const std::string text = xml.substr(label, xml.find('"', label) - label);
    SCOPED_TRACE(name);
    ASSERT_GE(ShapeOf(name), 0);
    EXPECT_STREQ(render::kShapeNames[ShapeOf(name)].name, name.c_str());
    EXPECT_EQ(ShapeOf(text), ShapeOf(name)) << "label " << text;
    offered.insert(ShapeOf(name));
  }
  EXPECT_EQ(offered.size(), static_cast<std::size_t>(render::kShapeCount));

  // The dialog's radio buttons, each the name of the shape it stores.
  const std::string dialog = ReadSource("host/resources/ConfigDialog.def");
  const std::pair<const char*, render::Shape> buttons[] = {
      {"IDC_CUBE", render::Shape::Tesseract},  {"IDC_SIMPLEX", render::Shape::Simplex},
      {"IDC_CELL16", render::Shape::Cell16},   {"IDC_CELL24", render::Shape::Cell24},
      {"IDC_CELL120", render::Shape::Cell120}, {"IDC_CELL600", render::Shape::Cell600}};
  for (const auto& [id, shape] : buttons) {
    const std::size_t at = dialog.find(std::string(", ") + id + ",");
    ASSERT_NE(at, std::string::npos) << id;
    const std::size_t end = dialog.rfind('"', at), start = dialog.rfind('"', end - 1) + 1;
    EXPECT_EQ(ShapeOf(dialog.substr(start, end - start)), static_cast<int>(shape)) << id;
  }

  // The manual pages: tesra's lists every name and alias, tesra-render's
  // every name (groff writes a dash as \-).
  auto roff = [](std::string text) {
    for (std::size_t at = text.find('-'); at != std::string::npos; at = text.find('-', at + 2))
      text.insert(at, "\\");
    return text;
  };
  const std::string tesra = ReadSource("docs/man/tesra.6.in");
  const std::string renderPage = ReadSource("docs/man/tesra-render.1.in");
  for (const render::ShapeName& s : render::kShapeNames) {
    EXPECT_NE(tesra.find(".B " + roff(s.name) + "\n"), std::string::npos) << s.name;
    EXPECT_NE(renderPage.find(roff(s.name)), std::string::npos) << s.name;
    for (const char* alias : s.aliases) {
      if (!alias) continue;
      EXPECT_NE(tesra.find(roff(alias)), std::string::npos) << alias;
    }
  }
  // The accepted names are many; none names two shapes.
  std::set<std::string> all;
  for (const render::ShapeName& s : render::kShapeNames) {
    EXPECT_TRUE(all.insert(s.name).second) << s.name;
    for (const char* alias : s.aliases) {
      if (!alias) continue;
      EXPECT_TRUE(all.insert(alias).second) << alias;
    }
  }
}

// ---- the overrides in a run of the host ----

using RunOverridesTest = HostTest;

// Each run is scripted before RunWinMain, which returns only once the run is over. The callbacks
// look at the renderer at 200 ms, before Escape closes the saver at 300. Restart between the runs
// sets the clock back, so that the same times can be used again.
TEST_F(RunOverridesTest, OverridesHoldForTheSaverAndAreNeverStored) {
  SetDword(kTesraKey, "Opaque", 1);
  Overrides = {};
  Overrides.opaque = 0;
  Overrides.rotate3D = 0;
  Overrides.cube = 0;
  Overrides.speedIndex = 7;
  // Expectations inside a callback that never runs would pass unnoticed; seen proves that it ran.
  bool seen = false;
  hl::At(200, [&] {
    seen = true;
    EXPECT_FALSE(render::Opaque);
    EXPECT_FALSE(render::Rotate3D);
    EXPECT_FALSE(render::Cube);
    EXPECT_EQ(render::dTheta4, SpeedTable[7]);
  });
  hl::KeyDown(300, VK_ESCAPE);
  EXPECT_EQ(RunWinMain("tesra /s"), 0);
  EXPECT_TRUE(seen);

  // A named shape beside the 4-cube and the 4-simplex.
  Restart();
  Overrides = {};
  Overrides.cube = 0;
  Overrides.shape = 4;
  int cells = 0;
  // faceLists[3] holds the three-dimensional cells, so its count tells the polytopes apart: 120
  // here, where the 4-cube has 8.
  hl::At(200, [&] { cells = render::Polytope.faceLists[3].count; });
  hl::KeyDown(300, VK_ESCAPE);
  EXPECT_EQ(RunWinMain("tesra /s"), 0);
  EXPECT_EQ(cells, 120);  // the 120-cell

  // The dialog shows and stores the stored settings, not the overrides.
  Restart();
  hl::KeyDown(200, VK_RETURN);  // OK, the default button
  EXPECT_EQ(RunWinMain("tesra /c"), 0);
  DWORD opaque = 0;
  ASSERT_TRUE(GetDword(kTesraKey, "Opaque", &opaque));
  EXPECT_EQ(opaque, 1u);
  Overrides = {};
}

// The program draws each run's start from the seed of its clock and its
// process, so the one xscreensaver starts on each monitor has its own.
TEST_F(RunOverridesTest, EachProgramStartsFromAPoseOfItsOwn) {
  Overrides = {};
  double plane[3] = {};
  hl::At(100, [&] {
    for (int i = 0; i < 3; ++i) plane[i] = render::Plane4U[i];
  });
  hl::KeyDown(200, VK_ESCAPE);
  const long long before = std::time(nullptr);
  std::string program = "tesra", saver = "/s";
  char* argv[] = {program.data(), saver.data(), nullptr};
  EXPECT_EQ(RunLinuxFrontEnd(2, argv), 0);
  const long long after = std::time(nullptr);
  EXPECT_TRUE(Overrides.ownStart);
  bool seeded = false;
  for (long long t = before; t <= after; ++t)
    seeded = seeded || Overrides.startSeed == render::SeedFrom(t, GetCurrentProcessId());
  EXPECT_TRUE(seeded);
  EXPECT_FALSE(plane[0] == 1 && plane[1] == 0 && plane[2] == 0) << "the fixed start";
  Overrides = {};
  render::FixedStart();
}

// -delay is the pause between frames: the 4-D turn, a step a frame, goes
// on at the pace of the frames.
TEST_F(RunOverridesTest, DelayIsThePauseBetweenFrames) {
  struct Case {
    int delayMs;
    double low, high;  // degrees turned in the first second, at 0.5 a frame
  };
  for (const Case& c : {Case{-1, 22, 25.5}, Case{100, 4, 5.5}, Case{10, 45, 50.5}}) {
    SCOPED_TRACE(c.delayMs);
    Restart();
    Overrides = {};
    Overrides.delayMs = c.delayMs;
    double turned = -1;
    hl::At(1005, [&] { turned = render::iTheta; });
    hl::KeyDown(1100, VK_ESCAPE);
    EXPECT_EQ(RunWinMain("tesra /s"), 0);
    EXPECT_GE(turned, c.low);
    EXPECT_LE(turned, c.high);
  }
  Overrides = {};
}

// -speed 0 is a still picture from the first frame on, and F starts it;
// the saver's own rule makes a speed lowered to 0 before the first frame
// one of 2 degrees (without the option).
TEST_F(RunOverridesTest, SpeedZeroStaysStillUntilFaster) {
  Restart();
  Overrides = {};
  Overrides.speedIndex = 0;
  double at500 = -1, at1000 = -1, at1500 = -1;
  hl::At(500, [&] { at500 = render::iTheta; });
  hl::At(1000, [&] { at1000 = render::iTheta; });
  hl::KeyDown(1005, 'F');
  hl::At(1500, [&] { at1500 = render::iTheta; });
  hl::KeyDown(1600, VK_ESCAPE);
  EXPECT_EQ(RunWinMain("tesra /s"), 0);
  EXPECT_EQ(at500, at1000) << "the picture turned at -speed 0";
  EXPECT_GT(at1500, at1000) << "F did not start it";
  Overrides = {};
}

TEST_F(RunOverridesTest, FrameRateIsDrawnInTheCornerOnlyWhenAsked) {
  for (bool frameRate : {false, true}) {
    SCOPED_TRACE(frameRate);
    Restart();
    Overrides = {};
    Overrides.frameRate = frameRate;
    HWND host =
        MakeWindow("TestPreviewHost", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, NULL, 200, 150);
    int white = -1;
    COLORREF firstFigure = CLR_INVALID;
    // Half a second in: a figure ("50 FPS"), not "-- FPS", whose first
    // glyph has no ink in its top-left cell.
    hl::At(500, [&] {
      HDC dc = GetDC(hScrWindow);
      firstFigure = GetPixel(dc, 4, 4);
      ReleaseDC(hScrWindow, dc);
    });
    hl::At(1500, [&] {
      HWND saver = hScrWindow;
      ASSERT_NE(saver, nullptr);
      HDC dc = GetDC(saver);
      white = 0;
      // The corner box of "NN FPS"; the tesseract is drawn in the middle.
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 60; ++x) white += GetPixel(dc, x, y) == RGB(255, 255, 255);
      ReleaseDC(saver, dc);
    });
    hl::DestroyWindowOf(1600, "TestPreviewHost", "host");
    EXPECT_EQ(RunWinMain(("tesra /p " + HandleText(host)).c_str()), 0);
    if (frameRate) {
      EXPECT_GT(white, 20);
      EXPECT_EQ(firstFigure, RGB(255, 255, 255));
    } else {
      EXPECT_EQ(white, 0);
    }
  }
  Overrides = {};
}

// ---- the program ----

struct Output {
  int status;
  std::string out, err;
};

Output RunTesra(const std::string& arguments, const std::string& env = "TESRA_BACKEND=headless") {
  // A folder of this process's own: ctest runs the cases side by side.
  struct Folder {
    std::string path;
    Folder() {
      std::string pattern = ::testing::TempDir() + "tesra-front-end-XXXXXX";
      path = std::string(mkdtemp(pattern.data())) + "/";
    }
    ~Folder() { std::filesystem::remove_all(path); }
  };
  static const Folder folder;
  const std::string& dir = folder.path;
  const std::string out = dir + "out", err = dir + "err";
  const std::string command =
      env + " " TESRA_EXE " " + arguments + " >" + out + " 2>" + err + " </dev/null";
  const int raw = std::system(command.c_str());
  auto read = [](const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read(out), read(err)};
}

TEST(LinuxProgramTest, HelpAndVersionOnStandardOutput) {
  for (const char* help : {"--help", "-help", "-h"}) {
    SCOPED_TRACE(help);
    const Output o = RunTesra(help);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out.rfind("Usage: ", 0), 0u);
    EXPECT_EQ(o.err, "");
  }
  for (const char* version : {"--version", "-version"}) {
    const Output o = RunTesra(version);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "tesra " TESRA_VERSION_TEXT "\n");
  }
}

// Every way the run cannot start: one line naming the cause on standard
// error (and the usage after it for a wrong command line), status 2 for
// the command line, 1 for a display or window that cannot be used. The
// displays that X cannot open and an X server that goes away are tried by
// the X11 tests.
TEST(LinuxProgramTest, AFailureIsNeverReportedAsSuccess) {
  struct Case {
    const char* line;
    int status;
    const char* named;  // in the first line of standard error
  };
  const Case cases[] = {
      {"--window-id nope", 2, "nope"},
      {"--bogus", 2, "--bogus"},
      {"--speed 99", 2, "99"},
      {"--shape", 2, "--shape needs a value"},
      {"-sync", 2, "-sync"},
      {"/p", 2, "/p needs the id of a window"},
      {"/p abc", 2, "abc"},
      {"/p 4294967297", 2, "4294967297"},
      {"/x", 2, "/x"},
      {"/", 2, "switch"},
      {"--window-id 0x7fffffff", 1, "--window-id 0x7fffffff names no window on the headless"},
      {"/p 0", 1, "/p 0 names no window"},
      {"/p 0x7fffffff", 1, "/p 0x7fffffff names no window"},
      {"/c:1234", 1, "/c 1234 names no window"},
      // The headless back end has no root window.
      {"-root", 1, "-root (the root window) names no window"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Output o = RunTesra(c.line);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, "");
    const std::string first = o.err.substr(0, o.err.find('\n'));
    EXPECT_NE(first.find(c.named), std::string::npos) << o.err;
    if (c.status == 2)
      EXPECT_NE(o.err.find("\nUsage: "), std::string::npos) << o.err;
    else
      EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  }

  // A back end that this build has not.
  const Output bogus = RunTesra("/s", "TESRA_BACKEND=bogus");
  EXPECT_EQ(bogus.status, 1);
  EXPECT_EQ(bogus.err, "tesra: TESRA_BACKEND names \"bogus\", which is none of " +
                           std::string(TESRA_BACKEND_NAMES) + "\n");
}

}  // namespace
}  // namespace tesra_test
