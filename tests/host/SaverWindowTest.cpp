#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "host/host.h"
#include "platform/Image.h"
#include "platform/headless/Headless.h"
#include "render/Options.h"
#include "render/Scene.h"
#include "tests/host/HostFixture.h"

namespace tesra_test {
namespace {

namespace hl = platform::headless;

using SaverWindowTest = HostTest;

const char* const kSystem = "Software\\Microsoft\\Windows\\CurrentVersion\\Screen Savers";

HWND SaverWindow() {
  return FindWindowA("ScrClass", "Tesra");
}

// Runs the full-screen saver from a known cursor position until it closes
// or the virtual time limit stops it. True when the saver closed itself.
bool RunSaverUntil(DWORD limitMs) {
  SetCursorPos(100, 100);
  hl::SetTimeLimit(limitMs);
  EXPECT_EQ(HostTest::RunWinMain("tesra.scr /s"), 0);
  EXPECT_FALSE(hl::ScreenSaverRunning());
  return !hl::Report().stopped;
}

// ---- The close rules ----

struct Trigger {
  const char* what;
  std::function<void()> script;
  bool closes;
};

TEST_F(SaverWindowTest, CloseTriggers) {
  const Trigger triggers[] = {
      {"mouse exactly at the threshold in x", [] { hl::MouseMove(1000, 150, 100); }, false},
      {"mouse exactly at the threshold in y", [] { hl::MouseMove(1000, 100, 50); }, false},
      {"mouse one past the threshold in x", [] { hl::MouseMove(1000, 151, 100); }, true},
      {"mouse one past the threshold in y", [] { hl::MouseMove(1000, 100, 49); }, true},
      {"left button", [] { hl::MouseButton(1000, hl::Button::Left, true); }, true},
      {"right button", [] { hl::MouseButton(1000, hl::Button::Right, true); }, true},
      {"middle button", [] { hl::MouseButton(1000, hl::Button::Middle, true); }, true},
      {"a key that is no command", [] { hl::KeyDown(1000, 'X'); }, true},
      {"space", [] { hl::KeyDown(1000, VK_SPACE); }, true},
      {"loss of activation", [] { hl::Activate(1000, NULL); }, true},
      {"a key released", [] { hl::KeyUp(1000, 'X'); }, false},
      {"a key with Alt held", [] { hl::KeyDown(1000, 'X', true); }, false},
      {"F10", [] { hl::SysKeyDown(1000, VK_F10); }, false},
      {"Alt+F4", [] { hl::KeyDown(1000, VK_F4, true); }, false},
      {"the system starting a saver", [] { hl::SystemCommand(1000, SC_SCREENSAVE); }, false},
      {"the system menu's close", [] { hl::SystemCommand(1000, SC_CLOSE); }, false},
      {"a WM_CLOSE the saver did not ask for",
       [] { hl::At(1000, [] { PostMessageA(SaverWindow(), WM_CLOSE, 0, 0); }); }, false},
      {"a command key", [] { hl::KeyDown(1000, 'O'); }, false},
  };
  for (const Trigger& t : triggers) {
    Restart();
    t.script();
    EXPECT_EQ(RunSaverUntil(3000), t.closes) << t.what;
    if (t.closes) {
      EXPECT_EQ(hl::Report().at, 0u) << t.what;
    }
  }
}

TEST_F(SaverWindowTest, StoredNegativeThresholdsCountAsZero) {
  // Compared as a signed number, a threshold that reads as negative would
  // close the saver on the mouse message that systems send when a window
  // appears under a cursor that has not moved.
  for (const DWORD stored : {0xFFFFFFFFu, 0x80000000u}) {
    Restart();
    SetDword(kSystem, "Mouse Threshold", stored);
    hl::MouseMove(1000, 100, 100);
    EXPECT_FALSE(RunSaverUntil(3000)) << stored << ": closed without a movement";
    Restart();
    SetDword(kSystem, "Mouse Threshold", stored);
    hl::MouseMove(1000, 101, 100);
    EXPECT_TRUE(RunSaverUntil(3000)) << stored << ": a real movement must close";
  }
}

TEST_F(SaverWindowTest, APaintRequestRestoresThePicture) {
  // Frames copy only what they changed: a part of the window erased from
  // outside must come back from the saver's picture, not stay black.
  hl::SetTimeLimit(1000);
  platform::Image before, after;
  hl::At(500, [&] {
    HWND window = SaverWindow();
    ASSERT_TRUE(platform::CaptureWindow(window, &before));
    InvalidateRect(window, NULL, TRUE);
    UpdateWindow(window);
    ASSERT_TRUE(platform::CaptureWindow(window, &after));
  });
  SetCursorPos(100, 100);
  EXPECT_EQ(RunWinMain("tesra.scr /s"), 0);
  ASSERT_FALSE(before.pixels.empty());
  size_t lit = 0;
  for (uint32_t p : before.pixels) lit += (p & 0xFFFFFF) != 0;
  EXPECT_GT(lit, 1000u);
  EXPECT_TRUE(after.pixels == before.pixels);
}

TEST_F(SaverWindowTest, FullScreenTopMostWindowThatDraws) {
  hl::SetTimeLimit(1000);
  HWND window = NULL;
  LONG exStyle = 0;
  RECT area = {};
  bool drawn = false;
  hl::At(500, [&] {
    window = SaverWindow();
    exStyle = GetWindowLongA(window, GWL_EXSTYLE);
    GetWindowRect(window, &area);
    EXPECT_TRUE(hl::ScreenSaverRunning());
    platform::Image image;
    ASSERT_TRUE(platform::CaptureWindow(window, &image));
    drawn = image.Count(RGB(0, 0, 0)) < image.width * image.height;
  });
  hl::MouseMove(600, 101, 101);  // sends WM_SETCURSOR
  EXPECT_FALSE(RunSaverUntil(1000));
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
  EXPECT_EQ(area.left, 0);
  EXPECT_EQ(area.top, 0);
  EXPECT_EQ(area.right, 320);
  EXPECT_EQ(area.bottom, 240);
  EXPECT_TRUE(drawn) << "the frame timer never drew";
  EXPECT_EQ(hl::CurrentCursor(), nullptr);  // hidden over the running saver

  std::vector<BOOL> running;
  for (const hl::SystemParametersCall& call : hl::SystemParametersCalls())
    if (call.action == SPI_SETSCREENSAVERRUNNING) running.push_back(call.uiParam);
  EXPECT_EQ(running, (std::vector<BOOL>{TRUE, FALSE}));
}

// The stored shape reaches the renderer: Shape 4 with Cube 0 shows the
// 120-cell, and with Cube 1, as an older build leaves it, the 4-cube.
TEST_F(SaverWindowTest, StoredShapeDecidesWhatIsDrawn) {
  const struct {
    DWORD cube, shape;
    int cells;
  } cases[] = {{0, 4, 120}, {1, 4, 8}, {0, 2, 16}};
  for (const auto& c : cases) {
    Restart();
    SetDword("Software\\Zorvane\\Tesra", "Cube", c.cube);
    SetDword("Software\\Zorvane\\Tesra", "Shape", c.shape);
    int cells = -1;
    hl::At(500, [&] { cells = render::Polytope.faceLists[3].count; });
    hl::MouseMove(600, 101, 101);
    EXPECT_FALSE(RunSaverUntil(1000));
    EXPECT_EQ(cells, c.cells) << "Cube " << c.cube << ", Shape " << c.shape;
  }
}

// ---- Several monitors ----

// The bounds of what is not black in `r` of an image; right < 0 when none.
RECT Drawn(const platform::Image& image, const RECT& r) {
  RECT b = {1 << 30, 1 << 30, -1, -1};
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      if (image.At(x, y) == RGB(0, 0, 0)) continue;
      b.left = std::min<LONG>(b.left, x);
      b.top = std::min<LONG>(b.top, y);
      b.right = std::max<LONG>(b.right, x);
      b.bottom = std::max<LONG>(b.bottom, y);
    }
  }
  return b;
}

