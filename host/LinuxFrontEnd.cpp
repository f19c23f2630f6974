// The Linux program's command line (host/LinuxFrontEnd.h).
#include "host/LinuxFrontEnd.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "host/RunMode.h"
#include "host/SaverWindow.h"
#include "platform/Backends.h"
#include "render/Scene.h"
#include "render/ShapeNames.h"

#ifndef TESRA_VERSION
// A build that defines TESRA_VERSION itself wins; without it -version prints "tesra unknown".
#define TESRA_VERSION "unknown"
#endif

namespace {

// A window id as xscreensaver writes it (0x hex) or in decimal, which must
// fit the 32 bits of an X resource id; false for any other text.
bool ParseWindowId(const std::string& text, unsigned long* value) {
  // The length test keeps a bare "0x" out of the hex case: it is read as decimal and fails at its
  // 'x'.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = text.substr(hex ? 2 : 0);
  // Ten digits hold the largest decimal id, 4294967295, and ten hex digits are at most 40 bits, so
  // strtoull below cannot overflow. Leading zeros count towards the ten.
  if (digits.empty() || digits.size() > 10) return false;
  // strtoull by itself would take leading blanks, a sign or a second "0x" and stop quietly at the
  // first bad character, so each character is checked first.
  for (char c : digits)
    if (!(hex ? std::isxdigit(static_cast<unsigned char>(c))
              : std::isdigit(static_cast<unsigned char>(c))))
      return false;
  const unsigned long long v = std::strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
  // Ten digits can still be too much: 9999999999 and 0x1ffffffff end here. On each failure *value
  // keeps what the caller had in it.
  if (v > 0xFFFFFFFFull) return false;
  *value = static_cast<unsigned long>(v);
  return true;
}

// A whole decimal number in [low, high]; false otherwise.
bool ParseNumber(const std::string& text, long low, long high, long* value) {
  // Nine digits are at most 999999999, which fits even a 32-bit long, so atol cannot overflow.
  if (text.empty() || text.size() > 9) return false;
  // A sign or a blank fails here too, so no negative number gets through.
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  const long v = std::atol(text.c_str());
  if (v < low || v > high) return false;
  *value = v;
  return true;
}

bool IsLetter(char c) {
  // The cast matters: isalpha is undefined for a negative char, which a byte of a UTF-8 argument
  // can be.
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// The name of a hack option in `a` ("root" for "-root", "--root" and
// "--root=..."), or "" when `a` is no option word: a one-letter switch
// ("-s", "/p:12", "s") or a value.
std::string OptionName(const std::string& a) {
  // `start` is where the name begins, after one dash or two. A single dash needs two letters after
  // it, so "-p12" stays a switch while "-root" is an option. A lone "--" gives an empty name and
  // so counts as no option.
  std::size_t start = 0;
  if (a.compare(0, 2, "--") == 0)
    start = 2;
  else if (a.size() > 2 && a[0] == '-' && IsLetter(a[1]) && IsLetter(a[2]))
    start = 1;
  else if (a == "-h")
    return "h";
  else
    return "";
  // For "--shape=cube" the name starts at 2 and the '=' is at 7, so the five characters "shape"
  // are returned.
  const std::size_t equals = a.find('=', start);
  return a.substr(start, equals == std::string::npos ? std::string::npos : equals - start);
}

const long kMaxDelay = 1000000;  // one second between frames

// Reads the Windows switch and its argument from `rest` into `command`.
// Returns what is wrong with them, or "" when they are good.
std::string ReadSwitch(const std::vector<std::string>& rest, const std::string& program,
                       LinuxCommand* command) {
  // The words are joined with single blanks into one line, so that "/p 12" reads alike as one
  // argument or as two. `rest` must hold at least one word, which the caller makes sure of.
  std::string line;
  for (const std::string& a : rest) line += (line.empty() ? "" : " ") + a;
  std::size_t i = 0;
  if (i < line.size() && (line[i] == '/' || line[i] == '-')) ++i;
  // Reached by a lone "/" or "-", or by an empty argument.
  if (i >= line.size()) return "a switch letter must follow \"" + line + "\"";
  const char letter = line[i++];
  // A word, not a switch: Windows would read its first letter only.
  if (i < line.size() && IsLetter(line[i])) return "unknown option \"" + rest[0] + "\"";
  // `i` stays just after the letter while `j` skips blanks and colons: "/p12", "/p:12" and "/p 12"
  // all give the value "12".
  std::size_t j = i;
  while (j < line.size() && (line[j] == ' ' || line[j] == ':')) ++j;
  // The value is everything that is left, so "/p 12 34" gives "12 34", which ParseWindowId refuses
  // for its blank.
  const std::string value = line.substr(j);
  const std::string shown = std::string("/") + letter;
  command->args = {program};
  switch (letter) {
    case 's':
    case 'S':
      // The test is on `i`, not on the value, so "/s:" is refused as well.
      if (i < line.size()) return shown + " takes nothing after it";
      command->args.insert(command->args.end(), rest.begin(), rest.end());
      return "";
    case 'p':
    case 'P':
    case 'l':
    case 'L':
    case 'c':
    case 'C': {
      const bool config = letter == 'c' || letter == 'C';
      const bool scrprev = value == "scrprev" || value == "ScrPrev" || value == "SCRPREV";
      // These forms carry no window id: the words are passed on unchanged and checkWindow stays
      // false. "/c scrprev" is not among them and fails below as a bad id.
      if ((!config && scrprev) || (config && value.empty())) {
        command->args.insert(command->args.end(), rest.begin(), rest.end());
        return "";
      }
      if (value.empty()) return shown + " needs the id of a window";
      unsigned long id = 0;
      if (!ParseWindowId(value, &id))
        return shown + " takes a window id in decimal or 0x hex, not \"" + value + "\"";
      // The id is passed on in decimal as a word of its own: "/p:0x1a" becomes "/p" and "26". The
      // letter keeps the case it was typed in.
      command->args.push_back(shown);
      command->args.push_back(std::to_string(id));
      // Once this is set, ParseLinuxCommand reads the switch letter from args[1], so both words
      // must be in args by then.
      command->checkWindow = true;
      command->window = id;
      // Error messages show the id as the user wrote it, not in its decimal form.
      command->windowSource = shown + " " + value;
      return "";
    }
    case 'a':
    case 'A':
      return shown + " changes the password of the Windows screen saver, which Linux has not";
    default:
      return "unknown switch \"" + rest[0] + "\"";
  }
}

// The table of shape names, a line each, indented as the usage is.
std::string ShapeLines() {
  std::string lines;
  for (const render::ShapeName& s : render::kShapeNames) {
    std::string line = std::string("  ") + s.name;
    // Pads the name so that the other names line up from column 25; a longer name would be cut
    // there.
    line.resize(25, ' ');
    // The aliases end at the first null, or after four when none is null.
    for (int i = 0; i < 4 && s.aliases[i]; ++i) line += std::string(i ? ", " : "") + s.aliases[i];
    lines += line + "\n";
  }
  return lines;
}

}  // namespace

// One pass takes the options out of the words and leaves the others in `rest`. Then a window
// option, an empty `rest` or a Windows switch, tried in this order, decides the arguments for
// WinMain. Nothing is printed and no global is set here, so the outcome depends on the parameters
// alone.
LinuxCommand ParseLinuxCommand(const std::vector<std::string>& args, const char* xscreensaverWindow,
                               HWND (*rootWindow)()) {
  LinuxCommand command;
  const std::string program = args.empty() ? "tesra" : args[0];
  // The command may be half filled by now; after kUsageError the front end reads only its error
  // text.
  auto fail = [&](const std::string& why) {
    command.action = LinuxCommand::kUsageError;
    command.error = why;
    return command;
  };

  bool root = false, windowGiven = false;
  unsigned long window = 0;
  std::string windowText;
  std::vector<std::string> rest;
  RunOverrides& o = command.overrides;
  // Where options set the same field the last one counts: "-wireframe -opaque" draws opaque faces.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    const std::string name = OptionName(a);
    if (name.empty()) {
      rest.push_back(a);
      continue;
    }
    const std::size_t equals = a.find('=');
    const bool inline_ = equals != std::string::npos;
    // These names must match the branches below that read `value`. An option missing here is
    // refused with "=value", and its separate value would land in `rest`.
    const bool takesValue =
        name == "window-id" || name == "shape" || name == "speed" || name == "delay";
    if (inline_ && !takesValue) return fail(a + ": -" + name + " takes no value");
    if (takesValue && !inline_ && i + 1 >= args.size()) return fail(a + " needs a value");
    // A separate value is taken whatever it looks like, and ++i keeps the loop from seeing it
    // again: in "-shape -root" the word "-root" is the shape name, and an unknown one.
    const std::string value = !takesValue ? std::string()
                              : inline_   ? a.substr(equals + 1)
                                          : args[++i];
    // Help and version end the parse at once, so mistakes in later words are not reported, while
    // those in earlier words already were.
    if (name == "help" || name == "h") {
      command.action = LinuxCommand::kHelp;
      return command;
    } else if (name == "version") {
      command.action = LinuxCommand::kVersion;
      return command;
    } else if (name == "root") {
      root = true;
    } else if (name == "window") {
      o.window = true;
    } else if (name == "window-id") {
      windowGiven = true;
      windowText = a + " " + value;
      if (!ParseWindowId(value, &window))
        return fail(a + " takes a window id in decimal or 0x hex, not \"" + value + "\"");
    } else if (name == "wireframe" || name == "opaque") {
      o.opaque = name == "opaque";
    } else if (name == "turn3d" || name == "no-turn3d") {
      o.rotate3D = name == "turn3d";
    } else if (name == "shape") {
      render::Shape shape;
      if (!render::ShapeFromName(value, &shape))
        return fail("unknown shape \"" + value + "\" (one of " + render::ShapeNameList() + ")");
      // Cube and shape are set together, as OK in the settings dialog does, so that a stored cube
      // setting cannot contradict the shape asked for.
      o.cube = shape == render::Shape::Tesseract ? 1 : 0;
      o.shape = static_cast<int>(shape);
    } else if (name == "speed") {
      long index = 0;
      if (!ParseNumber(value, 0, kSpeedCount - 1, &index))
        return fail(a + " takes 0 to " + std::to_string(kSpeedCount - 1) + ", not \"" + value +
                    "\"");
      o.speedIndex = static_cast<int>(index);
    } else if (name == "delay") {
      long us = 0;
      if (!ParseNumber(value, 0, kMaxDelay, &us))
        return fail(a + " takes microseconds from 0 to " + std::to_string(kMaxDelay) + ", not \"" +
                    value + "\"");
      // Rounds to the nearest millisecond: 1499 gives 1, 1500 gives 2, and anything below 500
      // gives 0.
      o.delayMs = static_cast<int>((us + 500) / 1000);
    } else if (name == "fps") {
      o.frameRate = true;
    } else {
      return fail("unknown option " + a);
    }
  }

