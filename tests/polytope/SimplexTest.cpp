// The simplex builders: the regular simplex's coordinates, the face order by
// vertex sets, the orientation, and the standard simplex's dump file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "numeric/Gamma.h"
#include "polytope/polytope.h"
#include "tests/polytope/Faces.h"
#include "tests/polytope/InTempDir.h"
#include "tests/support/Child.h"

namespace polytope {
namespace {

// Euclidean distance. Only a's row count bounds the loop, so b must have at least as many rows.
double Distance(const linalg::Column& a, const linalg::Column& b) {
  double sum = 0;
  for (int i = 0; i < a.rows; ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(sum);
}

TEST(SimplexTest, RegularFourSimplex) {
  PComplex p;
  p.Simplex(4, 2.0);
  // A face of dimension i is a choice of i + 1 of the 5 vertices, so the counts are C(5, i + 1).
  const int counts[] = {5, 10, 10, 5, 1};
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(p.faceLists[i].count, counts[i]);

  const double r10 = std::sqrt(10.0), r30 = std::sqrt(30.0), r15 = std::sqrt(15.0);
  // Vertices 0 to 3 share the third coordinate -0.5, a quarter of the radius below the centre, and
  // balance vertex 4 at +2: 4 * -0.5 + 2 = 0. For vertex 0 the squares add up to 2.5 + 5/6 + 0.25
  // + 5/12 = 4, the radius squared.
  const double expected[5][4] = {
      {-r10 / 2, -r30 / 6, -0.5, -r15 / 6},
      {r10 / 2, -r30 / 6, -0.5, -r15 / 6},
      {0, r30 / 3, -0.5, -r15 / 6},
      {0, 0, -0.5, r15 / 2},
      {0, 0, 2, 0},
  };
  linalg::Column origin(4);
  origin.Zero();
  for (int v = 0; v < 5; ++v) {
    ASSERT_EQ(p.vertices[v].rows, 4);
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(p.vertices[v][j], expected[v][j], 1e-12) << v;
    EXPECT_NEAR(Distance(p.vertices[v], origin), 2, 1e-12);
  }
  for (int e = 0; e < 10; ++e) {
    const Face& edge = p.faceLists[1].faces[e];
    EXPECT_NEAR(
        Distance(p.vertices[edge.facets[0].face->base], p.vertices[edge.facets[1].face->base]), r10,
        1e-12);
  }
}

TEST(SimplexTest, FacesComeInColexicographicOrder) {
  PComplex p;
  p.Simplex(4, 2.0);
  // Bit v stands for vertex v, so 0x09 is the edge on vertices 0 and 3. Colexicographic order is
  // then plain ascending order of the masks.
  const std::vector<unsigned> edges = {0x03, 0x05, 0x06, 0x09, 0x0A, 0x0C, 0x11, 0x12, 0x14, 0x18};
  const std::vector<unsigned> triangles = {0x07, 0x0B, 0x0D, 0x0E, 0x13,
                                           0x15, 0x16, 0x19, 0x1A, 0x1C};
  const std::vector<unsigned> cells = {0x0F, 0x17, 0x1B, 0x1D, 0x1E};
  const std::vector<unsigned>* lists[] = {nullptr, &edges, &triangles, &cells};
  for (int i = 1; i <= 3; ++i) {
    for (int k = 0; k < p.faceLists[i].count; ++k) {
      const Face& face = p.faceLists[i].faces[k];
      EXPECT_EQ(VertexSet(face), (*lists[i])[k]) << i << " " << k;
      // Facet r leaves out the r-th highest vertex.
      const unsigned set = VertexSet(face);
      unsigned left = set;
      // The facets of triangle 0x0B (vertices 0, 1, 3) must be 0x03, 0x09 and 0x0A in turn. A bit
      // is cleared from left after its facet is checked, while set stays whole. One facet per
      // vertex keeps left nonzero at __builtin_clz, which is undefined for 0.
      for (int r = 0; r < face.count; ++r) {
        const unsigned high = 1u << (31 - __builtin_clz(left));
        EXPECT_EQ(VertexSet(*face.facets[r].face), set & ~high) << i << " " << k << " " << r;
        left &= ~high;
      }
    }
  }
}

TEST(SimplexTest, Orientation) {
  PComplex p;
  p.Simplex(4, 2.0);
  // Facet 0 of an edge leaves out the higher vertex, so the minus sits on the lower one and each
  // edge runs from low to high.
  for (int e = 0; e < 10; ++e) EXPECT_EQ(Facets(p, 1, e)[0].back(), '-');
  for (int e = 0; e < 10; ++e) EXPECT_EQ(Facets(p, 1, e)[1].back(), '+');
  for (int t = 0; t < 10; ++t) {
    const std::vector<std::string> f = Facets(p, 2, t);
    // The empty string in front makes this a concatenation; adding the bare chars would sum their
    // codes.
    EXPECT_EQ(std::string() + f[0].back() + f[1].back() + f[2].back(), "+-+") << t;
  }
  // Each triangle lies in two cells and must have opposite signs there, as triangle 0 does in
  // cells 0 and 1. With that, all five cells can enter the top face with a plus.
  const std::vector<std::string> cells[] = {
      {"0+", "1-", "2+", "3-"}, {"0-", "4+", "5-", "6+"}, {"1+", "4-", "7+", "8-"},
      {"2-", "5+", "7-", "9+"}, {"3+", "6-", "8+", "9-"},
  };
  for (int c = 0; c < 5; ++c) EXPECT_EQ(Facets(p, 3, c), cells[c]) << c;
  EXPECT_EQ(Facets(p, 4, 0), (std::vector<std::string>{"0+", "1+", "2+", "3+", "4+"}));
}

TEST(SimplexTest, LargerSimplicesAreRegular) {
  for (int n = 4; n <= 9; ++n) {
    PComplex p;
    p.Simplex(n, 1.5);
    linalg::Column origin(n);
    origin.Zero();
    // Two vertices at radius R have the dot product -R^2 / n, which gives the squared edge 2 R^2
    // (n + 1) / n. For n = 4 the edge is 1.5 * sqrt(2.5), about 2.37.
    const double edge = 1.5 * std::sqrt(2.0 * (n + 1) / n);
    for (int v = 0; v <= n; ++v) {
      EXPECT_NEAR(Distance(p.vertices[v], origin), 1.5, 1e-12);
      for (int w = 0; w < v; ++w) EXPECT_NEAR(Distance(p.vertices[v], p.vertices[w]), edge, 1e-12);
    }
    EXPECT_TRUE(p.Check());
  }
}

class StandardSimplexTest : public tesra_test::InTempDir {
 protected:
  static std::string ReadDump() {
    // The relative name resolves in the fixture's temporary directory. A file that cannot be
    // opened gives an empty string.
    std::ifstream in("simplex.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(StandardSimplexTest, TriangleDump) {
  {
    // The inner scope closes this stream, so the old text is on disk before the builder writes its
    // own.
    std::ofstream old("simplex.txt");
    old << "an older file that must be replaced\n";
  }
  PComplex p;
  p.StandardSimplex(2);
  // The edge signs describe one closed loop, 0 to 1, 1 to 2 and 2 to 0, so each vertex occurs once
  // with each sign.
  EXPECT_EQ(ReadDump(),
            "Vertexes\n"
            "\n"
            "  0:  [   0.000   0.000]\n"
            "  1:  [   1.000   0.000]\n"
            "  2:  [   0.000   1.000]\n"
            "\n"
            "Dimension 1\n"
            "\n"
            "  0:  [   0(-)   1(+)]\n"
            "  1:  [   0(+)   2(-)]\n"
            "  2:  [   1(-)   2(+)]\n"
            "\n"
            "Dimension 2\n"
            "\n"
            "  0:  [   0(+)   1(+)   2(+)]\n");
}

TEST_F(StandardSimplexTest, TetrahedronSignsAndVolume) {
  PComplex p;
  p.StandardSimplex(3);
  const char* expected[] = {"-+-", "+-+", "-+-", "+-+"};
  for (int t = 0; t < 4; ++t) {
    const std::vector<std::string> f = Facets(p, 2, t);
    EXPECT_EQ(std::string() + f[0].back() + f[1].back() + f[2].back(), expected[t]) << t;
  }
  // The corner simplex has volume 1 / 3!. Volume is signed, so this also pins the overall
  // orientation.
  EXPECT_NEAR(Volume(p), 1.0 / 6, 1e-15);
  const std::string dump = ReadDump();
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(dump.rfind("Vertexes\n\n  0:  [   0.000   0.000   0.000]\n", 0), 0u);
  EXPECT_NE(dump.find("\nDimension 3\n\n  0:  [   0(+)   1(+)   2(+)   3(+)]\n"),
            std::string::npos);
}

TEST_F(StandardSimplexTest, EveryDimensionAndAnUnwritableFile) {
  for (int n = 1; n <= 6; ++n) {
    PComplex p;
    p.StandardSimplex(n);
    PComplex copy(p);
    EXPECT_NEAR(Volume(copy), 1.0 / numeric::Factorial(n), 1e-12) << n;
  }
  // A directory in the file's place: nothing is written and nothing is said.
  ASSERT_EQ(std::remove("simplex.txt"), 0);
  // mkdir fails on an existing name, so the dump left by the loop has to be removed first.
  ASSERT_EQ(mkdir("simplex.txt", 0700), 0);
  const tesra_test::ChildResult r = tesra_test::RunInChild([] {
    PComplex p;
    p.StandardSimplex(2);
    // A failed check exits instead of returning, which the test of r.returned is there to catch.
    if (!p.Check()) std::exit(1);
  });
  EXPECT_TRUE(r.returned);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace polytope
