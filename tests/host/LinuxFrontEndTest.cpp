// The Linux program's command line: the xscreensaver hack's options, what
// reaches the Windows parser, the overrides of one run, and the exit codes
// and texts of the program itself.
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/LinuxFrontEnd.h"
#include "host/host.h"
#include "platform/headless/Headless.h"
#include "render/Options.h"
#include "render/Scene.h"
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

// The rows fix the order of the sources: --window-id first, then a non-empty $XSCREENSAVER_WINDOW,
// and the root lookup only when neither is there. Whatever the source, the id ends up in decimal
// behind /p: 0x1e00007 becomes 31457287. 0x1FFFFFFFF needs 33 bits and becomes 0 rather than being
// cut to its low 32.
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
      // What xscreensaver's settings program starts for its preview pane:
      // the given window wins over --root and $XSCREENSAVER_WINDOW.
      {{"tesra", "--root", "--window-id", "0x400EE5"}, "0x99", NoRoot, {"tesra", "/p", "4198117"}},
      {{"tesra", "--window-id", "0x400EE5", "-root"}, nullptr, NoRoot, {"tesra", "/p", "4198117"}},
      {{"tesra", "--fps", "--root", "--wireframe"}, "0x10", NoRoot, {"tesra", "/p", "16"}},
      // No root window (headless): a null parent, which draws nothing.
      {{"tesra", "--root"}, nullptr, [] { return HWND{}; }, {"tesra", "/p", "0"}},
      // A window id that is no number names no window: nothing is drawn,
      // rather than drawing somewhere the user did not ask for.
      {{"tesra", "--root"}, "junk", NoRoot, {"tesra", "/p", "0"}},
      {{"tesra", "--window-id", "12ab"}, nullptr, NoRoot, {"tesra", "/p", "0"}},
      {{"tesra", "--window-id", "0x"}, nullptr, NoRoot, {"tesra", "/p", "0"}},
      {{"tesra", "--window-id", "-5"}, nullptr, NoRoot, {"tesra", "/p", "0"}},
      {{"tesra", "--window-id", "0x1FFFFFFFF"}, nullptr, NoRoot, {"tesra", "/p", "0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args) + " / " + (c.xscreensaverWindow ? c.xscreensaverWindow : "unset"));
    const LinuxCommand command = ParseLinuxCommand(c.args, c.xscreensaverWindow, c.root);
    EXPECT_EQ(command.action, LinuxCommand::kRun);
    EXPECT_EQ(command.args, c.expected);
  }
}

// The variable is set to 0x10 here, so a parser that used it without a window option would change
// these lines and fail. Hex stays as it is where it is malformed (0x, 0xZZ) or does not follow a
// preview switch, as in /c 0x10.
TEST(LinuxFrontEndTest, WindowsSwitchesReachTheParserUnchanged) {
  const Args lines[] = {
      {"tesra"},
      {"tesra", "/s"},
      {"tesra", "-S"},
      {"tesra", "s"},
      {"tesra", "/p", "1234"},
      {"tesra", "/c:5678"},
      {"tesra", "/a", "12"},
      {"tesra", "/x"},
      {"tesra", "/"},
      {"tesra", "root"},
      {"tesra", "/p", "0x"},
      {"tesra", "/p", "0xZZ"},
      {"tesra", "/p scrprev"},
      {"tesra", "/c", "0x10"},
  };
  for (const Args& args : lines) {
    SCOPED_TRACE(Joined(args));
    const LinuxCommand command = ParseLinuxCommand(args, "0x10", NoRoot);
    EXPECT_EQ(command.action, LinuxCommand::kRun);
    EXPECT_EQ(command.args, args);
  }
}

// The switch is rewritten as well as the number: a dash becomes a slash, a joined id becomes an
// argument of its own, and the letter keeps its case. P0x10 thus yields /P and 16, and -l 0X2000aF
// yields /l and 2097327.
TEST(LinuxFrontEndTest, PreviewSwitchTakesAHexWindowIdAsXwininfoPrintsIt) {
  const std::pair<Args, Args> cases[] = {
      {{"tesra", "/p", "0x200006"}, {"tesra", "/p", "2097158"}},
      {{"tesra", "/p:0x200006"}, {"tesra", "/p", "2097158"}},
      {{"tesra", "-l", "0X2000aF"}, {"tesra", "/l", "2097327"}},
      {{"tesra", "P0x10"}, {"tesra", "/P", "16"}},
  };
  for (const auto& [args, expected] : cases) {
    SCOPED_TRACE(Joined(args));
    EXPECT_EQ(ParseLinuxCommand(args, nullptr, NoRoot).args, expected);
  }
}