// Layouts of two and three monitors whose primary is not at the left: the
// window covers the virtual screen, each monitor shows a whole picture in
// its middle, at the same size for the same shorter side, and the mouse is
// measured in virtual-screen coordinates, on the left monitor too.
TEST_F(SaverWindowTest, CoversEveryMonitorWithAPictureCentredOnEach) {
  const std::vector<std::vector<hl::Monitor>> layouts = {
      {{{0, 0, 1280, 720}}, {{-1920, -180, 0, 900}}},
      {{{0, 0, 1024, 768}}, {{1024, -128, 2304, 896}}, {{-800, 84, 0, 684}}},
  };
  for (const std::vector<hl::Monitor>& layout : layouts) {
    SCOPED_TRACE(layout.size());
    Restart();
    hl::SetMonitors(layout);
    RECT area = {};
    platform::Image image;
    hl::At(500, [&] {
      GetWindowRect(SaverWindow(), &area);
      EXPECT_TRUE(platform::CaptureWindow(SaverWindow(), &image));
    });
    // From (100, 100) on the primary to the left monitor: far beyond the
    // threshold, in negative screen coordinates.
    hl::MouseMove(600, -300, 300);
    EXPECT_TRUE(RunSaverUntil(1000));
    EXPECT_EQ(area.left, GetSystemMetrics(SM_XVIRTUALSCREEN));
    EXPECT_EQ(area.top, GetSystemMetrics(SM_YVIRTUALSCREEN));
    EXPECT_EQ(area.right - area.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    EXPECT_EQ(area.bottom - area.top, GetSystemMetrics(SM_CYVIRTUALSCREEN));
    ASSERT_EQ(image.width, area.right - area.left);
    for (const hl::Monitor& m : layout) {
      const RECT r = {m.rect.left - area.left, m.rect.top - area.top, m.rect.right - area.left,
                      m.rect.bottom - area.top};
      const RECT b = Drawn(image, r);
      SCOPED_TRACE(::testing::Message() << "monitor at " << m.rect.left << "," << m.rect.top);
      ASSERT_GE(b.right, 0) << "nothing drawn";
      EXPECT_GT(b.left, r.left);
      EXPECT_LT(b.right, r.right - 1);
      EXPECT_GT(b.top, r.top);
      EXPECT_LT(b.bottom, r.bottom - 1);
      // Centred within the play of the perspective (the picture is not
      // symmetric about its middle): the middle of the monitor lies well
      // inside the middle third of the picture.
      const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
      EXPECT_LT(std::abs((b.left + b.right) / 2 - cx), (b.right - b.left) / 6);
      EXPECT_LT(std::abs((b.top + b.bottom) / 2 - cy), (b.bottom - b.top) / 6);
    }
  }
}

// ---- Command keys ----

TEST_F(SaverWindowTest, CommandKeysChangeOnlyTheAnimation) {
  // The first frame places the light; the keys move it from there.
  double lx = 0, ly = 0, lz = 0;
  hl::At(150, [&] {
    lx = render::LX;
    ly = render::LY;
    lz = render::LZ;
  });
  const UINT keys[] = {'O', '3', 'H', 'C', 'C', 'U', 'U', 'D', 'R', 'L', 'L'};
  DWORD at = 100;
  for (UINT key : keys) hl::KeyDown(at += 100, key);
  EXPECT_FALSE(RunSaverUntil(3000));
  EXPECT_FALSE(render::Opaque);
  EXPECT_FALSE(render::Rotate3D);
  EXPECT_TRUE(render::Hold);
  EXPECT_TRUE(render::Change);
  EXPECT_EQ(render::LY, ly + 1);
  EXPECT_EQ(render::LX, lx - 1);
  EXPECT_EQ(render::LZ, lz);
  EXPECT_FALSE(KeyExists("Software\\Zorvane\\Tesra"));  // nothing stored
}

TEST_F(SaverWindowTest, SpeedKeysWalkTheTableAndStopAtItsEnds) {
  // From index 3 (0.5 degrees): ten presses of F, then thirteen of S, then F.
  struct Step {
    UINT key;
    double step;
    bool turning;
  };
  const Step steps[] = {
      {'F', 1, true},  {'F', 2, true},  {'F', 3, true},     {'F', 4, true},    {'F', 5, true},
      {'F', 6, true},  {'F', 8, true},  {'F', 9, true},     {'F', 9, true},    {'F', 9, true},
      {'S', 8, true},  {'S', 6, true},  {'S', 5, true},     {'S', 4, true},    {'S', 3, true},
      {'S', 2, true},  {'S', 1, true},  {'S', 0.5, true},   {'S', 0.25, true}, {'S', 0.125, true},
      {'S', 0, false}, {'S', 0, false}, {'F', 0.125, true},
  };
  std::vector<double> seen;
  std::vector<bool> turning;
  DWORD at = 100;
  hl::At(at, [&] { EXPECT_EQ(render::dTheta4, 0.5); });
  for (const Step& s : steps) {
    hl::KeyDown(at += 100, s.key);
    hl::At(at + 50, [&] {
      seen.push_back(render::dTheta4);
      turning.push_back(render::Turn4);
    });
  }
  EXPECT_FALSE(RunSaverUntil(at + 500));
  ASSERT_EQ(seen.size(), sizeof steps / sizeof steps[0]);
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i], steps[i].step) << "after press " << i;
    EXPECT_EQ(turning[i], steps[i].turning) << "after press " << i;
  }
}

