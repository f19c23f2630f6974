#include "render/Render.h"

namespace render {

void DrawIt(HWND__* /*window*/) {}

void Terminate() {}

}  // namespace render
