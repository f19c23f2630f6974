// Sections: the scratch kept between frames; the grid of screen cells that
// finds the crossing pairs; the depth order of the pairs as a graph, sorted
// through its strongly connected components.
#include "render/EdgeOrder.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "render/Classify.h"
#include "render/Scene.h"

namespace render {

namespace {

// Kept between frames, so that a frame allocates nothing once the largest
// sizes have been seen. Edges of the middle pass are known by their rank,
// their place in the last frame's order.
struct Scratch {
  std::vector<int> edge;                     // edge number of each rank
  std::vector<int> v0, v1;                   // its vertices
  std::vector<double> left, right, low, up;  // its box on the screen
  std::vector<int> cellStart, cellRanks;     // ranks in each grid cell
  std::vector<int> arcFrom, arcTo;           // farther rank to nearer rank
  std::vector<int> succStart, succ;          // the arcs by their first rank
  std::vector<int> index, lowLink, callNext, stack, calls;
  std::vector<char> onStack;
  std::vector<int> components, next;
};
Scratch s;

bool Middle(HPEN pen) {
  return pen == PenFront || pen == PenBack;
}

// The middle edges in the last frame's order, with their boxes.
void CollectEdges(const polytope::PComplex& complex) {
  const polytope::FaceList& edges = complex.faceLists[1];
  s.edge.clear();
  s.v0.clear();
  s.v1.clear();
  s.left.clear();
  s.right.clear();
  s.low.clear();
  s.up.clear();
  for (int e : EdgeOrder) {
    if (!Middle(EdgePen[e])) continue;
    const polytope::Face& edge = edges.faces[e];
    const int a = edge.facets[0].face->base, b = edge.facets[1].face->base;
    const linalg::Column &p = Device2.vertices[a], &q = Device2.vertices[b];
    s.edge.push_back(e);
    s.v0.push_back(a);
    s.v1.push_back(b);
    s.left.push_back(std::min(p[0], q[0]));
    s.right.push_back(std::max(p[0], q[0]));
    s.low.push_back(std::min(p[1], q[1]));
    s.up.push_back(std::max(p[1], q[1]));
  }
}

// The crossing pairs, each as an arc from the farther edge to the nearer.
// Each edge goes into every grid cell its box touches; a pair is tested only
// in the cell that holds the low corner of the overlap of their boxes, so
// no pair is tested twice.
void FindArcs(const polytope::PComplex& complex) {
  const polytope::FaceList& edges = complex.faceLists[1];
  const int n = static_cast<int>(s.edge.size());
  s.arcFrom.clear();
  s.arcTo.clear();
  if (n < 2) return;
  double minX = s.left[0], maxX = s.right[0], minY = s.low[0], maxY = s.up[0], extent = 0;
  for (int r = 0; r < n; ++r) {
    minX = std::min(minX, s.left[r]);
    maxX = std::max(maxX, s.right[r]);
    minY = std::min(minY, s.low[r]);
    maxY = std::max(maxY, s.up[r]);
    extent += std::max(s.right[r] - s.left[r], s.up[r] - s.low[r]);
  }
  // Cells about as large as an edge's box keep each edge in a few cells and
  // each cell to a few edges; their number stays of the order of the edges'.
  double size = std::max(2.0, extent / n);
  int columns, rows;
  for (;;) {
    columns = static_cast<int>((maxX - minX) / size) + 1;
    rows = static_cast<int>((maxY - minY) / size) + 1;
    if (static_cast<long>(columns) * rows <= 4L * n + 64) break;
    size *= 1.5;
  }
  const auto column = [&](double x) { return std::min(columns - 1, int((x - minX) / size)); };
  const auto row = [&](double y) { return std::min(rows - 1, int((y - minY) / size)); };

  s.cellStart.assign(static_cast<size_t>(columns) * rows + 1, 0);
  for (int r = 0; r < n; ++r) {
    for (int y = row(s.low[r]); y <= row(s.up[r]); ++y) {
      for (int x = column(s.left[r]); x <= column(s.right[r]); ++x)
        ++s.cellStart[y * columns + x + 1];
    }
  }
  for (size_t c = 1; c < s.cellStart.size(); ++c) s.cellStart[c] += s.cellStart[c - 1];
  s.cellRanks.resize(s.cellStart.back());
  s.next.assign(s.cellStart.begin(), s.cellStart.end() - 1);
  for (int r = 0; r < n; ++r) {
    for (int y = row(s.low[r]); y <= row(s.up[r]); ++y) {
      for (int x = column(s.left[r]); x <= column(s.right[r]); ++x)
        s.cellRanks[s.next[y * columns + x]++] = r;
    }
  }

  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      const int cell = y * columns + x;
      for (int i = s.cellStart[cell]; i < s.cellStart[cell + 1]; ++i) {
        const int a = s.cellRanks[i];
        for (int j = i + 1; j < s.cellStart[cell + 1]; ++j) {
          const int b = s.cellRanks[j];
          if (s.left[a] > s.right[b] || s.left[b] > s.right[a] || s.low[a] > s.up[b] ||
              s.low[b] > s.up[a])
            continue;
          if (column(std::max(s.left[a], s.left[b])) != x || row(std::max(s.low[a], s.low[b])) != y)
            continue;
          // Edges with a common vertex meet there at one depth.
          if (s.v0[a] == s.v0[b] || s.v0[a] == s.v1[b] || s.v1[a] == s.v0[b] || s.v1[a] == s.v1[b])
            continue;
          double za, zb;
          if (!CrossingDepths(Projected3.vertices, Device2.vertices, &edges.faces[s.edge[a]],
                              &edges.faces[s.edge[b]], &za, &zb))
            continue;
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
  FindArcs(complex);
  const int n = static_cast<int>(s.edge.size());
  Components(n);
  // Farthest first: the component list read backwards (each component was
  // stored in falling rank, so it reads in rising rank), then the edges of
  // the other passes in their last order.
  s.next.clear();
  for (auto r = s.components.rbegin(); r != s.components.rend(); ++r) s.next.push_back(s.edge[*r]);
  for (int e : EdgeOrder) {
    if (!Middle(EdgePen[e])) s.next.push_back(e);
  }
  std::copy(s.next.begin(), s.next.end(), EdgeOrder.begin());
}

}  // namespace render
