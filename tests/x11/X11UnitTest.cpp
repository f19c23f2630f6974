// The X11 back end in this process: key symbols to virtual-key codes
// without a display, then painting on a private Xvfb, looking into the back
// end's state.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "platform/Backends.h"
#include "platform/Image.h"
#include "platform/Win32.h"
#include "platform/Keys.h"
#include "tests/x11/XProxy.h"
#include "tests/x11/XSession.h"

// After gtest: Xlib defines macros (None, Bool) that its headers use as names.
#include "platform/GdiStore.h"
#include "platform/draw/RasterDriver.h"
#include "platform/x11/X11State.h"
#include "tests/platform/SeededInts.h"

namespace {

// The deadline of a wait for an event (a window mapped, a key going up):
// far beyond its usual milliseconds, for a machine whose every core is busy.
constexpr int kWaitMs = 60000;

using platform::detail::HeldKeys;
using platform::detail::KeyMessage;
using platform::detail::KeySymbols;
using platform::detail::TranslateKey;
using platform::detail::VirtualKeyFromKeysym;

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
      // Symbols without a code of their own (the key still reaches the
      // window: see the next test).
      {XK_VoidSymbol, 0},
      {XK_Multi_key, 0},
      {0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keysym);
    EXPECT_EQ(VirtualKeyFromKeysym(c.keysym), c.vk);
  }
}

// The symbols of a key: `first` and `actual` are `plain` unless given.
KeySymbols Keys(unsigned long plain, unsigned long shifted = 0, unsigned long first = 0,
                unsigned long actual = 0) {
  KeySymbols k;
  k.plain = plain;
  k.shifted = shifted;
  k.first = first ? first : plain;
  k.actual = actual ? actual : plain;
  return k;
}

struct Expected {
  UINT message;
  UINT vk;
  bool extended;  // lParam bit 24
  bool alt;       // lParam bit 29
};