// ---- Grace period and password ----

struct PasswordStandIn {
  static std::vector<DWORD> calls;   // virtual times of the calls
  static std::vector<BOOL> answers;  // answers in order; accept when none is left
  static HWND window;
  static bool cursorShown;
  static bool closeQueuedByInput;
  static int moveCursorBy;  // the user moves the mouse while the dialog runs

  static void Reset() {
    calls.clear();
    answers.clear();
    window = NULL;
    cursorShown = false;
    closeQueuedByInput = false;
    moveCursorBy = 0;
  }

  static BOOL WINAPI Verify(HWND parent) {
    calls.push_back(hl::Now());
    window = parent;
    cursorShown = hl::CurrentCursor() != NULL;
    // Input that reaches the saver while the dialog runs must not close it.
    SendMessageA(parent, WM_LBUTTONDOWN, 0, 0);
    SendMessageA(parent, WM_KEYDOWN, 'X', 0);
    MSG queued;
    closeQueuedByInput = PeekMessageA(&queued, parent, WM_CLOSE, WM_CLOSE, PM_NOREMOVE) != 0;
    if (moveCursorBy) {
      POINT p;
      GetCursorPos(&p);
      SetCursorPos(p.x + moveCursorBy, p.y);
    }
    if (answers.empty()) return TRUE;
    const BOOL answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }

  static void Install() {
    Reset();
    hl::SetPlatformId(VER_PLATFORM_WIN32_WINDOWS);
    hl::RegisterLibrary("PASSWORD.CPL", {{"VerifyScreenSavePwd", AsProc(Verify)}});
  }
};
std::vector<DWORD> PasswordStandIn::calls;
std::vector<BOOL> PasswordStandIn::answers;
HWND PasswordStandIn::window;
bool PasswordStandIn::cursorShown;
bool PasswordStandIn::closeQueuedByInput;
int PasswordStandIn::moveCursorBy;

TEST_F(SaverWindowTest, NoPasswordWithinTheGracePeriod) {
  // The window appears at virtual time 0; the default grace period is 15 s.
  PasswordStandIn::Install();
  hl::KeyDown(15000, 'X');
  EXPECT_TRUE(RunSaverUntil(30000));
  EXPECT_TRUE(PasswordStandIn::calls.empty());
  EXPECT_EQ(hl::LibraryLoads("PASSWORD.CPL"), 0);

  Restart();
  PasswordStandIn::Install();
  hl::KeyDown(15001, 'X');
  EXPECT_TRUE(RunSaverUntil(30000));
  EXPECT_EQ(PasswordStandIn::calls, (std::vector<DWORD>{15001}));
  EXPECT_EQ(hl::LibraryHandles("PASSWORD.CPL"), 0);  // freed after the call
}

