#pragma once
// A vertex of a polytope: a column of coordinates, one row per axis.
#include "linalg/Column.h"

namespace polytope {

class Vertex : public linalg::Column {
 public:
  // An empty column.
  Vertex() = default;
  Vertex(double x, double y);
  Vertex(double x, double y, double z);
  Vertex(double x, double y, double z, double w);
  explicit Vertex(const linalg::Column& c) : linalg::Column(c) {}

  // Assigning a computed column (M * v, a - b) replaces the coordinates.
  using linalg::Column::operator=;
};

}  // namespace polytope