TEST(X11KeysTest, EveryKeyEventBecomesTheMessagesWindowsSends) {
  const HeldKeys none, alt{true, false, false}, ctrl{false, true, false};
  const HeldKeys ctrlAlt{true, true, false}, altGr{false, false, true};
  struct Case {
    const char* name;
    KeySymbols keys;
    HeldKeys held;
    bool down;
    std::vector<Expected> expected;
  };
  const Case cases[] = {
      {"a letter", Keys(XK_a, XK_A), none, true, {{WM_KEYDOWN, 'A', false, false}}},
      {"its release", Keys(XK_a, XK_A), none, false, {{WM_KEYUP, 'A', false, false}}},
      // Digits by their place in the digit row, on a US and a French layout.
      {"US 3", Keys(XK_3, XK_numbersign), none, true, {{WM_KEYDOWN, '3', false, false}}},
      {"French 3", Keys(XK_quotedbl, XK_3), none, true, {{WM_KEYDOWN, '3', false, false}}},
      {"French 2", Keys(XK_eacute, XK_2), none, true, {{WM_KEYDOWN, '2', false, false}}},
      {"French 6, not minus", Keys(XK_minus, XK_6), none, true, {{WM_KEYDOWN, '6', false, false}}},
      {"US minus", Keys(XK_minus, XK_underscore), none, true, {{WM_KEYDOWN, 0xBD, false, false}}},
      // Keys of their own code.
      {"Scroll Lock", Keys(XK_Scroll_Lock), none, true, {{WM_KEYDOWN, 0x91, false, false}}},
      {"Num Lock", Keys(XK_Num_Lock), none, true, {{WM_KEYDOWN, 0x90, true, false}}},
      {"left Windows key", Keys(XK_Super_L), none, true, {{WM_KEYDOWN, 0x5B, true, false}}},
      {"right Windows key", Keys(XK_Super_R), none, true, {{WM_KEYDOWN, 0x5C, true, false}}},
      {"Menu", Keys(XK_Menu), none, true, {{WM_KEYDOWN, 0x5D, true, false}}},
      {"right Ctrl", Keys(XK_Control_R), none, true, {{WM_KEYDOWN, VK_CONTROL, true, false}}},
      {"grey Delete", Keys(XK_Delete), none, true, {{WM_KEYDOWN, VK_DELETE, true, false}}},
      {"keypad Enter", Keys(XK_KP_Enter), none, true, {{WM_KEYDOWN, VK_RETURN, true, false}}},
      {"keypad 1, Num Lock on",
       Keys(XK_KP_End, XK_KP_1, 0, XK_KP_1),
       none,
       true,
       {{WM_KEYDOWN, 0x61, false, false}}},
      {"keypad 1, Num Lock off",
       Keys(XK_KP_End, XK_KP_1),
       none,
       true,
       {{WM_KEYDOWN, VK_END, false, false}}},
      {"Ctrl+Pause is Break",
       Keys(XK_Pause, XK_Pause, 0, XK_Break),
       ctrl,
       true,
       {{WM_KEYDOWN, VK_CANCEL, true, false}}},
      {"volume down", Keys(0x1008FF11), none, true, {{WM_KEYDOWN, 0xAE, true, false}}},
      // Keys without a code of their own still reach the window.
      {"a letter outside ASCII",
       Keys(XK_adiaeresis, XK_Adiaeresis),
       none,
       true,
       {{WM_KEYDOWN, 0xFF, false, false}}},
      {"Compose", Keys(XK_Multi_key), none, true, {{WM_KEYDOWN, 0xFF, false, false}}},
      {"a key without symbols", Keys(0), none, true, {{WM_KEYDOWN, 0xFF, false, false}}},
      {"a Cyrillic letter takes the first layout's",
       Keys(XK_Cyrillic_ef, XK_Cyrillic_EF, XK_a),
       none,
       true,
       {{WM_KEYDOWN, 'A', false, false}}},
      // System keys: Alt held without Ctrl, Alt itself, F10.
      {"Alt alone", Keys(XK_Alt_L), none, true, {{WM_SYSKEYDOWN, VK_MENU, false, true}}},
      {"Alt released", Keys(XK_Alt_L), alt, false, {{WM_SYSKEYUP, VK_MENU, false, true}}},
      {"right Alt of a US layout",
       Keys(XK_Alt_R),
       none,
       true,
       {{WM_SYSKEYDOWN, VK_MENU, true, true}}},
      {"Alt+X", Keys(XK_x, XK_X), alt, true, {{WM_SYSKEYDOWN, 'X', false, true}}},
      {"Alt+F4", Keys(XK_F4), alt, true, {{WM_SYSKEYDOWN, VK_F4, false, true}}},
      {"Alt+Scroll Lock", Keys(XK_Scroll_Lock), alt, true, {{WM_SYSKEYDOWN, 0x91, false, true}}},
      {"F10", Keys(XK_F10), none, true, {{WM_SYSKEYDOWN, VK_F10, false, false}}},
      {"Ctrl+Alt+X is no system key",
       Keys(XK_x, XK_X),
       ctrlAlt,
       true,
       {{WM_KEYDOWN, 'X', false, true}}},
      {"Alt with Ctrl held", Keys(XK_Alt_L), ctrl, true, {{WM_KEYDOWN, VK_MENU, false, true}}},
      {"Ctrl with Alt held",
       Keys(XK_Control_L),
       alt,
       true,
       {{WM_KEYDOWN, VK_CONTROL, false, true}}},
      // AltGr is Ctrl, then the right-hand Alt; released in the other order.
      {"AltGr",
       Keys(XK_ISO_Level3_Shift),
       none,
       true,
       {{WM_KEYDOWN, VK_CONTROL, false, false}, {WM_KEYDOWN, VK_MENU, true, true}}},
      {"AltGr released",
       Keys(XK_ISO_Level3_Shift),
       altGr,
       false,
       {{WM_KEYUP, VK_MENU, true, true}, {WM_KEYUP, VK_CONTROL, false, false}}},
      {"Mode_switch is AltGr",
       Keys(XK_Mode_switch),
       none,
       true,
       {{WM_KEYDOWN, VK_CONTROL, false, false}, {WM_KEYDOWN, VK_MENU, true, true}}},
      {"AltGr+E", Keys(XK_e, XK_E), altGr, true, {{WM_KEYDOWN, 'E', false, true}}},
      // Windows keeps the press of Print Screen and sends its release.
      {"Print pressed", Keys(XK_Print), none, true, {}},
      {"Alt+Print pressed", Keys(XK_Print, 0, 0, XK_Sys_Req), alt, true, {}},
      {"Print released", Keys(XK_Print), none, false, {{WM_KEYUP, 0x2C, true, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyMessage out[2];
    const int n = TranslateKey(c.keys, c.held, c.down, out);
    ASSERT_EQ(n, static_cast<int>(c.expected.size()));
    for (int i = 0; i < n; ++i) {
      const UINT message =
          out[i].sys ? (c.down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (c.down ? WM_KEYDOWN : WM_KEYUP);
      EXPECT_EQ(message, c.expected[i].message) << i;
      EXPECT_EQ(out[i].vk, c.expected[i].vk) << i;
      EXPECT_EQ(out[i].extended, c.expected[i].extended) << i;
      EXPECT_EQ(out[i].alt, c.expected[i].alt) << i;
    }
  }
}

// ---- on a display ----

// One Xvfb for the tests below; each selects the back end anew.
class X11DisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    xvfb_ = new tesra_test::Xvfb;
    if (!xvfb_->Start(640, 480)) {
      delete xvfb_;
      xvfb_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    // The core forgets its X windows before their server goes; the back
    // end's connection is not used again.
    platform::SelectBackend("headless");
    delete xvfb_;
    xvfb_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(xvfb_, nullptr) << "Xvfb did not start";
    setenv("DISPLAY", xvfb_->Name().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TESRA_X11_NO_SHM");
    unsetenv("TESRA_DRAW");
  }

  static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP)
      keys_.push_back(MSG{w, m, wp, lp, 0, {}});
    if (m == WM_PAINT) ++paints_;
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

  // Takes every event the server has sent so far: a round trip brings the
  // events that our requests and those of other clients made before it,
  // the back end takes them without waiting, and the loop then dispatches
  // every message, WM_PAINT included.
  static void Drain() {
    XSync(platform::x11::Get().display, False);
    platform::x11::WaitEvents(0);
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }

  // A shown popup window of ours, painted before it was mapped, then mapped
  // and its first frames sent.
  HWND MappedWindow(int width, int height) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "X11UnitTest";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RegisterClassA(&wc);
    const HWND w = CreateWindowExA(0, "X11UnitTest", "x11 unit test", WS_POPUP, 0, 0, width, height,
                                   nullptr, nullptr, nullptr, nullptr);
    if (!w) return nullptr;
    // Drawn before the window is mapped: the server misses this frame.
    HDC dc = GetDC(w);
    const RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(w, dc);
    ShowWindow(w, SW_SHOW);
    platform::x11::XWindowRecord* rec = platform::x11::Find(w);
    if (!rec || !PumpUntil(
                    w, [rec] { return rec->mapped; }, kWaitMs))
      return nullptr;
    Drain();
    return w;
  }

  // A mapped window of ours on the X11 back end with MIT-SHM, its DC, and a
  // memory DC holding a bitmap of its size.
  struct Canvas {
    HWND w = nullptr;
    Window xid = 0;
    HDC dc = nullptr, mem = nullptr;
    HBITMAP bitmap = nullptr;
  };
  void OpenCanvas(Canvas* c, int width, int height) {
    ASSERT_TRUE(platform::SelectBackend("x11"));
    ASSERT_TRUE(platform::x11::Get().shmAvailable);
    c->w = MappedWindow(width, height);
    ASSERT_NE(c->w, nullptr);
    c->xid = platform::x11::Find(c->w)->xid;
    c->dc = GetDC(c->w);
    c->mem = CreateCompatibleDC(c->dc);
    c->bitmap = CreateCompatibleBitmap(c->dc, width, height);
    SelectObject(c->mem, c->bitmap);
  }
  static void CloseCanvas(const Canvas& c) {
    DeleteDC(c.mem);
    DeleteObject(c.bitmap);
    ReleaseDC(c.w, c.dc);
    DestroyWindow(c.w);
  }

  // Another client's window over `box` of the screen and away again: the
  // server asks our windows for those pixels, and the loop answers.
  static void CoverAndUncover(const RECT& box) {
    Display* other = XOpenDisplay(xvfb_->Name().c_str());
    ASSERT_NE(other, nullptr);
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = WhitePixel(other, DefaultScreen(other));
    const Window cover = XCreateWindow(
        other, DefaultRootWindow(other), box.left, box.top,
        static_cast<unsigned>(box.right - box.left), static_cast<unsigned>(box.bottom - box.top),
        0, CopyFromParent, InputOutput, nullptr, CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(other, cover);
    XSync(other, False);
    XDestroyWindow(other, cover);
    XSync(other, False);
    XCloseDisplay(other);
    Drain();
  }

  static tesra_test::Xvfb* xvfb_;
  static std::vector<MSG> keys_;
  static int paints_;
};

tesra_test::Xvfb* X11DisplayTest::xvfb_ = nullptr;
std::vector<MSG> X11DisplayTest::keys_;
int X11DisplayTest::paints_ = 0;

// Pixels of the X window (as the server shows them) that differ from
// those of `image`.
int Differing(const platform::Image& shown, const platform::Image& image) {
  if (shown.pixels.size() != image.pixels.size()) return -1;
  int wrong = 0;
  for (size_t i = 0; i < shown.pixels.size(); ++i) wrong += shown.pixels[i] != image.pixels[i];
  return wrong;
}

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
    const unsigned long before = st.stats.puts;
    SetPixel(dc, 20, 30, RGB(255, 0, 0));
    EXPECT_EQ(st.stats.puts, before + 1);
    EXPECT_EQ(st.stats.lastPut.left, 20);
    EXPECT_EQ(st.stats.lastPut.top, 30);
    EXPECT_EQ(st.stats.lastPut.right, 21);
    EXPECT_EQ(st.stats.lastPut.bottom, 31);
    const RECT box{50, 60, 90, 70};
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(st.stats.lastPut.right - st.stats.lastPut.left, 40);
    EXPECT_EQ(st.stats.lastPut.bottom - st.stats.lastPut.top, 10);
    // With shared memory the surface drew into the image that was put.
    EXPECT_EQ(platform::x11::Find(w)->lent != nullptr, st.shmAvailable);
    ReleaseDC(w, dc);
    DestroyWindow(w);
  }
}

// A block transfer whose changes lie far apart sends only the rows and
// columns around each (through a clip, one put, with shared memory; a put
// per box through the socket, then one copy), not the box around them all, and the server's
// window then holds exactly the window's pixels.
TEST_F(X11DisplayTest, ABlockTransferSendsWhatItChangedApart) {
  // Pixels of a bitmap drawn in this process, as the raster driver has them.
  setenv("TESRA_DRAW", "raster", 1);
  for (const char* noShm : {"0", "1"}) {
    SCOPED_TRACE(std::string("TESRA_X11_NO_SHM=") + noShm);
    setenv("TESRA_X11_NO_SHM", noShm, 1);
    ASSERT_TRUE(platform::SelectBackend("x11"));
    const platform::x11::State& st = platform::x11::Get();
    const HWND w = MappedWindow(400, 300);
    ASSERT_NE(w, nullptr);
    HDC dc = GetDC(w);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 400, 300);
    SelectObject(mem, bitmap);
    BitBlt(dc, 0, 0, 400, 300, mem, 0, 0, SRCCOPY);
    SetPixel(mem, 10, 10, RGB(255, 0, 0));
    SetPixel(mem, 390, 290, RGB(0, 255, 0));
    const HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    SelectObject(mem, pen);
    MoveToEx(mem, 100, 20, nullptr);
    LineTo(mem, 300, 280);
    const unsigned long puts = st.stats.puts, pixels = st.stats.putPixels;
    const unsigned long copies = st.stats.copies;
    BitBlt(dc, 0, 0, 400, 300, mem, 0, 0, SRCCOPY);
    if (st.shmAvailable) {
      EXPECT_EQ(st.stats.puts, puts + 1);
    } else {
      // The boxes went into the Pixmap behind the window, which one copy
      // then showed.
      EXPECT_EQ(st.stats.copies, copies + 1);
    }
    // The line's box holds 52,000 pixels; what was sent follows the line.
    EXPECT_LT(st.stats.putPixels - pixels, 6000u);
    EXPECT_EQ(GetPixel(dc, 390, 290), RGB(0, 255, 0));
    XSync(st.display, False);
    const platform::Image shown =
        tesra_test::Grab(st.display, platform::x11::Find(w)->xid, 0, 0, 400, 300);
    ASSERT_EQ(shown.pixels.size(), 400u * 300u);
    int wrong = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) {
        const COLORREF c = GetPixel(dc, x, y);
        const uint32_t want = (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF);
        wrong += shown.pixels[static_cast<size_t>(y) * 400 + static_cast<size_t>(x)] != want;
      }
    EXPECT_EQ(wrong, 0) << "pixels of the X window differ from the window's";
    DeleteDC(mem);
    DeleteObject(bitmap);
    DeleteObject(pen);
    ReleaseDC(w, dc);
    DestroyWindow(w);
  }
}

