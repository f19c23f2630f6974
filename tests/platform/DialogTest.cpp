// Modal dialogs from an in-program template, driven by scripted clicks and
// keys on the headless back end.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Image.h"
#include "platform/Resources.h"
#include "platform/Win32.h"
#include "platform/headless/Headless.h"

namespace hl = platform::headless;

namespace {

// Control ids and dialog resource ids are looked up separately, so kTurn and kDialog can both be
// 104: one names an item in kItems, the other the template that SetUp registers.
enum { kGroup = 105, kOpaque = 101, kTurn = 104, kCube = 102, kSimplex = 103, kDialog = 104 };

// The order counts. The first item with WS_TABSTOP, Opaque, gets the focus at the start, and Tab
// goes on to Turn. WS_GROUP stands on the group box alone, so the radio buttons after it form one
// group, in which checking one clears the other. The last four numbers are x, y, width and height
// in dialog units.
const platform::DialogItem kItems[] = {
    {"BUTTON", "Shape", kGroup, WS_CHILD | WS_VISIBLE | BS_GROUPBOX | WS_GROUP, 12, 53, 70, 49},
    {"BUTTON", "Opaque", kOpaque, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP, 13, 22, 56,
     10},
    {"BUTTON", "Turn", kTurn, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP, 13, 38, 119,
     10},
    {"BUTTON", "Cube", kCube, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_TABSTOP, 23, 66, 53,
     12},
    {"BUTTON", "Simplex", kSimplex, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_TABSTOP, 23, 82,
     53, 12},
    {"BUTTON", "OK", IDOK, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP, 194, 71, 50, 14},
    {"BUTTON", "Cancel", IDCANCEL, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP, 194, 88, 50,
     14},
    {"STATIC", "Shows a rotating 4-dimensional object", -1, WS_CHILD | WS_VISIBLE | SS_LEFT, 5, 4,
     220, 8},
};

// The size of 251 x 153 dialog units becomes 376 x 248 pixels, since 251 * 6 / 4 and 153 * 13 / 8
// drop their fractions.
const platform::DialogTemplate kTemplate = {
    "Test Dialog",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFOREGROUND | DS_SETFONT,
    WS_EX_DLGMODALFRAME,
    10,
    10,
    251,
    153,
    "System",
    8,
    kItems,
    sizeof kItems / sizeof kItems[0]};

// What the dialog procedure saw and what OK read back.
struct Outcome {
  // Run passes 42, so a 0 left here means that WM_INITDIALOG never reached Proc.
  LPARAM initParam = 0;
  std::vector<WPARAM> commands;
  // 99 is no button state, so a test that compares these with BST_CHECKED or BST_UNCHECKED fails
  // if OK never read them.
  UINT opaque = 99, turn = 99, cube = 99, simplex = 99;
  // When false, Proc still records IDCANCEL but leaves the dialog open.
  bool handleCancel = true;
  // States that Proc gives the buttons on WM_INITDIALOG. A test that wants others must set them
  // after SetUp, which resets them, and before Run.
  UINT initialOpaque = 1, initialTurn = 0, initialCube = 1;
} outcome;

// Sets up the buttons from outcome, logs the commands and ends the dialog on OK or Cancel.
// Returning TRUE for WM_INITDIALOG leaves the initial focus to the dialog manager, on which the
// Tab test relies.
INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      outcome.initParam = lParam;
      CheckDlgButton(dialog, kOpaque, outcome.initialOpaque);
      CheckDlgButton(dialog, kTurn, outcome.initialTurn);
      CheckDlgButton(dialog, kCube, outcome.initialCube);
      // Simplex gets the opposite of Cube, so exactly one radio button starts checked.
      CheckDlgButton(dialog, kSimplex, outcome.initialCube ? 0 : 1);
      return TRUE;
    case WM_COMMAND:
      // Logged before the id is examined, so clicks on check boxes and an ignored Cancel appear in
      // the list too.
      outcome.commands.push_back(LOWORD(wParam));
      if (LOWORD(wParam) == IDOK) {
        // The states are copied out here because the dialog and its buttons are gone by the time
        // Run returns to the test.
        outcome.opaque = IsDlgButtonChecked(dialog, kOpaque);
        outcome.turn = IsDlgButtonChecked(dialog, kTurn);
        outcome.cube = IsDlgButtonChecked(dialog, kCube);
        outcome.simplex = IsDlgButtonChecked(dialog, kSimplex);
        EndDialog(dialog, IDOK);
      } else if (LOWORD(wParam) == IDCANCEL && outcome.handleCancel) {
        EndDialog(dialog, IDCANCEL);
      }
      return FALSE;
    default:
      return FALSE;
  }
}