  // Checked after the loop, so that the order of the words makes no difference.
  if (o.window && (root || windowGiven)) return fail("-window cannot go with -root or -window-id");
  if (root || windowGiven || o.window) {
    // A switch such as /s would also choose where to draw, so "-root /s" is refused.
    if (!rest.empty()) return fail("a window option cannot go with \"" + rest[0] + "\"");
    if (o.window) {
      // There is no id to look up, so checkWindow stays false; o.window tells this "/p 0" from an
      // id of zero.
      command.args = {program, "/p", "0"};
      return command;
    }
    command.checkWindow = true;
    // An empty variable counts as unset. Plain -root leaves this false, so such a run does not
    // demand an X display.
    command.otherWindow = windowGiven || (xscreensaverWindow && *xscreensaverWindow);
    // The order of the branches is the precedence: the id on the command line, then the variable,
    // then the screen's root window.
    if (windowGiven) {
      command.windowSource = windowText;
    } else if (xscreensaverWindow && *xscreensaverWindow) {
      command.windowSource = std::string("$XSCREENSAVER_WINDOW ") + xscreensaverWindow;
      // Bad text in the variable is no usage error. It becomes window 0, which RunLinuxFrontEnd
      // reports as naming no window, with status 1.
      if (!ParseWindowId(xscreensaverWindow, &window)) window = 0;
    } else {
      command.windowSource = "-root (the root window)";
      if (rootWindow)
        window = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(rootWindow()));
    }
    command.window = window;
    command.args = {program, "/p", std::to_string(window)};
    return command;
  }
  if (rest.empty()) {
    // Options without a switch run as a hack started without -root does,
    // in a window of its own; nothing at all opens the settings dialog.
    const bool options = args.size() > 1;
    // "-speed 5" alone gets a window of its own. Without arguments the program name is passed
    // alone.
    o.window = options;
    command.args =
        options ? std::vector<std::string>{program, "/p", "0"} : std::vector<std::string>{program};
    return command;
  }
  // On success ReadSwitch has filled args and, for a numeric id, the window fields from which
  // otherWindow is worked out below.
  const std::string wrong = ReadSwitch(rest, program, &command);
  if (!wrong.empty()) return fail(wrong);
  // /p and /l name a window of another program, an X window.
  command.otherWindow = command.checkWindow && std::strchr("pPlL", command.args[1][1]) != nullptr;
  return command;
}

