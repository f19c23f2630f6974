// The X11 back end in this process: key symbols to virtual-key codes and
// the xscreensaver command line without a display, then painting on a
// private Xvfb, looking into the back end's state.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Backends.h"
#include "platform/Win32.h"
#include "platform/x11/X11Keys.h"
#include "platform/x11/XScreenSaverArgs.h"
#include "tests/x11/XSession.h"

// After gtest: Xlib defines macros (None, Bool) that its headers use as names.
#include "platform/x11/X11State.h"

namespace {

using platform::x11::IsSystemKey;
using platform::x11::TranslateXScreenSaverArgs;
using platform::x11::VirtualKeyFromKeysym;

TEST(X11KeysTest, KeySymbolsGiveTheVirtualKeyCodesOfWindows) {
  struct Case {
    unsigned long keysym;
    UINT vk;
  };
  const Case cases[] = {
      // Letters as their upper-case codes, whatever the shift state.
      {XK_a, 'A'},
      {XK_o, 'O'},
      {XK_z, 'Z'},
      {XK_O, 'O'},
      // Digits: '3' is the saver's 3-D command.
      {XK_0, '0'},
      {XK_3, '3'},
      {XK_9, '9'},
      {XK_F1, VK_F1},
      {XK_F10, VK_F10},
      {XK_F12, VK_F12},
      {XK_Return, VK_RETURN},
      {XK_KP_Enter, VK_RETURN},
      {XK_Escape, VK_ESCAPE},
      {XK_Tab, VK_TAB},
      {XK_ISO_Left_Tab, VK_TAB},
      {XK_space, VK_SPACE},
      {XK_Left, VK_LEFT},
      {XK_KP_Up, VK_UP},
      {XK_Delete, VK_DELETE},
      {XK_Shift_L, VK_SHIFT},
      {XK_Control_R, VK_CONTROL},
      {XK_Alt_L, VK_MENU},
      {XK_KP_5, 0x65},
      {XK_comma, 0xBC},
      // Keys Windows has no code for go nowhere.
      {XK_VoidSymbol, 0},
      {XK_Multi_key, 0},
      {0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keysym);
    EXPECT_EQ(VirtualKeyFromKeysym(c.keysym), c.vk);
  }
}

TEST(X11KeysTest, AltAndF10AreSystemKeys) {
  EXPECT_TRUE(IsSystemKey('X', true));
  EXPECT_TRUE(IsSystemKey(VK_MENU, false));
  EXPECT_TRUE(IsSystemKey(VK_F10, false));
  EXPECT_FALSE(IsSystemKey('X', false));
  EXPECT_FALSE(IsSystemKey(VK_F4, false));
}

unsigned long FakeRoot() {
  return 0x2A3;
}
unsigned long NoRoot() {
  ADD_FAILURE() << "the root window was asked for";
  return 0;
}

TEST(XScreenSaverArgsTest, HackOptionsBecomeAPreviewIntoTheirWindow) {
  struct Case {
    std::vector<std::string> args;
    const char* xscreensaverWindow;
    unsigned long (*root)();
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{"tesra", "--root"}, "0x1e00007", NoRoot, {"tesra", "/p", "31457287"}},
      {{"tesra", "-root"}, "31457287", NoRoot, {"tesra", "/p", "31457287"}},
      {{"tesra", "--root"}, nullptr, FakeRoot, {"tesra", "/p", "675"}},
      {{"tesra", "--root"}, "", FakeRoot, {"tesra", "/p", "675"}},
      {{"tesra", "--window-id", "0x400001"}, nullptr, NoRoot, {"tesra", "/p", "4194305"}},
      {{"tesra", "-window-id", "4194305"}, "0x99", NoRoot, {"tesra", "/p", "4194305"}},
      // A window id that is no number names no window: nothing is drawn,
      // rather than drawing somewhere the user did not ask for.
      {{"tesra", "--root"}, "junk", NoRoot, {"tesra", "/p", "0"}},
      {{"tesra", "--window-id", "12ab"}, nullptr, NoRoot, {"tesra", "/p", "0"}},
      {{"tesra", "--window-id", "0x"}, nullptr, NoRoot, {"tesra", "/p", "0"}},
      {{"tesra", "--window-id", "-5"}, nullptr, NoRoot, {"tesra", "/p", "0"}},
      {{"tesra", "--window-id", "0x1FFFFFFFF"}, nullptr, NoRoot, {"tesra", "/p", "0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1] + (c.args.size() > 2 ? " " + c.args[2] : "") + " / " +
                 (c.xscreensaverWindow ? c.xscreensaverWindow : "(unset)"));
    EXPECT_EQ(TranslateXScreenSaverArgs(c.args, c.xscreensaverWindow, c.root), c.expected);
  }
}

TEST(XScreenSaverArgsTest, OtherCommandLinesReachTheParserUnchanged) {
  const std::vector<std::vector<std::string>> lines = {
      {"tesra"},
      {"tesra", "/s"},
      {"tesra", "/p", "1234"},
      {"tesra", "/c:5678"},
      {"tesra", "--root", "extra"},
      {"tesra", "--window-id"},
      {"tesra", "--window-id", "1", "2"},
      {"tesra", "root"},
      {"tesra", "/s", "--root"},
  };
  for (const auto& args : lines) {
    EXPECT_EQ(TranslateXScreenSaverArgs(args, "0x10", NoRoot), args);
  }
}

// ---- on a display ----

// One Xvfb for the tests below; each selects the back end anew.
class X11DisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    xvfb_ = new x11test::Xvfb;
    if (!xvfb_->Start(640, 480)) {
      delete xvfb_;
      xvfb_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    // The back end's connection goes before its server.
    platform::SelectBackend("headless");
    delete xvfb_;
    xvfb_ = nullptr;
  }
  void SetUp() override {
    if (!xvfb_) GTEST_SKIP() << "Xvfb did not start";
    setenv("DISPLAY", xvfb_->Name().c_str(), 1);
  }
  void TearDown() override { unsetenv("TESRA_X11_NO_SHM"); }

