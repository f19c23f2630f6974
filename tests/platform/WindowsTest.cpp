// Windows, messages, timers, input and default processing on the headless
// back end, with the virtual clock and the scripted input of Headless.h.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/Win32.h"
#include "platform/headless/Headless.h"

namespace hl = platform::headless;

namespace {

// One call of RecordingProc, with the virtual time at which it came in. Records are added on
// entry, so a message sent while another is being handled stands after the one that caused it.
struct Seen {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD now;
};

// Shared by the windows of every test. SetUp empties it, and a test may empty it again to leave
// out the messages of creation. Don't send messages while looping over it: RecordingProc appends
// to it, which can invalidate the loop's iterators.
std::vector<Seen> seen;
// Called before default processing. Returning true ends the handling with the value stored through
// the last argument; returning false lets the message go on as if there were no hook.
std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> hook;

LRESULT CALLBACK RecordingProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  seen.push_back({w, m, wp, lp, hl::Now()});
  LRESULT result = 0;
  if (hook && hook(w, m, wp, lp, &result)) return result;
  // Only a window without a parent ends the loop, so a test can destroy a child and keep running.
  // The unusual code 7 lets a test recognise this quit in the wParam of WM_QUIT.
  if (m == WM_DESTROY && !GetParent(w)) PostQuitMessage(7);
  return DefWindowProcA(w, m, wp, lp);
}

// Keeps the order of arrival, so a comparison with an expected list checks order, repeats and
// extra messages at once.
std::vector<UINT> MessagesOf(HWND w) {
  std::vector<UINT> out;
  for (const Seen& s : seen)
    if (s.window == w) out.push_back(s.message);
  return out;
}

// Counts over all windows, not just one; each comparison adds 0 or 1.
int Count(UINT message) {
  int n = 0;
  for (const Seen& s : seen) n += s.message == message;
  return n;
}

// Runs the message loop until it ends; returns GetMessageA's last MSG.
MSG Loop() {
  MSG msg{};
  // Both 0 (WM_QUIT) and -1 (an error) end the loop; testing for nonzero alone would spin on an
  // error.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return msg;
}

// Gives each test a back end with one registered class whose windows report to RecordingProc.
// Tests script input or timers first and then call Loop, which returns once a parentless window is
// destroyed or the back end stops the run.
class WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before the registration below: a second registration of the same name fails, yet
    // SetUp must succeed for every test and even several times within one.
    hl::Use();
    // An upper bound in virtual milliseconds for a loop that never gets its quit. Tests that need
    // a tighter limit set their own afterwards.
    hl::SetTimeLimit(10000);
    seen.clear();
    hook = nullptr;
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "TestClass";
    // DefWindowProcA erases with this brush, which is why the paint test counts white pixels.
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    ASSERT_NE(RegisterClassA(&wc), 0);
  }
  // Hooks often capture locals of the test body by reference, and these are gone by now, so the
  // hook must not outlive the test.
  void TearDown() override { hook = nullptr; }

  // With the default style the window is visible and so becomes the foreground window on creation.
  // It has no frame, so its client area is the full 100 by 80 pixels.
  HWND Popup(const char* title = "Top", DWORD style = WS_POPUP | WS_VISIBLE) {
    return CreateWindowExA(0, "TestClass", title, style, 0, 0, 100, 80, nullptr, nullptr, nullptr,
                           nullptr);
  }
};

TEST_F(WindowsTest, CreationSendsCreateThenActivatesAVisibleTopLevelWindow) {
  HWND w = Popup();
  ASSERT_NE(w, nullptr);
  // WM_PAINT is missing because it is handed out only when messages are fetched, and nothing has
  // been fetched yet.
  const std::vector<UINT> expected = {WM_NCCREATE,   WM_CREATE,     WM_SIZE,
                                      WM_MOVE,       WM_SHOWWINDOW, WM_ACTIVATEAPP,
                                      WM_NCACTIVATE, WM_ACTIVATE,   WM_SETFOCUS};
  EXPECT_EQ(MessagesOf(w), expected);
  EXPECT_EQ(GetForegroundWindow(), w);
  EXPECT_EQ(FindWindowA("testclass", nullptr), w) << "class names ignore case";
  // A title, when given, must match too; this window is called "Top".
  EXPECT_EQ(FindWindowA("TestClass", "Other"), nullptr);
}