namespace {

// The start seed: TESRA_SEED's number, or one of this run's own.
bool ReadStartSeed(const char* text, unsigned* seed) {
  // An empty TESRA_SEED is the same as none. The process id goes into the seed beside the time
  // because programs started in the same second share the time.
  if (!text || !*text) {
    *seed = render::SeedFrom(static_cast<long long>(std::time(nullptr)), GetCurrentProcessId());
    return true;
  }
  long value = 0;
  if (!ParseNumber(text, 0, 2147483647, &value)) return false;
  *seed = static_cast<unsigned>(value);
  return true;
}

}  // namespace

// The limits and shape names come from the constants and the table that the parser uses, so they
// follow a change there. The defaults, 20000 and 3, are plain text and must be changed by hand.
std::string LinuxUsage(const std::string& program) {
  return "Usage: " + program +
         " [OPTION]... [SWITCH]\n"
         "One of the six regular 4-polytopes turning in four-space: a screen saver\n"
         "and an xscreensaver hack.\n"
         "\n"
         "Options, with one dash or two (-root or --root; a value also as -shape=NAME):\n"
         "  -root                  draw into $XSCREENSAVER_WINDOW, or into the root\n"
         "                         window when it is not set\n"
         "  -window                draw in a window of its own (closed by its close\n"
         "                         button or Escape)\n"
         "  -window-id ID          draw into the window ID (decimal or 0x hex);\n"
         "                         it wins over -root\n"
         "  -delay MICROSECONDS    the pause between frames, 0 to " +
         std::to_string(kMaxDelay) +
         "; default 20000\n"
         "                         (50 frames a second); below 10000 as 10000\n"
         "  -wireframe             draw the wire frame\n"
         "  -opaque                draw opaque shaded faces\n"
         "  -turn3d, -no-turn3d    turn the projected 3-D image, or not\n"
         "  -shape NAME            the polytope, by one of the names listed below\n"
         "  -speed N               the 4-D step, 0 (still) to " +
         std::to_string(kSpeedCount - 1) +
         " (fastest); default 3\n"
         "  -fps                   draw the frame rate in a corner\n"
         "  -help, -h              print this text and exit\n"
         "  -version               print the version and exit\n"
         "Where no option is given the stored settings hold (the switch /c sets\n"
         "them); the options hold for this run only.\n"
         "\n"
         "Shapes, each with the other names it answers to:\n" +
         ShapeLines() +
         "\n"
         "Switches, as on Windows:\n"
         "  /s                     run full screen\n"
         "  /p ID                  draw into the window ID (decimal, or 0x hex as\n"
         "                         xwininfo prints it)\n"
         "  /c [ID]                open the settings dialog (also with no argument)\n"
         "\n"
         "Exit status: 0 when the run ended as asked; 1 when the display or the\n"
         "window named cannot be used, or the display went away; 2 for a wrong\n"
         "option or switch.\n";
}