TEST_F(SaverWindowTest, StoredGracePeriods) {
  struct Case {
    DWORD stored;
    DWORD closeAt;
    bool asks;
  };
  const Case cases[] = {
      {0, 1, true},  // every close after the first millisecond
      {0, 0, false},
      {2, 2001, true},
      {4294968, 5000, false},  // x 1000 passes 2^32: still a long grace period
      {0x7FFFFFFF, 5000, false},
      {0xFFFFFFFF, 1, true},  // a negative delay is none
  };
  for (const Case& c : cases) {
    Restart();
    SetDword(kSystem, "Password Delay", c.stored);
    PasswordStandIn::Install();
    hl::KeyDown(c.closeAt, 'X');
    EXPECT_TRUE(RunSaverUntil(10000)) << c.stored;
    EXPECT_EQ(PasswordStandIn::calls.size(), c.asks ? 1u : 0u) << c.stored;
  }
}

TEST_F(SaverWindowTest, RefusedPasswordKeepsTheSaverAndAsksAgain) {
  SetDword(kSystem, "Password Delay", 0);
  PasswordStandIn::Install();
  PasswordStandIn::answers = {FALSE};
  PasswordStandIn::moveCursorBy = 200;
  HWND saver = NULL;
  hl::At(500, [&] { saver = SaverWindow(); });
  hl::MouseButton(1000, hl::Button::Left, true);
  // 200 px away from the first start, but only 10 px from where the dialog
  // left the cursor: no close.
  hl::MouseMove(2000, 310, 100);
  hl::KeyDown(3000, 'X');
  EXPECT_TRUE(RunSaverUntil(10000));
  EXPECT_EQ(PasswordStandIn::calls, (std::vector<DWORD>{1000, 3000}));
  EXPECT_EQ(PasswordStandIn::window, saver);
  EXPECT_TRUE(PasswordStandIn::cursorShown);
  EXPECT_FALSE(PasswordStandIn::closeQueuedByInput);
  EXPECT_EQ(hl::CurrentCursor(), nullptr);  // hidden again after the dialog
}

TEST_F(SaverWindowTest, SystemCommandsAreSwallowedEvenAfterARefusedPassword) {
  // A refused password leaves the close request standing; the system menu's
  // close must still not reach WM_CLOSE and ask again.
  SetDword(kSystem, "Password Delay", 0);
  PasswordStandIn::Install();
  PasswordStandIn::answers = {FALSE};
  hl::KeyDown(1000, 'X');
  hl::KeyDown(2000, VK_F4, true);
  hl::SystemCommand(2500, SC_CLOSE);
  hl::SystemCommand(3000, SC_SCREENSAVE);
  EXPECT_FALSE(RunSaverUntil(4000));
  EXPECT_EQ(PasswordStandIn::calls, (std::vector<DWORD>{1000}));
  EXPECT_NE(Trace().find("WM_SYSCOMMAND: gobbling up a SC_CLOSE"), std::string::npos);
  EXPECT_NE(Trace().find("WM_SYSCOMMAND: gobbling up a SC_SCREENSAVE to stop a new saver from "
                         "running."),
            std::string::npos);
}

TEST_F(SaverWindowTest, PasswordPathsThatAllowTheClose) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
  };
  const Case cases[] = {
      {"the NT family checks its own password",
       [] {
         PasswordStandIn::Install();
         hl::SetPlatformId(VER_PLATFORM_WIN32_NT);
       }},
      {"the library lacks the function",
       [] {
         PasswordStandIn::Reset();
         hl::SetPlatformId(VER_PLATFORM_WIN32_WINDOWS);
         hl::RegisterLibrary("PASSWORD.CPL", {});
       }},
      {"the library is missing",
       [] {
         PasswordStandIn::Reset();
         hl::SetPlatformId(VER_PLATFORM_WIN32_WINDOWS);
       }},
  };
  for (const Case& c : cases) {
    Restart();
    SetDword(kSystem, "Password Delay", 0);
    c.setUp();
    hl::KeyDown(1000, 'X');
    EXPECT_TRUE(RunSaverUntil(5000)) << c.what;
    EXPECT_TRUE(PasswordStandIn::calls.empty()) << c.what;
    EXPECT_EQ(hl::LibraryHandles("PASSWORD.CPL"), 0) << c.what;
  }
  // On the NT family nothing is even loaded.
  Restart();
  SetDword(kSystem, "Password Delay", 0);
  PasswordStandIn::Install();
  hl::SetPlatformId(VER_PLATFORM_WIN32_NT);
  hl::KeyDown(1000, 'X');
  EXPECT_TRUE(RunSaverUntil(5000));
  EXPECT_EQ(hl::LibraryLoads("PASSWORD.CPL"), 0);
}

