// Crossing order of edges, shading limits and the classification of the
// tesseract in its start position.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "render/Classify.h"
#include "render/Options.h"
#include "render/Scene.h"
#include "tests/render/RenderFixture.h"

namespace {

using polytope::Face;
using polytope::Vertex;

// Two edges a = (0, 1) and b = (2, 3) over four vertices whose device and eye
// points each test sets.
struct EdgePair {
  Face points[4];
  Face a, b;
  Vertex device[4];
  Vertex eye[4];

  EdgePair() {
    for (int v = 0; v < 4; ++v) points[v] = v;
    Link(a, 0, 1);
    Link(b, 2, 3);
  }
  void Link(Face& edge, int p, int q) {
    edge.ReSize(2);
    edge.facets[0] = polytope::Facet(&points[p], -1);
    edge.facets[1] = polytope::Facet(&points[q], 1);
    edge.base = p;
  }
  void Set(int v, double x, double y, double z) {
    device[v] = Vertex(x, y);
    eye[v] = Vertex(x, y, z);
  }
  int Closer() const { return render::FindCloser(eye, device, &a, &b); }
};

TEST(FindCloser, CrossingEdgesAreOrderedByDepthAtTheCrossing) {
  EdgePair p;
  // An X: a from (0,0) to (10,10), b from (0,10) to (10,0).
  p.Set(0, 0, 0, -5);
  p.Set(1, 10, 10, -5);
  p.Set(2, 0, 10, -9);  // b lies farther (smaller z)
  p.Set(3, 10, 0, -9);
  EXPECT_EQ(p.Closer(), 1);
  p.Set(2, 0, 10, -1);  // now b is nearer
  p.Set(3, 10, 0, -1);
  EXPECT_EQ(p.Closer(), 2);
  // The depth is interpolated at the crossing, not taken at the ends: b's
  // ends straddle a's depth, and at the middle b is farther.
  p.Set(2, 0, 10, -2);
  p.Set(3, 10, 0, -10);
  EXPECT_EQ(p.Closer(), 1);
}

TEST(FindCloser, NoCrossingGivesZero) {
  struct Case {
    const char* what;
    double a0x, a0y, a1x, a1y, b0x, b0y, b1x, b1y;
  };
  const Case cases[] = {
      {"apart", 0, 0, 10, 0, 0, 5, 10, 20},
      {"parallel", 0, 0, 10, 0, 0, 5, 10, 5},
      {"collinear", 0, 0, 10, 0, 2, 0, 8, 0},
      {"a is a point", 3, 3, 3, 3, 0, 0, 10, 10},
      {"b is a point", 0, 0, 10, 10, 5, 5, 5, 5},
      {"would meet beyond b's end", 0, 0, 10, 10, 0, 10, 4, 6},
  };
  for (const Case& c : cases) {
    EdgePair p;
    p.Set(0, c.a0x, c.a0y, -5);
    p.Set(1, c.a1x, c.a1y, -5);
    p.Set(2, c.b0x, c.b0y, -9);
    p.Set(3, c.b1x, c.b1y, -9);
    EXPECT_EQ(p.Closer(), 0) << c.what;
  }
}

TEST(FindCloser, EdgesSharingAVertexMeetAtEqualDepthAndStayInOrder) {
  EdgePair p;
  p.Set(0, 0, 0, -5);
  p.Set(1, 10, 0, -7);
  p.Set(2, 0, 0, -5);  // the shared end point
  p.Set(3, 0, 10, -3);
  EXPECT_EQ(p.Closer(), 2);
  p.Set(2, 10, 0, -7);  // sharing the other end, meeting at s = 1
  p.Set(3, 10, 10, -3);
  EXPECT_EQ(p.Closer(), 2);
}

TEST(Shading, IntensityRunsFrom64To255) {
  EXPECT_EQ(render::Intensity(1.0), 255);  // 192 + 64 = 256, limited
  EXPECT_EQ(render::Intensity(0.5), 160);
  EXPECT_EQ(render::Intensity(0.0), 64);
  EXPECT_EQ(render::Intensity(-1.0), 64);
}

// The tesseract at its start position: Rot4 the identity and the 3-D eye at
// (2, 3, 5).
class StartPosition : public tesra_test::RenderFixture {
 protected:
  void Classify(bool opaque) {
    render::Cube = true;
    render::Opaque = opaque;
    FirstFrame(640, 480);
    ToStartPosition();
  }
  // Cells by their axis and side: cell centroids of the half-edge-1 cube are
  // unit vectors along one axis.
  int CellAt(int axis, double side) const {
    for (size_t c = 0; c < render::CellCentroid.size(); ++c) {
      if (render::CellCentroid[c][axis] == side) return static_cast<int>(c);
    }
    return -1;
  }
};

TEST_F(StartPosition, OnlyTheCellNearestTheEyeIsInFront) {
  Classify(true);
  const int near = CellAt(3, 1);
  ASSERT_GE(near, 0);
  for (size_t c = 0; c < render::CellFront.size(); ++c) {
    EXPECT_EQ(render::CellFront[c], static_cast<int>(c) == near) << "cell " << c;
  }
}

TEST_F(StartPosition, BoundaryCasesCountAsFrontAndVisible) {
  Classify(true);
  const int near = CellAt(3, 1);
  // With the 4-D eye moved into the hyperplane of the cell w = 1, its test
  // product is exactly 0: the cell still counts as in front.
  render::Eye4[3] = 1;
  render::Classify(render::Polytope);
  for (size_t c = 0; c < render::CellFront.size(); ++c) {
    EXPECT_EQ(render::CellFront[c], static_cast<int>(c) == near) << "cell " << c;
  }
  render::Eye4[3] = 3;
  // A face seen exactly edge-on: move the projected shape so that the plane
  // of a face turned away passes through the eye.
  const Face& cell = render::Polytope.faceLists[3].faces[near];
  int away = -1;
  for (int k = 0; k < cell.count && away < 0; ++k) {
    if (!render::Visible(render::Projected3, near, k)) away = k;
  }
  ASSERT_GE(away, 0);
  const linalg::Column base(render::Projected3.vertices[cell.facets[away].face->base]);
  for (int v = 0; v < render::Projected3.VertexCount(); ++v) {
    for (int a = 0; a < 3; ++a) render::Projected3.vertices[v][a] -= base[a];
  }
  EXPECT_TRUE(render::Visible(render::Projected3, near, away));
}

TEST_F(StartPosition, RimIsTheOuterCubeWithThreeVisibleFaces) {
  Classify(true);
  const int near = CellAt(3, 1);
  const polytope::FaceList& faces = render::Polytope.faceLists[2];
  const Face& cell = render::Polytope.faceLists[3].faces[near];
  int rim = 0, visible = 0;
  for (int f = 0; f < faces.count; ++f) rim += render::FaceOnRim[f];
  EXPECT_EQ(rim, 6);
  for (int k = 0; k < cell.count; ++k) {
    const int f = faces.IndexOf(cell.facets[k].face);
    EXPECT_TRUE(render::FaceOnRim[f]);
    if (!render::FaceVisible[f]) continue;
    ++visible;
    // A visible face of the cell w = 1 lies at +1 on one of x, y, z: the
    // sides turned to the eye at (2, 3, 5).
    const polytope::Face* square = cell.facets[k].face;
    double sum[4] = {0, 0, 0, 0};
    for (int j = 0; j < square->count; ++j) {
      for (int end = 0; end < 2; ++end) {
        const int v = square->facets[j].face->facets[end].face->base;
        for (int a = 0; a < 4; ++a) sum[a] += render::Polytope.vertices[v][a];
      }
    }
    // Each of the four corners is counted twice, once per edge.
    EXPECT_TRUE(sum[0] == 8 || sum[1] == 8 || sum[2] == 8) << "face " << f;
  }
  EXPECT_EQ(visible, 3);
}

TEST_F(StartPosition, WireFramePensOfOuterAndInnerCube) {
  Classify(false);
  std::map<HPEN, int> outer, other;
  const polytope::FaceList& edges = render::Polytope.faceLists[1];
  for (int e = 0; e < edges.count; ++e) {
    const int v0 = edges.faces[e].facets[0].face->base;
    const int v1 = edges.faces[e].facets[1].face->base;
    const bool onOuter =
        render::Polytope.vertices[v0][3] == 1 && render::Polytope.vertices[v1][3] == 1;
    ASSERT_NE(render::EdgePen[e], nullptr) << "edge " << e;
    ++(onOuter ? outer : other)[render::EdgePen[e]];
  }
  EXPECT_EQ(outer[render::PenVisible], 9);
  EXPECT_EQ(outer[render::PenHidden], 3);
  EXPECT_EQ(other[render::PenBack], 20);
  EXPECT_EQ(outer[render::PenFront] + other[render::PenFront], 0);
}

TEST_F(StartPosition, OpaqueModeLeavesPensEmptyAndTheEdgeOrderAsItWas) {
  Classify(false);
  const std::vector<int> wireOrder = render::EdgeOrder;
  render::Opaque = true;
  render::Rotate3D = true;  // move, so that crossings would change the order
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(render::EdgeOrder, wireOrder);
  for (HPEN pen : render::EdgePen) EXPECT_EQ(pen, nullptr);
}

TEST_F(StartPosition, CosineOfTheVisibleFacesAgainstTheLight) {
  Classify(true);
  const int near = CellAt(3, 1);
  const Face& cell = render::Polytope.faceLists[3].faces[near];
  for (int k = 0; k < cell.count; ++k) {
    linalg::Column n;
    render::GetNormal(render::Projected3, near, k, n);
    EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1, 1e-12);
    // The light turned onto the normal gives 1, turned away -1.
    EXPECT_NEAR(render::Cos(render::Projected3, near, k, n), 1, 1e-12);
    EXPECT_NEAR(render::Cos(render::Projected3, near, k, n * -1.0), -1, 1e-12);
  }
}

}  // namespace
