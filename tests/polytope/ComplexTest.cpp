// The cell complex: face records, their lists and iterators, and the
// ownership of complexes, their copies and their working copies.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "polytope/polytope.h"

namespace polytope {
namespace {

// Builds small cubes and simplices, copies, borrows, resizes or rebuilds them, and checks counts,
// pointers and volumes to show who owns what. A PComplex owns both its vertices and its face
// lists, while a PComplexT filled by Borrow shares the source's face lists and holds vertices of
// its own. ExpectSameComplex compares a copy with its source by face number, since their addresses
// must differ. The tests share no state, so their order does not matter.
TEST(ComplexTest, ConstructorGivesEmptyOrSizedComplex) {
  for (int n : {0, -3}) {
    PComplex p(n);
    EXPECT_EQ(p.dim, 0) << n;
    EXPECT_EQ(p.vertices, nullptr) << n;
    EXPECT_EQ(p.faceLists, nullptr) << n;
    EXPECT_EQ(Dim(p), -1) << n;
    EXPECT_EQ(p.VertexCount(), 0) << n;
  }
  PComplex four(4);
  EXPECT_EQ(four.dim, 4);
  EXPECT_EQ(four.vertices, nullptr);
  ASSERT_NE(four.faceLists, nullptr);
  for (int k = 0; k <= 4; ++k) {
    // Dimension 4 means five lists, for the faces of dimension 0 to 4; they are allocated but hold
    // nothing yet.
    EXPECT_EQ(four.faceLists[k].count, 0);
    EXPECT_EQ(four.faceLists[k].faces, nullptr);
  }
  // Dim looks at the faces present, not at the dim field: dim is 4 here, but without faces the
  // answer is -1.
  EXPECT_EQ(Dim(four), -1);
}

TEST(ComplexTest, ResizingDiscardsFacesAndFacets) {
  FaceList list;
  list.ReSize(3);
  ASSERT_EQ(list.count, 3);
  // The middle face gets facets of its own, so emptying the list has to release nested storage and
  // not just the array of faces.
  list.faces[1].ReSize(2);
  list.ReSize(0);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.faces, nullptr);

  Face vertex;
  Face edge;
  edge.ReSize(2);
  edge.facets[0] = Facet(&vertex, -1);
  edge.facets[1] = Facet(&vertex, 1);
  // Assigning a number makes the face a bare one with that base. The facets are dropped but not
  // the faces they name: vertex is a local variable and must not be freed through them.
  edge = 7;
  EXPECT_EQ(edge.count, 0);
  EXPECT_EQ(edge.facets, nullptr);
  EXPECT_EQ(edge.base, 7);

  Face face;
  face.base = 5;
  face.ReSize(3);
  ASSERT_EQ(face.count, 3);
  // ReSize leaves base alone; the new facets start with no face and sign 0, not with leftover
  // memory.
  EXPECT_EQ(face.base, 5);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(face.facets[i].face, nullptr);
    EXPECT_EQ(face.facets[i].sign, 0);
  }
  // A negative size counts as zero.
  face.ReSize(-1);
  EXPECT_EQ(face.count, 0);
  EXPECT_EQ(face.facets, nullptr);
}

TEST(ComplexTest, FaceListIterators) {
  FaceList empty;
  EXPECT_EQ(FaceList::Iter(empty).current, nullptr);
  EXPECT_EQ(FaceList::ConstIter(empty).current, nullptr);

  FaceList list;
  list.ReSize(3);
  std::vector<const Face*> seen;
  for (FaceList::ConstIter it(list); it.current; ++it) seen.push_back(it.current);
  EXPECT_EQ(seen, (std::vector<const Face*>{&list.faces[0], &list.faces[1], &list.faces[2]}));

  FaceList::Iter it(list);
  // Postfix ++ returns the position before the step, so before stays on face 0 while it moves to
  // face 1.
  FaceList::Iter before = it++;
  EXPECT_EQ(before.current, &list.faces[0]);
  EXPECT_EQ(before.index, 0);
  EXPECT_EQ(it.current, &list.faces[1]);
  EXPECT_EQ(it.index, 1);
  // Two steps from index 1 go past index 2, the last of the three faces.
  ++it;
  ++it;
  // Running off the end resets count and index as well as current, and further steps leave that
  // end state unchanged.
  for (int extra = 0; extra < 2; ++extra) {
    EXPECT_EQ(it.current, nullptr);
    EXPECT_EQ(it.count, 0);
    EXPECT_EQ(it.index, 0);
    ++it;
  }
  EXPECT_EQ((it++).current, nullptr);
}

TEST(ComplexTest, FaceIteratorsWalkFacets) {
  PComplex cube;
  cube.HyperCube(3, 1);
  const Face& edge = cube.faceLists[1].faces[0];
  // The iterator converts to the face behind the current facet. An edge has two facets, so the
  // third position is null, and stepping on from there is harmless.
  Face::ConstIter it(&edge);
  EXPECT_EQ(static_cast<const Face*>(it), edge.facets[0].face);
  ++it;
  EXPECT_EQ(static_cast<const Face*>(it), edge.facets[1].face);
  ++it;
  EXPECT_EQ(static_cast<const Face*>(it), nullptr);
  ++it;
  EXPECT_EQ(static_cast<const Face*>(it), nullptr);

  // The modifiable form reaches the facet itself.
  Face& square = cube.faceLists[2].faces[0];
  int n = 0;
  for (Face::Iter f(&square); f; ++f) {
    EXPECT_EQ(&f.facet(), &square.facets[n]);
    ++n;
  }
  // A square is bounded by 2 * 2 = 4 edges.
  EXPECT_EQ(n, 4);

  // A null face and a vertex, which has no facets, both give an iterator that starts at its end.
  EXPECT_EQ(static_cast<const Face*>(Face::ConstIter(nullptr)), nullptr);
  EXPECT_EQ(static_cast<const Face*>(Face::ConstIter(&cube.faceLists[0].faces[0])), nullptr);
}

TEST(ComplexTest, VertexConstructors) {
  EXPECT_EQ(Vertex().rows, 0);
  EXPECT_EQ(Vertex(1, 2), linalg::Column(Vertex(1, 2)));
  const Vertex v2(1, 2), v3(1, 2, 3), v4(1, 2, 3, 4);
  EXPECT_EQ(v2.rows, 2);
  EXPECT_EQ(v3.rows, 3);
  ASSERT_EQ(v4.rows, 4);
  EXPECT_EQ(v4.cols, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(v4[i], i + 1.0);
  EXPECT_EQ(v3[2], 3.0);
}

// Every facet link of q names a face of q itself, and q has the faces,
// links, signs and vertices of p under the same numbers.
void ExpectSameComplex(const PComplex& p, const PComplex& q) {
  // ASSERT leaves only this helper, so a caller carries on after a mismatch.
  ASSERT_EQ(q.dim, p.dim);
  // Shared lists would make the comparisons below pass trivially. Two empty complexes would fail
  // here, as both pointers are null, so p needs faces.
  ASSERT_NE(q.faceLists, p.faceLists);
  for (int k = 0; k <= p.dim; ++k) {
    ASSERT_EQ(q.faceLists[k].count, p.faceLists[k].count);
    for (int f = 0; f < p.faceLists[k].count; ++f) {
      const Face& a = p.faceLists[k].faces[f];
      const Face& b = q.faceLists[k].faces[f];
      ASSERT_EQ(b.count, a.count);
      EXPECT_EQ(b.base, a.base);
      for (int i = 0; i < a.count; ++i) {
        // Facets point one dimension down, hence list k - 1. Vertices have no facets, so this is
        // not reached with k = 0.
        EXPECT_EQ(q.faceLists[k - 1].IndexOf(b.facets[i].face),
                  p.faceLists[k - 1].IndexOf(a.facets[i].face));
        EXPECT_EQ(b.facets[i].sign, a.facets[i].sign);
      }
    }
  }
  for (int v = 0; v < p.VertexCount(); ++v) EXPECT_EQ(q.vertices[v], p.vertices[v]);
}

TEST(ComplexTest, CopiesOwnTheirFaces) {
  auto source = std::make_unique<PComplex>();
  source->HyperCube(4, 1);
  PComplex copy(*source);
  ExpectSameComplex(*source, copy);
  PComplex assigned;
  // The target already holds another shape, so the assignment has to replace existing faces and
  // not just fill an empty complex.
  assigned.Simplex(4, 2);
  assigned = *source;
  ExpectSameComplex(*source, assigned);

  // Neither copy depends on the source any more.
  source.reset();
  EXPECT_TRUE(copy.Check());
  // The cube reaches from -1 to 1 on each axis, so its volume is 2^4 = 16.
  EXPECT_DOUBLE_EQ(Volume(copy), 16);
  EXPECT_DOUBLE_EQ(Volume(assigned), 16);
}

TEST(ComplexTest, SelfAssignmentAndEmptySource) {
  PComplex p;
  p.Simplex(4, 2);
  FaceList* lists = p.faceLists;
  Vertex* vertices = p.vertices;
  PComplex& alias = p;
  // Self-assignment must keep the very same arrays; releasing the target first would destroy the
  // source too.
  p = alias;
  EXPECT_EQ(p.faceLists, lists);
  EXPECT_EQ(p.vertices, vertices);
  EXPECT_DOUBLE_EQ(Volume(p), Volume(alias));

  // Assigning an empty complex clears the simplex that p held.
  p = PComplex(-2);
  EXPECT_EQ(p.dim, 0);
  EXPECT_EQ(p.vertices, nullptr);
  EXPECT_EQ(p.faceLists, nullptr);
  PComplex fromEmpty(p);
  EXPECT_EQ(fromEmpty.faceLists, nullptr);
}

TEST(ComplexTest, WorkingCopyBorrowsFaceLists) {
  PComplex cube;
  cube.HyperCube(4, 1);
  {
    PComplexT rotated;
    rotated.Borrow(cube);
    EXPECT_EQ(rotated.dim, 4);
    EXPECT_EQ(rotated.faceLists, cube.faceLists);
    ASSERT_NE(rotated.vertices, nullptr);
    EXPECT_NE(rotated.vertices, cube.vertices);
    // Doubling writes to the working copy's own vertices. Were they shared, the cube's volume at
    // the end would be 16 * 16 = 256 instead of 16.
    for (int v = 0; v < 16; ++v) rotated.vertices[v] = cube.vertices[v] * 2.0;

    PComplexT second(rotated);
    // Copying a working copy borrows the same lists again but duplicates the vertices.
    EXPECT_EQ(second.faceLists, cube.faceLists);
    EXPECT_EQ(second.vertices[15], rotated.vertices[15]);

    // Init(5) is Init(0): the argument means nothing to a working copy.
    second.Init(5);
    EXPECT_EQ(second.dim, 0);
    EXPECT_EQ(second.vertices, nullptr);
    EXPECT_EQ(second.faceLists, nullptr);

    rotated.Borrow(cube);  // refilling releases the previous vertices only
  }
  // The source keeps every face after its working copies are gone.
  EXPECT_TRUE(cube.Check());
  EXPECT_DOUBLE_EQ(Volume(cube), 16);
}

TEST(ComplexTest, WorkingCopyThatBuildsOwnsItsFaces) {
  PComplex cube;
  cube.HyperCube(3, 1);
  PComplexT t;
  t.Borrow(cube);
  t.Simplex(4, 2);  // replaces the borrowed lists without freeing them
  EXPECT_NE(t.faceLists, cube.faceLists);
  EXPECT_TRUE(cube.Check());
  EXPECT_DOUBLE_EQ(Volume(cube), 8);
  t.Init();  // releases what it built
}

TEST(ComplexTest, RebuildingLeavesNoTrace) {
  PComplex p;
  p.HyperCube(4, 1);
  p.Simplex(4, 2);
  // A 4-simplex has 5 vertices, C(5, 2) = 10 edges and 5 cells; larger counts would be remains of
  // the tesseract.
  EXPECT_EQ(p.VertexCount(), 5);
  EXPECT_EQ(p.faceLists[1].count, 10);
  EXPECT_EQ(p.faceLists[3].count, 5);
  EXPECT_NEAR(Volume(p), 2.3292375, 1e-7);
  // Going down from dimension 4 to 3 must also drop the extra list.
  p.HyperCube(3, 1);
  EXPECT_EQ(p.dim, 3);
  EXPECT_EQ(p.VertexCount(), 8);
  EXPECT_EQ(Dim(p), 3);
  EXPECT_DOUBLE_EQ(Volume(p), 8);
}

// Building, copying and destroying a range of shapes; with the sanitizers
// this is the leak and invalid-access check of the whole ownership scheme.
TEST(ComplexTest, BuildCopyDestroySweep) {
  for (int n = 1; n <= 8; ++n) {
    PComplex p;
    p.HyperCube(n, 0.5);
    PComplex q(p);
    PComplexT t;
    t.Borrow(q);
    // This replaces q's lists while t still points at the old ones, so the next Borrow must let go
    // of them without touching them.
    q = p;
    t.Borrow(p);
    EXPECT_NEAR(Volume(q), 1.0, 1e-9) << n;
  }
  // The range starts at 4 because Simplex refuses smaller dimensions.
  for (int n = 4; n <= 10; ++n) {
    PComplex p;
    p.Simplex(n, 1);
    PComplex q;
    q = p;
    EXPECT_GT(Volume(q), 0) << n;
  }
}

}  // namespace
}  // namespace polytope