// A -1 in a row means that the option was not given, which keeps it apart from 0, a real setting.
// $XSCREENSAVER_WINDOW is 0x10 throughout, hence the 16 behind /p; the last row names its own
// window, 0x20, and gets 32.
TEST(LinuxFrontEndTest, OverridesOfOneRun) {
  struct Case {
    Args args;
    int opaque, rotate3D, cube, speedIndex;
    bool frameRate;
    Args expected;
  };
  const Case cases[] = {
      {{"tesra", "--root"}, -1, -1, -1, -1, false, {"tesra", "/p", "16"}},
      {{"tesra", "--wireframe", "--root"}, 0, -1, -1, -1, false, {"tesra", "/p", "16"}},
      {{"tesra", "--root", "--opaque"}, 1, -1, -1, -1, false, {"tesra", "/p", "16"}},
      // The last of two opposite options wins, as xscreensaver's dialog
      // may append one after the other.
      {{"tesra", "--opaque", "--wireframe", "--root"}, 0, -1, -1, -1, false, {"tesra", "/p", "16"}},
      {{"tesra", "--no-turn3d", "--root"}, -1, 0, -1, -1, false, {"tesra", "/p", "16"}},
      {{"tesra", "--turn3d", "--root"}, -1, 1, -1, -1, false, {"tesra", "/p", "16"}},
      {{"tesra", "--shape", "simplex", "--root"}, -1, -1, 0, -1, false, {"tesra", "/p", "16"}},
      {{"tesra", "--shape", "cube", "--root"}, -1, -1, 1, -1, false, {"tesra", "/p", "16"}},
      {{"tesra", "--speed", "0", "--root"}, -1, -1, -1, 0, false, {"tesra", "/p", "16"}},
      {{"tesra", "--speed", "11", "--root"}, -1, -1, -1, 11, false, {"tesra", "/p", "16"}},
      {{"tesra", "--fps", "--root"}, -1, -1, -1, -1, true, {"tesra", "/p", "16"}},
      // With a Windows switch instead of a window option.
      {{"tesra", "--wireframe", "/s"}, 0, -1, -1, -1, false, {"tesra", "/s"}},
      {{"tesra", "/p", "0x20", "--speed", "5"}, -1, -1, -1, 5, false, {"tesra", "/p", "32"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const LinuxCommand command = ParseLinuxCommand(c.args, "0x10", NoRoot);
    ASSERT_EQ(command.action, LinuxCommand::kRun) << command.error;
    EXPECT_EQ(command.args, c.expected);
    EXPECT_EQ(command.overrides.opaque, c.opaque);
    EXPECT_EQ(command.overrides.rotate3D, c.rotate3D);
    EXPECT_EQ(command.overrides.cube, c.cube);
    EXPECT_EQ(command.overrides.speedIndex, c.speedIndex);
    EXPECT_EQ(command.overrides.frameRate, c.frameRate);
  }
}

// Values are matched strictly: Cube with a capital, an empty speed and 12 are all refused, as the
// speed index runs from 0 to 11. Refusing -1 also keeps a typed value from looking like the -1 of
// an option not given.
TEST(LinuxFrontEndTest, HelpVersionAndWrongOptions) {
  const std::pair<Args, LinuxCommand::Action> cases[] = {
      {{"tesra", "--help"}, LinuxCommand::kHelp},
      {{"tesra", "--root", "--help"}, LinuxCommand::kHelp},
      {{"tesra", "--version"}, LinuxCommand::kVersion},
      {{"tesra", "--bogus"}, LinuxCommand::kUsageError},
      {{"tesra", "-root", "--fps", "--frobnicate"}, LinuxCommand::kUsageError},
      {{"tesra", "--window-id"}, LinuxCommand::kUsageError},
      {{"tesra", "--shape"}, LinuxCommand::kUsageError},
      {{"tesra", "--shape", "sphere"}, LinuxCommand::kUsageError},
      {{"tesra", "--shape", "Cube"}, LinuxCommand::kUsageError},
      {{"tesra", "--speed", "12"}, LinuxCommand::kUsageError},
      {{"tesra", "--speed", "-1"}, LinuxCommand::kUsageError},
      {{"tesra", "--speed", "fast"}, LinuxCommand::kUsageError},
      {{"tesra", "--speed", ""}, LinuxCommand::kUsageError},
      // A window option and a Windows switch ask for two things.
      {{"tesra", "--root", "/s"}, LinuxCommand::kUsageError},
      {{"tesra", "--root", "extra"}, LinuxCommand::kUsageError},
      {{"tesra", "--window-id", "1", "2"}, LinuxCommand::kUsageError},
      {{"tesra", "/s", "--root"}, LinuxCommand::kUsageError},
  };
  for (const auto& [args, action] : cases) {
    SCOPED_TRACE(Joined(args));
    // Rows with --root may ask for the root here, so the lookup answers null instead of failing
    // the test as NoRoot does.
    const LinuxCommand command = ParseLinuxCommand(args, nullptr, [] { return HWND{}; });
    EXPECT_EQ(command.action, action);
    EXPECT_EQ(command.error.empty(), action != LinuxCommand::kUsageError);
  }
}

TEST(LinuxFrontEndTest, UsageNamesEveryOptionAndShape) {
  const std::string usage = LinuxUsage("tesra");
  for (const char* word :
       {"--root", "--window-id", "--wireframe", "--opaque", "--turn3d", "--no-turn3d", "--shape",
        "--speed", "--fps", "--help", "--version", "/s", "/p", "/c", "0x hex", "cube, simplex"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
}

// Cube and shape are set together: cube gives 1 and 1, each other name gives cube 0 and its own
// number, so 24-cell gives 0 and 3. The 4-cube goes by the name cube; 8-cell is refused.
TEST(LinuxFrontEndTest, ShapeNamesGiveCubeAndShape) {
  const struct {
    const char* name;
    int cube, shape;
  } cases[] = {{"cube", 1, 1},    {"simplex", 0, 0},  {"16-cell", 0, 2},
               {"24-cell", 0, 3}, {"120-cell", 0, 4}, {"600-cell", 0, 5}};
  for (const auto& c : cases) {
    const LinuxCommand command =
        ParseLinuxCommand({"tesra", "--shape", c.name, "/s"}, nullptr, NoRoot);
    ASSERT_EQ(command.action, LinuxCommand::kRun) << c.name << ": " << command.error;
    EXPECT_EQ(command.overrides.cube, c.cube) << c.name;
    EXPECT_EQ(command.overrides.shape, c.shape) << c.name;
  }
  EXPECT_EQ(ParseLinuxCommand({"tesra", "--shape", "8-cell", "/s"}, nullptr, NoRoot).action,
            LinuxCommand::kUsageError);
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

// The saver runs as a preview in a 200 x 150 window, once without and once with the option. The
// first run shows that the picture itself puts no white into the corner, so the white pixels of
// the second can be put down to the text.
TEST_F(RunOverridesTest, FrameRateIsDrawnInTheCornerOnlyWhenAsked) {
  for (bool frameRate : {false, true}) {
    SCOPED_TRACE(frameRate);
    Restart();
    Overrides = {};
    Overrides.frameRate = frameRate;
    HWND host =
        MakeWindow("TestPreviewHost", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, NULL, 200, 150);
    // Stays -1 if the callback does not run or finds no window, so the case that expects 0 white
    // pixels fails then too.
    int white = -1;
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
    // Destroying the parent at 1600 ends the preview, 100 ms after the pixels were read.
    hl::DestroyWindowOf(1600, "TestPreviewHost", "host");
    EXPECT_EQ(RunWinMain(("tesra /p " + HandleText(host)).c_str()), 0);
    if (frameRate)
      EXPECT_GT(white, 20);
    else
      EXPECT_EQ(white, 0);
  }
  Overrides = {};
}

// ---- the program ----

struct Output {
  int status;
  std::string out, err;
};

// Runs the program through the shell. The arguments are not quoted, so the shell splits "--speed
// 99" in two. The redirections empty both files on each run, so nothing of an earlier one is read
// back.
Output RunTesra(const std::string& arguments) {
  const std::string dir = ::testing::TempDir();
  const std::string out = dir + "tesra-front-end.out", err = dir + "tesra-front-end.err";
  const std::string command = "TESRA_BACKEND=headless " TESRA_EXE " " + arguments + " >" + out +
                              " 2>" + err + " </dev/null";
  const int raw = std::system(command.c_str());
  auto read = [](const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  // std::system returns a wait status, not an exit code; an end other than a normal exit becomes
  // -1, which no expectation below matches.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read(out), read(err)};
}

// Wrong options exit with 2 and write the usage to the error stream only, whereas --help writes it
// to the standard output and exits with 0. A line left to the Windows parser, even -h, ends with 0
// and an empty standard output.
TEST(LinuxProgramTest, ExitCodesAndTexts) {
  const Output help = RunTesra("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: "), std::string::npos);
  EXPECT_EQ(help.err, "");

  const Output version = RunTesra("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tesra " TESRA_VERSION_TEXT "\n");

  for (const char* wrong : {"--bogus", "-root -fps", "--speed 99", "--shape"}) {
    SCOPED_TRACE(wrong);
    const Output o = RunTesra(wrong);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("Usage: "), std::string::npos);
  }

  // The Windows switches keep their exit code 0, also for nothing to do.
  for (const char* line : {"/x", "/", "-h"}) {
    SCOPED_TRACE(line);
    const Output o = RunTesra(line);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "");
  }
}

}  // namespace
}  // namespace tesra_test