// ---- Preview ----

class PreviewTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    parent_ =
        MakeWindow("TestPreviewHost", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, NULL, 152, 112);
    ASSERT_NE(parent_, nullptr);
  }
  std::string Line() const { return "tesra.scr /p " + HandleText(parent_); }
  HWND parent_ = NULL;
};

TEST_F(PreviewTest, ChildOfTheParentIgnoringAllInput) {
  HWND child = NULL;
  RECT childArea = {}, parentArea = {};
  char title[32] = {};
  hl::At(100, [&] {
    child = GetWindow(parent_, GW_CHILD);
    GetWindowTextA(child, title, sizeof title);
    GetWindowRect(child, &childArea);
    GetWindowRect(parent_, &parentArea);
    SendMessageA(child, WM_KEYDOWN, 'O', 0);
    SendMessageA(child, WM_KEYDOWN, 'X', 0);
    SendMessageA(child, WM_LBUTTONDOWN, 0, 0);
    SendMessageA(child, WM_ACTIVATE, WA_INACTIVE, 0);
    SendMessageA(child, WM_ACTIVATEAPP, FALSE, 0);
    SendMessageA(child, WM_NCACTIVATE, FALSE, 0);
    SetCursorPos(1000, 1000);
    SendMessageA(child, WM_MOUSEMOVE, 0, 0);
    SendMessageA(child, WM_SETCURSOR, 0, 0);
  });
  hl::SetTimeLimit(3000);
  EXPECT_EQ(RunWinMain(Line().c_str()), 0);
  EXPECT_TRUE(hl::Report().stopped) << "preview closed on input";
  ASSERT_NE(child, nullptr);
  EXPECT_STREQ(title, "Tesra");  // "TesraPreview" on Windows
  EXPECT_TRUE(render::Opaque);
  EXPECT_EQ(childArea.right - childArea.left, parentArea.right - parentArea.left);
  EXPECT_EQ(childArea.bottom - childArea.top, parentArea.bottom - parentArea.top);
  EXPECT_NE(hl::CurrentCursor(), nullptr);  // the arrow, not hidden
  EXPECT_TRUE(hl::SystemParametersCalls().empty());
}

TEST_F(PreviewTest, EndsWithTheParentOrOnWmClose) {
  hl::SetTimeLimit(5000);
  hl::DestroyWindowOf(1000, "TestPreviewHost", NULL);
  EXPECT_EQ(RunWinMain(Line().c_str()), 0);
  EXPECT_FALSE(hl::Report().stopped);

  Restart();
  parent_ = MakeWindow("TestPreviewHost", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, NULL, 152, 112);
  hl::SetTimeLimit(5000);
  hl::At(1000, [&] { PostMessageA(GetWindow(parent_, GW_CHILD), WM_CLOSE, 0, 0); });
  EXPECT_EQ(RunWinMain(Line().c_str()), 0);
  EXPECT_FALSE(hl::Report().stopped);
  EXPECT_EQ(GetWindow(parent_, GW_CHILD), nullptr);
}

TEST_F(PreviewTest, NoParentNoWindow) {
  for (const char* line : {"tesra.scr /p 0", "tesra.scr /p nothing", "tesra.scr /p 987654321"}) {
    Restart();
    hl::SetTimeLimit(5000);
    EXPECT_EQ(RunWinMain(line), 0) << line;
    EXPECT_EQ(hl::Now(), 0u) << line;  // returned at once, no loop ran
    EXPECT_EQ(FindWindowA("ScrClass", NULL), nullptr) << line;
    EXPECT_TRUE(hl::SystemParametersCalls().empty()) << line;
  }
}

}  // namespace
}  // namespace tesra_test
