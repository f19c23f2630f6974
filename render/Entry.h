#pragma once
// The renderer's entry points for the host: one frame per timer tick, and
// the release of the drawing resources before the process ends.

// HWND is a pointer to this tag type, both in the system's headers and in our
// Win32 layer; declaring the tag keeps this header free of either.
struct HWND__;

namespace render {

// Runs one frame: builds the scene on the first call, advances the rotation,
// classifies and, when anything moved, paints the window.
void DrawIt(HWND__* window);

// Releases the pens, the memory device context and its bitmap. Safe to call
// when nothing was drawn, and more than once.
void Terminate();

}  // namespace render
