#pragma once
// The resources of the program on our Win32 layer: the configuration dialog
// and the string table, which a Windows build takes from tesra.rc instead.

// Registers dialog 104 and string 1 with the layer. Call it once before
// WinMain; calling it again does no harm.
void RegisterHostResources();
