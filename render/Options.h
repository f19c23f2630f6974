#pragma once
// Animation options: written by the host (stored options and command keys)
// and read by the renderer every frame. They live here, below the host, so
// that the renderer does not depend on it.

namespace render {

extern bool Opaque;        // shaded opaque faces instead of the wire frame
extern bool Rotate3D;      // turn the projected 3-D image by moving the 3-D eye
extern bool Cube;          // the polytope is the 4-cube; false: the shape ShapeOption names
extern bool Hold;          // keep the current 4-D rotation plane
extern bool Change;        // take a new 4-D rotation plane when the current turn ends
extern bool Turn4;         // the 4-D rotation runs
extern double dTheta4;     // 4-D rotation step, degrees per frame
extern double LX, LY, LZ;  // light direction before normalisation, eye coordinates
// A step of 0 at the first frame stays 0: the run asked for a still
// picture (the Linux programs' -speed 0, tesra-render --step 0). Without
// it the first frame makes such a step one of 2 degrees.
extern bool StartStill;

// The six regular 4-polytopes, numbered as the stored "Shape" value numbers
// them.
enum class Shape : int {
  Simplex = 0,
  Tesseract = 1,
  Cell16 = 2,
  Cell24 = 3,
  Cell120 = 4,
  Cell600 = 5,
};
constexpr int kShapeCount = 6;

// The shape to show when Cube is false. Cube stays the one switch between
// the 4-cube and the rest, so that a caller that sets only Cube gets the
// 4-cube or the 4-simplex as before.
extern Shape ShapeOption;

// The shape the options select: the 4-cube when Cube is set; otherwise
// ShapeOption, or the 4-simplex when ShapeOption names the 4-cube.
Shape SelectedShape();

// Sets every option to the value it has when the program starts.
void ResetOptions();

}  // namespace render