// Clicks with the mouse at the centre of a control, where the template
// places it (a dialog unit is 6/4 pixels across and 13/8 down).
void ClickControl(DWORD at, int id) {
  // An id that is not in kItems schedules no click. The arithmetic is in integers and multiplies
  // first: Opaque has its centre at (13 + 28, 22 + 5) = (41, 27) units, which gives the pixel (61,
  // 43).
  for (const platform::DialogItem& item : kItems)
    if (item.id == id)
      hl::DialogClickAt(at, (item.x + item.cx / 2) * 6 / 4, (item.y + item.cy / 2) * 13 / 8);
}

class DialogTest : public ::testing::Test {
 protected:
  // Use comes first because it starts the back end afresh, clock included; the limit and the
  // template then apply to the new run. outcome is a global, so without the reset it would carry
  // commands over from the test before.
  void SetUp() override {
    hl::Use();
    hl::SetTimeLimit(5000);
    platform::RegisterDialogResource(kDialog, &kTemplate);
    outcome = Outcome{};
  }
  // Blocks until the dialog ends or the back end stops it, so a test must queue its clicks and
  // keys before the call.
  INT_PTR Run(HWND owner = nullptr) {
    return DialogBoxParamA(nullptr, MAKEINTRESOURCE(kDialog), owner, Proc, 42);
  }
};