TEST_F(WindowsTest, RegisteringAClassTwiceFails) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = RecordingProc;
  // Differs from the name registered by SetUp only in case, so the failure also shows that
  // registration ignores case.
  wc.lpszClassName = "TESTCLASS";
  EXPECT_EQ(RegisterClassA(&wc), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
}

TEST_F(WindowsTest, ChildGeometryFollowsTheParentsClientArea) {
  HWND parent = CreateWindowExA(0, "TestClass", "P", WS_POPUP | WS_VISIBLE, 30, 40, 200, 100,
                                nullptr, nullptr, nullptr, nullptr);
  HWND first = CreateWindowExA(0, "TestClass", "C1", WS_CHILD | WS_VISIBLE, 5, 6, 50, 20, parent,
                               nullptr, nullptr, nullptr);
  HWND second = CreateWindowExA(0, "TestClass", "C2", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                                nullptr, nullptr, nullptr);
  RECT r;
  ASSERT_TRUE(GetWindowRect(first, &r));
  // Screen coordinates: the parent's origin (30, 40) plus the child's offset (5, 6) gives (35,
  // 46), and adding the size 50 by 20 gives (85, 66).
  EXPECT_EQ(r.left, 35);
  EXPECT_EQ(r.top, 46);
  EXPECT_EQ(r.right, 85);
  EXPECT_EQ(r.bottom, 66);
  ASSERT_TRUE(GetClientRect(first, &r));
  // A client rectangle starts at (0, 0), so right and bottom are simply the width and height.
  EXPECT_EQ(r.right, 50);
  EXPECT_EQ(r.bottom, 20);
  EXPECT_EQ(GetParent(first), parent);
  EXPECT_EQ(GetWindow(parent, GW_CHILD), second) << "the newest child is on top";
  EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), first);
  EXPECT_EQ(GetForegroundWindow(), parent) << "children do not take the activation";
}

TEST_F(WindowsTest, ScreenAndDesktopFollowTheTestScreenSize) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
  hl::SetScreenSize(640, 480);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  RECT r;
  // The desktop window must take the new size as well, not only the system metrics.
  ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), &r));
  EXPECT_EQ(r.right, 640);
  EXPECT_EQ(r.bottom, 480);
  EXPECT_FALSE(DestroyWindow(GetDesktopWindow()));
}

TEST_F(WindowsTest, BadParentsFailCreation) {
  HWND stale = Popup();
  DestroyWindow(stale);
  HDC dc = CreateCompatibleDC(nullptr);
  // Two numbers that name no window, a window already destroyed, and a live handle of another
  // kind. The last one shows that being a valid handle is not enough.
  const HWND parents[] = {reinterpret_cast<HWND>(1234), reinterpret_cast<HWND>(987654321), stale,
                          reinterpret_cast<HWND>(dc)};
  for (HWND parent : parents) {
    EXPECT_EQ(CreateWindowExA(0, "TestClass", "x", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                              nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  }
  // A child window needs a parent, so null is refused here although it is fine for a popup.
  EXPECT_EQ(CreateWindowExA(0, "TestClass", "x", WS_CHILD, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                            nullptr),
            nullptr);
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                            nullptr, nullptr),
            nullptr);
  DeleteDC(dc);
}

