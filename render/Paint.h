#pragma once
// Painting of the classified frame into the off-screen bitmap, and its copy
// to the window in one block transfer.
#include "platform/Win32.h"
#include "polytope/PComplex.h"

namespace render {

// Grows Erc, the bounds of the current frame's drawing, to hold (x, y).
void UpdateErc(int x, int y);

// The screen pixel of a point of Device2, whose y grows upward.
POINT ScreenPoint(const linalg::Column& device);

// Draws edge number e of complex (device coordinates) as a line with the pen
// selected in dc, and grows Erc to hold its ends.
void DrawEdge(HDC dc, const polytope::PComplex& complex, int e);

// Fills 2-face number f of complex (device coordinates) as a polygon with
// the brush selected in dc. A face whose edges do not close into a chain
// ends the message loop with the error beep and is not drawn.
void DrawFace(HDC dc, const polytope::PComplex& complex, int f);

// Erases what the previous frame drew in MemDC and paints the faces or the
// edges of the classified frame into it, once in every area, each with its
// own device mapping and pens. MemDC must exist.
void PaintMemory();

// Deletes the face brushes kept from frame to frame.
void ReleaseBrushes();

// Copies MemDC to the window's dc: in one block transfer when `whole`,
// else each area's changed box (what its last painting erased or drew) in
// one transfer each.
void CopyToWindow(HDC dc, bool whole);

// Paints the frame into MemDC (created on the first painted frame) and
// copies it to window, whole on the first frame and then only what each
// area changed; the end of Draw when Redraw is set.
void Paint(HWND window, const polytope::PComplex& complex);

}  // namespace render
