/*
 * Holds the options' storage and start values, and resolves Cube and ShapeOption into one shape.
 */
#include "render/Options.h"

namespace render {

bool Opaque = true;
bool Rotate3D = true;
bool Cube = true;
Shape ShapeOption = Shape::Tesseract;
bool Hold = false;
bool Change = false;
bool Turn4 = true;
double dTheta4 = 0;
// Initialize replaces these zeros, since AdvanceMotion divides by the vector's length.
double LX = 0, LY = 0, LZ = 0;
bool StartStill = false;

// Repeats the initialisers above, so a changed default must be changed in both places.
void ResetOptions() {
  Opaque = true;
  Rotate3D = true;
  Cube = true;
  ShapeOption = Shape::Tesseract;
  Hold = false;
  Change = false;
  Turn4 = true;
  dTheta4 = 0;
  LX = LY = LZ = 0;
  StartStill = false;
}

Shape SelectedShape() {
  if (Cube) return Shape::Tesseract;
  // Clearing Cube alone after a reset leaves ShapeOption at Tesseract and so gives Simplex.
  return ShapeOption == Shape::Tesseract ? Shape::Simplex : ShapeOption;
}

}  // namespace render
