// A small program written against platform/Win32.h alone, run on the
// headless back end: a window whose timer draws lines and a polygon into a
// memory DC and blits them, closed by a scripted key, then a dialog that
// a script fills in and confirms. Its output is checked as PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/Image.h"
#include "platform/Resources.h"
#include "platform/Win32.h"
#include "platform/headless/Headless.h"

// ---- the program: Win32 calls only ----

namespace demo {

const int kWidth = 64, kHeight = 48;
enum { kDialog = 7, kBox = 11 };

int frames = 0;
// Made by the first Frame and kept for the later ones; WM_DESTROY frees it and sets it back to
// null.
HDC memDC = nullptr;
HBITMAP memBitmap = nullptr;
// The bitmap the DC came with. It has to be selected again before memBitmap can be deleted.
HGDIOBJ oldBitmap = nullptr;
HWND window = nullptr;
bool boxChecked = false;

// Draws the whole picture into the memory DC, then copies it to the window in one step, so the
// window never shows a half-drawn frame.
void Frame(HWND w) {
  HDC dc = GetDC(w);
  if (!memDC) {
    memDC = CreateCompatibleDC(dc);
    memBitmap = CreateCompatibleBitmap(dc, kWidth, kHeight);
    oldBitmap = SelectObject(memDC, memBitmap);
  }
  RECT all{0, 0, kWidth, kHeight};
  FillRect(memDC, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ oldBrush = SelectObject(memDC, red);
  // Without a pen, Polygon paints the interior alone; an outline would change the red pixel count
  // that the test expects.
  HGDIOBJ oldPen = SelectObject(memDC, GetStockObject(NULL_PEN));
  SetPolyFillMode(memDC, ALTERNATE);
  const POINT triangle[] = {{10, 10}, {30, 10}, {10, 30}};
  Polygon(memDC, triangle, 3);
  HPEN white = CreatePen(PS_SOLID, 2, RGB(255, 255, 255));
  HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  SelectObject(memDC, white);
  MoveToEx(memDC, 40, 5, nullptr);
  LineTo(memDC, 60, 5);
  SelectObject(memDC, blue);
  MoveToEx(memDC, 40, 40, nullptr);
  LineTo(memDC, 60, 20);
  // The original pen and brush go back in first, because GDI objects should not be deleted while a
  // DC has them selected.
  SelectObject(memDC, oldPen);
  SelectObject(memDC, oldBrush);
  DeleteObject(red);
  DeleteObject(white);
  DeleteObject(blue);
  BitBlt(dc, 0, 0, kWidth, kHeight, memDC, 0, 0, SRCCOPY);
  ReleaseDC(w, dc);
  ++frames;
}

// The timer starts on WM_CREATE, and each tick draws a frame. Q destroys the window, whose
// WM_DESTROY stops the timer, frees the drawing objects and posts the quit message that ends the
// loop in Run.
LRESULT CALLBACK WindowProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      SetTimer(w, 1, 20, nullptr);
      return 0;
    case WM_TIMER:
      Frame(w);
      return 0;
    case WM_KEYDOWN:
      if (wParam == 'Q') DestroyWindow(w);
      return 0;
    case WM_DESTROY:
      KillTimer(w, 1);
      // Order matters: deselect the bitmap, delete it, then delete the DC.
      SelectObject(memDC, oldBitmap);
      DeleteObject(memBitmap);
      DeleteDC(memDC);
      memDC = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(w, message, wParam, lParam);
  }
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    // Read before EndDialog, while the check box still exists; Cancel records the state as well.
    boxChecked = IsDlgButtonChecked(dialog, kBox) == BST_CHECKED;
    EndDialog(dialog, LOWORD(wParam));
  }
  return FALSE;
}

const platform::DialogItem kItems[] = {
    {"BUTTON", "Box", kBox, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP, 10, 10, 60, 10},
    {"BUTTON", "OK", IDOK, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 30, 40, 14},
};
// After the two styles come x and y, both 0, then the size of 100 x 60 units. The closing 2 is the
// number of entries in kItems and must change with it.
const platform::DialogTemplate kTemplate = {
    "Demo", WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER,
    0,      0,
    0,      100,
    60,     "System",
    8,      kItems,
    2};