TEST_F(WindowsTest, BadWindowHandlesFailEveryCall) {
  HWND stale = Popup();
  DestroyWindow(stale);
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  // A destroyed window, a live handle that is a pen, and a plain number.
  const HWND bad[] = {stale, reinterpret_cast<HWND>(pen), reinterpret_cast<HWND>(0x5678)};
  for (HWND w : bad) {
    RECT r;
    MSG msg;
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(GetWindowRect(w, &r));
    EXPECT_FALSE(GetClientRect(w, &r));
    EXPECT_FALSE(DestroyWindow(w));
    EXPECT_FALSE(PostMessageA(w, WM_USER, 0, 0));
    EXPECT_EQ(SendMessageA(w, WM_USER, 0, 0), 0);
    EXPECT_EQ(SetTimer(w, 1, 20, nullptr), 0u);
    EXPECT_FALSE(KillTimer(w, 1));
    EXPECT_EQ(GetDC(w), nullptr);
    EXPECT_EQ(GetWindow(w, GW_CHILD), nullptr);
    EXPECT_FALSE(SetForegroundWindow(w));
    // Destroying the window above posted a quit that is still waiting. Getting -1 instead of 0
    // shows that the handle is checked before the queue is looked at.
    EXPECT_EQ(GetMessageA(&msg, w, 0, 0), -1);
    EXPECT_FALSE(EndDialog(w, 1));
  }
  DeleteObject(pen);
  // Null names no window here (it means "the thread" or "the screen" to
  // PostMessageA, SetTimer, GetDC and GetMessageA).
  RECT r;
  EXPECT_FALSE(IsWindow(nullptr));
  EXPECT_FALSE(GetWindowRect(nullptr, &r));
  EXPECT_FALSE(GetClientRect(nullptr, &r));
  EXPECT_FALSE(DestroyWindow(nullptr));
  EXPECT_EQ(SendMessageA(nullptr, WM_USER, 0, 0), 0);
  EXPECT_EQ(GetWindow(nullptr, GW_CHILD), nullptr);
  EXPECT_FALSE(SetForegroundWindow(nullptr));
  EXPECT_FALSE(EndDialog(nullptr, 1));
}

TEST_F(WindowsTest, DestroyWindowSendsDestroyParentFirstAndNcDestroyChildFirst) {
  HWND parent = Popup("P");
  HWND child = CreateWindowExA(0, "TestClass", "C", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                               nullptr, nullptr, nullptr);
  // Leaves only what the destruction itself sends.
  seen.clear();
  ASSERT_TRUE(DestroyWindow(parent));
  // Window and message are kept together because the point is how the two windows' messages
  // interleave: WM_DESTROY goes down the tree, WM_NCDESTROY comes back up.
  std::vector<std::pair<HWND, UINT>> order;
  for (const Seen& s : seen)
    if (s.message == WM_DESTROY || s.message == WM_NCDESTROY)
      order.push_back({s.window, s.message});
  const std::vector<std::pair<HWND, UINT>> expected = {
      {parent, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  EXPECT_FALSE(IsWindow(child));
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  MSG msg;
  // The parent's WM_DESTROY made RecordingProc post the quit, so the queue yields it without a
  // running loop.
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.wParam, 7u) << "the quit code of PostQuitMessage";
}

TEST_F(WindowsTest, TimerTicksOnTheVirtualClockWithoutSpinning) {
  HWND w = Popup();
  UINT_PTR id = SetTimer(w, 0, 20, nullptr);
  EXPECT_NE(id, 0u) << "a window timer returns nonzero even for id 0";
  int ticks = 0;
  DWORD lastTick = 0;
  // Returns false so that the WM_DESTROY caused by the last tick still reaches the code in
  // RecordingProc that posts the quit; otherwise the loop would run into the time limit.
  hook = [&](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT*) {
    if (m == WM_TIMER) {
      EXPECT_EQ(wp, 0u);
      lastTick = GetTickCount();
      if (++ticks == 50) DestroyWindow(h);
    }
    return false;
  };
  const DWORD start = GetTickCount();
  Loop();
  EXPECT_EQ(ticks, 50);
  EXPECT_EQ(lastTick - start, 1000u) << "50 ticks of 20 ms";
  // The clock has moved exactly as far as the ticks required, and the run ended by its own quit
  // rather than by being stopped.
  EXPECT_EQ(hl::Now(), 1000u);
  EXPECT_FALSE(hl::Report().stopped);
}

TEST_F(WindowsTest, TimersKeepTickingAcrossTheWrapOfGetTickCount) {
  // Sixteen milliseconds before the 32-bit count wraps, so the first tick, after 20 ms, already
  // falls at count 4. Due times compared as plain numbers would go wrong here.
  hl::SetTickStart(0xFFFFFFF0u);
  HWND w = Popup();
  SetTimer(w, 5, 20, nullptr);
  int ticks = 0;
  hook = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_TIMER && ++ticks == 3) DestroyWindow(h);
    return false;
  };
  Loop();
  EXPECT_EQ(ticks, 3);
  // Three ticks of 20 ms. The virtual time counts from the start of the run and is not affected by
  // the tick start.
  EXPECT_EQ(hl::Now(), 60u);
}

