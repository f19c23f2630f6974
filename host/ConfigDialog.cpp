#include "host/ConfigDialog.h"

#include <cstdio>

#include "host/SaverSettings.h"
#include "host/resources/resource.h"

namespace {

int IsChecked(HWND dialog, int id) {
  return IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0;
}

// The radio button of each stored shape, by its number.
const int kShapeButtons[kShapeCount] = {IDC_SIMPLEX, IDC_CUBE,    IDC_CELL16,
                                        IDC_CELL24,  IDC_CELL120, IDC_CELL600};

// Tells the user that OK stored nothing, and what to do about it.
void ShowStoreFailure(HWND dialog, LSTATUS error) {
  char why[64];
  if (error == ERROR_DISK_FULL) {
    std::snprintf(why, sizeof why, "the disk is full");
  } else if (error == ERROR_ACCESS_DENIED) {
    std::snprintf(why, sizeof why, "access to them was denied");
  } else {
    std::snprintf(why, sizeof why, "error %ld", static_cast<long>(error));
  }
  char text[256];
  std::snprintf(text, sizeof text,
                "The settings could not be stored: %s.\n\n"
                "The dialog stays open: press its OK to try again, or Cancel to keep\n"
                "the settings as they were.",
                why);
  MessageBoxA(dialog, text, "Tesra", MB_OK | MB_ICONERROR);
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
      for (int shape = 0; shape < kShapeCount; ++shape) {
        if (shape != 1) CheckDlgButton(dialog, kShapeButtons[shape], ss->ShapeSetting == shape);
      }
      return TRUE;

    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          ss->OpaqueSetting = IsChecked(dialog, IDC_OPAQUE);
          ss->Rotate3DSetting = IsChecked(dialog, IDC_ROTATE3D);
          // Cube is the cube's button, as an older build reads it; the
          // shape is the 4-simplex unless a new shape's button is checked.
          ss->CubeSetting = IsChecked(dialog, IDC_CUBE);
          ss->ShapeSetting = ss->CubeSetting;
          for (int shape = 2; shape < kShapeCount && !ss->CubeSetting; ++shape) {
            if (IsChecked(dialog, kShapeButtons[shape])) ss->ShapeSetting = shape;
          }
          // Closing would lose the change without a word: the dialog stays
          // open, for another try or Cancel.
          if (const LSTATUS stored = ss->WriteConfigRegistry(); stored != ERROR_SUCCESS) {
            ShowStoreFailure(dialog, stored);
            break;
          }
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