// With the raster driver, a large bitmap copied onto a window reaches the
// server whole; a bitmap drawn on but not copied leaves the window as it
// was; and what the server loses (a window covered it) comes back from the
// window's own pixels, also once the bitmap is gone.
TEST_F(X11DisplayTest, ACopyOfABitmapReachesTheWindowAndComesBackAfterAnExpose) {
  setenv("TESRA_DRAW", "raster", 1);
  Canvas canvas;
  ASSERT_NO_FATAL_FAILURE(OpenCanvas(&canvas, 400, 300));
  const platform::x11::State& st = platform::x11::Get();
  const auto& [w, xid, dc, mem, bitmap] = canvas;
  const HPEN pen = CreatePen(PS_SOLID, 2, RGB(200, 200, 160));
  SelectObject(mem, pen);
  // Each change has a pixel set beside its line, which no shape can show:
  // the copies are of pixels.
  auto draw = [&](int x0, int y0, int x1, int y1) {
    MoveToEx(mem, x0, y0, nullptr);
    LineTo(mem, x1, y1);
    SetPixel(mem, x0, y0 + 3, RGB(255, 255, 255));
  };
  auto bitmapPixels = [&] {
    platform::Image image;
    EXPECT_TRUE(platform::CaptureBitmap(bitmap, &image));
    return image;
  };
  auto shown = [&] {
    XSync(st.display, False);
    return tesra_test::Grab(st.display, xid, 0, 0, 400, 300);
  };
  // The first copy of a bitmap reads it only where it was drawn (its other
  // shared pages stay unallocated) and still copies all of it.
  draw(5, 295, 395, 5);
  const RECT corner{300, 250, 330, 270};
  FillRect(mem, &corner, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  BitBlt(dc, 0, 0, 400, 300, mem, 0, 0, SRCCOPY);
  EXPECT_EQ(Differing(shown(), bitmapPixels()), 0);

  draw(10, 20, 390, 280);
  BitBlt(dc, 0, 0, 400, 300, mem, 0, 0, SRCCOPY);
  const platform::Image first = bitmapPixels();
  EXPECT_EQ(Differing(shown(), first), 0);

  // A window over it and away: the server asks for the pixels again.
  CoverAndUncover(RECT{0, 0, 400, 300});
  EXPECT_EQ(Differing(shown(), first), 0) << "an exposed part was not put again";

  draw(390, 20, 10, 280);
  BitBlt(dc, 0, 0, 400, 300, mem, 0, 0, SRCCOPY);
  const platform::Image second = bitmapPixels();
  EXPECT_GT(Differing(second, first), 0);
  EXPECT_EQ(Differing(shown(), second), 0);
  // Drawn on but not yet copied: the window still holds the last copy.
  draw(200, 10, 210, 290);
  platform::Image window;
  ASSERT_TRUE(platform::CaptureWindow(w, &window));
  EXPECT_EQ(Differing(window, second), 0);
  BitBlt(dc, 0, 0, 400, 300, mem, 0, 0, SRCCOPY);
  EXPECT_EQ(Differing(shown(), bitmapPixels()), 0);

  // Without the bitmap the window's pixels still hold the last copy.
  const platform::Image last = bitmapPixels();
  DeleteDC(mem);
  DeleteObject(bitmap);
  CoverAndUncover(RECT{0, 0, 400, 300});
  EXPECT_EQ(Differing(shown(), last), 0);

  DeleteObject(pen);
  ReleaseDC(w, dc);
  DestroyWindow(w);
}

// A wire frame on a large bitmap, copied onto a window: erased by its
// lines again in black, then drawn anew with pens of every width in every
// direction, through lines that cross the bitmap's edges and copies of
// parts of it. The server's window must show the rasteriser's pixels.
class X11DrawersTest : public X11DisplayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // The bitmap is the server's (a Pixmap) or ours, as the parameter says.
  void SetUp() override {
    X11DisplayTest::SetUp();
    setenv("TESRA_DRAW", GetParam(), 1);
  }
  static void ExpectDriver(HBITMAP bitmap) {
    const auto o = platform::detail::FindGdiObject(bitmap);
    ASSERT_TRUE(o && o->surface);
    EXPECT_STREQ(platform::detail::DriverOf(*o->surface).name, GetParam());
  }
};

