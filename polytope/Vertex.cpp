/*
 * Each constructor sizes its column base first, then fills the rows in axis order.
 */
#include "polytope/Vertex.h"

namespace polytope {

Vertex::Vertex(double x, double y) : linalg::Column(2) {
  data[0] = x;
  data[1] = y;
}

Vertex::Vertex(double x, double y, double z) : linalg::Column(3) {
  data[0] = x;
  data[1] = y;
  data[2] = z;
}

Vertex::Vertex(double x, double y, double z, double w) : linalg::Column(4) {
  data[0] = x;
  data[1] = y;
  data[2] = z;
  // Index 3 is the last that Column(4) provides.
  data[3] = w;
}

}  // namespace polytope
