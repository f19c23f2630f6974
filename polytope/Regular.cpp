// The cross-polytopes and the regular 4-polytopes without a cube or simplex
// shape: the n-orthoplex (the 16-cell for n = 4), the 24-cell, the 120-cell
// and the 600-cell.
//
// Contents:
//   CrossPolytope  faces named by their vertex sets, numbered like the
//                  simplex's, so facets are found by rank.
//   Hull           the face lattice of a convex 4-polytope from its vertices
//                  and the directions of its cells' centres: edges by their
//                  length, cells by supporting hyperplanes, 2-faces as the
//                  meets of two cells, each 2-face's edges in order round it.
//   Coordinates    the 24-cell, the 600-cell (the unit icosians) and the
//                  120-cell (the 600-cell's cell centres, its dual).
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <new>
#include <vector>

#include "numeric/Gamma.h"
#include "polytope/Colex.h"
#include "polytope/Combo.h"
#include "polytope/Failure.h"
#include "polytope/PComplex.h"

namespace polytope {

namespace {

using Point = std::array<double, 4>;

[[noreturn]] void Refuse(const char* text) {
  std::printf("%s", text);
  std::exit(0);
}

double Dot(const Point& a, const Point& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

double Distance2(const Point& a, const Point& b) {
  double s = 0;
  for (int r = 0; r < 4; ++r) s += (a[r] - b[r]) * (a[r] - b[r]);
  return s;
}

// The bare incidences of a 4-polytope, all faces named by numbers.
struct Lattice {
  std::vector<std::array<int, 2>> edges;  // end points, lower number first
  std::vector<std::vector<int>> faces;    // edge numbers in order round the face
  std::vector<std::vector<int>> cells;    // 2-face numbers in list order
};

// Finds the face lattice of the convex hull of `points`, whose cells have
// their centres in the directions `centres` (one per cell, in the order the
// cells are to get). Ends the process when the counts found are not
// `expected` (vertices, edges, 2-faces, cells).
Lattice Hull(const std::vector<Point>& points, const std::vector<Point>& centres,
             const int (&expected)[4], const char* name) {
  const int v = static_cast<int>(points.size());
  double scale = 0;
  for (const Point& p : points) scale = std::max(scale, std::sqrt(Dot(p, p)));
  Lattice lattice;

  // Edges: the pairs at the shortest distance. The next distance between
  // vertices of these polytopes is far longer, so the tolerance is loose.
  double shortest = INFINITY;
  for (int a = 0; a < v; ++a) {
    for (int b = a + 1; b < v; ++b) shortest = std::min(shortest, Distance2(points[a], points[b]));
  }
  struct Neighbour {
    int vertex;
    int edge;
  };
  std::vector<std::vector<Neighbour>> adjacent(v);
  for (int a = 0; a < v; ++a) {
    for (int b = a + 1; b < v; ++b) {
      if (Distance2(points[a], points[b]) > shortest * (1 + 1e-6)) continue;
      const int e = static_cast<int>(lattice.edges.size());
      lattice.edges.push_back({a, b});
      adjacent[a].push_back({b, e});
      adjacent[b].push_back({a, e});
    }
  }

  // Cells: the vertices on the supporting hyperplane normal to each centre.
  std::vector<std::vector<int>> cellVertices;
  std::vector<std::vector<int>> cellsOf(v);
  for (const Point& u : centres) {
    double top = -INFINITY;
    for (const Point& p : points) top = std::max(top, Dot(u, p));
    const double tolerance = 1e-9 * std::sqrt(Dot(u, u)) * scale;
    const int c = static_cast<int>(cellVertices.size());
    cellVertices.emplace_back();
    for (int a = 0; a < v; ++a) {
      if (Dot(u, points[a]) < top - tolerance) continue;
      cellVertices[c].push_back(a);
      cellsOf[a].push_back(c);
    }
  }

  // 2-faces: two cells meeting in three or more vertices meet in a 2-face
  // (no three vertices of a convex polytope lie on a line, and a 2-face
  // lies in exactly two cells, so each is found once).
  const int cellCount = static_cast<int>(cellVertices.size());
  lattice.cells.assign(cellCount, {});
  std::vector<int> shared(cellCount, 0);
  std::vector<int> seen;
  std::vector<char> inFace(v, 0);
  for (int c = 0; c < cellCount; ++c) {
    seen.clear();
    for (int a : cellVertices[c]) {
      for (int d : cellsOf[a]) {
        if (d <= c) continue;
        if (shared[d]++ == 0) seen.push_back(d);
      }
    }
    std::sort(seen.begin(), seen.end());
    for (int d : seen) {
      const bool face = shared[d] >= 3;
      shared[d] = 0;
      if (!face) continue;
      std::vector<int> corners;
      std::set_intersection(cellVertices[c].begin(), cellVertices[c].end(), cellVertices[d].begin(),
                            cellVertices[d].end(), std::back_inserter(corners));
      // The face's edges in order round it, from its lowest vertex towards
      // that vertex's lower-numbered neighbour in the face.
      for (int a : corners) inFace[a] = 1;
      std::vector<int> round;
      int previous = -1;
      int at = corners[0];
      do {
        int edge = -1;
        int next = -1;
        for (const Neighbour& n : adjacent[at]) {
          if (!inFace[n.vertex] || n.vertex == previous) continue;
          if (next < 0 || n.vertex < next) {
            next = n.vertex;
            edge = n.edge;
          }
        }
        if (next < 0 || round.size() > corners.size()) {
          std::printf("Error: a 2-face of the %s is not a polygon\n", name);
          std::exit(0);
        }
        round.push_back(edge);
        previous = at;
        at = next;
      } while (at != corners[0]);
      for (int a : corners) inFace[a] = 0;
      if (round.size() != corners.size()) {
        std::printf("Error: a 2-face of the %s is not a polygon\n", name);
        std::exit(0);
      }
      const int f = static_cast<int>(lattice.faces.size());
      lattice.faces.push_back(round);
      lattice.cells[c].push_back(f);
      lattice.cells[d].push_back(f);
    }
  }
  for (std::vector<int>& cell : lattice.cells) std::sort(cell.begin(), cell.end());

  const int found[4] = {v, static_cast<int>(lattice.edges.size()),
                        static_cast<int>(lattice.faces.size()), cellCount};
  for (int k = 0; k < 4; ++k) {
    if (found[k] != expected[k]) {
      std::printf("Error: the %s has %d faces of dimension %d, not %d\n", name, found[k], k,
                  expected[k]);
      std::exit(0);
    }
  }
  return lattice;
}

// Makes p the 4-complex of `points` and `lattice`, set up and checked.
void Fill(PComplex& p, const std::vector<Point>& points, const Lattice& lattice) {
  try {
    p.Init(4);
    const int v = static_cast<int>(points.size());
    p.vertices = new Vertex[v];
    p.faceLists[0].ReSize(v);
    for (int a = 0; a < v; ++a) {
      p.vertices[a] = Vertex(points[a][0], points[a][1], points[a][2], points[a][3]);
      p.faceLists[0].faces[a] = a;
    }
    FaceList& edges = p.faceLists[1];
    edges.ReSize(static_cast<int>(lattice.edges.size()));
    for (int e = 0; e < edges.count; ++e) {
      edges.faces[e].ReSize(2);
      for (int i = 0; i < 2; ++i) {
        edges.faces[e].facets[i] = Facet(&p.faceLists[0].faces[lattice.edges[e][i]], 1);
      }
    }
    const std::vector<std::vector<int>>* links[] = {&lattice.faces, &lattice.cells};
    for (int k = 2; k <= 3; ++k) {
      const std::vector<std::vector<int>>& link = *links[k - 2];
      FaceList& list = p.faceLists[k];
      list.ReSize(static_cast<int>(link.size()));
      for (int f = 0; f < list.count; ++f) {
        Face& face = list.faces[f];
        face.ReSize(static_cast<int>(link[f].size()));
        for (int i = 0; i < face.count; ++i) {
          face.facets[i] = Facet(&p.faceLists[k - 1].faces[link[f][i]], 1);
        }
      }
    }
    p.faceLists[4].ReSize(1);
    Face& top = p.faceLists[4].faces[0];
    top.ReSize(p.faceLists[3].count);
    for (int c = 0; c < top.count; ++c) top.facets[c] = Facet(&p.faceLists[3].faces[c], 1);
  } catch (const std::bad_alloc&) {
    Refuse("Error: not enough memory for the polytope\n");
  }
  if (!p.Setup()) Fail("Setup failed");
  if (!p.Check()) Fail("Check failed");
}

// Every point with coordinates `values` in the order of each permutation
// `order`, under every choice of signs of its nonzero coordinates, scaled.
// Signs vary fastest, lowest coordinate as the lowest bit.
void Signed(std::vector<Point>& out, const Point& values,
            const std::vector<std::array<int, 4>>& orders, double scale) {
  for (const std::array<int, 4>& order : orders) {
    for (int s = 0; s < 16; ++s) {
      Point p{};
      bool repeat = false;
      for (int r = 0; r < 4; ++r) {
        const double x = values[order[r]];
        const bool negative = (s >> r) & 1;
        if (x == 0 && negative) repeat = true;
        p[r] = (negative ? -x : x) * scale;
      }
      if (!repeat) out.push_back(p);
    }
  }
}

// The distinct permutations of positions 0..3 of `values`, even ones only when asked.
std::vector<std::array<int, 4>> Orders(const Point& values, bool evenOnly) {
  std::vector<std::array<int, 4>> orders;
  std::vector<Point> made;
  std::array<int, 4> order{0, 1, 2, 3};
  do {
    int inversions = 0;
    for (int i = 0; i < 4; ++i) {
      for (int j = i + 1; j < 4; ++j) inversions += order[i] > order[j];
    }
    if (evenOnly && inversions % 2) continue;
    Point p{values[order[0]], values[order[1]], values[order[2]], values[order[3]]};
    if (std::find(made.begin(), made.end(), p) != made.end()) continue;
    made.push_back(p);
    orders.push_back(order);
  } while (std::next_permutation(order.begin(), order.end()));
  return orders;
}

// The 120 unit icosians times `scale`: the 8 points (+-1, 0, 0, 0) permuted,
// the 16 points (+-1/2, +-1/2, +-1/2, +-1/2), and the 96 even permutations of
// (+-phi, +-1, +-1/phi, 0)/2.
std::vector<Point> Icosians(double scale) {
  const double phi = (1 + std::sqrt(5.0)) / 2;
  std::vector<Point> points;
  const Point unit{1, 0, 0, 0};
  Signed(points, unit, Orders(unit, false), scale);
  const Point half{0.5, 0.5, 0.5, 0.5};
  Signed(points, half, Orders(half, false), scale);
  const Point golden{phi / 2, 0.5, 1 / (2 * phi), 0};
  Signed(points, golden, Orders(golden, true), scale);
  return points;
}

// The 600-cell's cells: the sets of four mutually adjacent vertices, in
// increasing order of their vertex numbers. Each is returned as its centre.
std::vector<Point> Tetrahedra(const std::vector<Point>& points) {
  const int v = static_cast<int>(points.size());
  double shortest = INFINITY;
  for (int a = 0; a < v; ++a) {
    for (int b = a + 1; b < v; ++b) shortest = std::min(shortest, Distance2(points[a], points[b]));
  }
  std::vector<std::vector<char>> near(v, std::vector<char>(v, 0));
  std::vector<std::vector<int>> above(v);  // higher-numbered neighbours
  for (int a = 0; a < v; ++a) {
    for (int b = a + 1; b < v; ++b) {
      if (Distance2(points[a], points[b]) > shortest * (1 + 1e-6)) continue;
      near[a][b] = near[b][a] = 1;
      above[a].push_back(b);
    }
  }
  std::vector<Point> centres;
  for (int a = 0; a < v; ++a) {
    for (int b : above[a]) {
      for (int c : above[b]) {
        if (!near[a][c]) continue;
        for (int d : above[c]) {
          if (!near[a][d] || !near[b][d]) continue;
          Point m;
          for (int r = 0; r < 4; ++r)
            m[r] = (points[a][r] + points[b][r] + points[c][r] + points[d][r]) / 4;
          centres.push_back(m);
        }
      }
    }
  }
  return centres;
}

void CheckRadius(double radius, const char* name) {
  if (!(radius > 0) || !std::isfinite(radius)) {
    std::printf("Error: the %s needs a positive radius\n", name);
    std::exit(0);
  }
}

}  // namespace

void PComplex::CrossPolytope(int n, double radius) {
  if (n < 1 || n > 30) {
    std::printf("Error: CrossPolytope dimension %d is outside 1 to 30\n", n);
    std::exit(0);
  }
  CheckRadius(radius, "cross-polytope");
  // The k-faces are the simplices on k+1 vertices of distinct axes: a set A
  // of k+1 axes (colexicographic order) and their signs t (bit r for the
  // r-th lowest axis of A, set for +radius), numbered rank(A) * 2^(k+1) + t.
  // Vertex 2a is -radius on axis a, vertex 2a+1 is +radius.
  std::vector<int> counts(n);
  for (int k = 0; k < n; ++k) {
    const double c = numeric::BinCof(n, k + 1) * std::pow(2.0, k + 1) + 0.5;
    if (!(c < INT_MAX)) {
      std::printf("Error: the %d-orthoplex has too many faces to build\n", n);
      std::exit(0);
    }
    counts[k] = static_cast<int>(c);
  }
  try {
    Init(n);
    vertices = new Vertex[counts[0]];
    for (int k = 0; k < n; ++k) {
      faceLists[k].ReSize(counts[k]);
      if (k >= 1) {
        for (int f = 0; f < counts[k]; ++f) faceLists[k].faces[f].ReSize(k + 1);
      }
    }
    for (int a = 0; a < counts[0]; ++a) {
      vertices[a].ReSize(n, 1);
      for (int j = 0; j < n; ++j) vertices[a][j] = 0;
      vertices[a][a / 2] = (a & 1) ? radius : -radius;
      faceLists[0].faces[a] = a;
    }
    std::vector<int> numbers;
    for (int k = 1; k < n; ++k) {
      const int group = 1 << (k + 1);
      int f = 0;
      for (Combo axes = Initial(n, k + 1); axes.size >= 0; ++axes) {
        for (int t = 0; t < group; ++t, ++f) {
          // A facet drops one axis of A and its sign bit.
          numbers.clear();
          int r = 0;
          for (int a = 0; a < n; ++a) {
            if (!axes[a]) continue;
            const std::uint32_t low = static_cast<std::uint32_t>(t) & ((1u << r) - 1);
            const std::uint32_t high = (static_cast<std::uint32_t>(t) >> (r + 1)) << r;
            const std::uint64_t rank = ColexRank(axes.bits & ~(std::uint32_t{1} << a));
            numbers.push_back(static_cast<int>((rank << k) + (low | high)));
            ++r;
          }
          std::sort(numbers.begin(), numbers.end());
          Face& face = faceLists[k].faces[f];
          for (int i = 0; i <= k; ++i)
            face.facets[i] = Facet(&faceLists[k - 1].faces[numbers[i]], 1);
        }
      }
    }
    faceLists[n].ReSize(1);
    Face& top = faceLists[n].faces[0];
    top.ReSize(counts[n - 1]);
    for (int f = 0; f < counts[n - 1]; ++f) top.facets[f] = Facet(&faceLists[n - 1].faces[f], 1);
  } catch (const std::bad_alloc&) {
    std::printf("Error: not enough memory for the %d-orthoplex\n", n);
    std::exit(0);
  }
  if (!Setup()) Fail("Setup failed");
  if (!Check()) Fail("Check failed");
}

void PComplex::Cell24(double radius) {
  CheckRadius(radius, "24-cell");
  // The permutations of (+-1, +-1, 0, 0), at distance sqrt 2; the cells are
  // octahedra about the axes and about the diagonals (+-1, +-1, +-1, +-1).
  std::vector<Point> points;
  const Point pair{1, 1, 0, 0};
  Signed(points, pair, Orders(pair, false), radius / std::sqrt(2.0));
  std::vector<Point> centres;
  const Point unit{1, 0, 0, 0};
  Signed(centres, unit, Orders(unit, false), 1);
  const Point diagonal{1, 1, 1, 1};
  Signed(centres, diagonal, Orders(diagonal, false), 1);
  const int expected[4] = {24, 96, 96, 24};
  Fill(*this, points, Hull(points, centres, expected, "24-cell"));
}

void PComplex::Cell600(double radius) {
  CheckRadius(radius, "600-cell");
  const std::vector<Point> points = Icosians(radius);
  const int expected[4] = {120, 720, 1200, 600};
  Fill(*this, points, Hull(points, Tetrahedra(points), expected, "600-cell"));
}

void PComplex::Cell120(double radius) {
  CheckRadius(radius, "120-cell");
  // The dual of the 600-cell: a vertex in the direction of each of its
  // tetrahedra's centres, and a cell about each of its vertices.
  const std::vector<Point> icosians = Icosians(1);
  std::vector<Point> points = Tetrahedra(icosians);
  for (Point& p : points) {
    const double scale = radius / std::sqrt(Dot(p, p));
    for (double& x : p) x *= scale;
  }
  const int expected[4] = {600, 1200, 720, 120};
  Fill(*this, points, Hull(points, icosians, expected, "120-cell"));
}

}  // namespace polytope