TEST_P(X11DrawersTest, LinesOfABitmapReachTheWindowPixelForPixel) {
  Canvas canvas;
  ASSERT_NO_FATAL_FAILURE(OpenCanvas(&canvas, 400, 300));
  ExpectDriver(canvas.bitmap);
  const platform::x11::State& st = platform::x11::Get();
  const auto& [w, xid, dc, mem, bitmap] = canvas;
  struct Line {
    POINT a, b;
    HPEN pen, black;
  };
  std::vector<HPEN> pens;
  for (int width = 1; width <= 4; ++width) {
    pens.push_back(CreatePen(PS_SOLID, width, RGB(255, 255, 255)));
    pens.push_back(CreatePen(PS_SOLID, width, RGB(40 * width, 0, 180)));
    pens.push_back(CreatePen(PS_SOLID, width, RGB(0, 0, 0)));
  }
  tesra_test::SeededInts rnd{2027};
  std::vector<Line> last;
  // The same lines as the rasteriser sets them on a surface of its own.
  platform::detail::Surface reference(400, 300);
  auto stroke = [&](const Line& l, HPEN pen) {
    SelectObject(mem, pen);
    MoveToEx(mem, l.a.x, l.a.y, nullptr);
    LineTo(mem, l.b.x, l.b.y);
    const auto& p = *platform::detail::FindGdiObject(pen);
    platform::detail::RasterLine(reference, l.a.x, l.a.y, l.b.x, l.b.y, p.width,
                                 platform::detail::ToPixel(p.color), nullptr);
  };
  auto shown = [&] {
    XSync(st.display, False);
    return tesra_test::Grab(st.display, xid, 0, 0, 400, 300);
  };
  const unsigned long putsBefore = st.stats.puts, copiesBefore = st.stats.serverCopies;
  for (int frame = 0; frame < 40; ++frame) {
    SCOPED_TRACE(frame);
    for (const Line& l : last) stroke(l, l.black);
    last.clear();
    for (int i = 0; i < 24; ++i) {
      const int width = rnd(1, 4);
      Line l;
      l.a = POINT{rnd(-40, 440), rnd(-40, 340)};
      // Short lines, with halves in all octants, and long ones.
      const int reach = rnd(0, 1) ? 12 : 400;
      l.b = POINT{l.a.x + rnd(-reach, reach), l.a.y + rnd(-reach, reach)};
      if (rnd(0, 15) == 0) l.b = l.a;
      l.pen = pens[static_cast<size_t>((width - 1) * 3 + rnd(0, 1))];
      l.black = pens[static_cast<size_t>((width - 1) * 3 + 2)];
      stroke(l, l.pen);
      last.push_back(l);
    }
    if (frame % 5 == 3) {
      // In two parts.
      BitBlt(dc, 0, 0, 200, 300, mem, 0, 0, SRCCOPY);
      BitBlt(dc, 200, 0, 200, 300, mem, 200, 0, SRCCOPY);
    } else {
      BitBlt(dc, 0, 0, 400, 300, mem, 0, 0, SRCCOPY);
    }
    platform::Image want;
    want.width = 400;
    want.height = 300;
    want.pixels = reference.pixels;
    ASSERT_EQ(Differing(shown(), want), 0);
    if (frame == 20) {
      // A window over it and away: the lines come back from the window's
      // own pixels, or, where the server drew them there, the program is
      // asked to paint and copies its bitmap again.
      paints_ = 0;
      CoverAndUncover(RECT{50, 40, 350, 240});
      if (std::string(GetParam()) == "x11") {
        EXPECT_GT(paints_, 0);
        BitBlt(dc, 0, 0, 400, 300, mem, 0, 0, SRCCOPY);
      }
      ASSERT_EQ(Differing(shown(), want), 0) << "an exposed part was not drawn again";
    }
  }
  // A bitmap on the server reaches the window only by copies on the
  // server: no pixel went through this process.
  if (std::string(GetParam()) == "x11") {
    EXPECT_GE(st.stats.serverCopies, copiesBefore + 40);
    EXPECT_EQ(st.stats.puts, putsBefore);
  }
  // Its pixels read back one by one, as from ours.
  for (int i = 0; i < 200; ++i) {
    const int x = rnd(0, 399), y = rnd(0, 299);
    ASSERT_EQ(platform::detail::ToPixel(GetPixel(mem, x, y)), reference.Row(y)[x]) << x << "," << y;
  }
  platform::Image bitmapPixels;
  ASSERT_TRUE(platform::CaptureBitmap(bitmap, &bitmapPixels));
  EXPECT_EQ(Differing(shown(), bitmapPixels), 0);
  for (HPEN p : pens) DeleteObject(p);
  CloseCanvas(canvas);
}

