#pragma once
// The monitors that the full-screen saver covers, for the renderer.
#include <vector>

#include "platform/Win32.h"
#include "render/Entry.h"

// Every monitor of the desktop, in the client coordinates of a window that
// covers the virtual screen `screen`, with its scale factor. Empty when the
// system reports none (the renderer then uses the whole window).
std::vector<render::MonitorArea> SaverMonitors(const RECT& screen);

// The scale factor of a monitor: its effective dots per inch over 96.
double MonitorScale(HMONITOR monitor);
