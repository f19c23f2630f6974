#include "render/Classify.h"

#include <cmath>
#include <utility>

#include "polytope/Geometry.h"
#include "render/EdgeOrder.h"
#include "render/Options.h"
#include "render/Scene.h"
#include "render/Shapes.h"

namespace render {

namespace {

double Dot3(const linalg::Column& a, const linalg::Column& b) {
  return (a[0] * b[0] + a[1] * b[1]) + a[2] * b[2];
}

// The oriented, area-weighted normal of facet k of the cell.
linalg::Column OrientedNormal(const polytope::PComplex& complex, int cell, int k) {
  const polytope::Facet& facet = complex.faceLists[3].faces[cell].facets[k];
  linalg::Column n = polytope::Normal(complex, facet.face);
  n *= facet.sign;
  return n;
}

int Number(const polytope::FaceList& list, const polytope::Face* face) {
  return static_cast<int>(face - list.faces);
}

// The front-cell test: the centroid of the rotated cell, a vector from the
// polytope's centre, stands for the cell's outward normal. The products are
// summed in the matrix library's order, so the result is that of Rot4 times
// the centroid.
bool FacesEye4(const polytope::Face& cell, const linalg::Column& centroid) {
  const linalg::Column& base = Rotated4.vertices[cell.base];
  double product = 0;
  for (int i = 0; i < 4; ++i) {
    double r = 0;
    for (int k = 0; k < 4; ++k) r += Rot4.data[i * 4 + k] * centroid[k];
    RotatedCentroid[i] = r;
    product += r * (Eye4[i] - base[i]);
  }
  return product >= 0;
}

}  // namespace

void GetNormal(const polytope::PComplex& complex, int cell, int k, linalg::Column& out) {
  out = OrientedNormal(complex, cell, k);
  const double length = std::sqrt(Dot3(out, out));
  if (length != 0) {
    for (int i = 0; i < out.rows; ++i) out[i] /= length;
  }
}

bool Visible(const polytope::PComplex& complex, int cell, int k) {
  const polytope::Face* face = complex.faceLists[3].faces[cell].facets[k].face;
  const linalg::Column n = OrientedNormal(complex, cell, k);
  return Dot3(n, complex.vertices[face->base]) <= 0;
}

double Cos(const polytope::PComplex& complex, int cell, int k, const linalg::Column& light) {
  linalg::Column n;
  GetNormal(complex, cell, k, n);
  const double x = Dot3(n, light);
  return x < -1 ? -1 : x > 1 ? 1 : x;
}

double Intensity(double x) {
  const double i = x > 0 ? 192 * x + 64 : 64;
  return i > 255 ? 255 : i;
}

int FindCloser(const polytope::Vertex* eye, const polytope::Vertex* device, const polytope::Face* a,
               const polytope::Face* b) {
  const int a0 = a->facets[0].face->base, a1 = a->facets[1].face->base;
  const int b0 = b->facets[0].face->base, b1 = b->facets[1].face->base;
  const double ax = device[a1][0] - device[a0][0], ay = device[a1][1] - device[a0][1];
  const double bx = device[b1][0] - device[b0][0], by = device[b1][1] - device[b0][1];
  if (!(ax * ax + ay * ay > 0) || !(bx * bx + by * by > 0)) return 0;
  const double cx = device[b0][0] - device[a0][0], cy = device[b0][1] - device[a0][1];
  const double det = ay * bx - ax * by;
  if (det == 0) return 0;
  const double s = (bx * cy - by * cx) / det;
  const double t = (ax * cy - ay * cx) / det;
  if (s < 0 || s > 1 || t < 0 || t > 1) return 0;
  // Only the depth of the two points at the crossing matters; the eye looks
  // along -z, so the smaller z is the farther point.
  const double za = eye[a0][2] * (1 - s) + eye[a1][2] * s;
  const double zb = eye[b0][2] * (1 - t) + eye[b1][2] * t;
  return zb < za ? 1 : 2;
}

void Classify(const polytope::PComplex& complex) {
  const polytope::FaceList& edges = complex.faceLists[1];
  const polytope::FaceList& faces = complex.faceLists[2];
  const polytope::FaceList& cells = complex.faceLists[3];

  for (int e = 0; e < edges.count; ++e) {
    EdgePen[e] = nullptr;
    EdgeOnRim[e] = false;
    EdgeOnVisibleRim[e] = false;
  }
  for (int f = 0; f < faces.count; ++f) {
    FaceOnRim[f] = false;
    FaceVisible[f] = false;
  }

  // A 2-face bounds two cells; flipping its flag for each front cell leaves
  // it set exactly when one of the two is in front.
  for (int c = 0; c < cells.count; ++c) {
    const polytope::Face& cell = cells.faces[c];
    CellFront[c] = FacesEye4(cell, CellCentroid[c]);
    if (!CellFront[c]) continue;
    for (int k = 0; k < cell.count; ++k) {
      const int f = Number(faces, cell.facets[k].face);
      FaceOnRim[f] = !FaceOnRim[f];
    }
  }

  for (int c = 0; c < cells.count; ++c) {
    if (!CellFront[c]) continue;
    const polytope::Face& cell = cells.faces[c];
    for (int k = 0; k < cell.count; ++k) {
      const polytope::Face* face = cell.facets[k].face;
      const int f = Number(faces, face);
      if (!FaceOnRim[f]) continue;
      FaceVisible[f] = Visible(Projected3, c, k);
      for (int j = 0; j < face->count; ++j) {
        const int e = Number(edges, face->facets[j].face);
        EdgeOnRim[e] = true;
        if (FaceVisible[f]) EdgeOnVisibleRim[e] = true;
      }
    }
  }

  if (Opaque) return;

  for (int c = 0; c < cells.count; ++c) {
    const polytope::Face& cell = cells.faces[c];
    for (int k = 0; k < cell.count; ++k) {
      const polytope::Face* face = cell.facets[k].face;
      for (int j = 0; j < face->count; ++j) {
        const int e = Number(edges, face->facets[j].face);
        if (EdgeOnVisibleRim[e]) {
          EdgePen[e] = PenVisible;
        } else if (EdgeOnRim[e]) {
          EdgePen[e] = PenHidden;
        } else if (CellFront[c]) {
          EdgePen[e] = PenFront;
        } else if (EdgePen[e] == nullptr) {
          EdgePen[e] = PenBack;
        }
      }
    }
  }

  // The 4-cube and the 4-simplex keep their exchange pass; the other shapes,
  // with up to 1200 edges, sort their crossing edges by depth instead.
  if (ShownShape != Shape::Tesseract && ShownShape != Shape::Simplex) {
    OrderCrossingEdges(complex);
    return;
  }
  // Carried from the previous frame, the order needs only a few exchanges
  // as the picture turns.
  const int count = edges.count;
  for (int i = 0; i < count - 1; ++i) {
    for (int j = i + 1; j < count; ++j) {
      if (FindCloser(Projected3.vertices, Device2.vertices, &edges.faces[EdgeOrder[i]],
                     &edges.faces[EdgeOrder[j]]) == 1) {
        std::swap(EdgeOrder[i], EdgeOrder[j]);
      }
    }
  }
}

}  // namespace render
