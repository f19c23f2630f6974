// The four shapes beside the 4-cube and the 4-simplex: what the first frame
// builds, the cell colours, and the classification and edge order over many
// random orientations, checked against what they mean rather than against
// how the renderer computes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "linalg/Geometry.h"
#include "render/Classify.h"
#include "render/Draw.h"
#include "render/Options.h"
#include "render/Scene.h"
#include "render/Shapes.h"
#include "tests/render/RenderFixture.h"

namespace {

using render::Shape;

struct ShapeCase {
  Shape shape;
  const char* name;
  int vertices, edges, faces, cells;
  int faceEdges;  // edges of each 2-face
};
const ShapeCase kNewShapes[] = {
    {Shape::Cell16, "16-cell", 8, 24, 32, 16, 3},
    {Shape::Cell24, "24-cell", 24, 96, 96, 24, 3},
    {Shape::Cell120, "120-cell", 600, 1200, 720, 120, 5},
    {Shape::Cell600, "600-cell", 120, 720, 1200, 600, 3},
};

// Which faces hold each edge and which cells hold each face and each edge,
// from the face lists.
struct Incidence {
  std::vector<std::vector<int>> facesOfEdge, cellsOfFace, cellsOfEdge;

  explicit Incidence(const polytope::PComplex& p) {
    const polytope::FaceList &edges = p.faceLists[1], &faces = p.faceLists[2],
                             &cells = p.faceLists[3];
    facesOfEdge.resize(edges.count);
    cellsOfFace.resize(faces.count);
    cellsOfEdge.resize(edges.count);
    for (int f = 0; f < faces.count; ++f) {
      for (int j = 0; j < faces.faces[f].count; ++j)
        facesOfEdge[edges.IndexOf(faces.faces[f].facets[j].face)].push_back(f);
    }
    for (int c = 0; c < cells.count; ++c) {
      for (int k = 0; k < cells.faces[c].count; ++k) {
        const polytope::Face* face = cells.faces[c].facets[k].face;
        cellsOfFace[faces.IndexOf(face)].push_back(c);
        for (int j = 0; j < face->count; ++j) {
          std::vector<int>& list = cellsOfEdge[edges.IndexOf(face->facets[j].face)];
          if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
        }
      }
    }
  }
};

class ShapeTest : public tesra_test::RenderFixture {
 protected:
  void Build(Shape shape, bool opaque) {
    TearDown();
    SetUp();
    render::Cube = shape == Shape::Tesseract;
    render::ShapeOption = shape;
    render::Opaque = opaque;
    FirstFrame(640, 480);
  }