// Opaque frames on a large bitmap (the last picture's box erased in black,
// then faces in either fill rule, some crossing themselves, and corners
// beyond the edges) reach the window as the rasteriser fills them.
TEST_P(X11DrawersTest, FacesOfABitmapReachTheWindowPixelForPixel) {
  Canvas canvas;
  ASSERT_NO_FATAL_FAILURE(OpenCanvas(&canvas, 400, 300));
  ExpectDriver(canvas.bitmap);
  const platform::x11::State& st = platform::x11::Get();
  const auto& [w, xid, dc, mem, bitmap] = canvas;
  SelectObject(mem, GetStockObject(NULL_PEN));
  platform::detail::Surface reference(400, 300);
  tesra_test::SeededInts rnd{1999};
  POINT faces[5][5];
  for (auto& face : faces)
    for (POINT& p : face) p = POINT{rnd(-30, 430), rnd(-30, 330)};
  RECT box{0, 0, 400, 300};
  const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  for (int frame = 0; frame < 30; ++frame) {
    SCOPED_TRACE(frame);
    FillRect(mem, &box, black);
    platform::detail::RasterFillRect(reference, box.left, box.top, box.right, box.bottom, 0,
                                     nullptr);
    box = RECT{400, 300, 0, 0};
    for (auto& face : faces) {
      const int n = rnd(3, 5);
      for (int i = 0; i < n; ++i) {
        face[i] = POINT{face[i].x + rnd(-9, 9), face[i].y + rnd(-9, 9)};
        box = RECT{std::max<LONG>(0, std::min(box.left, face[i].x)),
                   std::max<LONG>(0, std::min(box.top, face[i].y)),
                   std::min<LONG>(400, std::max(box.right, face[i].x + 1)),
                   std::min<LONG>(300, std::max(box.bottom, face[i].y + 1))};
      }
      const bool winding = rnd(0, 1) == 0;
      const COLORREF colour = RGB(rnd(1, 255), rnd(0, 255), rnd(0, 255));
      const HBRUSH brush = CreateSolidBrush(colour);
      SelectObject(mem, brush);
      SetPolyFillMode(mem, winding ? WINDING : ALTERNATE);
      Polygon(mem, face, n);
      SelectObject(mem, black);
      DeleteObject(brush);
      platform::detail::RasterPolygon(reference, face, n, winding,
                                      platform::detail::ToPixel(colour), nullptr);
    }
    BitBlt(dc, 0, 0, 400, 300, mem, 0, 0, SRCCOPY);
    platform::Image want;
    want.width = 400;
    want.height = 300;
    want.pixels = reference.pixels;
    XSync(st.display, False);
    ASSERT_EQ(Differing(tesra_test::Grab(st.display, xid, 0, 0, 400, 300), want), 0);
  }
  CloseCanvas(canvas);
}

