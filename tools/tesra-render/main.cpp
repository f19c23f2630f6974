// tesra-render: renders frames of the saver on the headless back end and
// saves them as PNG, and the wire frame of the last frame as PostScript.
// Its options and their defaults are those of Usage() below; each takes
// one dash or two, and a value after it or after "=".
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
#include "tools/ToolArgs.h"
#include "tools/common/OutputFile.h"
#include "tools/tesra-render/WireFramePs.h"

namespace {

// Parse fills this once from the command line; MakeWindow and main then only read it. The initial
// values are the defaults the usage text promises, so a change here needs the same change there.
struct Settings {
  int width = 1920, height = 1080;
  render::Shape shape = render::Shape::Tesseract;
  bool opaque = false, turn3d = true;
  // Degrees of 4-D turn per frame, handed to render::dTheta4; 0 also switches render::Turn4 off.
  double speed = 0.5;
  // Being an ordered set, it drops repeated numbers and gives main the last frame to draw from its
  // end. It stays empty until Parse has read every option, and then gets frame 1 if none was
  // named.
  std::set<int> frames;
  // Kept apart from the seed because 0 is a seed the user may ask for.
  bool seeded = false;
  unsigned seed = 0;
  std::string out = "frame";
  // Empty means that no PostScript file is wanted.
  std::string ps;
  bool png = true;  // save the frames as PNG
  // In screen coordinates, so a left or top may be negative. Empty means one screen of width by
  // height.
  std::vector<platform::headless::Monitor> monitors;
};

#ifndef TESRA_VERSION
// Used only when the build defines no version. A definition has to be a string literal, since it
// is printed through %s.
#define TESRA_VERSION "unknown"
#endif

// Exit statuses: 0 done (or --help, --version), 1 a file that could not be
// written, 2 a wrong command line.
const char kUsage[] =
    "Usage: tesra-render [OPTION]...\n"
    "Draws frames of the tesra screen saver in memory, with no display, and saves\n"
    "them as PNG files and the wire frame of the last one as PostScript.\n"
    "\n"
    "  --size WxH         the picture's size in pixels, each 1 to 16384\n"
    "                     (default 1920x1080)\n"
    "  --preview          the size of a preview window, 152x112\n"
    "  --monitors LIST    the virtual screen of these monitors, each WxH+X+Y[@DPI]\n"
    "                     (screen coordinates, the primary first, 96 dpi unless\n"
    "                     given), separated by commas (default: one, of --size)\n"
    "  --shape NAME       the polytope (default tesseract), by a name tesra takes:\n"
    "                     %s\n"
    "  --mode wire|opaque the wire frame or opaque shaded faces (default wire)\n"
    "  --turn3d on|off    turn the projected 3-D image (default on)\n"
    "  --step DEG         the 4-D step in degrees per frame, 0 to 360 (default 0.5;\n"
    "                     the saver's -speed 0 to 11 picks one of 0, 0.125, 0.25,\n"
    "                     0.5, 1, 2, 3, 4, 5, 6, 8 and 9)\n"
    "  --frames N,M,...   the frame numbers to save, counting from 1 (default 1)\n"
    "  --count N          save frames 1 to N\n"
    "  --seed N           the seed of the random rotation planes, 0 to 2147483647\n"
    "                     (default: from the clock and the process)\n"
    "  --out PREFIX       PNG names PREFIX-NNNNN.png (default \"frame\"); a PREFIX\n"
    "                     that ends in / or names a folder puts frame-NNNNN.png\n"
    "                     in it\n"
    "  --ps FILE          write the wire frame of the last frame as PostScript; with\n"
    "                     none of --out, --count and --frames, no PNG is written\n"
    "  --help, -h         print this text and exit\n"
    "  --version          print the version and exit\n"
    "\n"
    "Exit status: 0 when every file asked for was written, 1 when one could not\n"
    "be, 2 for a wrong option.\n"
    "Example: tesra-render --shape 24-cell --mode opaque --count 50 --out shots/\n";

// The usage text is itself the printf format, and its single %s receives the shape names. A
// literal percent sign added to that text must be written as %%.
void PrintUsage(FILE* to) {
  std::fprintf(to, kUsage, render::ShapeNameList().c_str());
}

// Returns the status for a wrong command line, so that Parse can report and leave in one return
// statement. The text goes to stderr, while --help prints it to stdout.
int Usage(const std::string& why) {
  std::fprintf(stderr, "tesra-render: %s\n", why.c_str());
  PrintUsage(stderr);
  return 2;
}

// Accepts a whole decimal number from low to high, both included. *value is written only on
// success.
bool ParseInt(const char* text, int low, int high, int* value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  // end == text means that no digits were read, as for an empty string; a character left at end
  // means trailing text, so "12x" is refused.
  if (end == text || *end != '\0' || v < low || v > high) return false;
  *value = static_cast<int>(v);
  return true;
}

// Adds to the set without clearing it, so several --frames and --count options combine. "3,1,3"
// gives frames 1 and 3, while "1,,2" fails because the empty item is no number.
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
  // 96 dpi stands unless an @DPI part overwrites it. used counts the characters matched so far,
  // for the check that nothing follows.
  int w = 0, h = 0, x = 0, y = 0, dpi = 96, used = 0;
  char sx = 0, sy = 0;
  // %n stores the number of characters read but is not counted in the result, hence 6 for seven
  // conversions. "1920x1080-1920+0@120" gives w 1920, h 1080, sx '-', x 1920, sy '+', y 0 and used
  // 16.
  if (std::sscanf(text.c_str(), "%dx%d%c%d%c%d%n", &w, &h, &sx, &x, &sy, &y, &used) != 6)
    return false;
  if ((sx != '+' && sx != '-') || (sy != '+' && sy != '-')) return false;
  // With no text left, used equals the string's size, where a std::string yields '\0', so the test
  // is simply false.
  if (text[used] == '@') {
    int more = 0;
    if (std::sscanf(text.c_str() + used + 1, "%d%n", &dpi, &more) != 1) return false;
    // One for the @ and the rest for the digits: in the example 16 + 1 + 3 = 20, the length of the
    // whole text.
    used += 1 + more;
  }
  if (static_cast<size_t>(used) != text.size()) return false;
  if (w < 1 || h < 1 || w > 16384 || h > 16384 || x > 32768 || y > 32768 || dpi < 24 || dpi > 960)
    return false;
  // %c took the sign away from the number, so it is applied here. The example's rectangle becomes
  // left -1920, top 0, right 0, bottom 1080.
  if (sx == '-') x = -x;
  if (sy == '-') y = -y;
  m->rect = {x, y, x + w, y + h};
  m->dpi = dpi;
  return true;
}

