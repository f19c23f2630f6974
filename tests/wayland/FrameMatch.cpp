// wl_frame_match: which frame of the saver a screenshot shows. Renders the
// saver's frames on the headless back end, as tesra-render does, over the
// virtual screen of the given monitors, with the stored options' defaults
// (opaque tesseract, 3-D turn, speed 0.5), and compares each frame's
// pixels with every screenshot at its place.
//   wl_frame_match MONITORS MAX SHOT X Y [SHOT X Y ...]
// MONITORS as tesra-render's --monitors (WxH+X+Y[@DPI],...); X Y: where
// the shot's top left lies in the virtual screen (its left top is 0 0).
// Prints, per shot, the first frame number (from 1) that equals it, or 0.
// With TESRA_SEED set, the frames start from that seed's pose, as the
// saver's do.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/Win32.h"
#include "platform/headless/Headless.h"
#include "render/Entry.h"
#include "render/Options.h"
#include "render/Scene.h"

namespace {

bool ParseMonitors(const std::string& list, std::vector<platform::headless::Monitor>* out) {
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    int w = 0, h = 0, x = 0, y = 0, dpi = 96;
    if (std::sscanf(item.c_str(), "%dx%d+%d+%d@%d", &w, &h, &x, &y, &dpi) < 4) return false;
    out->push_back({{x, y, x + w, y + h}, dpi});
  }
  return !out->empty();
}

struct Shot {
  platform::Image image;
  int x = 0, y = 0;
  int found = 0;
};

bool Matches(const platform::Image& frame, const Shot& s) {
  if (s.x < 0 || s.y < 0 || s.x + s.image.width > frame.width ||
      s.y + s.image.height > frame.height)
    return false;
  for (int y = 0; y < s.image.height; ++y)
    for (int x = 0; x < s.image.width; ++x)
      if ((frame.pixels[static_cast<size_t>(s.y + y) * frame.width + s.x + x] & 0xFFFFFF) !=
          (s.image.pixels[static_cast<size_t>(y) * s.image.width + x] & 0xFFFFFF))
        return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<platform::headless::Monitor> monitors;
  if (argc < 6 || (argc - 3) % 3 != 0 || !ParseMonitors(argv[1], &monitors)) {
    std::fprintf(stderr, "usage: wl_frame_match MONITORS MAX SHOT X Y [SHOT X Y ...]\n");
    return 2;
  }
  const int max = std::atoi(argv[2]);
  std::vector<Shot> shots;
  for (int i = 3; i + 2 < argc; i += 3) {
    Shot s;
    if (!platform::ReadPng(argv[i], &s.image)) {
      std::fprintf(stderr, "wl_frame_match: cannot read %s\n", argv[i]);
      return 2;
    }
    s.x = std::atoi(argv[i + 1]);
    s.y = std::atoi(argv[i + 2]);
    shots.push_back(std::move(s));
  }

  platform::headless::Use();
  if (const char* seed = std::getenv("TESRA_SEED"))
    render::StartFromSeed(static_cast<unsigned>(std::strtoul(seed, nullptr, 10)));
  RECT all = monitors[0].rect;
  for (const auto& m : monitors) {
    all.left = std::min(all.left, m.rect.left);
    all.top = std::min(all.top, m.rect.top);
    all.right = std::max(all.right, m.rect.right);
    all.bottom = std::max(all.bottom, m.rect.bottom);
  }
  const int width = all.right - all.left, height = all.bottom - all.top;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = "ScrClass";
  RegisterClassA(&wc);
  platform::headless::SetScreenSize(width, height);
  platform::headless::SetMonitors(monitors);
  std::vector<render::MonitorArea> areas;
  for (const auto& m : monitors)
    areas.push_back({m.rect.left - all.left, m.rect.top - all.top, m.rect.right - all.left,
                     m.rect.bottom - all.top, m.dpi / 96.0});
  render::SetMonitors(areas);
  const HWND window = CreateWindowExA(0, "ScrClass", "Tesra", WS_POPUP | WS_VISIBLE, 0, 0, width,
                                      height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!window) return 2;
  render::Opaque = true;
  render::Rotate3D = true;
  render::Cube = true;
  render::ShapeOption = render::Shape::Tesseract;
  render::dTheta4 = 0.5;
  render::Turn4 = true;
  size_t left = shots.size();
  for (int frame = 1; frame <= max && left; ++frame) {
    render::DrawIt(window);
    platform::Image image;
    if (!platform::CaptureWindow(window, &image)) return 2;
    for (Shot& s : shots)
      if (!s.found && Matches(image, s)) {
        s.found = frame;
        --left;
      }
  }
  for (const Shot& s : shots) std::printf("%d\n", s.found);
  render::Terminate();
  return 0;
}
