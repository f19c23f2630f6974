#pragma once
// The monitors of the back end in use, as the core's monitor calls and the
// virtual-screen metrics see them (internal to platform/).
#include <vector>

#include "platform/Backend.h"

namespace platform::detail {

// The back end's monitors, primary first; one monitor of the screen's size
// when it reports none. Empty only when no back end can run.
std::vector<MonitorDesc> CurrentMonitors();

// The smallest rectangle that holds every monitor (the virtual screen).
RECT VirtualScreen(const std::vector<MonitorDesc>& monitors);

}  // namespace platform::detail
