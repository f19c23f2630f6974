// tesra-render: renders frames of the saver on the headless back end and
// saves them as PNG, and the wire frame of the last frame as PostScript.
//
//   tesra-render [options]
//     --size WxH         client area in pixels (default 1920x1080)
//     --preview          the preview window's size, 152x112
//     --monitors LIST    render the virtual screen of these monitors, each
//                        WxH+X+Y[@DPI] (screen coordinates, the primary
//                        first, 96 dpi by default), separated by commas
//     --shape simplex|cube|16-cell|24-cell|120-cell|600-cell
//     --mode wire|opaque
//     --turn3d on|off    orbit of the 3-D eye (default on)
//     --speed DEG        4-D step in degrees per frame (default 0.5)
//     --frames N,M,...   frame numbers to save (counting from 1)
//     --count N          save frames 1 to N
//     --seed N           seed of the random planes (default: the clock)
//     --out PREFIX       PNG names PREFIX-NNNNN.png (default "frame")
//     --ps FILE          also write the wire frame of the last frame saved
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>
#include <sstream>
#include <string>

#include "platform/Win32.h"
#include "platform/headless/Headless.h"
#include "render/Classify.h"
#include "render/Options.h"
#include "render/Entry.h"
#include "render/Scene.h"
#include "render/ShapeNames.h"
#include "tools/tesra-render/WireFramePs.h"

namespace {

struct Settings {
  int width = 1920, height = 1080;
  render::Shape shape = render::Shape::Tesseract;
  bool opaque = false, turn3d = true;
  double speed = 0.5;
  std::set<int> frames;
  bool seeded = false;
  unsigned seed = 0;
  std::string out = "frame";
  std::string ps;
  std::vector<platform::headless::Monitor> monitors;
};

int Usage(const char* why) {
  std::fprintf(stderr,
               "tesra-render: %s\n"
               "usage: tesra-render [--size WxH | --preview | --monitors WxH+X+Y[@DPI],...]\n"
               "       [--shape simplex|cube|16-cell|24-cell|120-cell|600-cell]\n"
               "       [--mode wire|opaque] [--turn3d on|off] [--speed DEG]\n"
               "       [--frames N,M,... | --count N] [--seed N] [--out PREFIX] [--ps FILE]\n",
               why);
  return 2;
}

bool ParseInt(const char* text, int low, int high, int* value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < low || v > high) return false;
  *value = static_cast<int>(v);
  return true;
}

bool ParseFrames(const std::string& list, std::set<int>* frames) {
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    int frame;
    if (!ParseInt(item.c_str(), 1, 10000000, &frame)) return false;
    frames->insert(frame);
  }
  return !frames->empty();
}

// One monitor as WxH+X+Y[@DPI]; X and Y may be negative (WxH-X-Y).
bool ParseMonitor(const std::string& text, platform::headless::Monitor* m) {
  int w = 0, h = 0, x = 0, y = 0, dpi = 96, used = 0;
  char sx = 0, sy = 0;
  if (std::sscanf(text.c_str(), "%dx%d%c%d%c%d%n", &w, &h, &sx, &x, &sy, &y, &used) != 6)
    return false;
  if ((sx != '+' && sx != '-') || (sy != '+' && sy != '-')) return false;
  if (text[used] == '@') {
    int more = 0;
    if (std::sscanf(text.c_str() + used + 1, "%d%n", &dpi, &more) != 1) return false;
    used += 1 + more;
  }
  if (static_cast<size_t>(used) != text.size()) return false;
  if (w < 1 || h < 1 || w > 16384 || h > 16384 || x > 32768 || y > 32768 || dpi < 24 || dpi > 960)
    return false;
  if (sx == '-') x = -x;
  if (sy == '-') y = -y;
  m->rect = {x, y, x + w, y + h};
  m->dpi = dpi;
  return true;
}

bool ParseMonitors(const std::string& list, Settings* s) {
  if (list.empty() || list.back() == ',') return false;
  std::stringstream in(list);
  std::string item;
  s->monitors.clear();
  while (std::getline(in, item, ',')) {
    platform::headless::Monitor m;
    if (!ParseMonitor(item, &m)) return false;
    s->monitors.push_back(m);
  }
  if (s->monitors.empty()) return false;
  RECT all = s->monitors[0].rect;
  for (const platform::headless::Monitor& m : s->monitors) {
    all.left = std::min(all.left, m.rect.left);
    all.top = std::min(all.top, m.rect.top);
    all.right = std::max(all.right, m.rect.right);
    all.bottom = std::max(all.bottom, m.rect.bottom);
  }
  if (all.right - all.left > 16384 || all.bottom - all.top > 16384) return false;
  s->width = all.right - all.left;
  s->height = all.bottom - all.top;
  return true;
}