TEST_F(WindowsTest, KillTimerStopsIt) {
  HWND w = Popup();
  SetTimer(w, 3, 10, nullptr);
  EXPECT_TRUE(KillTimer(w, 3));
  // The timer is already gone, so a second kill reports failure.
  EXPECT_FALSE(KillTimer(w, 3));
  // With no timer, input or quit left, GetMessageA would wait forever; the back end ends the run
  // instead and gives the reason.
  Loop();
  EXPECT_EQ(Count(WM_TIMER), 0);
  EXPECT_TRUE(hl::Report().stopped);
  EXPECT_EQ(hl::Report().reason, "nothing to wait for");
}

TEST_F(WindowsTest, RunsThatDoNotEndAreStoppedAtTheTimeLimit) {
  HWND w = Popup();
  SetTimer(w, 1, 20, nullptr);
  hl::SetTimeLimit(500);
  MSG last = Loop();
  // Being stopped looks like an ordinary quit to the program, so its message loop ends in the
  // usual way. Only the report tells the two apart.
  EXPECT_EQ(last.message, static_cast<UINT>(WM_QUIT));
  EXPECT_TRUE(hl::Report().stopped);
  EXPECT_EQ(hl::Report().reason, "time limit");
  EXPECT_EQ(hl::Report().at, 500u);
  // 500 / 20 = 25: the tick that falls due exactly at the limit is still delivered.
  EXPECT_EQ(Count(WM_TIMER), 25);
  MSG again;
  EXPECT_EQ(GetMessageA(&again, nullptr, 0, 0), 0) << "a stopped run stays stopped";
}

TEST_F(WindowsTest, AProgramThatNeverWaitsIsStopped) {
  HWND w = Popup();
  hook = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
    // Each message posts its successor, so the queue never runs dry and the virtual clock has no
    // reason to advance. A time limit alone could not end such a run.
    if (m == WM_USER) PostMessageA(h, WM_USER, 0, 0);
    return false;
  };
  PostMessageA(w, WM_USER, 0, 0);
  Loop();
  EXPECT_EQ(hl::Report().reason, "message storm");
}

TEST_F(WindowsTest, PostedMessagesComeBeforeTimersAndQuitBeforePaint) {
  HWND w = Popup();
  SetTimer(w, 1, 10, nullptr);
  PostMessageA(w, WM_USER + 1, 0, 0);
  // Posted after WM_USER + 1 and fetched after it, but ahead of the paint that has been pending
  // since the window was created.
  PostQuitMessage(3);
  MSG m;
  ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), 1);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 1));
  EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), 0);
  EXPECT_EQ(m.wParam, 3u);
  // The quit is handed out once; fetching goes on normally after it.
  ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), 1);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT)) << "paint before the timer";
  // Default painting validates the window. Without this dispatch the paint would stay pending and
  // come again in place of the timer.
  DispatchMessageA(&m);
  ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), 1);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  // The clock moved only when nothing but the timer was left to wait for.
  EXPECT_EQ(hl::Now(), 10u);
}

