// Cost of one frame of the saver on the headless back end: the motion,
// projection and classification, the painting into the memory DC, and the
// block transfer to the window, each as the median over many frames; and
// the heap allocations of a whole frame.
//
//   bench_render [frames]     (default 3000 frames per configuration)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/Win32.h"
#include "platform/headless/Headless.h"
#include "render/render.h"

// Every allocation of the process is counted, so that a frame's count is
// the difference across it.
static std::atomic<long> gAllocations{0};

// The replacements pair malloc with free themselves; GCC cannot see that.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using Clock = std::chrono::steady_clock;

struct Config {
  const char* name;
  render::Shape shape;
  bool opaque;
  int width, height;
  std::vector<render::MonitorArea> monitors = {};  // none: the whole window
};

double Microseconds(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

struct Spread {
  double median, p90;
};

Spread Of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v[v.size() * 9 / 10]};
}

HWND Window(int width, int height) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "BenchClass";
  RegisterClassA(&wc);
  return CreateWindowExA(0, "BenchClass", "Bench", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                         nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

void Run(const Config& c, int frames) {
  render::Terminate();
  platform::headless::Use();
  render::Cube = c.shape == render::Shape::Tesseract;
  render::ShapeOption = c.shape;
  render::Opaque = c.opaque;
  render::Rotate3D = true;
  render::dTheta4 = 0.5;
  render::Turn4 = true;
  render::SetMonitors(c.monitors);
  const HWND window = Window(c.width, c.height);
  render::DrawIt(window);
  std::srand(1);
  for (int i = 0; i < 200; ++i) render::DrawIt(window);

  std::vector<double> classify, paint, erase, blit;
  classify.reserve(frames);
  paint.reserve(frames);
  erase.reserve(frames);
  blit.reserve(frames);
  const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  long classifyAllocs = 0, paintAllocs = 0;
  double erasedPixels = 0;
  for (int i = 0; i < frames; ++i) {
    const long a0 = gAllocations.load();
    const Clock::time_point t0 = Clock::now();
    render::AdvanceMotion();
    render::ProjectAndClassify(render::Polytope);
    const Clock::time_point t1 = Clock::now();
    const long a1 = gAllocations.load();
    render::PaintMemory();
    const Clock::time_point t2 = Clock::now();
    const long a2 = gAllocations.load();
    const HDC dc = GetDC(window);
    render::CopyToWindow(dc, false);
    ReleaseDC(window, dc);
    const Clock::time_point t3 = Clock::now();
    // The share of the erase in the painting: the same fill that the next
    // frame's erase will do, timed on its own (filling black twice changes
    // nothing).
    // Every monitor erases its own box.
    std::vector<RECT> next;
    for (const render::Area& area : render::Areas) {
      RECT r = area.erc;
      r.left -= area.margin, r.top -= area.margin, r.right += area.margin, r.bottom += area.margin;
      erasedPixels +=
          std::max(0, int(r.right - r.left)) * double(std::max(0, int(r.bottom - r.top)));
      next.push_back(r);
    }
    const Clock::time_point t4 = Clock::now();
    for (const RECT& r : next) FillRect(render::MemDC, &r, black);
    const Clock::time_point t5 = Clock::now();
    classify.push_back(Microseconds(t1 - t0));
    paint.push_back(Microseconds(t2 - t1));
    blit.push_back(Microseconds(t3 - t2));
    erase.push_back(Microseconds(t5 - t4));
    classifyAllocs += a1 - a0;
    paintAllocs += a2 - a1;
  }

  // Allocations of whole frames through the saver's entry point.
  // Their mean time is the whole cost of a frame: classification, painting
  // and the copy to the window, as the saver runs them.
  const long before = gAllocations.load();
  const int counted = 1000;
  const Clock::time_point f0 = Clock::now();
  for (int i = 0; i < counted; ++i) render::DrawIt(window);
  const double frameUs = Microseconds(Clock::now() - f0) / counted;
  const double perFrame = static_cast<double>(gAllocations.load() - before) / counted;

  std::vector<double> both(frames);
  for (int i = 0; i < frames; ++i) both[i] = classify[i] + paint[i];
  const Spread a = Of(classify), b = Of(paint), ab = Of(both), d = Of(blit), e = Of(erase);
  std::printf("%-28s %8.1f %8.1f %8.1f %8.1f %8.1f %8.0f %8.1f %8.1f %8.1f %7.0f %7.0f %7.0f\n",
              c.name, a.median, b.median, ab.median, ab.p90, e.median, erasedPixels / frames / 1000,
              d.median, d.p90, frameUs, perFrame, double(classifyAllocs) / frames,
              double(paintAllocs) / frames);
  render::Terminate();
  DestroyWindow(window);
}

}  // namespace