TEST_F(DialogTest, ClicksToggleCheckBoxesAndSelectRadioButtonsThenOkReadsThem) {
  ClickControl(100, kOpaque);   // 1 -> 0
  ClickControl(110, kTurn);     // 0 -> 1
  ClickControl(120, kSimplex);  // clears Cube in its group
  // The group box's frame, clear of its radio buttons: nothing happens.
  hl::DialogClickAt(130, (12 + 2) * 6 / 4, (53 + 45) * 13 / 8);
  ClickControl(140, IDOK);
  EXPECT_EQ(Run(), IDOK);
  EXPECT_EQ(outcome.initParam, 42);
  EXPECT_EQ(outcome.opaque, static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(outcome.turn, static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(outcome.cube, static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(outcome.simplex, static_cast<UINT>(BST_CHECKED));
  // The order is that of the clicks; the one on the frame at 130 leaves no entry.
  const std::vector<WPARAM> commands = {kOpaque, kTurn, kSimplex, IDOK};
  EXPECT_EQ(outcome.commands, commands);
  EXPECT_FALSE(hl::Report().stopped);
  // The clock stands at the time of the last scripted click, so nothing after OK delayed the end.
  EXPECT_EQ(hl::Now(), 140u);
}

// Starting with Simplex checked makes the click show: if the group box swallowed it, Cube would
// stay clear and kCube would be absent from the commands.
TEST_F(DialogTest, AClickOnARadioButtonGoesThroughTheGroupBoxAroundIt) {
  // Both radio buttons lie inside the group box, which is above them in the
  // Z order: a group box is transparent to the mouse.
  outcome.initialCube = 0;
  ClickControl(100, kCube);
  ClickControl(110, IDOK);
  EXPECT_EQ(Run(), IDOK);
  EXPECT_EQ(outcome.cube, static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(outcome.simplex, static_cast<UINT>(BST_UNCHECKED));
  const std::vector<WPARAM> commands = {kCube, IDOK};
  EXPECT_EQ(outcome.commands, commands);
}

TEST_F(DialogTest, EnterCommandsTheDefaultButtonAndEscAndTheCloseBoxCancel) {
  struct Case {
    const char* what;
    std::function<void()> script;
    INT_PTR result;
  } cases[] = {
      {"Enter", [] { hl::KeyDown(10, VK_RETURN); }, IDOK},
      {"Esc", [] { hl::KeyDown(10, VK_ESCAPE); }, IDCANCEL},
      {"close box", [] { hl::DialogCloseBox(10); }, IDCANCEL},
      {"Alt+F4", [] { hl::KeyDown(10, VK_F4, true); }, IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture runs SetUp once per test, not per case. Calling it again restarts the clock, so
    // that 10 lies ahead once more, and empties the command list.
    SetUp();
    c.script();
    EXPECT_EQ(Run(), c.result);
    EXPECT_FALSE(hl::Report().stopped);
    // Must be an ASSERT, as back() on an empty vector is undefined.
    ASSERT_FALSE(outcome.commands.empty());
    EXPECT_EQ(static_cast<INT_PTR>(outcome.commands.back()), c.result);
  }
}

TEST_F(DialogTest, TabAndSpaceClickTheFocusedButton) {
  // The focus starts on the first tab stop (Opaque); Tab moves to Turn.
  hl::KeyDown(10, VK_TAB);
  hl::KeyDown(20, VK_SPACE);
  // Enter goes to the default button, OK, although the focus is on a check box.
  hl::KeyDown(30, VK_RETURN);
  EXPECT_EQ(Run(), IDOK);
  // Opaque began checked, so had Space reached it instead of Turn, it would now be clear.
  EXPECT_EQ(outcome.opaque, static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(outcome.turn, static_cast<UINT>(BST_CHECKED));
}

TEST_F(DialogTest, AnIndeterminateStateChecksATwoStateBox) {
  // 2 is BST_INDETERMINATE, which a BS_AUTOCHECKBOX cannot show.
  outcome.initialOpaque = 2;
  ClickControl(10, IDOK);
  EXPECT_EQ(Run(), IDOK);
  EXPECT_EQ(outcome.opaque, static_cast<UINT>(BST_CHECKED));
}

// Esc arrives as IDCANCEL, which Proc ignores here. With the script used up and no event left, the
// back end stops the run, and the dialog call returns -1.
TEST_F(DialogTest, ADialogNobodyEndsIsStoppedAtTheTimeLimit) {
  outcome.handleCancel = false;
  hl::KeyDown(10, VK_ESCAPE);
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(hl::Report().stopped);
  EXPECT_EQ(hl::Report().reason, "nothing to wait for");
}

TEST_F(DialogTest, TheOwnerIsDisabledWhileTheDialogRuns) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "Owner";
  RegisterClassA(&wc);
  HWND owner = CreateWindowExA(0, "Owner", "o", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                               nullptr, nullptr, nullptr);
  bool disabledInside = false;
  HWND dialogSeen = nullptr;
  // Runs inside the modal loop, between the start and the click on OK; the results are kept in
  // locals and checked after Run.
  hl::At(10, [&] {
    disabledInside = !IsWindowEnabled(owner);
    dialogSeen = GetForegroundWindow();
  });
  ClickControl(20, IDOK);
  EXPECT_EQ(Run(owner), IDOK);
  EXPECT_TRUE(disabledInside);
  EXPECT_NE(dialogSeen, owner);
  EXPECT_FALSE(IsWindow(dialogSeen)) << "the dialog is gone";
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetForegroundWindow(), owner);
}

// Three ways to fail: an id with no template, a name in place of an id, and an owner that is no
// window. Each gives -1, and no command reaches Proc.
TEST_F(DialogTest, BadTemplatesAndOwnersFail) {
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCE(999), nullptr, Proc, 0), -1);
  EXPECT_EQ(DialogBoxParamA(nullptr, "named", nullptr, Proc, 0), -1);
  EXPECT_EQ(Run(reinterpret_cast<HWND>(5678)), -1);
  EXPECT_TRUE(outcome.commands.empty());
}

TEST_F(DialogTest, TheDialogIsCentredAndDrawsItsCheckMarks) {
  platform::Image before, after;
  hl::At(10, [&] { platform::CaptureWindow(GetForegroundWindow(), &before); });
  ClickControl(20, kTurn);
  hl::At(30, [&] {
    HWND d = GetForegroundWindow();
    RECT r;
    GetWindowRect(d, &r);
    // The middle of a 1920 x 1080 screen.
    EXPECT_EQ((r.left + r.right) / 2, 960);
    EXPECT_EQ((r.top + r.bottom) / 2, 540);
    platform::CaptureWindow(d, &after);
  });
  ClickControl(40, IDOK);
  EXPECT_EQ(Run(), IDOK);
  // An image still empty would mean that the capture at 10 did not happen, and the counts below
  // would say nothing.
  ASSERT_GT(before.width, 0);
  EXPECT_EQ(before.width, 251 * 6 / 4);
  EXPECT_EQ(before.height, 153 * 13 / 8);
  // Opaque (a tick) and Cube (a radio dot) are checked at first; Turn adds
  // one more tick, so the dot is what is left of the first count.
  const int marks = before.Count(RGB(0, 0, 0)), more = after.Count(RGB(0, 0, 0));
  const int tick = more - marks;
  EXPECT_GT(tick, 0);
  EXPECT_GT(marks - tick, 0);
}

// With several monitors a centred dialog sits in the middle of the primary
// one, or of its owner's, never across two.
TEST_F(DialogTest, ACentredDialogStaysOnOneMonitor) {
  // The first monitor listed is the primary, here the right one. Its centre is ((1280 + 3200) / 2,
  // 540) = (2240, 540); the left one's is (640, (200 + 920) / 2) = (640, 560).
  hl::SetMonitors({{{1280, 0, 3200, 1080}}, {{0, 200, 1280, 920}}});
  // "#32770" is the system's own dialog class, so it needs no RegisterClassA. The window lies
  // wholly on the left monitor.
  const HWND owner = CreateWindowExA(0, "#32770", "owner", WS_POPUP | WS_VISIBLE, 100, 300, 200,
                                     100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  for (HWND o : {HWND{nullptr}, owner}) {
    POINT centre = {0, 0};
    // Times count from Now() because the clock runs on from the first round to the second.
    hl::At(hl::Now() + 10, [&] {
      RECT r;
      GetWindowRect(GetForegroundWindow(), &r);
      centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    });
    hl::KeyDown(hl::Now() + 20, VK_RETURN);
    EXPECT_EQ(Run(o), IDOK);
    EXPECT_EQ(centre.x, o ? 640 : 2240);
    EXPECT_EQ(centre.y, o ? 560 : 540);
  }
  DestroyWindow(owner);
}

}  // namespace
