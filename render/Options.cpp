#include "render/Options.h"

namespace render {

bool Opaque = true;
bool Rotate3D = true;
bool Cube = true;
bool Hold = false;
bool Change = false;
bool Turn4 = true;
double dTheta4 = 0;
double LX = 0, LY = 0, LZ = 0;

void ResetOptions() {
  Opaque = true;
  Rotate3D = true;
  Cube = true;
  Hold = false;
  Change = false;
  Turn4 = true;
  dTheta4 = 0;
  LX = LY = LZ = 0;
}

}  // namespace render
