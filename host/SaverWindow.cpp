#include "host/SaverWindow.h"

#include <cstdint>
#include <cstdlib>

#include "host/Debug.h"
#include "host/FrameRate.h"
#include "host/Password.h"
#include "host/RunMode.h"
#include "host/RunOverrides.h"
#include "host/SaverMonitors.h"
#include "host/SaverSettings.h"
#include "render/Options.h"
#include "render/Entry.h"
#include "render/Scene.h"

// Contents: the speed table, the command keys, the close rules, the window
// procedure, DoSaver.

HWND hScrWindow = NULL;

const double SpeedTable[] = {0, 0.125, 0.25, 0.5, 1, 2, 3, 4, 5, 6, 8, 9};
const int kSpeedCount = sizeof SpeedTable / sizeof SpeedTable[0];
int SpeedIndex = 3;

namespace {
// The preview's title. On Linux the preview is also the full-screen picture
// under xscreensaver (-root), which a window list shows as the program.
#ifdef _WIN32
constexpr const char* kPreviewTitle = "TesraPreview";
#else
constexpr const char* kPreviewTitle = "Tesra";
#endif
// The size of the window of its own (-window), decorations included.
constexpr int kOwnWindowWidth = 800, kOwnWindowHeight = 600;
}  // namespace

namespace {

// Runs the command of a key pressed while the full-screen saver runs.
// Returns false for a key that is not a command, which closes the saver.
bool RunCommandKey(WPARAM key) {
  switch (key) {
    case 'O':
      render::Opaque = !render::Opaque;
      return true;
    case '3':
      render::Rotate3D = !render::Rotate3D;
      return true;
    case 'F':
      if (SpeedIndex < kSpeedCount - 1) render::dTheta4 = SpeedTable[++SpeedIndex];
      return true;
    case 'S':
      if (SpeedIndex > 0) render::dTheta4 = SpeedTable[--SpeedIndex];
      return true;
    case 'H':
      render::Hold = !render::Hold;
      return true;
    case 'C':
      render::Change = true;
      return true;
    case 'U':
      render::LY += 1;
      return true;
    case 'D':
      render::LY -= 1;
      return true;
    case 'R':
      render::LX += 1;
      return true;
    case 'L':
      render::LX -= 1;
      return true;
    default:
      return false;
  }
}

// True once the grace period after the window's creation has passed. The
// period is computed in 64 bits, so a large stored delay means a long grace
// period instead of overflowing into a short or negative one; a negative
// delay counts as none.
bool GracePeriodOver() {
  const std::uint32_t elapsed = GetTickCount() - ss->StartTick;
  const std::int64_t delayMs = ss->PasswordDelay > 0 ? std::int64_t{ss->PasswordDelay} * 1000 : 0;
  return std::int64_t{elapsed} > delayMs;
}

// A stored threshold that reads as negative counts as 0: any real movement
// closes, and the mouse message of a cursor that did not move does not.
bool BeyondThreshold(const POINT& now) {
  const std::int64_t dx = std::llabs(std::int64_t{now.x} - ss->StartCursor.x);
  const std::int64_t dy = std::llabs(std::int64_t{now.y} - ss->StartCursor.y);
  const std::int64_t threshold = ss->MouseThreshold > 0 ? ss->MouseThreshold : 0;
  return dx > threshold || dy > threshold;
}

// WM_CLOSE of the full-screen saver: only a close the saver asked for itself,
// outside the password dialog, and after the grace period only with the
// password.
void CloseFullScreen(HWND window) {
  if (!ss->CloseRequested || ss->InDialog) return;
  Debug("WM_CLOSE: maybe we need a password");
  BOOL ok = TRUE;
  if (GracePeriodOver()) {
    ss->StartDialog();
    ok = VerifyPassword(window);
    ss->EndDialog();
  }
  if (ok) {
    Debug("WM_CLOSE: doing a DestroyWindow");
    DestroyWindow(window);
  } else {
    Debug("WM_CLOSE: but failed password, so doing nothing");
  }
}

}  // namespace

