#pragma once
// The raster driver (internal to platform/): our rasteriser on a surface's
// own pixel array, for every surface of the headless back end, of
// tesra-render and the PNG output, and of a display server that is only
// given finished pixels. Each call notes what it wrote in the surface's
// changes (Surface.h), so that a copy onto an earlier copy looks only there.
#include <cstdint>

#include "platform/draw/Driver.h"

namespace platform::detail {

const DrawDriver& RasterDriver();

// The raster driver's calls, by name.
void RasterFillRect(Surface& s, int left, int top, int right, int bottom, uint32_t pixel,
                    Touched* touched);
void RasterLine(Surface& s, int x0, int y0, int x1, int y1, int width, uint32_t pixel,
                Touched* touched);
void RasterPolygon(Surface& s, const POINT* points, int count, bool winding, uint32_t pixel,
                   Touched* touched);
void RasterBlit(Surface& dest, int x, int y, int width, int height, Surface& source, int sourceX,
                int sourceY, Touched* touched);

// Notes in s.changes a line of a pen `width` wide whose pixels lie in
// `box` (within the surface), band by band along the line; for a driver
// that draws elsewhere but keeps the same notes.
void NoteLineChanges(Surface& s, const RECT& box, int x0, int y0, int x1, int y1, int width);

}  // namespace platform::detail
