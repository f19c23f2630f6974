#pragma once
// The frame rate drawn in the top-left corner of the saver window, as
// xscreensaver hacks do with --fps: "NN FPS" in a tiny built-in bitmap
// font, since our Win32 layer draws no text into windows.
#include "platform/Win32.h"

// Counts a frame and, when Overrides.frameRate is set, draws the rate over
// the frame just painted: of the first quarter second of frames, then of
// each whole second. Does nothing else without -fps, so the picture is the
// same.
void DrawFrameRate(HWND window);

// Starts counting afresh, for a new saver window.
void ResetFrameRate();
