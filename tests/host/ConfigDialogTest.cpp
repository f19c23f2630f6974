#include <cerrno>
#include <functional>
#include <string>

#include "host/resources/resource.h"
#include "platform/headless/Headless.h"
#include "tests/host/HostFixture.h"

namespace tesra_test {
namespace {

namespace hl = platform::headless;

using ConfigDialogTest = HostTest;

// The registry key the dialog reads its options from and writes them to.
const char* const kOwn = "Software\\Zorvane\\Tesra";

// Clicks with the mouse at the middle of control `id`, where the dialog shows
// it; the click is hit-tested as real input is.
void Click(DWORD at, int id) {
  // The rectangle is looked up when the event fires, since the dialog need not exist when the
  // click is scheduled. The id is captured by value because Click has returned by then.
  hl::At(at, [id] {
    RECT r{};
    GetWindowRect(GetDlgItem(GetActiveWindow(), id), &r);
    hl::ClickAt(hl::Now(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  });
}
// The close box runs inside the message loop's wait without queueing a
// message; a null thread message right after it lets the dialog's loop see
// that the dialog has ended, as the close box's own messages would on
// Windows.
void CloseBox(DWORD at) {
  // Both events carry the same time, so the null message must be scheduled second to run after the
  // close.
  hl::DialogCloseBox(at);
  hl::At(at, [] { PostMessageA(NULL, WM_NULL, 0, 0); });
}

// 9 is not a state a button can report (those are 0, 1 and 2), so a box that was never read fails
// its comparison.
struct BoxStates {
  UINT opaque = 9, rotate = 9, cube = 9, simplex = 9;
};

// Runs "/c", reads the boxes as the dialog opens, then performs `then`.
BoxStates RunDialog(const std::function<void(HWND)>& then) {
  BoxStates states;
  // Ends a run whose dialog never closes; the check of stopped below then reports it.
  hl::SetTimeLimit(5000);
  // Capturing by reference works because the event fires inside RunWinMain, while the locals are
  // still alive. Input scheduled by `then` needs a time after 100.
  hl::At(100, [&] {
    HWND dialog = GetActiveWindow();
    states.opaque = IsDlgButtonChecked(dialog, IDC_OPAQUE);
    states.rotate = IsDlgButtonChecked(dialog, IDC_ROTATE3D);
    states.cube = IsDlgButtonChecked(dialog, IDC_CUBE);
    states.simplex = IsDlgButtonChecked(dialog, IDC_SIMPLEX);
    then(dialog);
  });
  EXPECT_EQ(HostTest::RunWinMain("tesra.scr /c"), 0);
  EXPECT_FALSE(hl::Report().stopped) << "the dialog did not end";
  return states;
}

DWORD Stored(const char* name) {
  // A value no test expects, so it cannot pass for a stored option.
  DWORD value = 99;
  EXPECT_TRUE(HostTest::GetDword(kOwn, name, &value)) << name;
  return value;
}

TEST_F(ConfigDialogTest, ShowsTheDescribedControls) {
  std::string caption, shape, rotate, blurb;
  bool allThere = true;
  // Texts are copied out while the dialog is open, since its controls are gone once RunDialog
  // returns.
  RunDialog([&](HWND dialog) {
    char text[128];
    GetWindowTextA(dialog, text, sizeof text);
    caption = text;
    GetWindowTextA(GetDlgItem(dialog, IDC_SHAPE), text, sizeof text);
    shape = text;
    GetWindowTextA(GetDlgItem(dialog, IDC_ROTATE3D), text, sizeof text);
    rotate = text;
    for (int id : {IDC_OPAQUE, IDC_CUBE, IDC_SIMPLEX, IDC_CELL16, IDC_CELL24, IDC_CELL120,
                   IDC_CELL600, IDOK, IDCANCEL})
      allThere = allThere && GetDlgItem(dialog, id) != NULL;
    Click(200, IDCANCEL);
  });
  EXPECT_EQ(caption, "Tesra Screen Saver Configuration Dialog");
  EXPECT_EQ(shape, "Shape");
  EXPECT_EQ(rotate, "3-D rotation of projected image");
  EXPECT_TRUE(allThere);
}

TEST_F(ConfigDialogTest, OpensWithTheStoredOptions) {
  BoxStates defaults = RunDialog([](HWND) { Click(200, IDCANCEL); });
  EXPECT_EQ(defaults.opaque, static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(defaults.rotate, static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(defaults.cube, static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(defaults.simplex, static_cast<UINT>(BST_UNCHECKED));

  Restart();
  SetDword(kOwn, "Opaque", 0);
  // With Cube at 0 and no Shape stored, the simplex button is the one checked.
  SetDword(kOwn, "Cube", 0);
  SetDword(kOwn, "Rotate3D", 0);
  BoxStates zero = RunDialog([](HWND) { Click(200, IDCANCEL); });
  EXPECT_EQ(zero.opaque, static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(zero.rotate, static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(zero.cube, static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(zero.simplex, static_cast<UINT>(BST_CHECKED));
}

TEST_F(ConfigDialogTest, OkWritesAllThreeCreatingTheKey) {
  ASSERT_FALSE(KeyExists(kOwn));
  RunDialog([](HWND) { Click(200, IDOK); });
  EXPECT_EQ(Stored("Opaque"), 1u);
  EXPECT_EQ(Stored("Cube"), 1u);
  EXPECT_EQ(Stored("Rotate3D"), 1u);

  // Changed boxes are written as they stand.
  Restart();
  // Opaque starts checked, so one click stores 0. Choosing the simplex clears the cube button and
  // with it Cube, while the untouched Rotate3D stays 1.
  RunDialog([](HWND) {
    Click(200, IDC_OPAQUE);
    Click(300, IDC_SIMPLEX);
    Click(400, IDOK);
  });
  EXPECT_EQ(Stored("Opaque"), 0u);
  EXPECT_EQ(Stored("Cube"), 0u);
  EXPECT_EQ(Stored("Rotate3D"), 1u);
}

// The radio button of each stored shape, by its number.
const int kShapeButtons[] = {IDC_SIMPLEX, IDC_CUBE,    IDC_CELL16,
                             IDC_CELL24,  IDC_CELL120, IDC_CELL600};

// Cube at 0 alone would select the simplex; the stored Shape 4 takes precedence and checks the
// button at index 4.
TEST_F(ConfigDialogTest, OpensWithTheStoredShapeOnly) {
  SetDword(kOwn, "Cube", 0);
  SetDword(kOwn, "Shape", 4);
  std::string checked;
  RunDialog([&](HWND dialog) {
    for (int id : kShapeButtons)
      checked += IsDlgButtonChecked(dialog, id) == BST_CHECKED ? '1' : '0';
    Click(200, IDCANCEL);
  });
  EXPECT_EQ(checked, "000010");  // the 120-cell
}

TEST_F(ConfigDialogTest, OkWithEachShapeWritesShapeAndCube) {
  for (int shape = 0; shape < 6; ++shape) {
    Restart();
    // Start from another shape, so that the click is what decides.
    SetDword(kOwn, "Cube", 0);
    // Shape 3 starts from 2 and the others start from 3, so the start never equals the shape
    // clicked.
    SetDword(kOwn, "Shape", shape == 3 ? 2 : 3);
    std::string checked;
    RunDialog([&](HWND dialog) {
      Click(200, kShapeButtons[shape]);
      // Reads the group at 250, after the click at 200 and before OK at 300 closes the dialog. The
      // dialog handle is copied because the enclosing function has returned by then.
      hl::At(250, [&checked, dialog] {
        for (int id : kShapeButtons)
          checked += IsDlgButtonChecked(dialog, id) == BST_CHECKED ? '1' : '0';
      });
      Click(300, IDOK);
    });
    std::string expected(6, '0');
    expected[shape] = '1';
    EXPECT_EQ(checked, expected) << "a click checks one shape of the group";
    EXPECT_EQ(Stored("Shape"), static_cast<DWORD>(shape));
    // Cube is written along with Shape and must agree with it: 1 for shape 1, 0 for the other
    // five.
    EXPECT_EQ(Stored("Cube"), shape == 1 ? 1u : 0u) << shape;
  }
}

TEST_F(ConfigDialogTest, CancelWritesNothing) {
  // The three ways out without OK: the button, the close box and the Escape key.
  const std::function<void(HWND)> cancels[] = {
      [](HWND) { Click(200, IDCANCEL); },
      [](HWND) { CloseBox(200); },
      [](HWND) { hl::KeyDown(200, VK_ESCAPE); },
  };
  for (const auto& cancel : cancels) {
    Restart();
    RunDialog([&](HWND dialog) {
      // A box is changed before each cancel, so that there is a choice to discard; 150 puts it
      // ahead of the cancel at 200.
      Click(150, IDC_OPAQUE);
      cancel(dialog);
    });
    EXPECT_FALSE(KeyExists(kOwn));
  }
}

// How a stored 2 is displayed is left open. Opaque is not clicked, so it must be written as it was
// shown; Rotate3D is clicked from an unchecked starting state, so only its upper bound of 1 is
// tested.
TEST_F(ConfigDialogTest, StoredTwoIsWrittenBackAsOneOrZero) {
  SetDword(kOwn, "Opaque", 2);
  SetDword(kOwn, "Rotate3D", 2);
  UINT shown = 9;
  RunDialog([&](HWND dialog) {
    shown = IsDlgButtonChecked(dialog, IDC_OPAQUE);
    Click(200, IDC_ROTATE3D);
    Click(300, IDOK);
  });
  EXPECT_EQ(Stored("Opaque"), shown == BST_CHECKED ? 1u : 0u);
  EXPECT_LE(Stored("Rotate3D"), 1u);
}

// An OK whose settings cannot be stored says so in a message box and keeps
// the dialog open: another OK stores them once there is room, Cancel
// leaves what was stored.
TEST_F(ConfigDialogTest, OkThatCannotStoreSaysSoAndStaysOpen) {
  for (const bool retry : {false, true}) {
    SCOPED_TRACE(retry ? "another OK" : "Cancel");
    Restart();
    hl::FailRegistryWrites(ENOSPC);
    bool open = false;
    HWND shown = NULL;
    RunDialog([&](HWND dialog) {
      shown = dialog;
      Click(200, IDC_OPAQUE);
      Click(300, IDOK);
      hl::At(400, [&open, dialog] {
        open = IsWindow(dialog) && IsWindowVisible(dialog);
        hl::FailRegistryWrites(0);
      });
      Click(500, retry ? IDOK : IDCANCEL);
    });
    EXPECT_TRUE(open) << "the first OK closed the dialog";
    ASSERT_EQ(hl::MessageBoxes().size(), 1u);
    const hl::MessageBoxCall& box = hl::MessageBoxes()[0];
    EXPECT_EQ(box.owner, shown);
    EXPECT_EQ(box.type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_NE(box.text.find("The settings could not be stored: the disk is full."),
              std::string::npos)
        << box.text;
    if (retry) {
      EXPECT_EQ(Stored("Opaque"), 0u);
      EXPECT_EQ(Stored("Rotate3D"), 1u);
    } else {
      EXPECT_FALSE(KeyExists(kOwn));
    }
  }
}

}  // namespace
}  // namespace tesra_test
