// The GDI drawing calls of our layer on a 1920 x 1080 memory bitmap, as the
// saver uses them each frame: a full-screen FillRect, 32 two-pixel lines of
// about 800 pixels, 24 filled quadrilaterals of about 300 x 300 pixels with
// a brush made for each, the brushes alone, and the full-screen BitBlt to a
// window. Each benchmark reports pixels (or brushes) per second besides its
// time.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/Win32.h"
#include "platform/headless/Headless.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// A memory DC with a black full-HD bitmap, and a window of the same size to
// copy it to.
class Screen {
 public:
  Screen() {
    platform::headless::Use();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "RasterBench";
    RegisterClassA(&wc);
    window_ = CreateWindowExA(0, "RasterBench", "Raster", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                              kHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    windowDC_ = GetDC(window_);
    dc_ = CreateCompatibleDC(windowDC_);
    bitmap_ = CreateCompatibleBitmap(windowDC_, kWidth, kHeight);
    old_ = SelectObject(dc_, bitmap_);
    Clear();
  }
  ~Screen() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    ReleaseDC(window_, windowDC_);
    DestroyWindow(window_);
  }
  HDC dc() const { return dc_; }
  HDC windowDC() const { return windowDC_; }
  void Clear() {
    RECT all{0, 0, kWidth, kHeight};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }

 private:
  HWND window_;
  HDC windowDC_, dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

void BM_FillRectFullScreen(benchmark::State& state) {
  Screen screen;
  const RECT all{0, 0, kWidth, kHeight};
  // Black fills by bytes; grey has unequal bytes in a pixel and so takes
  // the other path.
  const HBRUSH brush = state.range(0) ? CreateSolidBrush(RGB(128, 128, 128))
                                      : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  for (auto _ : state) FillRect(screen.dc(), &all, brush);
  DeleteObject(brush);
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_FillRectFullScreen)->Arg(0)->Arg(1)->ArgName("grey");

// The erase of the saver: a rectangle of 800 x 800 pixels inside the screen.
void BM_FillRectPart(benchmark::State& state) {
  Screen screen;
  const RECT part{560, 140, 1360, 940};
  const HBRUSH brush = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  for (auto _ : state) FillRect(screen.dc(), &part, brush);
  state.SetItemsProcessed(state.iterations() * 800 * 800);
}
BENCHMARK(BM_FillRectPart);

// 32 lines of 800 pixels through the middle in directions a few degrees
// apart, so that all octants and slopes occur.
void BM_Lines(benchmark::State& state) {
  Screen screen;
  const int width = static_cast<int>(state.range(0));
  const HPEN pen = CreatePen(PS_SOLID, width, RGB(255, 255, 0));
  const HGDIOBJ old = SelectObject(screen.dc(), pen);
  POINT ends[32][2];
  for (int i = 0; i < 32; ++i) {
    const double a = i * 2 * 3.14159265358979 / 32 + 0.1;
    const int cx = kWidth / 2 + (i % 4) * 40, cy = kHeight / 2 + (i % 3) * 30;
    ends[i][0] = {cx - static_cast<LONG>(400 * std::cos(a)),
                  cy - static_cast<LONG>(400 * std::sin(a))};
    ends[i][1] = {cx + static_cast<LONG>(400 * std::cos(a)),
                  cy + static_cast<LONG>(400 * std::sin(a))};
  }
  for (auto _ : state) {
    for (const auto& e : ends) {
      MoveToEx(screen.dc(), e[0].x, e[0].y, nullptr);
      LineTo(screen.dc(), e[1].x, e[1].y);
    }
  }
  SelectObject(screen.dc(), old);
  DeleteObject(pen);
  state.SetItemsProcessed(state.iterations() * 32 * 800);
}
BENCHMARK(BM_Lines)->Arg(1)->Arg(2)->ArgName("width");

// 24 quadrilaterals of about 300 x 300 pixels, turned by different angles,
// each with its own brush made and deleted around it as the saver does.
void BM_FilledQuads(benchmark::State& state) {
  Screen screen;
  SelectObject(screen.dc(), GetStockObject(NULL_PEN));
  SetPolyFillMode(screen.dc(), ALTERNATE);
  POINT quads[24][4];
  for (int i = 0; i < 24; ++i) {
    const double a = i * 0.13;
    const int cx = 300 + (i % 6) * 260, cy = 250 + (i / 6) * 190;
    for (int k = 0; k < 4; ++k) {
      const double b = a + k * 3.14159265358979 / 2;
      quads[i][k] = {cx + static_cast<LONG>(150 * std::sqrt(2.0) * std::cos(b)),
                     cy + static_cast<LONG>(150 * std::sqrt(2.0) * std::sin(b))};
    }
  }
  for (auto _ : state) {
    for (int i = 0; i < 24; ++i) {
      const HBRUSH brush = CreateSolidBrush(RGB(64 + 8 * i, 32 + 4 * i, 200 - 5 * i));
      SelectObject(screen.dc(), brush);
      Polygon(screen.dc(), quads[i], 4);
      SelectObject(screen.dc(), GetStockObject(WHITE_BRUSH));
      DeleteObject(brush);
    }
  }
  state.SetItemsProcessed(state.iterations() * 24 * 300 * 300);
}
BENCHMARK(BM_FilledQuads);

// What the brush of each face costs on its own: made, selected, put back
// and deleted, 24 times, without drawing.
void BM_BrushPerFace(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    for (int i = 0; i < 24; ++i) {
      const HBRUSH brush = CreateSolidBrush(RGB(64 + 8 * i, 32 + 4 * i, 200 - 5 * i));
      SelectObject(screen.dc(), brush);
      SelectObject(screen.dc(), GetStockObject(WHITE_BRUSH));
      DeleteObject(brush);
    }
  }
  state.SetItemsProcessed(state.iterations() * 24);
}
BENCHMARK(BM_BrushPerFace);

// The copy of the whole frame to the window, bound by memory bandwidth.
void BM_BitBltFullScreen(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) BitBlt(screen.windowDC(), 0, 0, kWidth, kHeight, screen.dc(), 0, 0, SRCCOPY);
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(BM_BitBltFullScreen);

}  // namespace

BENCHMARK_MAIN();
