// tesra-ps: writes a PostScript page with a wire-frame figure seen in
// perspective through a viewing context, so that the context's camera,
// clipping and line output can be looked at.
//
//   tesra-ps [-figure cube|octahedron] [-turn DEGREES] OUTPUT.ps
//
// Options take one dash or two, and a value after them or after "=".
// The figure stands on a grid that reaches past the window and behind the
// eye, so the page also shows lines cut at the window's edges and at the near
// plane.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/ToolArgs.h"
#include "tools/common/OutputFile.h"
#include "view3d/view3d.h"

namespace {

using view3d::Context;
using view3d::Point3;
using view3d::Vector3;

struct Edge {
  Point3 a, b;
  double red, green, blue;
};

// The cube (±1)³, its edges coloured by the axis they run along.
std::vector<Edge> Cube() {
  const double colour[3][3] = {{0.85, 0.1, 0.1}, {0.1, 0.6, 0.1}, {0.1, 0.2, 0.9}};
  std::vector<Edge> edges;
  for (int axis = 0; axis < 3; ++axis)
    for (int k = 0; k < 4; ++k) {
      double p[3], q[3];
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      p[axis] = -1;
      q[axis] = 1;
      p[u] = q[u] = (k & 1) ? 1 : -1;
      p[v] = q[v] = (k & 2) ? 1 : -1;
      edges.push_back({Point3(p[0], p[1], p[2]), Point3(q[0], q[1], q[2]), colour[axis][0],
                       colour[axis][1], colour[axis][2]});
    }
  return edges;
}

// The octahedron with vertices ±1.25·eᵢ, lifted to stand on the floor;
// upper edges warm, lower edges cool, the equator dark.
std::vector<Edge> Octahedron() {
  const double r = 1.25, y = r - 1;
  const Point3 top(0, y + r, 0), bottom(0, y - r, 0);
  const Point3 ring[4] = {{r, y, 0}, {0, y, r}, {-r, y, 0}, {0, y, -r}};
  std::vector<Edge> edges;
  for (int k = 0; k < 4; ++k) {
    edges.push_back({top, ring[k], 0.9, 0.4, 0.1});
    edges.push_back({bottom, ring[k], 0.1, 0.4, 0.9});
    edges.push_back({ring[k], ring[(k + 1) % 4], 0.2, 0.2, 0.2});
  }
  return edges;
}

#ifndef TESRA_VERSION
#define TESRA_VERSION "unknown"
#endif

const char kUsage[] =
    "Usage: tesra-ps [OPTION]... OUTPUT.ps\n"
    "Writes a PostScript drawing of a wire-frame figure in perspective.\n"
    "\n"
    "  --figure cube|octahedron  the figure to draw (default cube)\n"
    "  --turn DEGREES            turn it about its vertical axis (default 0)\n"
    "  --help, -h                print this text and exit\n"
    "  --version                 print the version and exit\n"
    "\n"
    "Exit status: 0 when the file was written, 1 when it could not be, 2 for a\n"
    "wrong command line.\n"
    "Example: tesra-ps --figure octahedron --turn 30 octahedron.ps\n";

int Usage(const std::string& why) {
  std::fprintf(stderr, "tesra-ps: %s\n%s", why.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string figure = "cube";
  double turn = 0;
  const char* output = nullptr;
  for (int i = 1; i < argc; ++i) {
    const tools::ToolArg a = tools::ReadToolArg(argv[i]);
    if (!a.option) {
      if (output) return Usage(std::string("more than one output file: \"") + argv[i] + "\"");
      output = argv[i];
      continue;
    }
    if (a.name == "help" || a.name == "h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a.name == "version") {
      std::printf("tesra-ps %s\n", TESRA_VERSION);
      return 0;
    }
    if (a.name != "figure" && a.name != "turn")
      return Usage(std::string("unknown option ") + argv[i]);
    if (!a.inlineValue && i + 1 >= argc) return Usage(std::string(argv[i]) + " needs a value");
    const std::string value = a.inlineValue ? a.value : std::string(argv[++i]);
    if (a.name == "figure") {
      figure = value;
      if (figure != "cube" && figure != "octahedron")
        return Usage("unknown figure \"" + figure + "\" (cube or octahedron)");
    } else {
      char* end = nullptr;
      turn = std::strtod(value.c_str(), &end);
      if (end == value.c_str() || *end != '\0' || !std::isfinite(turn))
        return Usage("--turn takes an angle in degrees, not \"" + value + "\"");
    }
  }
  if (!output) return Usage("no output file");

  // Declared first, so that the context has closed the file when the
  // temporary file of a failed write is removed.
  tools::OutputFile out(output);
  Context c;
  c.from = Point3(3, 2.5, 4.5);
  c.at = Point3(0, -0.75, 0);  // a little below the centre, to show more floor
  c.Set();
  c.distance = 2;
  c.nearDist = 0.5;
  c.SetWindow(-1, -1, 1, 1);
  c.SetViewport(56, 146, 556, 646);  // a 500-point square in the middle of the page
  c.Rotate(Vector3(0, 1, 0), turn * std::acos(-1.0) / 180);

  if (!out.Begin() || !c.Open(out.WritePath().c_str())) {
    std::fprintf(stderr, "tesra-ps: cannot create %s: %s\n", output, std::strerror(errno));
    return 1;
  }

  // The floor: a grid on y = −1, under the figure, wider than the view and reaching behind
  // the eye. It turns with the figure, as the world transform applies to both.
  c.SetRgb(0.7, 0.7, 0.7);
  for (int k = -8; k <= 8; ++k) {
    c.MoveTo(Point3(k, -1, -8));
    c.LineTo(Point3(k, -1, 8));
    c.MoveTo(Point3(-8, -1, k));
    c.LineTo(Point3(8, -1, k));
  }
  c.Stroke();

  for (const Edge& e : figure == "cube" ? Cube() : Octahedron()) {
    c.SetRgb(e.red, e.green, e.blue);
    c.MoveTo(e.a);
    c.LineTo(e.b);
    c.Stroke();  // one stroke per edge, so that each keeps its own colour
  }
  if (!c.Close() || !out.Commit()) {
    std::fprintf(stderr, "tesra-ps: %s\n", tools::CannotWrite(output, errno).c_str());
    return 1;
  }
  return 0;
}
