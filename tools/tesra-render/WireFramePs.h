#pragma once
// The wire frame of the current frame as a PostScript page, drawn through
// the viewing context's PostScript output with each edge in its pen colour.
#include <string>

namespace tesra_render {

// Writes the edges of the frame last classified in wire-frame mode to path,
// on a black page whose box has the aspect of the client rectangle. Returns
// false, with errno, when the file cannot be created or a write to it fails.
bool WriteWireFramePs(const std::string& path);

}  // namespace tesra_render