const std::vector<render::MonitorArea> kThree = {
    {1920, 0, 3840, 1080, 1}, {0, 0, 1920, 1080, 1}, {3840, 0, 5760, 1080, 1}};
const std::vector<render::MonitorArea> kMixed = {
    {1280, 0, 3840, 1440, 1.5}, {0, 360, 1280, 1384, 1}, {3840, 0, 4480, 1080, 1}};

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 3000;
  using render::Shape;
  const Config configs[] = {
      {"tesseract wire 1920x1080", Shape::Tesseract, false, 1920, 1080},
      {"tesseract opaque 1920x1080", Shape::Tesseract, true, 1920, 1080},
      {"simplex wire 1920x1080", Shape::Simplex, false, 1920, 1080},
      {"simplex opaque 1920x1080", Shape::Simplex, true, 1920, 1080},
      {"16-cell wire 1920x1080", Shape::Cell16, false, 1920, 1080},
      {"16-cell opaque 1920x1080", Shape::Cell16, true, 1920, 1080},
      {"24-cell wire 1920x1080", Shape::Cell24, false, 1920, 1080},
      {"24-cell opaque 1920x1080", Shape::Cell24, true, 1920, 1080},
      {"120-cell wire 1920x1080", Shape::Cell120, false, 1920, 1080},
      {"120-cell opaque 1920x1080", Shape::Cell120, true, 1920, 1080},
      {"600-cell wire 1920x1080", Shape::Cell600, false, 1920, 1080},
      {"600-cell opaque 1920x1080", Shape::Cell600, true, 1920, 1080},
      {"tesseract wire 152x112", Shape::Tesseract, false, 152, 112},
      {"tesseract opaque 152x112", Shape::Tesseract, true, 152, 112},
      {"simplex wire 152x112", Shape::Simplex, false, 152, 112},
      {"simplex opaque 152x112", Shape::Simplex, true, 152, 112},
      // Three monitors of the size of the first rows: the classification
      // once, the painting three times, the copy three times as large.
      {"tesseract wire 5760x1080", Shape::Tesseract, false, 5760, 1080},
      {"tesseract wire 3x1920x1080", Shape::Tesseract, false, 5760, 1080, kThree},
      {"tesseract opaque 3x1920x1080", Shape::Tesseract, true, 5760, 1080, kThree},
      // Three monitors of different sizes and densities.
      {"tesseract wire mixed 3", Shape::Tesseract, false, 4480, 1440, kMixed},
      {"tesseract opaque mixed 3", Shape::Tesseract, true, 4480, 1440, kMixed},
  };
  std::printf(
      "%d frames per row; times in microseconds, medians unless marked p90.\n"
      "paint includes its erase, timed again alone under erase, over kpx thousand\n"
      "pixels; frame: the mean of a whole frame through DrawIt; allocs: heap\n"
      "allocations of a whole frame, then of the classification and the painting.\n",
      frames);
  std::printf("%-28s %8s %8s %8s %8s %8s %8s %8s %8s %8s %7s %7s %7s\n", "", "classify", "paint",
              "cls+pnt", "p90", "erase", "kpx", "BitBlt", "p90", "frame", "allocs", "cls", "paint");
  for (const Config& c : configs) Run(c, frames);
  return 0;
}
