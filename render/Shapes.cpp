#include "render/Shapes.h"

#include <algorithm>
#include <vector>

#include "render/Motion.h"
#include "render/Scene.h"

namespace render {

Shape ShownShape = Shape::Tesseract;

namespace {

struct Rgb {
  double r, g, b;
};

// Saturated and light colours that stay apart under the shading, which
// scales all three factors alike. 18 colours: a tetrahedron of the 600-cell
// shares an edge with 16 others, so a cell never has to repeat a neighbour's.
const Rgb kPalette[] = {
    {1, 0, 0},     {0, 1, 0},     {0.2, 0.4, 1},   {1, 1, 0},     {1, 0, 1},       {0, 1, 1},
    {1, 0.5, 0},   {0.6, 0.3, 1}, {0.9, 0.9, 0.9}, {0.5, 1, 0.5}, {1, 0.6, 0.8},   {0.8, 0.6, 0.4},
    {0, 0.6, 0.6}, {0.6, 1, 0},   {1, 0.3, 0.4},   {0.5, 0.7, 1}, {0.7, 0.5, 0.2}, {0.7, 0.2, 0.5},
};
constexpr int kPaletteSize = sizeof kPalette / sizeof kPalette[0];

double Distance2(const Rgb& a, const Rgb& b) {
  return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

// Greedy over the cells in number order: each takes the palette colour
// farthest from the colours of its neighbours coloured so far, the least
// used one among equals, so the result depends only on the complex.
void ColourByNeighbours(const polytope::PComplex& complex) {
  const polytope::FaceList& edges = complex.faceLists[1];
  const polytope::FaceList& cells = complex.faceLists[3];
  std::vector<std::vector<int>> cellsOfEdge(edges.count);
  for (int c = 0; c < cells.count; ++c) {
    const polytope::Face& cell = cells.faces[c];
    for (int k = 0; k < cell.count; ++k) {
      const polytope::Face* face = cell.facets[k].face;
      for (int j = 0; j < face->count; ++j) {
        std::vector<int>& list = cellsOfEdge[edges.IndexOf(face->facets[j].face)];
        if (list.empty() || list.back() != c) list.push_back(c);
      }
    }
  }
  std::vector<int> colour(cells.count, -1);
  std::vector<int> uses(kPaletteSize, 0);
  std::vector<char> seen(cells.count, 0);
  std::vector<int> neighbours;
  for (int c = 0; c < cells.count; ++c) {
    neighbours.clear();
    const polytope::Face& cell = cells.faces[c];
    for (int k = 0; k < cell.count; ++k) {
      const polytope::Face* face = cell.facets[k].face;
      for (int j = 0; j < face->count; ++j) {
        for (int d : cellsOfEdge[edges.IndexOf(face->facets[j].face)]) {
          if (d < c && !seen[d]) {
            seen[d] = 1;
            neighbours.push_back(d);
          }
        }
      }
    }
    int best = 0;
    double bestDistance = -1;
    for (int p = 0; p < kPaletteSize; ++p) {
      double nearest = 1e9;
      for (int d : neighbours)
        nearest = std::min(nearest, Distance2(kPalette[p], kPalette[colour[d]]));
      if (nearest > bestDistance || (nearest == bestDistance && uses[p] < uses[best])) {
        best = p;
        bestDistance = nearest;
      }
    }
    for (int d : neighbours) seen[d] = 0;
    colour[c] = best;
    ++uses[best];
    CellRed[c] = kPalette[best].r;
    CellGreen[c] = kPalette[best].g;
    CellBlue[c] = kPalette[best].b;
  }
}

}  // namespace

void BuildShape(polytope::PComplex& complex, Shape shape) {
  switch (shape) {
    case Shape::Tesseract:
      complex.HyperCube(4, 1.0);
      break;
    case Shape::Simplex:
      complex.Simplex(4, 2.0);
      break;
    case Shape::Cell16:
      complex.CrossPolytope(4, 2.0);
      break;
    case Shape::Cell24:
      complex.Cell24(2.0);
      break;
    case Shape::Cell120:
      complex.Cell120(2.0);
      break;
    case Shape::Cell600:
      complex.Cell600(2.0);
      break;
  }
}

void FillShapeColours(const polytope::PComplex& complex, Shape shape) {
  const int cells = complex.faceLists[3].count;
  // The fixed tables fill at least their 8 entries, as they always did.
  const size_t size = static_cast<size_t>(std::max(cells, kCellColours));
  CellRed.assign(size, 0);
  CellGreen.assign(size, 0);
  CellBlue.assign(size, 0);
  if (shape == Shape::Tesseract || shape == Shape::Simplex) {
    FillCellColours(shape == Shape::Tesseract);
  } else {
    ColourByNeighbours(complex);
  }
}

}  // namespace render
