#pragma once
// The environment variables that change how our layer runs (internal to
// platform/): every TESRA_* variable any of the programs reads is read
// here, and listed with its meaning in README.md and tesra(6). Each call
// reads the variable afresh, so that a test may set it between two
// selections of a back end.
namespace platform::detail {

// TESRA_BACKEND: the back end to use ("wayland", "x11", "headless"); null
// when unset or empty (the first that can run).
const char* WantedBackend();
// TESRA_X11_NO_SHM: set to anything but "" or "0", the X11 back end does
// not use MIT-SHM even where the server offers it.
bool X11NoSharedMemory();
// TESRA_DRAW: "raster" draws every surface with our rasteriser, also where
// a back end's display could draw a window's frames itself; unset or any
// other value, the back end chooses.
bool RasterDrawingOnly();
// TESRA_WAYLAND_NO_LAYER_SHELL: set to anything but "" or "0", the Wayland
// back end does as on a compositor without a layer shell.
bool WaylandNoLayerShell();
// TESRA_SEED: the text of the seed a run starts from, so that it repeats;
// null when unset or empty (each run takes one of its own).
const char* StartSeedText();

}  // namespace platform::detail
