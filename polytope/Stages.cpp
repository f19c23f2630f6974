// The three stages of the projection, members of the working-copy type.
// Each stage rebuilds the copy's own vertex array from its source and
// shares the source's face lists, so every face keeps its number.
#include <cmath>

#include "linalg/Matrix.h"
#include "polytope/PComplex.h"
#include "polytope/Projection.h"
#include "view3d/Context.h"

namespace polytope {

// A stage may be given its own copy as the source; it then works from a
// snapshot, since Borrow releases the vertices it would read.
void PComplexT::Transform(const PComplex& source, const linalg::Matrix& m) {
  if (&source == this) return Transform(PComplexT(*this), m);
  Borrow(source);
  for (int i = 0; i < source.VertexCount(); ++i) vertices[i] = m * source.vertices[i];
}

void PComplexT::Project(const PComplex& source, const linalg::Column& eye,
                        const view3d::Context& context) {
  if (&source == this) return Project(PComplexT(*this), eye, context);
  Borrow(source);
  for (int i = 0; i < source.VertexCount(); ++i) {
    const view3d::Point3 q = context.Eye(CentralProjection(source.vertices[i], eye));
    Vertex& out = vertices[i];
    out.ReSize(3, 1);
    out[0] = q.x;
    out[1] = q.y;
    out[2] = q.z;
  }
}

void PComplexT::Device(const PComplex& source, const view3d::Context& context) {
  if (&source == this) return Device(PComplexT(*this), context);
  Borrow(source);
  for (int i = 0; i < source.VertexCount(); ++i) {
    const linalg::Column& v = source.vertices[i];
    const view3d::Point2 r = context.Device(view3d::Point3(v[0], v[1], v[2]));
    Vertex& out = vertices[i];
    out.ReSize(2, 1);
    // Whole pixels, cut toward zero.
    out[0] = std::trunc(r.x);
    out[1] = std::trunc(r.y);
  }
}

}  // namespace polytope