std::string LinuxVersion() {
  return std::string("tesra ") + TESRA_VERSION;
}

int RunLinuxFrontEnd(int argc, char** argv) {
  // The root window is passed as a function, so it is asked for only when -root needs it; -help
  // and -version never do.
  const LinuxCommand command =
      ParseLinuxCommand(std::vector<std::string>(argv, argv + argc),
                        std::getenv("XSCREENSAVER_WINDOW"), platform::ScreenRootWindow);
  const std::string program = argc > 0 ? argv[0] : "tesra";
  switch (command.action) {
    case LinuxCommand::kHelp:
      std::fputs(LinuxUsage(program).c_str(), stdout);
      return 0;
    case LinuxCommand::kVersion:
      std::printf("%s\n", LinuxVersion().c_str());
      return 0;
    case LinuxCommand::kUsageError:
      // A wrong command line prints to standard error, while help that was asked for goes to
      // standard output and can be piped.
      std::fprintf(stderr, "%s: %s\n%s", program.c_str(), command.error.c_str(),
                   LinuxUsage(program).c_str());
      return 2;
    case LinuxCommand::kRun:
      break;
  }
  // The ids are X window ids, so a backend that can use them is selected before DisplayReady and
  // the window check. /s, /c and plain -root skip this step.
  if (command.otherWindow && !platform::SelectBackendForOtherWindows()) {
    std::fprintf(stderr,
                 "%s: /p, /l, --window-id and $XSCREENSAVER_WINDOW name X windows, and there is "
                 "no X display here (on Wayland: %s /s, or %s --root)\n",
                 program.c_str(), program.c_str(), program.c_str());
    return 1;
  }
  // Each way the run cannot start says so in one line and ends with 1.
  if (!platform::DisplayReady()) return 1;
  // Only the success of GetWindowRect counts; the rectangle is not used. An id of 0 fails without
  // asking.
  if (command.checkWindow) {
    RECT area{};
    if (!command.window ||
        !GetWindowRect(reinterpret_cast<HWND>(std::uintptr_t{command.window}), &area)) {
      std::fprintf(stderr, "%s: %s names no window on %s\n", program.c_str(),
                   command.windowSource.c_str(), platform::DisplayName().c_str());
      return 1;
    }
  }
  // Replaces the whole global, so the start fields must be set after it, and all of it before
  // WinMain runs.
  Overrides = command.overrides;
  // xscreensaver starts one program per monitor at the same moment: each
  // starts from a pose and a rotation of its own.
  Overrides.ownStart = true;
  // TESRA_SEED fixes that start, so that a run can be repeated.
  if (!ReadStartSeed(platform::StartSeedSetting(), &Overrides.startSeed)) {
    std::fprintf(stderr, "%s: TESRA_SEED takes 0 to 2147483647, not \"%s\"\n", program.c_str(),
                 platform::StartSeedSetting());
    return 2;
  }
  // WinMain takes writable char pointers, so the constant command's words are copied. The pointers
  // lead into these strings: `args` must not change once they are collected, and must outlive the
  // run.
  std::vector<std::string> args = command.args;
  std::vector<char*> pointers;
  for (std::string& a : args) pointers.push_back(a.data());
  // argv ends with a null pointer, which the count passed below leaves out.
  pointers.push_back(nullptr);
  // Cleared so that a handle found here after the run shows that a window was made.
  hScrWindow = NULL;
  const int status = platform::RunWinMain(static_cast<int>(args.size()), pointers.data());
  // The layer said why on standard error when the display went away.
  if (platform::DisplayLost()) return 1;
  // Only the saver and preview modes need a window; a run of the settings dialog rightly ends
  // without one. The test comes after DisplayLost, so that a lost display is not reported twice.
  if ((ScrMode == smSaver || ScrMode == smPreview) && !hScrWindow) {
    std::fprintf(stderr, "%s: the saver's window could not be made on %s\n", program.c_str(),
                 platform::DisplayName().c_str());
    return 1;
  }
  return status;
}
