/*
 * Lays the options given for one run over the loaded settings; a negative field leaves its setting
 * as it was.
 */
#include "host/RunOverrides.h"

#include "host/SaverWindow.h"
#include "render/Options.h"

RunOverrides Overrides;

void ApplyRunOverrides(TSaverSettings* settings) {
  if (Overrides.opaque >= 0) settings->OpaqueSetting = Overrides.opaque;
  if (Overrides.rotate3D >= 0) settings->Rotate3DSetting = Overrides.rotate3D;
  if (Overrides.cube >= 0) settings->CubeSetting = Overrides.cube;
  if (Overrides.shape >= 0) settings->ShapeSetting = Overrides.shape;
  // DoSaver takes the first step from SpeedIndex, so this must come earlier.
  if (Overrides.speedIndex >= 0) SpeedIndex = Overrides.speedIndex;
  // -speed 0 is a still picture, as its help says, until F.
  render::StartStill = Overrides.speedIndex == 0;
}