  // A random orientation in four-space (two turns in random planes, so the
  // plane need not hold the w axis as the saver's does) and a random 3-D
  // eye at the saver's distance, not too near the camera's up axis.
  void RandomView(std::mt19937& random) {
    std::normal_distribution<double> normal;
    std::uniform_real_distribution<double> angle(0, 2 * M_PI);
    const auto vector4 = [&] {
      linalg::Column v(4);
      for (int i = 0; i < 4; ++i) v[i] = normal(random);
      return v;
    };
    render::Rot4 = linalg::Rotate(angle(random), vector4(), vector4()) *
                   linalg::Rotate(angle(random), vector4(), vector4());
    double x, y, z, r;
    do {
      x = normal(random), y = normal(random), z = normal(random);
      r = std::sqrt(x * x + y * y + z * z);
    } while (r == 0 || std::fabs(y) > 0.9 * r);
    const double scale = std::sqrt(29.0) / r;
    render::ViewContext.from = view3d::Point3(x * scale, y * scale, z * scale);
    render::ViewContext.Set();
    render::ProjectAndClassify(render::Polytope);
  }
};

// The classification of one frame against its definitions: a rim face has
// exactly one front cell; an edge's pen is white on a visible rim face, dark
// blue on any other rim face, pale yellow in a front cell, red otherwise,
// whichever of its 3, 4 or 5 cells the classification met first; in the
// opaque mode no edge has a pen. Returns the first fault, or "".
std::string ClassificationFault(const Incidence& in) {
  const int faces = static_cast<int>(in.cellsOfFace.size());
  for (int f = 0; f < faces; ++f) {
    if (in.cellsOfFace[f].size() != 2) return "face " + std::to_string(f) + " not in two cells";
    const bool rim =
        render::CellFront[in.cellsOfFace[f][0]] != render::CellFront[in.cellsOfFace[f][1]];
    if (render::FaceOnRim[f] != rim) return "rim flag of face " + std::to_string(f);
    if (render::FaceVisible[f] && !rim) return "visible face " + std::to_string(f) + " off the rim";
  }
  const int edges = static_cast<int>(in.facesOfEdge.size());
  for (int e = 0; e < edges; ++e) {
    bool visibleRim = false, rim = false, front = false;
    for (int f : in.facesOfEdge[e]) {
      rim = rim || render::FaceOnRim[f];
      visibleRim = visibleRim || render::FaceVisible[f];
    }
    for (int c : in.cellsOfEdge[e]) front = front || render::CellFront[c];
    HPEN expected = visibleRim ? render::PenVisible
                    : rim      ? render::PenHidden
                    : front    ? render::PenFront
                               : render::PenBack;
    if (render::Opaque) expected = nullptr;
    if (render::EdgePen[e] != expected) return "pen of edge " + std::to_string(e);
    if (render::EdgeOnRim[e] != rim) return "rim flag of edge " + std::to_string(e);
  }
  return "";
}

// Every rim face's oriented normal points out of the projected image: no
// vertex lies beyond the face's plane. The projection of a convex polytope
// is convex and its outline is the rim, so this holds for each rim face.
std::string RimNormalFault() {
  const polytope::FaceList& faces = render::Polytope.faceLists[2];
  const polytope::FaceList& cells = render::Polytope.faceLists[3];
  const int vertices = render::Projected3.VertexCount();
  for (int c = 0; c < cells.count; ++c) {
    if (!render::CellFront[c]) continue;
    for (int k = 0; k < cells.faces[c].count; ++k) {
      const polytope::Face* face = cells.faces[c].facets[k].face;
      if (!render::FaceOnRim[faces.IndexOf(face)]) continue;
      linalg::Column n;
      render::GetNormal(render::Projected3, c, k, n);
      const linalg::Column& p = render::Projected3.vertices[face->base];
      for (int v = 0; v < vertices; ++v) {
        const linalg::Column& q = render::Projected3.vertices[v];
        const double d = n[0] * (q[0] - p[0]) + n[1] * (q[1] - p[1]) + n[2] * (q[2] - p[2]);
        // Eye coordinates are of the order of 10; the rounding of the
        // projection stays far below this.
        if (d > 1e-9 * 10)
          return "cell " + std::to_string(c) + " face " + std::to_string(faces.IndexOf(face)) +
                 " has vertex " + std::to_string(v) + " " + std::to_string(d) + " outside";
      }
    }
  }
  return "";
}

TEST_F(ShapeTest, FirstFrameBuildsTheChosenShapeAtTheCubesCircumradius) {
  for (const ShapeCase& s : kNewShapes) {
    SCOPED_TRACE(s.name);
    Build(s.shape, true);
    EXPECT_EQ(render::ShownShape, s.shape);
    const polytope::PComplex& p = render::Polytope;
    EXPECT_EQ(p.VertexCount(), s.vertices);
    EXPECT_EQ(p.faceLists[1].count, s.edges);
    EXPECT_EQ(p.faceLists[2].count, s.faces);
    EXPECT_EQ(p.faceLists[3].count, s.cells);
    for (int f = 0; f < p.faceLists[2].count; ++f)
      ASSERT_EQ(p.faceLists[2].faces[f].count, s.faceEdges) << "face " << f;
    double farthest = 0;
    for (int v = 0; v < p.VertexCount(); ++v) {
      const linalg::Column& x = p.vertices[v];
      farthest =
          std::max(farthest, std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2] + x[3] * x[3]));
    }
    EXPECT_NEAR(farthest, 2.0, 1e-12);  // the 4-cube's (+-1, +-1, +-1, +-1)
    EXPECT_EQ(render::EdgePen.size(), static_cast<size_t>(s.edges));
    EXPECT_EQ(render::FaceVisible.size(), static_cast<size_t>(s.faces));
    EXPECT_EQ(render::CellCentroid.size(), static_cast<size_t>(s.cells));
  }
  // Cube decides over the shape option, as the host's older settings expect.
  Build(Shape::Cell600, true);
  EXPECT_EQ(render::ShownShape, Shape::Cell600);
  TearDown();
  SetUp();
  render::Cube = true;
  render::ShapeOption = Shape::Cell120;
  FirstFrame(64, 48);
  EXPECT_EQ(render::ShownShape, Shape::Tesseract);
  TearDown();
  SetUp();
  render::Cube = false;  // the shape option still names the 4-cube
  FirstFrame(64, 48);
  EXPECT_EQ(render::ShownShape, Shape::Simplex);
}

TEST_F(ShapeTest, CellsThatMeetOnTheScreenHaveDifferentColours) {
  for (const ShapeCase& s : kNewShapes) {
    SCOPED_TRACE(s.name);
    Build(s.shape, true);
    const Incidence in(render::Polytope);
    ASSERT_GE(render::CellRed.size(), static_cast<size_t>(s.cells));
    const auto colour = [](int c) {
      return std::vector<double>{render::CellRed[c], render::CellGreen[c], render::CellBlue[c]};
    };
    for (int c = 0; c < s.cells; ++c) {
      for (double factor : colour(c)) ASSERT_TRUE(factor >= 0 && factor <= 1) << c;
    }
    // Cells with a common edge can be side by side on the screen.
    for (const std::vector<int>& around : in.cellsOfEdge) {
      for (size_t i = 0; i < around.size(); ++i) {
        for (size_t j = i + 1; j < around.size(); ++j)
          ASSERT_NE(colour(around[i]), colour(around[j])) << around[i] << " and " << around[j];
      }
    }
  }
}