  static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP)
      keys_.push_back(MSG{w, m, wp, lp, 0, {}});
    return DefWindowProcA(w, m, wp, lp);
  }

  // Runs the message loop until `done` holds or `ms` passed; a timer
  // wakes the loop.
  static bool PumpUntil(HWND w, const std::function<bool()>& done, int ms) {
    SetTimer(w, 99, 10, nullptr);
    const DWORD start = GetTickCount();
    MSG msg{};
    while (!done() && GetTickCount() - start < static_cast<DWORD>(ms) &&
           GetMessageA(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    KillTimer(w, 99);
    return done();
  }

  // A shown popup window of ours, painted before it was mapped, then mapped
  // and its first frames sent.
  HWND MappedWindow(int width, int height, DWORD exStyle = 0) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "X11UnitTest";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RegisterClassA(&wc);
    const HWND w = CreateWindowExA(exStyle, "X11UnitTest", "x11 unit test", WS_POPUP, 0, 0, width,
                                   height, nullptr, nullptr, nullptr, nullptr);
    if (!w) return nullptr;
    // Drawn before the window is mapped: the server misses this frame.
    HDC dc = GetDC(w);
    const RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(w, dc);
    ShowWindow(w, SW_SHOW);
    platform::x11::XWindowRecord* rec = platform::x11::Find(w);
    if (!rec || !PumpUntil(
                    w, [rec] { return rec->mapped; }, 5000))
      return nullptr;
    PumpUntil(
        w, [] { return false; }, 100);
    return w;
  }

  static x11test::Xvfb* xvfb_;
  static std::vector<MSG> keys_;
};

x11test::Xvfb* X11DisplayTest::xvfb_ = nullptr;
std::vector<MSG> X11DisplayTest::keys_;

TEST_F(X11DisplayTest, APaintAfterTheFirstFramesSendsOnlyTheBoxItChanged) {
  // Shared memory, where the surface draws straight into the shared image,
  // and the socket.
  for (const char* noShm : {"0", "1"}) {
    SCOPED_TRACE(std::string("TESRA_X11_NO_SHM=") + noShm);
    setenv("TESRA_X11_NO_SHM", noShm, 1);
    ASSERT_TRUE(platform::SelectBackend("x11"));
    const platform::x11::State& st = platform::x11::Get();
    ASSERT_EQ(st.shmAvailable, *noShm == '0');
    // A frame drawn before the window is mapped is missed, and the first
    // put after the mapping sends the whole window: no later one needs to.
    const HWND w = MappedWindow(200, 150);
    ASSERT_NE(w, nullptr);
    HDC dc = GetDC(w);
    const unsigned long before = st.puts;
    SetPixel(dc, 20, 30, RGB(255, 0, 0));
    EXPECT_EQ(st.puts, before + 1);
    EXPECT_EQ(st.lastPut.left, 20);
    EXPECT_EQ(st.lastPut.top, 30);
    EXPECT_EQ(st.lastPut.right, 21);
    EXPECT_EQ(st.lastPut.bottom, 31);
    const RECT box{50, 60, 90, 70};
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(st.lastPut.right - st.lastPut.left, 40);
    EXPECT_EQ(st.lastPut.bottom - st.lastPut.top, 10);
    // With shared memory the surface drew into the image that was put.
    EXPECT_EQ(platform::x11::Find(w)->lent != nullptr, st.shmAvailable);
    ReleaseDC(w, dc);
    DestroyWindow(w);
  }
}

}  // namespace