bool ParseMonitors(const std::string& list, Settings* s) {
  // getline yields no empty item after a final comma, so a trailing comma has to be refused here.
  if (list.empty() || list.back() == ',') return false;
  std::stringstream in(list);
  std::string item;
  // A later --monitors replaces the earlier list instead of extending it.
  s->monitors.clear();
  while (std::getline(in, item, ',')) {
    platform::headless::Monitor m;
    if (!ParseMonitor(item, &m)) return false;
    s->monitors.push_back(m);
  }
  if (s->monitors.empty()) return false;
  // The union starts from the first monitor and not from zeros, so a layout away from the origin
  // is not stretched to include it. 1920x1080+0+0 with 1280x1024-1280+0 spans -1280 to 1920, a
  // picture of 3200x1080.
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

// Returns -1 when the arguments are good, else the exit status.
int Parse(int argc, char** argv, Settings* s) {
  bool framesGiven = false, outGiven = false;
  for (int i = 1; i < argc; ++i) {
    const tools::ToolArg a = tools::ReadToolArg(argv[i]);
    if (!a.option)
      return Usage(std::string("unexpected \"") + argv[i] + "\": every option starts with - or --");
    const std::string& arg = a.name;
    // --help and --version end the parse at once, so options after them are not checked.
    if (arg == "help" || arg == "h") {
      PrintUsage(stdout);
      return 0;
    }
    if (arg == "version") {
      std::printf("tesra-render %s\n", TESRA_VERSION);
      return 0;
    }
    if (arg == "preview") {
      if (a.inlineValue) return Usage("--preview takes no value");
      s->width = 152;
      s->height = 112;
      continue;
    }
    const bool known = arg == "size" || arg == "monitors" || arg == "shape" || arg == "mode" ||
                       arg == "turn3d" || arg == "step" || arg == "frames" || arg == "count" ||
                       arg == "seed" || arg == "out" || arg == "ps";
    // Tested ahead of the unknown-option message, so that users of the saver's option are told its
    // counterpart here.
    if (arg == "speed")
      return Usage(std::string(argv[i]) +
                   ": the 4-D step is --step DEG here, in degrees per frame");
    if (!known) return Usage(std::string("unknown option ") + argv[i]);
    if (!a.inlineValue && i + 1 >= argc) return Usage(std::string(argv[i]) + " needs a value");
    // Stepping i past the value keeps the loop from reading it as an option. The next argument is
    // taken even if it starts with a dash.
    const std::string v = a.inlineValue ? a.value : std::string(argv[++i]);
    const char* value = v.c_str();
    if (arg == "size") {
      int w, h;
      const size_t x = v.find('x');
      // The split is at the first x, so "640x480x2" fails on its second part, "480x2". Settings
      // changes only after both numbers have passed.
      if (x == std::string::npos || !ParseInt(v.substr(0, x).c_str(), 1, 16384, &w) ||
          !ParseInt(v.substr(x + 1).c_str(), 1, 16384, &h)) {
        return Usage("--size takes WIDTHxHEIGHT, each 1 to 16384");
      }
      s->width = w;
      s->height = h;
    } else if (arg == "monitors") {
      if (!ParseMonitors(v, s))
        return Usage("--monitors takes WxH+X+Y[@DPI],... with a virtual screen of at most 16384");
    } else if (arg == "shape") {
      if (!render::ShapeFromName(v, &s->shape))
        return Usage("unknown shape \"" + v + "\" (one of " + render::ShapeNameList() + ")");
    } else if (arg == "mode") {
      if (v != "wire" && v != "opaque") return Usage("--mode takes wire or opaque");
      s->opaque = v == "opaque";
    } else if (arg == "turn3d") {
      if (v != "on" && v != "off") return Usage("--turn3d takes on or off");
      s->turn3d = v == "on";
    } else if (arg == "step") {
      // The saver's steps all divide 360, which its turn relies on.
      char* end = nullptr;
      s->speed = std::strtod(value, &end);
      // Written as a negated range because strtod also accepts "nan", for which both comparisons
      // are false.
      if (end == value || *end != '\0' || !(s->speed >= 0 && s->speed <= 360)) {
        return Usage("--step takes degrees from 0 to 360");
      }
    } else if (arg == "frames") {
      if (!ParseFrames(v, &s->frames))
        return Usage("--frames takes frame numbers from 1, as N,M,...");
      framesGiven = true;
    } else if (arg == "count") {
      int n;
      if (!ParseInt(value, 1, 100000, &n)) return Usage("--count takes 1 to 100000");
      for (int f = 1; f <= n; ++f) s->frames.insert(f);
      framesGiven = true;
    } else if (arg == "seed") {
      int seed;
      if (!ParseInt(value, 0, 2147483647, &seed)) return Usage("--seed takes 0 to 2147483647");
      s->seeded = true;
      s->seed = static_cast<unsigned>(seed);
    } else if (arg == "out") {
      if (v.empty()) return Usage("--out needs a prefix");
      s->out = v;
      outGiven = true;
    } else if (arg == "ps") {
      if (v.empty()) return Usage("--ps needs a file name");
      s->ps = v;
    }
  }
  // Only the PostScript was asked for: no PNG.
  s->png = s->ps.empty() || framesGiven || outGiven;
  // This follows the choice of png, which depends on whether frames were asked for. It also
  // ensures main finds a last frame, even when only PostScript is wanted.
  if (s->frames.empty()) s->frames.insert(1);
  // A prefix that names a folder: the frames go into it as frame-NNNNN.png.
  std::error_code error;
  // Only a prefix the user gave is looked up, so the default "frame" stays as it is even beside a
  // folder of that name. "shots/" and an existing folder "shots" both become "shots/frame". The
  // error argument makes a failed lookup count as no folder instead of throwing; back() is valid
  // because --out refuses an empty value.
  if (outGiven && (s->out.back() == '/' || std::filesystem::is_directory(s->out, error)))
    s->out += std::string(s->out.back() == '/' ? "" : "/") + "frame";
  return -1;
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
    // Read after SetMonitors, since the origin belongs to the layout just set. Subtracting it
    // moves the top left corner of the virtual screen to 0,0: with an origin of -1280, a monitor
    // from 0 to 1920 becomes 1280 to 3200 in the client area.
    const int x0 = GetSystemMetrics(SM_XVIRTUALSCREEN), y0 = GetSystemMetrics(SM_YVIRTUALSCREEN);
    for (const platform::headless::Monitor& m : s.monitors) {
      // The last member is the scale relative to 96 dpi, so 120 dpi gives 1.25.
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
  // Parse returns -1 to go on, so status 0 from --help or --version also ends the program here.
  if (const int status = Parse(argc, argv, &s); status >= 0) return status;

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
  render::StartStill = true;  // --step 0 is a still picture, as the saver's -speed 0
  // A given seed gives the start pose and the planes of the whole run, so
  // that they repeat from run to run; without one the first frame seeds the
  // generator from the clock and starts from the fixed pose.
  if (s.seeded) render::StartFromSeed(s.seed);

  const int last = *s.frames.rbegin();
  // DrawIt takes no frame number, so the frames before a wanted one are drawn too: --frames 2,5
  // draws five and saves two. With PNG off the loop still runs, as the PostScript needs the last
  // frame.
  for (int frame = 1; frame <= last; ++frame) {
    render::DrawIt(window);
    if (!s.png || !s.frames.count(frame)) continue;
    char name[32];
    // Five digits are a minimum width: frame 7 gives "-00007.png" and frame 100000 gives
    // "-100000.png". The largest number accepted, 10000000, fits the buffer with room left.
    std::snprintf(name, sizeof name, "-%05d.png", frame);
    const std::string path = s.out + name;
    tools::OutputFile png(path);
    // The steps must run in this order, and the first failure stops the chain, leaving its errno
    // for the message.
    if (!png.Begin() || !platform::headless::SaveWindowPng(window, png.WritePath()) ||
        !png.Commit()) {
      // errno is used before Terminate, which could change it.
      std::fprintf(stderr, "tesra-render: %s\n", tools::CannotWrite(path, errno).c_str());
      render::Terminate();
      return 1;
    }
    // Printed only after Commit has succeeded, so a file that failed is not listed.
    std::printf("%s\n", path.c_str());
  }

  int status = 0;
  if (!s.ps.empty()) {
    // Opaque frames choose no pens; classify the last frame as a wire frame.
    if (render::Opaque) {
      render::Opaque = false;
      render::Classify(render::Polytope);
    }
    tools::OutputFile ps(s.ps);
    if (ps.Begin() && tesra_render::WriteWireFramePs(ps.WritePath()) && ps.Commit()) {
      std::printf("%s\n", s.ps.c_str());
    } else {
      std::fprintf(stderr, "tesra-render: %s\n", tools::CannotWrite(s.ps, errno).c_str());
      // Unlike a failed PNG, this does not return at once: the cleanup below runs and the status
      // is reported at the end.
      status = 1;
    }
  }
  render::Terminate();
  DestroyWindow(window);
  // The names printed are what a script reads to find the files.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "tesra-render: %s\n",
                 tools::CannotWrite("the standard output", errno).c_str());
    status = 1;
  }
  return status;
}
