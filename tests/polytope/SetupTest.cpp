// Orientation of linked complexes and the boundary-of-a-boundary check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "polytope/polytope.h"

namespace polytope {
namespace {

std::string Signs(const Face& f) {
  std::string s;
  for (int i = 0; i < f.count; ++i) s += f.facets[i].sign > 0 ? '+' : '-';
  return s;
}

// A complex of the given shape built from a cube, with every sign set back
// to +1 as a builder leaves them before orientation.
void ResetSigns(PComplex& p) {
  for (int k = 1; k <= p.dim; ++k) {
    for (int f = 0; f < p.faceLists[k].count; ++f) {
      Face& face = p.faceLists[k].faces[f];
      for (int i = 0; i < face.count; ++i) face.facets[i].sign = 1;
    }
  }
}

TEST(SetupTest, SquareReversesTwoEdges) {
  PComplex square;
  square.HyperCube(2, 1);
  const char* expected[] = {"+-", "-+", "-+", "+-"};
  for (int e = 0; e < 4; ++e) EXPECT_EQ(Signs(square.faceLists[1].faces[e]), expected[e]) << e;
  EXPECT_EQ(square.faceLists[1].faces[0].facets[1].face->base, 2);  // edge 0 joins 0 and 2
  EXPECT_EQ(Signs(square.faceLists[2].faces[0]), "++++");
  EXPECT_DOUBLE_EQ(Volume(square), 4);
}

TEST(SetupTest, CubeSquareSigns) {
  PComplex cube;
  cube.HyperCube(3, 1);
  const char* expected[] = {"+--+", "-++-", "-++-", "+--+", "+--+", "-++-"};
  for (int s = 0; s < 6; ++s) EXPECT_EQ(Signs(cube.faceLists[2].faces[s]), expected[s]) << s;
}

TEST(SetupTest, SetupIsRepeatableFromBareIncidences) {
  for (int n = 2; n <= 5; ++n) {
    PComplex p;
    p.HyperCube(n, 1);
    PComplex q(p);
    ResetSigns(q);
    ASSERT_TRUE(q.Setup()) << n;
    for (int k = 1; k <= n; ++k) {
      for (int f = 0; f < p.faceLists[k].count; ++f) {
        EXPECT_EQ(Signs(q.faceLists[k].faces[f]), Signs(p.faceLists[k].faces[f])) << n;
      }
    }
  }
}

TEST(SetupTest, CheckFailsWithoutOrientation) {
  for (int n : {2, 3}) {
    PComplex p;
    p.HyperCube(n, 1);
    EXPECT_TRUE(p.Check());
    ResetSigns(p);
    EXPECT_FALSE(p.Check()) << n;
  }
  // One flipped edge sign breaks the sums of the triangles at that edge.
  PComplex s;
  s.Simplex(4, 2);
  s.faceLists[1].faces[3].facets[0].sign = 1;
  EXPECT_FALSE(s.Check());
  EXPECT_TRUE(PComplex(1).Check());  // nothing to check below dimension 2
}

TEST(SetupTest, SetupRefusesBrokenIncidences) {
  {
    PComplex p;
    p.HyperCube(3, 1);
    p.faceLists[1].faces[5].ReSize(1);  // an edge with one end point
    EXPECT_FALSE(p.Setup());
  }
  {
    // A square whose facets are two opposite edges: they share no vertex,
    // so the second cannot be reached from the first.
    PComplex p;
    p.HyperCube(2, 1);
    Face& top = p.faceLists[2].faces[0];
    Face* a = top.facets[0].face;
    Face* b = top.facets[1].face;
    top.ReSize(2);
    top.facets[0] = Facet(a, 1);
    top.facets[1] = Facet(b, 1);
    EXPECT_FALSE(p.Setup());
  }
  {
    PComplex p;
    p.HyperCube(3, 1);
    p.faceLists[2].faces[1].facets[2].face = nullptr;  // an unlinked facet
    EXPECT_FALSE(p.Setup());
  }
  EXPECT_FALSE(PComplex().Setup());
}

TEST(SetupTest, FindFacet) {
  PComplex cube;
  cube.HyperCube(3, 1);
  int sa = 7, sb = 7;
  // Edges 0 (vertices 0, 4) and 11 (vertices 6, 7) share no vertex.
  EXPECT_FALSE(FindFacet(cube.faceLists[1].faces[0], cube.faceLists[1].faces[11], sa, sb));
  EXPECT_EQ(sa, 7);
  EXPECT_EQ(sb, 7);

  // Squares 0 (x = -1) and 2 (y = -1) meet in the edge x = y = -1, edge 0.
  const Face& s0 = cube.faceLists[2].faces[0];
  const Face& s2 = cube.faceLists[2].faces[2];
  ASSERT_TRUE(FindFacet(s0, s2, sa, sb));
  int inS0 = 0, inS2 = 0;
  for (int i = 0; i < 4; ++i) {
    if (s0.facets[i].face == &cube.faceLists[1].faces[0]) inS0 = s0.facets[i].sign;
    if (s2.facets[i].face == &cube.faceLists[1].faces[0]) inS2 = s2.facets[i].sign;
  }
  EXPECT_EQ(sa, inS0);
  EXPECT_EQ(sb, inS2);
  EXPECT_EQ(sa, -sb);  // the shared edge enters the two squares oppositely

  Face bare1, bare2;
  bare1.ReSize(1);
  bare2.ReSize(1);
  EXPECT_FALSE(FindFacet(bare1, bare2, sa, sb));  // unlinked facets share nothing
}

}  // namespace
}  // namespace polytope
