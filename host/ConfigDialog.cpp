#include "host/ConfigDialog.h"

#include "host/SaverSettings.h"
#include "host/resources/resource.h"

namespace {

int IsChecked(HWND dialog, int id) {
  return IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0;
}

}  // namespace

INT_PTR CALLBACK ConfigDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  switch (message) {
    case WM_INITDIALOG:
      // Stored values go to the boxes as they are, a stored 2 included; OK
      // writes back only 1 or 0.
      CheckDlgButton(dialog, IDC_OPAQUE, static_cast<UINT>(ss->OpaqueSetting));
      CheckDlgButton(dialog, IDC_ROTATE3D, static_cast<UINT>(ss->Rotate3DSetting));
      CheckDlgButton(dialog, IDC_CUBE, static_cast<UINT>(ss->CubeSetting));
      CheckDlgButton(dialog, IDC_SIMPLEX, ss->CubeSetting == 0 ? 1 : 0);
      return TRUE;

    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          ss->OpaqueSetting = IsChecked(dialog, IDC_OPAQUE);
          ss->Rotate3DSetting = IsChecked(dialog, IDC_ROTATE3D);
          ss->CubeSetting = IsChecked(dialog, IDC_CUBE);
          ss->WriteConfigRegistry();
          EndDialog(dialog, IDOK);
          break;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          break;
      }
      break;
  }
  return FALSE;
}