TEST_F(WindowsTest, DefaultPaintErasesWithTheClassBrushAndValidates) {
  HWND w = Popup();
  MSG m;
  ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), 1);
  ASSERT_EQ(m.message, static_cast<UINT>(WM_PAINT));
  DispatchMessageA(&m);
  platform::Image img;
  ASSERT_TRUE(platform::CaptureWindow(w, &img));
  // Every pixel of the window, 8000 in all, has been erased to white.
  EXPECT_EQ(img.Count(RGB(255, 255, 255)), 100 * 80);
  EXPECT_EQ(Count(WM_ERASEBKGND), 1);
  // Asks for paint messages only and leaves the queue as it is.
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE)) << "validated";
}

TEST_F(WindowsTest, DefaultCloseDestroysAndAltF4BecomesScClose) {
  HWND w = Popup();
  // This one key press has to end the loop: WM_SYSKEYDOWN leads to WM_SYSCOMMAND with SC_CLOSE,
  // that to WM_CLOSE, and that to the destruction of the window.
  hl::KeyDown(100, VK_F4, /*alt=*/true);
  Loop();
  EXPECT_FALSE(IsWindow(w));
  bool sawSysKey = false, sawScClose = false, sawClose = false;
  for (const Seen& s : seen) {
    // Bit 29 of lParam tells that Alt was held.
    if (s.message == WM_SYSKEYDOWN && s.wParam == VK_F4 && (s.lParam & (1 << 29))) sawSysKey = true;
    if (s.message == WM_SYSCOMMAND && s.wParam == SC_CLOSE) sawScClose = true;
    // Copies the other flag instead of setting true, so a WM_CLOSE that did not follow SC_CLOSE
    // does not count.
    if (s.message == WM_CLOSE) sawClose = sawScClose;
  }
  EXPECT_TRUE(sawSysKey);
  EXPECT_TRUE(sawScClose);
  EXPECT_TRUE(sawClose);
  EXPECT_EQ(hl::Now(), 100u);
}

TEST_F(WindowsTest, KeysArriveAsKeyDownOrSysKeyDown) {
  HWND w = Popup();
  hl::KeyDown(10, 'O');
  hl::SysKeyDown(20, VK_F10);
  hl::KeyDown(30, 'X', /*alt=*/true);
  hl::At(40, [w] { DestroyWindow(w); });
  Loop();
  std::vector<std::pair<UINT, WPARAM>> keys;
  for (const Seen& s : seen)
    if (s.message >= WM_KEYFIRST && s.message <= WM_KEYLAST) keys.push_back({s.message, s.wParam});
  // The character messages come from TranslateMessage in Loop and are lower case because Shift is
  // not down. F10 yields no character, and the range filter would also show key releases if there
  // were any.
  const std::vector<std::pair<UINT, WPARAM>> expected = {{WM_KEYDOWN, 'O'},
                                                         {WM_CHAR, 'o'},
                                                         {WM_SYSKEYDOWN, VK_F10},
                                                         {WM_SYSKEYDOWN, 'X'},
                                                         {WM_SYSCHAR, 'x'}};
  EXPECT_EQ(keys, expected);
}

TEST_F(WindowsTest, MouseInputSetsTheCursorAndGoesToTheWindowUnderIt) {
  HWND w = CreateWindowExA(0, "TestClass", "M", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, nullptr,
                           nullptr, nullptr, nullptr);
  hl::MouseMove(5, 40, 30);
  // Carries no position: the button goes down where the last move left the cursor.
  hl::MouseButton(6, hl::Button::Right, true);
  hl::MouseMove(7, 500, 500);  // outside every window: no message
  hl::At(8, [w] { DestroyWindow(w); });
  Loop();
  std::vector<UINT> mouse;
  for (const Seen& s : seen) {
    if (s.message == WM_SETCURSOR || s.message == WM_MOUSEMOVE || s.message == WM_RBUTTONDOWN)
      mouse.push_back(s.message);
    if (s.message == WM_MOUSEMOVE) {
      // The window's origin is (10, 10), so the screen point (40, 30) becomes (30, 20).
      EXPECT_EQ(LOWORD(s.lParam), 30) << "client coordinates";
      EXPECT_EQ(HIWORD(s.lParam), 20);
    }
  }
  // One WM_SETCURSOR, ahead of the move; the button press is not expected to bring another.
  const std::vector<UINT> expected = {WM_SETCURSOR, WM_MOUSEMOVE, WM_RBUTTONDOWN};
  EXPECT_EQ(mouse, expected);
  POINT p;
  GetCursorPos(&p);
  // The cursor moved even though no window was told.
  EXPECT_EQ(p.x, 500);
}

