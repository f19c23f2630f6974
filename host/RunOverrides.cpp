/*
 * Lays each option given for this run over the setting it replaces, and maps shape names to their
 * settings.
 */
#include "host/RunOverrides.h"

#include "host/SaverWindow.h"

RunOverrides Overrides;

// Adding a shape is one line here.
const ShapeName kShapeNames[] = {
    {"cube", 1, 1},    {"simplex", 0, 0},  {"16-cell", 0, 2},
    {"24-cell", 0, 3}, {"120-cell", 0, 4}, {"600-cell", 0, 5},
};
const int kShapeNameCount = sizeof kShapeNames / sizeof kShapeNames[0];

void ApplyRunOverrides(TSaverSettings* settings) {
  // The test is >= 0 because 0 is a real choice, here wire frame.
  if (Overrides.opaque >= 0) settings->OpaqueSetting = Overrides.opaque;
  if (Overrides.rotate3D >= 0) settings->Rotate3DSetting = Overrides.rotate3D;
  if (Overrides.cube >= 0) settings->CubeSetting = Overrides.cube;
  if (Overrides.shape >= 0) settings->ShapeSetting = Overrides.shape;
  if (Overrides.speedIndex >= 0) SpeedIndex = Overrides.speedIndex;
}
