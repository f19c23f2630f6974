#pragma once
// Options given on the command line for one run, laid over the stored
// settings and the start speed without being stored. Only the Linux front
// end sets them; the Windows module always runs with none.
#include "host/SaverSettings.h"

struct RunOverrides {
  int opaque = -1;         // 1 opaque faces, 0 wire frame, -1 the stored setting
  int rotate3D = -1;       // 1 or 0 the 3-D turn, -1 the stored setting
  int cube = -1;           // a CubeSetting value, -1 the stored setting
  int shape = -1;          // a ShapeSetting value, -1 the stored setting
  int speedIndex = -1;     // a SpeedTable index, -1 the start value
  bool frameRate = false;  // draw the frame rate in a corner
  int delayMs = -1;        // milliseconds between frames, -1 the saver's own
  bool window = false;     // a window of its own instead of a preview parent
  bool ownStart = false;   // start from a pose of its own, drawn from startSeed
  unsigned startSeed = 0;
};

extern RunOverrides Overrides;

// Lays Overrides over the settings just read from the registry and over
// SpeedIndex. WinMain calls it for the saver and the preview only, so the
// configuration dialog shows and stores the stored settings.
void ApplyRunOverrides(TSaverSettings* settings);