TEST_F(WindowsTest, AClickPassesOverWindowsThatHitTestTransparent) {
  // Two children on the same spot, the later one above; a window that
  // answers WM_NCHITTEST with HTTRANSPARENT (as a group box does) leaves the
  // click to the window under it, and in the end to the parent.
  struct Case {
    const char* what;
    bool lowerTransparent, upperTransparent;
    int receiver;  // 0: parent, 1: lower, 2: upper
  } cases[] = {
      {"neither", false, false, 2},
      {"the upper one", false, true, 1},
      {"both", true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case afresh: a new back end, no hook and an empty record.
    SetUp();
    HWND parent = Popup();
    HWND child[2];
    for (HWND& h : child)
      h = CreateWindowExA(0, "TestClass", "child", WS_CHILD | WS_VISIBLE, 10, 10, 40, 40, parent,
                          nullptr, nullptr, nullptr);
    // Null stands for a window that is not transparent; it matches nothing, since the hook is
    // called with real windows.
    const HWND transparent[] = {c.lowerTransparent ? child[0] : nullptr,
                                c.upperTransparent ? child[1] : nullptr};
    hook = [transparent](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
      if (m != WM_NCHITTEST || (h != transparent[0] && h != transparent[1])) return false;
      *r = HTTRANSPARENT;
      return true;
    };
    // Lies inside both children, which cover 10 to 50 each way.
    hl::ClickAt(10, 30, 30);
    hl::At(20, [parent] { DestroyWindow(parent); });
    Loop();
    std::vector<HWND> clicked;
    for (const Seen& s : seen)
      if (s.message == WM_LBUTTONDOWN || s.message == WM_LBUTTONUP) clicked.push_back(s.window);
    const HWND receiver = c.receiver == 0 ? parent : child[c.receiver - 1];
    // One press and one release, both to the same window.
    EXPECT_EQ(clicked, std::vector<HWND>(2, receiver));
  }
}

TEST_F(WindowsTest, LosingTheActivationToAnotherApplication) {
  HWND w = Popup();
  // Null names no window of this program, so the activation simply leaves it.
  hl::Activate(50, nullptr);
  hl::At(60, [w] { DestroyWindow(w); });
  // Creation sent the same three messages with the opposite meaning; they must not be mixed in.
  seen.clear();
  Loop();
  std::vector<std::pair<UINT, WPARAM>> act;
  for (const Seen& s : seen)
    if (s.message == WM_NCACTIVATE || s.message == WM_ACTIVATE || s.message == WM_ACTIVATEAPP)
      act.push_back({s.message, s.wParam});
  const std::vector<std::pair<UINT, WPARAM>> expected = {
      {WM_NCACTIVATE, FALSE}, {WM_ACTIVATE, WA_INACTIVE}, {WM_ACTIVATEAPP, FALSE}};
  EXPECT_EQ(act, expected);
}

TEST_F(WindowsTest, TheSystemsScreenSaveCommandReachesTheForegroundWindow) {
  HWND w = Popup();
  hook = [](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT* r) {
    if (m == WM_SYSCOMMAND && wp == SC_SCREENSAVE) {
      DestroyWindow(h);
      *r = 0;
      // Ends the handling here, as the window is gone and default processing must not see the
      // command.
      return true;
    }
    return false;
  };
  hl::SystemCommand(250, SC_SCREENSAVE);
  Loop();
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(hl::Now(), 250u);
}

TEST_F(WindowsTest, ScriptedDestructionOfAWindowFoundByClass) {
  Popup("Host");
  hl::DestroyWindowOf(300, "TestClass", "Host");
  Loop();
  EXPECT_FALSE(hl::Report().stopped);
  EXPECT_EQ(FindWindowA("TestClass", nullptr), nullptr);
}

TEST_F(WindowsTest, MessageBoxesBeepsAndSystemParametersAreRecorded) {
  HWND w = Popup();
  hl::QueueMessageBoxAnswer(IDCANCEL);
  EXPECT_EQ(MessageBoxA(w, "Sure?", "Q", MB_OKCANCEL), IDCANCEL);
  // No answer is queued any more, so the box returns its default, IDOK.
  EXPECT_EQ(MessageBoxA(GetDesktopWindow(), "Cannot create mdc", "Error", MB_OK), IDOK);
  EXPECT_EQ(MessageBoxA(reinterpret_cast<HWND>(77), "x", "y", MB_OK), 0) << "a bad owner";
  // The box with the bad owner failed and was not recorded.
  ASSERT_EQ(hl::MessageBoxes().size(), 2u);
  EXPECT_EQ(hl::MessageBoxes()[1].text, "Cannot create mdc");
  EXPECT_EQ(hl::MessageBoxes()[1].owner, GetDesktopWindow());
  EXPECT_TRUE(MessageBeep(MB_ICONERROR));
  ASSERT_EQ(hl::Beeps().size(), 1u);
  EXPECT_EQ(hl::Beeps()[0].type, static_cast<UINT>(MB_ICONERROR));
  // Neither TRUE nor FALSE, so the check below proves that the call wrote the old state.
  BOOL previous = 5;
  EXPECT_TRUE(SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, TRUE, &previous, 0));
  EXPECT_EQ(previous, FALSE);
  EXPECT_TRUE(hl::ScreenSaverRunning());
  EXPECT_TRUE(SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, FALSE, &previous, 0));
  EXPECT_EQ(previous, TRUE);
  EXPECT_FALSE(SystemParametersInfoA(0x1234, 0, nullptr, 0));
  // The unknown action failed but is recorded all the same: two calls that worked and one that did
  // not.
  ASSERT_EQ(hl::SystemParametersCalls().size(), 3u);
  EXPECT_EQ(hl::SystemParametersCalls()[0].action, 97u);
}

