// Returning the core to its state at start-up, for a new back end or a new
// test: windows, classes, messages, timers, GDI objects, dialogs, input,
// cursor and the kernel's test settings. Registered resources stay.
#include "platform/Dialogs.h"
#include "platform/GdiStore.h"
#include "platform/Input.h"
#include "platform/Messages.h"
#include "platform/TestHooks.h"
#include "platform/WindowStore.h"

namespace platform::detail {

void ResetSystemState();
void ResetRegistryHandles();

void ResetCoreState() {
  ResetDialogs();
  ResetMessages();
  ResetWindows();
  ResetGdi();
  ResetInput();
  ResetSystemState();
  ResetKernel();
  ResetRegistryHandles();
}

}  // namespace platform::detail
