#include "render/Draw.h"

#include "polytope/Combo.h"
#include "render/Classify.h"
#include "render/Motion.h"
#include "render/Options.h"
#include "render/Paint.h"
#include "render/Entry.h"
#include "render/Scene.h"
#include "render/Shapes.h"

namespace render {

void Draw(HWND window, polytope::PComplex& complex) {
  // The subset masks are filled once per process, before any polytope is
  // built.
  static const polytope::InitMask masks;
  (void)masks;

  // The first frame's rule turns a step of 0 into 2 degrees (Initialize);
  // a run that starts still keeps 0 from the next frame on.
  const bool keepStill = FirstFrame && StartStill && !(dTheta4 > 0);
  if (FirstFrame) {
    ShownShape = SelectedShape();
    BuildShape(complex, ShownShape);
    Initialize(window);
    FirstFrame = false;
    FillShapeColours(complex, ShownShape);
  }

  AdvanceMotion();
  if (keepStill) {
    dTheta4 = 0;
    Turn4 = false;
  }

  ProjectAndClassify(complex);

  if (Redraw) Paint(window, complex);
}

void ProjectAndClassify(const polytope::PComplex& complex) {
  // Each stage reads the output of the one before, and Classify needs all three.
  Rotated4.Transform(complex, Rot4);
  Projected3.Project(Rotated4, Eye4, ViewContext);
  Device2.Device(Projected3, ViewContext);
  Classify(complex);
}

void DrawIt(HWND window) {
  Draw(window, Polytope);
}

}  // namespace render
