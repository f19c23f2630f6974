// tesra-render: renders frames of the saver on the headless back end and
// saves them as PNG, and the wire frame of the last frame as PostScript.
//
//   tesra-render [options]
//     --size WxH         client area in pixels (default 1920x1080)
//     --preview          the preview window's size, 152x112
//     --shape simplex|cube|16-cell|24-cell|120-cell|600-cell
//     --mode wire|opaque
//     --turn3d on|off    orbit of the 3-D eye (default on)
//     --speed DEG        4-D step in degrees per frame (default 0.5)
//     --frames N,M,...   frame numbers to save (counting from 1)
//     --count N          save frames 1 to N
//     --seed N           seed of the random planes (default: the clock)
//     --out PREFIX       PNG names PREFIX-NNNNN.png (default "frame")
//     --ps FILE          also write the wire frame of the last frame saved
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include "platform/Win32.h"
#include "platform/headless/Headless.h"
#include "render/Classify.h"
#include "render/Options.h"
#include "render/Entry.h"
#include "render/Scene.h"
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
};

int Usage(const char* why) {
  std::fprintf(stderr,
               "tesra-render: %s\n"
               "usage: tesra-render [--size WxH | --preview]\n"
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

// The names of the shapes, in the order of their stored numbers.
const char* const kShapeNames[render::kShapeCount] = {"simplex", "cube",     "16-cell",
                                                      "24-cell", "120-cell", "600-cell"};

bool ParseShape(const std::string& name, render::Shape* shape) {
  for (int i = 0; i < render::kShapeCount; ++i) {
    if (name == kShapeNames[i]) {
      *shape = static_cast<render::Shape>(i);
      return true;
    }
  }
  return false;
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
    } else if (arg == "--shape" && ParseShape(v, &s->shape)) {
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

HWND MakeWindow(int width, int height) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = "ScrClass";
  RegisterClassA(&wc);
  platform::headless::SetScreenSize(width, height);
  return CreateWindowExA(0, "ScrClass", "Tesra", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                         nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  if (const int status = Parse(argc, argv, &s)) return status;

  platform::headless::Use();
  const HWND window = MakeWindow(s.width, s.height);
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
