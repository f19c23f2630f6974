#pragma once
// Returning the core to its state at start-up (internal to platform/).
// Files of the core with a header of their own declare their reset there.

namespace platform::detail {

// All of it, for a new back end or a new test: windows, classes, messages,
// timers, GDI objects, dialogs, input, cursor and the kernel's settings.
// Registered resources stay.
void ResetCoreState();

void ResetKernel();  // also forgets stand-in libraries and processes
void ResetLibraries();
void ResetProcesses();
void ResetSystemState();
void ResetRegistryHandles();

}  // namespace platform::detail