INT_PTR Run() {
  WNDCLASSA wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = WindowProc;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = "Demo";
  RegisterClassA(&wc);
  window = CreateWindowExA(WS_EX_TOPMOST, "Demo", "Demo", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                           kHeight, nullptr, nullptr, nullptr, nullptr);
  MSG msg;
  // GetMessageA returns 0 for the quit message and -1 on an error; the test > 0 leaves the loop on
  // both. The dialog opens only after that.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return DialogBoxParamA(nullptr, MAKEINTRESOURCE(kDialog), nullptr, DialogProc, 0);
}

}  // namespace demo

// ---- the test ----

namespace {

namespace hl = platform::headless;

TEST(EndToEndTest, AnimatedWindowAndDialogRunToTheirEndAndLeavePngs) {
  hl::Use();
  hl::SetTimeLimit(5000);
  platform::RegisterDialogResource(demo::kDialog, &demo::kTemplate);
  // mkdtemp writes the unique name over the X's, so this must be a writable array.
  char dir[] = "/tmp/tesra-e2e-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string frame = std::string(dir) + "/frame.png";
  const std::string dialog = std::string(dir) + "/dialog.png";

  // Falls between the ticks at 980 and 1000, while the window is still open; Q closes it at 1010.
  hl::At(990, [&] { EXPECT_TRUE(hl::SaveWindowPng(demo::window, frame)); });
  hl::KeyDown(1010, 'Q');
  hl::DialogClickAt(1100, 60, 24);  // the middle of the box at (10, 10) dialog units, 60 x 10
  // After the click at 1100 and before Enter ends the dialog at 1200, so the picture contains the
  // check mark.
  hl::At(1150, [&] { EXPECT_TRUE(hl::SaveWindowPng(GetForegroundWindow(), dialog)); });
  hl::KeyDown(1200, VK_RETURN);

  EXPECT_EQ(demo::Run(), IDOK);
  EXPECT_FALSE(hl::Report().stopped) << hl::Report().reason;
  // Ticks come at 20, 40, ... 1000, which makes 50; Q at 1010 precedes the one at 1020.
  EXPECT_EQ(demo::frames, 50) << "a 20 ms timer over one second";
  EXPECT_TRUE(demo::boxChecked);
  EXPECT_EQ(hl::Now(), 1200u);

  platform::Image png;
  ASSERT_TRUE(platform::ReadPng(frame, &png));
  EXPECT_EQ(png.width, demo::kWidth);
  EXPECT_EQ(png.height, demo::kHeight);
  // Triangle: rows of 19, 18, ... 1 pixels. Width-2 line of 20 steps with
  // both caps: 22 x 2. Diagonal width-1 line: 20 pixels.
  const int red = png.Count(RGB(255, 0, 0)), white = png.Count(RGB(255, 255, 255));
  const int blue = png.Count(RGB(0, 0, 255)), black = png.Count(RGB(0, 0, 0));
  // 19 + 18 + ... + 1 = 19 * 20 / 2 = 190.
  EXPECT_EQ(red, 190);
  EXPECT_EQ(white, 44);
  EXPECT_EQ(blue, 20);
  // 3072 - 190 - 44 - 20 = 2818. The four counts must fill the picture, so no pixel may have a
  // blended or stray colour.
  EXPECT_EQ(black, demo::kWidth * demo::kHeight - red - white - blue);

  platform::Image face;
  ASSERT_TRUE(platform::ReadPng(dialog, &face));
  EXPECT_EQ(face.width, 100 * 6 / 4);
  // The grey dialog face has to cover more than half of the picture.
  EXPECT_GT(face.Count(RGB(240, 240, 240)), face.width * face.height / 2);
  EXPECT_GT(face.Count(RGB(0, 0, 0)), 0) << "the check mark";

  std::string cmd = std::string("rm -rf '") + dir + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace
