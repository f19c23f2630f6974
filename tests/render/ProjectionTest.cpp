// The stages of the projection: 4-D rotation, perspective into eye
// coordinates, and whole device coordinates.
#include <gtest/gtest.h>

#include <cmath>

#include "polytope/PComplex.h"
#include "view3d/Context.h"

namespace {

using polytope::PComplex;
using polytope::PComplexT;

PComplex Tesseract() {
  PComplex p;
  p.HyperCube(4, 1.0);
  return p;
}

// A complex of n bare vertices, enough for the stages, which read only the
// vertices and the face lists.
void Points(PComplex& p, std::initializer_list<polytope::Vertex> points) {
  p.Init(1);
  p.faceLists[0].ReSize(static_cast<int>(points.size()));
  p.vertices = new polytope::Vertex[points.size()];
  int i = 0;
  for (const polytope::Vertex& v : points) {
    p.faceLists[0].faces[i] = i;
    p.vertices[i++] = v;
  }
}

TEST(ProjectionStages, UnrotatedTesseractIsACubeWithinACube) {
  const PComplex cube = Tesseract();
  linalg::Matrix identity(4, 4);
  identity = 1;
  linalg::Column eye4(4);
  eye4.Zero();
  eye4[3] = 3;
  // The default camera sits at (0, 0, 1) looking at the origin, so eye
  // coordinates are the 3-D points moved by -1 in z.
  const view3d::Context context;
  PComplexT rotated, projected;
  rotated.Transform(cube, identity);
  projected.Project(rotated, eye4, context);
  ASSERT_EQ(projected.VertexCount(), 16);
  for (int v = 0; v < 16; ++v) {
    const double w = cube.vertices[v][3];
    const double half = w > 0 ? 0.5 : 0.25;
    ASSERT_EQ(projected.vertices[v].rows, 3);
    EXPECT_DOUBLE_EQ(projected.vertices[v][0], cube.vertices[v][0] * half);
    EXPECT_DOUBLE_EQ(projected.vertices[v][1], cube.vertices[v][1] * half);
    EXPECT_DOUBLE_EQ(projected.vertices[v][2] + 1, cube.vertices[v][2] * half);
  }
  // Every stage shares the polytope's faces.
  EXPECT_EQ(rotated.faceLists, cube.faceLists);
  EXPECT_EQ(projected.faceLists, cube.faceLists);
  EXPECT_EQ(projected.dim, 4);
}

TEST(ProjectionStages, TransformRotatesEveryVertex) {
  const PComplex cube = Tesseract();
  linalg::Matrix swap(4, 4);  // exchanges x and w
  swap = 0;
  swap[0][3] = swap[3][0] = swap[1][1] = swap[2][2] = 1;
  PComplexT rotated;
  rotated.Transform(cube, swap);
  for (int v = 0; v < 16; ++v) {
    EXPECT_EQ(rotated.vertices[v][0], cube.vertices[v][3]);
    EXPECT_EQ(rotated.vertices[v][3], cube.vertices[v][0]);
  }
  // Refilling replaces the vertices; the faces stay the polytope's.
  rotated.Transform(rotated, swap);
  for (int v = 0; v < 16; ++v) EXPECT_EQ(rotated.vertices[v][0], cube.vertices[v][0]);
}

TEST(ProjectionStages, DeviceCoordinatesAreTruncatedTowardZero) {
  // Viewport 200 x 200 over the window (-1, -1)-(1, 1): device = 100 px + 100
  // with px = -x / z at distance 1.
  view3d::Context context;
  context.SetViewport(0, 0, 200, 200);
  PComplex eye;
  Points(eye, {polytope::Vertex(-0.001, 0.5, -1), polytope::Vertex(-1.005, -1.00999, -1),
               polytope::Vertex(0.25, 0, -2)});
  PComplexT device;
  device.Device(eye, context);
  ASSERT_EQ(device.vertices[0].rows, 2);
  EXPECT_EQ(device.vertices[0][0], 99);  // 99.9
  EXPECT_EQ(device.vertices[0][1], 150);
  EXPECT_EQ(device.vertices[1][0], 0);    // -0.5
  EXPECT_EQ(device.vertices[1][1], 0);    // -0.999
  EXPECT_EQ(device.vertices[2][0], 112);  // 112.5: perspective halves it
}

TEST(ProjectionStages, ResettingAWorkingCopyLeavesThePolytopeWhole) {
  const PComplex cube = Tesseract();
  linalg::Matrix identity(4, 4);
  identity = 1;
  {
    PComplexT rotated;
    rotated.Transform(cube, identity);
    rotated.Init(5);
    EXPECT_EQ(rotated.faceLists, nullptr);
    rotated.Transform(cube, identity);
  }
  EXPECT_EQ(cube.faceLists[1].count, 32);
  EXPECT_EQ(cube.faceLists[1].faces[0].count, 2);
}

}  // namespace