// A frame's drawing in which later operations write over earlier ones:
// a black erase under faces that overlap each other, lines drawn again
// identically in another colour (or after a fill over them), and fills
// over lines. Whichever driver draws it, the window must show the
// rasteriser's pixels, each of its last writer.
TEST_P(X11DrawersTest, DrawingOverEarlierDrawingKeepsTheLastWritersPixels) {
  Canvas canvas;
  ASSERT_NO_FATAL_FAILURE(OpenCanvas(&canvas, 400, 300));
  const platform::x11::State& st = platform::x11::Get();
  const auto& [w, xid, dc, mem, bitmap] = canvas;
  platform::detail::Surface reference(400, 300);
  tesra_test::SeededInts rnd{26};
  auto colour = [&] { return RGB(rnd(0, 3) * 80, rnd(0, 3) * 80, rnd(1, 3) * 80); };
  auto fill = [&](const RECT& r, COLORREF c) {
    const HBRUSH brush = CreateSolidBrush(c);
    FillRect(mem, &r, brush);
    DeleteObject(brush);
    platform::detail::RasterFillRect(reference, r.left, r.top, r.right, r.bottom,
                                     platform::detail::ToPixel(c), nullptr);
  };
  auto line = [&](POINT a, POINT b, int width, COLORREF c) {
    const HPEN pen = CreatePen(PS_SOLID, width, c);
    SelectObject(mem, pen);
    MoveToEx(mem, a.x, a.y, nullptr);
    LineTo(mem, b.x, b.y);
    SelectObject(mem, GetStockObject(NULL_PEN));
    DeleteObject(pen);
    platform::detail::RasterLine(reference, a.x, a.y, b.x, b.y, width,
                                 platform::detail::ToPixel(c), nullptr);
  };
  auto shown = [&] {
    XSync(st.display, False);
    return tesra_test::Grab(st.display, xid, 0, 0, 400, 300);
  };
  SelectObject(mem, GetStockObject(NULL_PEN));
  SetPolyFillMode(mem, ALTERNATE);
  for (int frame = 0; frame < 12; ++frame) {
    SCOPED_TRACE(frame);
    fill(RECT{rnd(-20, 100), rnd(-20, 80), rnd(250, 420), rnd(200, 320)}, RGB(0, 0, 0));
    for (int f = 0; f < 6; ++f) {
      POINT points[5];
      const int n = rnd(3, 5);
      for (int k = 0; k < n; ++k) points[k] = POINT{rnd(-30, 430), rnd(-30, 330)};
      const COLORREF c = colour();
      const HBRUSH brush = CreateSolidBrush(c);
      SelectObject(mem, brush);
      Polygon(mem, points, n);
      SelectObject(mem, GetStockObject(BLACK_BRUSH));
      DeleteObject(brush);
      platform::detail::RasterPolygon(reference, points, n, false, platform::detail::ToPixel(c),
                                      nullptr);
    }
    std::vector<std::pair<POINT, POINT>> drawn;
    for (int i = 0; i < 10; ++i) {
      const POINT a{rnd(-20, 420), rnd(-20, 320)}, b{rnd(-20, 420), rnd(-20, 320)};
      const int width = rnd(1, 3);
      line(a, b, width, colour());
      if (i % 3 == 0) fill(RECT{rnd(0, 300), rnd(0, 200), rnd(100, 400), rnd(100, 300)}, colour());
      // The same line again, in the same or another colour, in black, or
      // backwards.
      if (i % 2 == 0) line(a, b, width, rnd(0, 2) ? colour() : RGB(0, 0, 0));
      if (i % 4 == 1) line(b, a, width, colour());
    }
    BitBlt(dc, 0, 0, 400, 300, mem, 0, 0, SRCCOPY);
    platform::Image want;
    want.width = 400;
    want.height = 300;
    want.pixels = reference.pixels;
    ASSERT_EQ(Differing(shown(), want), 0);
  }
  CloseCanvas(canvas);
}

