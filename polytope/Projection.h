#pragma once
// The central projection from the 4-D eye, the first half of the stage that
// takes the rotated polytope into 3-D eye coordinates (PComplexT::Project).
// Other outputs of the picture use it to place the same points.
#include "linalg/Matrix.h"
#include "view3d/Vector3.h"

namespace polytope {

// Point v of four-space seen from `eye` on the 3-space in front of it:
// points nearer the eye come out larger. Before the camera.
inline view3d::Point3 CentralProjection(const linalg::Column& v, const linalg::Column& eye) {
  const double w = -(v[3] - eye[3]);
  return view3d::Point3((v[0] - eye[0]) / w, (v[1] - eye[1]) / w, (v[2] - eye[2]) / w);
}

}  // namespace polytope
