// Sections: the scratch kept between frames; the grid of screen cells that
// finds the crossing pairs; the depth order of the pairs as a graph, sorted
// through its strongly connected components.
#include "render/EdgeOrder.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "render/Scene.h"

namespace render {

namespace {

// A middle edge as the pair tests read it: its vertices, the device points
// and eye depths of its two ends, and its box on the screen, side by side.
struct Segment {
  int edge, v0, v1;
  double x0, y0, x1, y1;  // device points, first and second end
  double z0, z1;          // eye z of the two ends
  double left, right, low, up;
};

// Kept between frames, so that a frame allocates nothing once the largest
// sizes have been seen. Edges of the middle pass are known by their rank,
// their place in the last frame's order.
struct Scratch {
  std::vector<Segment> segment;           // by rank
  std::vector<double> lengths;            // scratch of the cell size
  std::vector<int> cellStart, cellRanks;  // ranks in each grid cell
  std::vector<int> arcFrom, arcTo;        // farther rank to nearer rank
  std::vector<int> succStart, succ;       // the arcs by their first rank
  std::vector<int> index, lowLink, callNext, stack, calls;
  std::vector<char> onStack;
  std::vector<int> components, next;
};
Scratch s;

// Grid cells along the median edge.
constexpr double kCellsPerEdge = 2;

bool Middle(HPEN pen) {
  return pen == PenFront || pen == PenBack;
}

// The middle edges in the last frame's order.
void CollectEdges(const polytope::PComplex& complex) {
  const polytope::FaceList& edges = complex.faceLists[1];
  s.segment.clear();
  for (int e : EdgeOrder) {
    if (!Middle(EdgePen[e])) continue;
    const polytope::Face& edge = edges.faces[e];
    Segment g;
    g.edge = e;
    g.v0 = edge.facets[0].face->base;
    g.v1 = edge.facets[1].face->base;
    const linalg::Column &p = Device2.vertices[g.v0], &q = Device2.vertices[g.v1];
    g.x0 = p[0];
    g.y0 = p[1];
    g.x1 = q[0];
    g.y1 = q[1];
    g.z0 = Projected3.vertices[g.v0][2];
    g.z1 = Projected3.vertices[g.v1][2];
    g.left = std::min(g.x0, g.x1);
    g.right = std::max(g.x0, g.x1);
    g.low = std::min(g.y0, g.y1);
    g.up = std::max(g.y0, g.y1);
    s.segment.push_back(g);
  }
}

// FindCloser's crossing test on two segments: false when they do not cross
// (or one is a point, or they are parallel); else the eye z of each at the
// crossing and the crossing's place along a. The same arithmetic, so that
// both orderings see the same crossings.
inline bool Cross(const Segment& a, const Segment& b, double* za, double* zb, double* along) {
  const double ax = a.x1 - a.x0, ay = a.y1 - a.y0;
  const double bx = b.x1 - b.x0, by = b.y1 - b.y0;
  if (!(ax * ax + ay * ay > 0) || !(bx * bx + by * by > 0)) return false;
  const double cx = b.x0 - a.x0, cy = b.y0 - a.y0;
  const double det = ay * bx - ax * by;
  if (det == 0) return false;
  const double sa = (bx * cy - by * cx) / det;
  const double tb = (ax * cy - ay * cx) / det;
  if (sa < 0 || sa > 1 || tb < 0 || tb > 1) return false;
  *za = a.z0 * (1 - sa) + a.z1 * sa;
  *zb = b.z0 * (1 - tb) + b.z1 * tb;
  *along = sa;
  return true;
}

// The grid over the middle edges' bounding box, in square cells.
struct Grid {
  double minX, minY, size, perSize;
  int columns, rows;
  int Column(double x) const {
    return std::max(0, std::min(columns - 1, int((x - minX) * perSize)));
  }
  int Row(double y) const { return std::max(0, std::min(rows - 1, int((y - minY) * perSize))); }
};

// Calls visit(cell) for every grid cell the edge of rank r passes through,
// column by column, and a hair beyond, so that any point the crossing test
// computes on the edge lies in a cell visited.
template <typename Visit>
void ForCells(const Grid& grid, const Segment& g, Visit visit) {
  constexpr double kHair = 1e-6;
  double x0 = g.x0, y0 = g.y0, x1 = g.x1, y1 = g.y1;
  if (x1 < x0) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const double slope = x1 > x0 ? (y1 - y0) / (x1 - x0) : 0;
  const int first = grid.Column(x0 - kHair), last = grid.Column(x1 + kHair);
  for (int c = first; c <= last; ++c) {
    double ya = y0, yb = y1;
    if (x1 > x0) {
      const double xa = std::max(x0, grid.minX + c * grid.size);
      const double xb = std::min(x1, grid.minX + (c + 1) * grid.size);
      ya = y0 + (xa - x0) * slope;
      yb = y0 + (xb - x0) * slope;
    }
    if (yb < ya) std::swap(ya, yb);
    const int top = grid.Row(yb + kHair);
    for (int row = grid.Row(ya - kHair); row <= top; ++row) visit(row * grid.columns + c);
  }
}

// The crossing pairs, each as an arc from the farther edge to the nearer.
// Each edge goes into every grid cell it passes through, and a pair is
// tested in each cell the two share, but kept only in the cell that holds
// their crossing, so that it counts once.
void FindArcs() {
  const int n = static_cast<int>(s.segment.size());
  s.arcFrom.clear();
  s.arcTo.clear();
  if (n < 2) return;
  Grid grid;
  grid.minX = s.segment[0].left;
  grid.minY = s.segment[0].low;
  double maxX = s.segment[0].right, maxY = s.segment[0].up;
  s.lengths.clear();
  for (const Segment& g : s.segment) {
    grid.minX = std::min(grid.minX, g.left);
    maxX = std::max(maxX, g.right);
    grid.minY = std::min(grid.minY, g.low);
    maxY = std::max(maxY, g.up);
    s.lengths.push_back(std::max(g.right - g.left, g.up - g.low));
  }
  // Cells a fraction of the median edge long keep the pairs tested close to
  // the pairs that cross, at a few cells per edge. The median, not the mean:
  // the far cells project small and crowd the middle of the picture with
  // short edges, which cells the size of the long outer edges would hold by
  // the hundred.
  std::nth_element(s.lengths.begin(), s.lengths.begin() + n / 2, s.lengths.end());
  grid.size = std::max(2.0, s.lengths[n / 2] / kCellsPerEdge);
  for (;;) {
    grid.columns = static_cast<int>((maxX - grid.minX) / grid.size) + 1;
    grid.rows = static_cast<int>((maxY - grid.minY) / grid.size) + 1;
    if (static_cast<long>(grid.columns) * grid.rows <= 16L * n + 64) break;
    grid.size *= 1.5;
  }
  grid.perSize = 1 / grid.size;

  s.cellStart.assign(static_cast<size_t>(grid.columns) * grid.rows + 1, 0);
  for (const Segment& g : s.segment) ForCells(grid, g, [](int cell) { ++s.cellStart[cell + 1]; });
  for (size_t c = 1; c < s.cellStart.size(); ++c) s.cellStart[c] += s.cellStart[c - 1];
  s.cellRanks.resize(s.cellStart.back());
  s.next.assign(s.cellStart.begin(), s.cellStart.end() - 1);
  for (int r = 0; r < n; ++r)
    ForCells(grid, s.segment[r], [r](int cell) { s.cellRanks[s.next[cell]++] = r; });

  const int cells = grid.columns * grid.rows;
  for (int cell = 0; cell < cells; ++cell) {
    const int end = s.cellStart[cell + 1];
    for (int i = s.cellStart[cell]; i < end; ++i) {
      const int a = s.cellRanks[i];
      const Segment& ga = s.segment[a];
      for (int j = i + 1; j < end; ++j) {
        const int b = s.cellRanks[j];
        const Segment& gb = s.segment[b];
        if (ga.left > gb.right || gb.left > ga.right || ga.low > gb.up || gb.low > ga.up) continue;
        // Edges with a common vertex meet there at one depth.
        if (ga.v0 == gb.v0 || ga.v0 == gb.v1 || ga.v1 == gb.v0 || ga.v1 == gb.v1) continue;
        double za, zb, along;
        if (!Cross(ga, gb, &za, &zb, &along)) continue;
        const double x = ga.x0 + along * (ga.x1 - ga.x0), y = ga.y0 + along * (ga.y1 - ga.y0);
        if (grid.Row(y) * grid.columns + grid.Column(x) != cell) continue;
        // The eye looks along -z: the smaller z is the farther point.
        if (zb < za) {
          s.arcFrom.push_back(b);
          s.arcTo.push_back(a);
        } else if (za < zb) {
          s.arcFrom.push_back(a);
          s.arcTo.push_back(b);
        }
      }
    }
  }
}

// The strongly connected components of the arcs (Tarjan's algorithm, with an
// explicit call stack), appended to s.components. A component is completed
// after every component its arcs reach, so the list runs from the nearest
// edges to the farthest.
void Components(int n) {
  s.succStart.assign(n + 1, 0);
  for (int from : s.arcFrom) ++s.succStart[from + 1];
  for (int r = 0; r < n; ++r) s.succStart[r + 1] += s.succStart[r];
  s.succ.resize(s.arcTo.size());
  s.next.assign(s.succStart.begin(), s.succStart.end() - 1);
  for (size_t i = 0; i < s.arcFrom.size(); ++i) s.succ[s.next[s.arcFrom[i]]++] = s.arcTo[i];

  s.index.assign(n, -1);
  s.lowLink.assign(n, 0);
  s.callNext.assign(n, 0);
  s.onStack.assign(n, 0);
  s.stack.clear();
  s.calls.clear();
  s.components.clear();
  int counter = 0;
  const auto visit = [&](int v) {
    s.index[v] = s.lowLink[v] = counter++;
    s.stack.push_back(v);
    s.onStack[v] = 1;
    s.calls.push_back(v);
    s.callNext[v] = s.succStart[v];
  };
  for (int root = 0; root < n; ++root) {
    if (s.index[root] >= 0) continue;
    visit(root);
    while (!s.calls.empty()) {
      const int v = s.calls.back();
      if (s.callNext[v] < s.succStart[v + 1]) {
        const int w = s.succ[s.callNext[v]++];
        if (s.index[w] < 0) {
          visit(w);
        } else if (s.onStack[w]) {
          s.lowLink[v] = std::min(s.lowLink[v], s.index[w]);
        }
        continue;
      }
      s.calls.pop_back();
      if (!s.calls.empty()) {
        const int u = s.calls.back();
        s.lowLink[u] = std::min(s.lowLink[u], s.lowLink[v]);
      }
      if (s.lowLink[v] != s.index[v]) continue;
      // v is the root of a component: its members are on the stack above
      // it. They are kept in rank order, the last frame's, to keep the
      // picture steady where a cycle allows no right order.
      const size_t first = s.components.size();
      int w;
      do {
        w = s.stack.back();
        s.stack.pop_back();
        s.onStack[w] = 0;
        s.components.push_back(w);
      } while (w != v);
      std::sort(s.components.begin() + first, s.components.end(), std::greater<int>());
    }
  }
}

}  // namespace

void OrderCrossingEdges(const polytope::PComplex& complex) {
  CollectEdges(complex);
  FindArcs();
  const int n = static_cast<int>(s.segment.size());
  Components(n);
  // Farthest first: the component list read backwards (each component was
  // stored in falling rank, so it reads in rising rank), then the edges of
  // the other passes in their last order.
  s.next.clear();
  for (auto r = s.components.rbegin(); r != s.components.rend(); ++r)
    s.next.push_back(s.segment[*r].edge);
  for (int e : EdgeOrder) {
    if (!Middle(EdgePen[e])) s.next.push_back(e);
  }
  std::copy(s.next.begin(), s.next.end(), EdgeOrder.begin());
}

}  // namespace render