INSTANTIATE_TEST_SUITE_P(Drivers, X11DrawersTest, ::testing::Values("x11", "raster"),
                         [](const auto& info) { return std::string(info.param); });

// ---- the check of the server's lines ----

// A server whose thin lines are not ours, played by a proxy that changes
// PolySegment's segments on their way: it moves them a row down, or sends
// them from their other end. Our pixels of a line do not depend on its
// direction; a server's may, where a step lands on a half. The server
// driver may draw a bitmap only where the check finds the server's lines
// ours in one direction of each octant; a line then goes in that
// direction, so its pixels stay ours.
int SentOctant(const int16_t* s) {
  const int dx = s[2] - s[0], dy = s[3] - s[1];
  return (dx < 0 ? 1 : 0) | (dy < 0 ? 2 : 0) | (std::abs(dy) > std::abs(dx) ? 4 : 0);
}

bool StepsThroughAHalf(const int16_t* s) {
  const int adx = std::abs(s[2] - s[0]), ady = std::abs(s[3] - s[1]);
  const int n = std::max(adx, ady), d = std::min(adx, ady);
  return n >= 2 && n % 2 == 0 && (n / 2) % std::gcd(d, n) == 0;
}

struct Bent {
  enum { kNone, kEveryLine, kLower, kFromTheOtherEnd } how;
  int octants;  // the sent octants whose lines with halves change, a bit each
};

tesra_test::XProxy::SegmentFilter Bend(Bent b) {
  if (b.how == Bent::kNone) return nullptr;
  return [b](int16_t* s) {
    if (b.how != Bent::kEveryLine && !(StepsThroughAHalf(s) && (b.octants >> SentOctant(s) & 1)))
      return;
    if (b.how == Bent::kFromTheOtherEnd) {
      std::swap(s[0], s[2]);
      std::swap(s[1], s[3]);
    } else {
      ++s[1];
      ++s[3];
    }
  };
}