TEST_F(WindowsTest, CursorShapes) {
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  ASSERT_NE(arrow, nullptr);
  // SetCursor returns the shape it replaces, and at the start there is none.
  EXPECT_EQ(SetCursor(arrow), nullptr);
  EXPECT_EQ(hl::CurrentCursor(), arrow);
  EXPECT_EQ(SetCursor(nullptr), arrow);
  EXPECT_EQ(hl::CurrentCursor(), nullptr);
  // Without an instance only the system's own shapes can be loaded, and 1 is not one of them.
  EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCE(1)), nullptr);
}

TEST_F(WindowsTest, DrawingIntoAWindowShowsInItsPixels) {
  HWND w = Popup();
  HDC dc = GetDC(w);
  ASSERT_NE(dc, nullptr);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, 0, 5, nullptr);
  // LineTo leaves out its end point, so x runs from 0 to 9 and ten pixels turn red.
  LineTo(dc, 10, 5);
  // The pen must be out of the device context before it is deleted.
  SelectObject(dc, old);
  DeleteObject(pen);
  EXPECT_EQ(ReleaseDC(w, dc), 1);
  EXPECT_EQ(ReleaseDC(w, dc), 0) << "released once";
  platform::Image img;
  ASSERT_TRUE(platform::CaptureWindow(w, &img));
  EXPECT_EQ(img.Count(RGB(255, 0, 0)), 10);
}

}  // namespace
