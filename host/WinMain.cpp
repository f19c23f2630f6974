#include "platform/Win32.h"

#include "host/ConfigDialog.h"
#include "host/Password.h"
#include "host/RunMode.h"
#include "host/RunOverrides.h"
#include "host/SaverSettings.h"
#include "host/SaverWindow.h"
#include "host/resources/resource.h"
#include "polytope/Failure.h"
#include "render/Entry.h"

int ScrMode = smNone;
HINSTANCE hInstance = NULL;

namespace {

// The polytope builders end the process after a failed setup or check; the
// user sees why in a box of its own, since a windowed saver has no console.
void ShowFailure(const char* text) {
  MessageBoxA(NULL, text, "Error", MB_TASKMODAL);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*show*/) {
  hInstance = instance;
  polytope::SetFailureReporter(ShowFailure);

  HWND target = NULL;
  ScrMode = ParseCommandLine(GetCommandLineA(), &target);

  ss = new TSaverSettings;
  ss->ReadGeneralRegistry();
  ss->ReadConfigRegistry();
  if (ScrMode == smSaver || ScrMode == smPreview) ApplyRunOverrides(ss);

  if (ScrMode == smPassword) ChangePassword(target);
  if (ScrMode == smConfig)
    DialogBoxParamA(hInstance, MAKEINTRESOURCEA(IDD_CONFIG), target, ConfigDialogProc, 0);
  if (ScrMode == smSaver || ScrMode == smPreview) DoSaver(target);

  delete ss;
  ss = NULL;
  render::Terminate();
  return 0;
}