TEST_F(X11DisplayTest, TheServerDrawsABitmapOnlyWhereItsLinesAreOurs) {
  int shmMajor = -1, event = 0, error = 0;
  if (!XQueryExtension(xvfb_->display(), "MIT-SHM", &shmMajor, &event, &error)) shmMajor = -1;
  // Lines of a bitmap through the proxy, thin and wide (from `minWidth`),
  // long and short in every direction, against our rasteriser's; returns
  // the name of the bitmap's driver and the directions the check chose.
  auto drawThrough = [&](Bent bent, int minWidth, bool reversed[8]) -> std::string {
    tesra_test::XProxy proxy;
    EXPECT_TRUE(proxy.Start(xvfb_->Name(), shmMajor, Bend(bent)));
    setenv("DISPLAY", proxy.Name().c_str(), 1);
    Canvas canvas;
    OpenCanvas(&canvas, 400, 300);
    if (!canvas.bitmap) return "none";
    const platform::x11::State& st = platform::x11::Get();
    const std::string driver =
        platform::detail::DriverOf(*platform::detail::FindGdiObject(canvas.bitmap)->surface).name;
    std::copy(st.lineReversed, st.lineReversed + 8, reversed);
    std::vector<HPEN> pens;
    for (int width = 1; width <= 3; ++width)
      pens.push_back(CreatePen(PS_SOLID, width, RGB(60 * width, 255, 90)));
    platform::detail::Surface reference(400, 300);
    tesra_test::SeededInts rnd{static_cast<unsigned>(bent.how * 256 + bent.octants)};
    for (int i = 0; i < 400; ++i) {
      const HPEN pen = pens[static_cast<size_t>(rnd(minWidth, 3) - 1)];
      const POINT a{rnd(-20, 420), rnd(-20, 320)};
      const int reach = rnd(0, 1) ? 14 : 300;
      const POINT b{a.x + rnd(-reach, reach), a.y + rnd(-reach, reach)};
      SelectObject(canvas.mem, pen);
      MoveToEx(canvas.mem, a.x, a.y, nullptr);
      LineTo(canvas.mem, b.x, b.y);
      const auto& p = *platform::detail::FindGdiObject(pen);
      platform::detail::RasterLine(reference, a.x, a.y, b.x, b.y, p.width,
                                   platform::detail::ToPixel(p.color), nullptr);
    }
    BitBlt(canvas.dc, 0, 0, 400, 300, canvas.mem, 0, 0, SRCCOPY);
    XSync(st.display, False);
    platform::Image want;
    want.width = 400;
    want.height = 300;
    want.pixels = reference.pixels;
    EXPECT_EQ(Differing(tesra_test::Grab(st.display, canvas.xid, 0, 0, 400, 300), want), 0)
        << "pixels of the lines are not ours";
    for (HPEN p : pens) DeleteObject(p);
    CloseCanvas(canvas);
    // The connection through the proxy closes before the proxy does.
    setenv("DISPLAY", xvfb_->Name().c_str(), 1);
    EXPECT_TRUE(platform::SelectBackend("x11"));
    return driver;
  };

  // Xvfb's own lines: ours in every octant, as given or, for a server that
  // rounds halves the other way somewhere, reversed.
  bool native[8] = {};
  ASSERT_EQ(drawThrough({Bent::kNone, 0}, 1, native), "x11") << "Xvfb's own lines are not ours";
  const int oct = 0, pair = 1 << oct | 1 << (oct ^ 3);  // an octant and its reverse

  struct Case {
    const char* name;
    Bent bent;
    int minWidth;
    const char* driver;
  };
  const Case cases[] = {
      {"every line a row lower", {Bent::kEveryLine, 0}, 1, "raster"},
      // Whichever way the check sends them, their halves are wrong.
      {"halves of an octant and its reverse a row lower", {Bent::kLower, pair}, 1, "raster"},
      // Halves of the pair as the server draws them in the other
      // direction: the check must turn its choice round. Thin lines leave
      // out their end point, which a segment sent from its other end moves
      // to the start, so only wide ones can be judged.
      {"halves of an octant and its reverse drawn from their other end",
       {Bent::kFromTheOtherEnd, pair}, 2, "x11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool reversed[8] = {};
    EXPECT_EQ(drawThrough(c.bent, c.minWidth, reversed), c.driver);
    if (std::string(c.driver) == "x11") {
      for (const int o : {oct, oct ^ 3})
        EXPECT_NE(reversed[o], native[o]) << "octant " << o << " still sent as before";
    }
  }
}

// What the window sees of `xdotool key <key>`: the messages of the keys
// going down, and whether any message came at all.
TEST_F(X11DisplayTest, KeysOfRealLayoutsReachTheWindowAsWindowsSendsThem) {
  ASSERT_TRUE(platform::SelectBackend("x11"));
  const HWND w = MappedWindow(100, 100);
  ASSERT_NE(w, nullptr);
  const std::vector<std::string> env = {"DISPLAY=" + xvfb_->Name()};
  struct Case {
    const char* key;
    std::vector<Expected> downs;
  };
  struct Layout {
    const char* name;
    std::vector<Case> cases;
  };
  const Layout layouts[] = {
      {"us",
       {{"a", {{WM_KEYDOWN, 'A', false, false}}},
        {"3", {{WM_KEYDOWN, '3', false, false}}},
        {"Scroll_Lock", {{WM_KEYDOWN, 0x91, false, false}}},
        {"Super_L", {{WM_KEYDOWN, 0x5B, true, false}}},
        {"Menu", {{WM_KEYDOWN, 0x5D, true, false}}},
        {"adiaeresis", {{WM_KEYDOWN, 0xFF, false, false}}},
        {"Alt_L", {{WM_SYSKEYDOWN, VK_MENU, false, true}}},
        {"F10", {{WM_SYSKEYDOWN, VK_F10, false, false}}},
        {"alt+x", {{WM_SYSKEYDOWN, VK_MENU, false, true}, {WM_SYSKEYDOWN, 'X', false, true}}},
        {"ctrl+alt+x",
         {{WM_KEYDOWN, VK_CONTROL, false, false},
          {WM_KEYDOWN, VK_MENU, false, true},
          {WM_KEYDOWN, 'X', false, true}}},
        {"Print", {}},
        {"Num_Lock", {{WM_KEYDOWN, 0x90, true, false}}}}},
      // Letters as labelled, digits by their place although the key gives
      // a sign unshifted, and AltGr.
      {"fr",
       {{"a", {{WM_KEYDOWN, 'A', false, false}}},
        {"q", {{WM_KEYDOWN, 'Q', false, false}}},
        {"quotedbl", {{WM_KEYDOWN, '3', false, false}}},
        {"eacute", {{WM_KEYDOWN, '2', false, false}}},
        {"minus", {{WM_KEYDOWN, '6', false, false}}},
        {"ISO_Level3_Shift",
         {{WM_KEYDOWN, VK_CONTROL, false, false}, {WM_KEYDOWN, VK_MENU, true, true}}},
        {"ISO_Level3_Shift+e",
         {{WM_KEYDOWN, VK_CONTROL, false, false},
          {WM_KEYDOWN, VK_MENU, true, true},
          {WM_KEYDOWN, 'E', false, true}}}}},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    ASSERT_TRUE(tesra_test::RunTool({"setxkbmap", layout.name}, env))
        << "the server cannot load the layout";
    for (const Case& c : layout.cases) {
      SCOPED_TRACE(c.key);
      Drain();
      keys_.clear();
      ASSERT_TRUE(tesra_test::RunTool({"xdotool", "key", c.key}, env));
      // Every key goes up again at the end, as WM_KEYUP or WM_SYSKEYUP.
      auto released = [] {
        for (const MSG& m : keys_)
          if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP) return true;
        return false;
      };
      EXPECT_TRUE(PumpUntil(w, released, kWaitMs)) << "no key went up";
      Drain();
      std::vector<MSG> downs;
      for (const MSG& m : keys_)
        if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) downs.push_back(m);
      EXPECT_EQ(downs.size(), c.downs.size());
      for (size_t i = 0; i < std::min(downs.size(), c.downs.size()); ++i) {
        EXPECT_EQ(downs[i].message, c.downs[i].message) << i;
        EXPECT_EQ(downs[i].wParam, c.downs[i].vk) << i;
        EXPECT_EQ((downs[i].lParam >> 24) & 1, c.downs[i].extended ? 1 : 0) << i;
        EXPECT_EQ((downs[i].lParam >> 29) & 1, c.downs[i].alt ? 1 : 0) << i;
      }
    }
  }
  tesra_test::RunTool({"setxkbmap", "us"}, env);
  DestroyWindow(w);
}

}  // namespace