LRESULT CALLBACK SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const bool fullScreen = ScrMode == smSaver;
  const bool outsideDialog = !ss->InDialog;  // no password dialog runs over the saver
  switch (message) {
    case WM_CREATE:
      Debug("WM_CREATE...");
      ss->Window = window;
      GetCursorPos(&ss->StartCursor);
      ss->StartTick = GetTickCount();
      ResetFrameRate();
      ss->TimerId = static_cast<unsigned int>(
          SetTimer(window, 0, Overrides.delayMs >= 0 ? Overrides.delayMs : kFrameMs, NULL));
      break;

    case WM_TIMER:
      render::DrawIt(window);
      DrawFrameRate(window);
      break;

    case WM_PAINT:
      // A frame copies only what it changed, so a part of the window that
      // something else covered is drawn again from the saver's own picture.
      if (render::Repaint(window)) return 0;
      break;

    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
      if (fullScreen && outsideDialog && LOWORD(wParam) == 0) {
        Debug("WM_ACTIVATE: about to inactive window, so sending close");
        ss->CloseSaverWindow();
      }
      break;

    case WM_SETCURSOR:
      if (fullScreen && outsideDialog)
        SetCursor(NULL);
      else
        SetCursor(LoadCursorA(NULL, IDC_ARROW));
      break;

    case WM_MOUSEMOVE:
      if (fullScreen && outsideDialog) {
        POINT now;
        GetCursorPos(&now);
        if (BeyondThreshold(now)) {
          Debug("WM_MOUSEMOVE: gone beyond threshold, sending close");
          ss->CloseSaverWindow();
        }
      }
      break;

    case WM_SIZE:
      // A window of its own that the user resizes: the next frame sets the
      // scene up afresh for the new size.
      if (Overrides.window && window == hScrWindow) render::Terminate();
      break;

    case WM_KEYDOWN:
      if (Overrides.window && wParam == VK_ESCAPE) {
        DestroyWindow(window);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (fullScreen && outsideDialog) {
        if (message != WM_KEYDOWN || !RunCommandKey(wParam)) {
          Debug("WM_BUTTONDOWN: sending close");
          ss->CloseSaverWindow();
        }
      }
      render::Turn4 = render::dTheta4 != 0;
      break;

    case WM_SYSCOMMAND:
      if (fullScreen) {
        if (wParam == SC_SCREENSAVE) {
          Debug("WM_SYSCOMMAND: gobbling up a SC_SCREENSAVE to stop a new saver from running.");
          return 0;
        }
        if (wParam == SC_CLOSE) {
          Debug("WM_SYSCOMMAND: gobbling up a SC_CLOSE");
          return 0;
        }
      }
      break;

    case WM_CLOSE:
      if (fullScreen) {
        CloseFullScreen(window);
        return 0;
      }
      break;

    case WM_DESTROY:
      if (ss->TimerId) {
        KillTimer(window, ss->TimerId);
        ss->TimerId = 0;
      }
      Debug("POSTQUITMESSAGE from WM_DESTROY!!");
      PostQuitMessage(0);
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void DoSaver(HWND parent) {
  WNDCLASSA windowClass = {};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = SaverWindowProc;
  windowClass.hInstance = hInstance;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = "ScrClass";
  RegisterClassA(&windowClass);

  render::Opaque = ss->OpaqueSetting != 0;
  render::Cube = ss->CubeSetting != 0;
  render::ShapeOption = static_cast<render::Shape>(ss->ShapeSetting);
  render::Rotate3D = ss->Rotate3DSetting != 0;
  render::dTheta4 = SpeedTable[SpeedIndex];
  if (Overrides.ownStart)
    render::StartFromSeed(Overrides.startSeed);
  else
    render::FixedStart();

  if (ScrMode == smPreview && Overrides.window) {
    // A window of its own, as an xscreensaver hack runs without -root.
    render::SetMonitors({});
    hScrWindow = CreateWindowExA(0, "ScrClass", "Tesra", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 60,
                                 kOwnWindowWidth, kOwnWindowHeight, NULL, NULL, hInstance, NULL);
  } else if (ScrMode == smPreview) {
    // The preview draws into its one window at scale 1.
    render::SetMonitors({});
    RECT area = {};
    GetWindowRect(parent, &area);
    hScrWindow = CreateWindowExA(0, "ScrClass", kPreviewTitle, WS_CHILD | WS_VISIBLE, 0, 0,
                                 area.right - area.left, area.bottom - area.top, parent, NULL,
                                 hInstance, NULL);
  } else {
    // The whole virtual screen, so that no monitor keeps showing the
    // desktop; the picture is drawn whole on each monitor.
    const RECT screen = {
        GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
        GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
        GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    render::SetMonitors(SaverMonitors(screen));
    hScrWindow = CreateWindowExA(WS_EX_TOPMOST, "ScrClass", "Tesra", WS_POPUP | WS_VISIBLE,
                                 screen.left, screen.top, screen.right - screen.left,
                                 screen.bottom - screen.top, NULL, NULL, hInstance, NULL);
  }
  if (!hScrWindow) return;

  UINT scratch = 0;
  if (ScrMode == smSaver) SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, TRUE, &scratch, 0);

  // GetMessageA returns -1 on an error; ending the loop then, instead of
  // spinning on it, keeps a broken queue from hanging the process.
  MSG msg;
  while (GetMessageA(&msg, NULL, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }

  if (ScrMode == smSaver) SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, FALSE, &scratch, 0);
}
