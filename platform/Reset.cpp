// Returning the core to its state at start-up (platform/Reset.h).
#include "platform/Reset.h"

#include "platform/Dialogs.h"
#include "platform/GdiStore.h"
#include "platform/Input.h"
#include "platform/Messages.h"
#include "platform/WindowStore.h"

namespace platform::detail {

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