TEST_F(ShapeTest, ClassificationHoldsInRandomOrientations) {
  std::mt19937 random(20261222);
  for (const ShapeCase& s : kNewShapes) {
    for (bool opaque : {false, true}) {
      SCOPED_TRACE(std::string(s.name) + (opaque ? " opaque" : " wire"));
      Build(s.shape, opaque);
      const Incidence in(render::Polytope);
      // Fewer orientations for the larger shapes keep the test quick; each
      // still sees several hundred.
      const int frames = s.vertices > 100 ? 300 : 2000;
      int visible = 0;
      for (int i = 0; i < frames; ++i) {
        RandomView(random);
        const std::string fault = ClassificationFault(in);
        ASSERT_EQ(fault, "") << "orientation " << i;
        const std::string outside = RimNormalFault();
        ASSERT_EQ(outside, "") << "orientation " << i;
        for (bool f : render::FaceVisible) visible += f;
      }
      EXPECT_GT(visible, frames);  // the frames did show faces
    }
  }
}

// The arcs from the farther to the nearer edge of every pair of middle-pass
// edges that cross on the screen at different depths, found by testing every
// pair, and their strongly connected components.
struct CrossingGraph {
  std::vector<std::vector<int>> after;  // by edge number
  std::vector<int> component;
  int arcs = 0;

  explicit CrossingGraph(const polytope::PComplex& p) {
    const polytope::FaceList& edges = p.faceLists[1];
    after.resize(edges.count);
    std::vector<int> middle;
    for (int e = 0; e < edges.count; ++e) {
      if (render::EdgePen[e] == render::PenFront || render::EdgePen[e] == render::PenBack)
        middle.push_back(e);
    }
    for (size_t i = 0; i < middle.size(); ++i) {
      for (size_t j = i + 1; j < middle.size(); ++j) {
        const polytope::Face *a = &edges.faces[middle[i]], *b = &edges.faces[middle[j]];
        const int ab =
            render::FindCloser(render::Projected3.vertices, render::Device2.vertices, a, b);
        if (ab == 0) continue;
        const int ba =
            render::FindCloser(render::Projected3.vertices, render::Device2.vertices, b, a);
        if (ab == 1) {  // b is farther
          after[middle[j]].push_back(middle[i]);
          ++arcs;
        } else if (ba == 1) {
          after[middle[i]].push_back(middle[j]);
          ++arcs;
        }
      }
    }
    // Kosaraju: finishing order on the graph, then the reverse graph.
    const int n = edges.count;
    std::vector<int> finished;
    std::vector<char> seen(n, 0);
    std::function<void(int)> visit = [&](int v) {
      seen[v] = 1;
      for (int w : after[v])
        if (!seen[w]) visit(w);
      finished.push_back(v);
    };
    for (int v = 0; v < n; ++v)
      if (!seen[v]) visit(v);
    std::vector<std::vector<int>> before(n);
    for (int v = 0; v < n; ++v)
      for (int w : after[v]) before[w].push_back(v);
    component.assign(n, -1);
    std::function<void(int, int)> mark = [&](int v, int c) {
      component[v] = c;
      for (int w : before[v])
        if (component[w] < 0) mark(w, c);
    };
    int count = 0;
    for (auto v = finished.rbegin(); v != finished.rend(); ++v)
      if (component[*v] < 0) mark(*v, count++);
  }
};

TEST_F(ShapeTest, CrossingEdgesAreDrawnFartherFirst) {
  std::mt19937 random(4);
  for (const ShapeCase& s : kNewShapes) {
    SCOPED_TRACE(s.name);
    Build(s.shape, false);
    int arcs = 0;
    for (int i = 0; i < 12; ++i) {
      RandomView(random);
      const CrossingGraph graph(render::Polytope);
      arcs += graph.arcs;
      const int n = render::Polytope.faceLists[1].count;
      std::vector<int> position(n, -1);
      for (int i = 0; i < n; ++i) position[render::EdgeOrder[i]] = i;
      for (int e = 0; e < n; ++e) ASSERT_GE(position[e], 0) << "edge " << e << " left out";
      for (int u = 0; u < n; ++u) {
        for (int v : graph.after[u]) {
          if (graph.component[u] == graph.component[v]) continue;  // on a cycle
          ASSERT_LT(position[u], position[v]) << "edge " << u << " is farther than " << v;
        }
      }
    }
    EXPECT_GT(arcs, 0);
  }
}

}  // namespace
