// Entry points that do nothing, for builds in which the libraries under the
// renderer are not all present yet.
#include "render/Entry.h"

namespace render {

void DrawIt(HWND__* /*window*/) {}

void SetMonitors(const std::vector<MonitorArea>& /*monitors*/) {}

void Terminate() {}

}  // namespace render