// Returns 0 when the arguments are good, else the exit status.
int Parse(int argc, char** argv, Settings* s) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--preview") {
      s->width = 152;
      s->height = 112;
      continue;
    }
    if (i + 1 >= argc) return Usage(("missing value after " + arg).c_str());
    const char* value = argv[++i];
    const std::string v = value;
    if (arg == "--size") {
      int w, h;
      const size_t x = v.find('x');
      if (x == std::string::npos || !ParseInt(v.substr(0, x).c_str(), 1, 16384, &w) ||
          !ParseInt(v.substr(x + 1).c_str(), 1, 16384, &h)) {
        return Usage("--size takes WIDTHxHEIGHT, each 1 to 16384");
      }
      s->width = w;
      s->height = h;
    } else if (arg == "--monitors") {
      if (!ParseMonitors(v, s))
        return Usage("--monitors takes WxH+X+Y[@DPI],... with a virtual screen of at most 16384");
    } else if (arg == "--shape" && render::ShapeFromName(v, &s->shape)) {
    } else if (arg == "--mode" && (v == "wire" || v == "opaque")) {
      s->opaque = v == "opaque";
    } else if (arg == "--turn3d" && (v == "on" || v == "off")) {
      s->turn3d = v == "on";
    } else if (arg == "--speed") {
      // The saver's steps all divide 360, which its turn relies on.
      char* end = nullptr;
      s->speed = std::strtod(value, &end);
      if (end == value || *end != '\0' || !(s->speed >= 0 && s->speed <= 360)) {
        return Usage("--speed takes degrees from 0 to 360");
      }
    } else if (arg == "--frames") {
      if (!ParseFrames(v, &s->frames))
        return Usage("--frames takes frame numbers from 1, as N,M,...");
    } else if (arg == "--count") {
      int n;
      if (!ParseInt(value, 1, 100000, &n)) return Usage("--count takes 1 to 100000");
      for (int f = 1; f <= n; ++f) s->frames.insert(f);
    } else if (arg == "--seed") {
      int seed;
      if (!ParseInt(value, 0, 2147483647, &seed)) return Usage("--seed takes a number");
      s->seeded = true;
      s->seed = static_cast<unsigned>(seed);
    } else if (arg == "--out") {
      s->out = v;
    } else if (arg == "--ps") {
      s->ps = v;
    } else {
      return Usage(("unknown option or value: " + arg + " " + v).c_str());
    }
  }
  if (s->frames.empty()) s->frames.insert(1);
  return 0;
}

// The window over the virtual screen, and the monitors in its client
// coordinates, as the saver sets them up.
HWND MakeWindow(const Settings& s) {
  const int width = s.width, height = s.height;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = "ScrClass";
  RegisterClassA(&wc);
  platform::headless::SetScreenSize(width, height);
  std::vector<render::MonitorArea> areas;
  if (!s.monitors.empty()) {
    platform::headless::SetMonitors(s.monitors);
    const int x0 = GetSystemMetrics(SM_XVIRTUALSCREEN), y0 = GetSystemMetrics(SM_YVIRTUALSCREEN);
    for (const platform::headless::Monitor& m : s.monitors) {
      areas.push_back(
          {m.rect.left - x0, m.rect.top - y0, m.rect.right - x0, m.rect.bottom - y0, m.dpi / 96.0});
    }
  }
  render::SetMonitors(areas);
  return CreateWindowExA(0, "ScrClass", "Tesra", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                         nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  if (const int status = Parse(argc, argv, &s)) return status;

  platform::headless::Use();
  const HWND window = MakeWindow(s);
  if (window == nullptr) {
    std::fprintf(stderr, "tesra-render: cannot create the window\n");
    return 1;
  }
  render::Opaque = s.opaque;
  render::Rotate3D = s.turn3d;
  render::Cube = s.shape == render::Shape::Tesseract;
  render::ShapeOption = s.shape;
  render::dTheta4 = s.speed;
  render::Turn4 = s.speed != 0;

  const int last = *s.frames.rbegin();
  for (int frame = 1; frame <= last; ++frame) {
    render::DrawIt(window);
    // The first frame seeds the generator from the clock; a given seed
    // replaces it, so that the planes repeat from run to run.
    if (frame == 1) {
      if (s.seeded) std::srand(s.seed);
      // The saver's first frame sets the speed to 2 when it was 0.
      render::dTheta4 = s.speed;
      render::Turn4 = s.speed != 0;
    }
    if (!s.frames.count(frame)) continue;
    char name[32];
    std::snprintf(name, sizeof name, "-%05d.png", frame);
    const std::string path = s.out + name;
    if (!platform::headless::SaveWindowPng(window, path)) {
      std::fprintf(stderr, "tesra-render: cannot write %s\n", path.c_str());
      render::Terminate();
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }

  int status = 0;
  if (!s.ps.empty()) {
    // Opaque frames choose no pens; classify the last frame as a wire frame.
    if (render::Opaque) {
      render::Opaque = false;
      render::Classify(render::Polytope);
    }
    if (tesra_render::WriteWireFramePs(s.ps)) {
      std::printf("%s\n", s.ps.c_str());
    } else {
      std::fprintf(stderr, "tesra-render: cannot write %s\n", s.ps.c_str());
      status = 1;
    }
  }
  render::Terminate();
  DestroyWindow(window);
  return status;
}
