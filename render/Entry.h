#pragma once
// The renderer's entry points for the host: one frame per timer tick, and
// the release of the drawing resources before the process ends.

#include <vector>

// HWND is a pointer to this tag type, both in the system's headers and in our
// Win32 layer; declaring the tag keeps this header free of either.
struct HWND__;

namespace render {

// Runs one frame: builds the scene on the first call, advances the rotation,
// classifies and, when anything moved, paints the window.
void DrawIt(HWND__* window);

// One monitor that the saver window covers: its rectangle in the window's
// client coordinates and its scale factor (1 at 96 dots per inch).
struct MonitorArea {
  int left, top, right, bottom;
  double scale;
};

// The monitors to draw on, read on the first frame: each gets the whole
// picture, centred, at its own proportions and pen widths. Empty (the
// default, and the preview): the whole client area at scale 1.
void SetMonitors(const std::vector<MonitorArea>& monitors);

// Answers WM_PAINT: copies the part of the window the system asks for from
// the memory bitmap, since a frame copies only what it changed. False (and
// nothing done) before the first painted frame.
bool Repaint(HWND__* window);

// Releases the pens, the memory device context and its bitmap. Safe to call
// when nothing was drawn, and more than once.
void Terminate();

}  // namespace render
