// The Linux program's command line (host/LinuxFrontEnd.h).
#include "host/LinuxFrontEnd.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/SaverWindow.h"
#include "platform/Backends.h"

#ifndef TESRA_VERSION
#define TESRA_VERSION "unknown"
#endif

namespace {

// A window id as xscreensaver writes it (0x hex) or in decimal; 0 when the
// text is not a whole number of that form or does not fit 32 bits, which
// names no window, so nothing is drawn rather than somewhere unasked.
unsigned long ParseWindowId(const std::string& text) {
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = text.substr(hex ? 2 : 0);
  if (digits.empty() || digits.size() > 10) return 0;
  for (char c : digits)
    if (!(hex ? std::isxdigit(static_cast<unsigned char>(c))
              : std::isdigit(static_cast<unsigned char>(c))))
      return 0;
  const unsigned long long v = std::strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
  return v > 0xFFFFFFFFull ? 0 : static_cast<unsigned long>(v);
}

// A whole decimal number in [0, limit); -1 otherwise.
int ParseIndex(const std::string& text, int limit) {
  if (text.empty() || text.size() > 3) return -1;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
  const int v = std::atoi(text.c_str());
  return v < limit ? v : -1;
}

bool IsHackArgument(const std::string& a) {
  return a.compare(0, 2, "--") == 0 || a == "-root" || a == "-window-id";
}

// "/p 0x200006", "-l:0x200006", "p0x200006": the Windows preview switch
// with a window id in hex, rewritten in decimal for the module's parser,
// which reads decimal only. Any other line is left as it is.
void ReadHexPreview(std::vector<std::string>* rest) {
  std::string line;
  for (const std::string& a : *rest) line += (line.empty() ? "" : " ") + a;
  std::size_t i = 0;
  if (i < line.size() && (line[i] == '/' || line[i] == '-')) ++i;
  if (i >= line.size() || std::strchr("pPlL", line[i]) == nullptr) return;
  const char mode = line[i++];
  while (i < line.size() && (line[i] == ' ' || line[i] == ':')) ++i;
  const std::string id = line.substr(i);
  if (id.size() < 3 || id[0] != '0' || (id[1] != 'x' && id[1] != 'X')) return;
  const unsigned long value = ParseWindowId(id);
  if (!value) return;
  *rest = {std::string("/") + mode, std::to_string(value)};
}

}  // namespace

LinuxCommand ParseLinuxCommand(const std::vector<std::string>& args, const char* xscreensaverWindow,
                               HWND (*rootWindow)()) {
  LinuxCommand command;
  const std::string program = args.empty() ? "tesra" : args[0];
  auto fail = [&](const std::string& why) {
    command.action = LinuxCommand::kUsageError;
    command.error = why;
    return command;
  };

  bool root = false, windowGiven = false;
  unsigned long window = 0;
  std::vector<std::string> rest;
  RunOverrides& o = command.overrides;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!IsHackArgument(a)) {
      rest.push_back(a);
      continue;
    }
    const bool windowId = a == "--window-id" || a == "-window-id";
    const bool takesValue = windowId || a == "--shape" || a == "--speed";
    if (takesValue && i + 1 >= args.size()) return fail(a + " needs a value");
    const std::string value = takesValue ? args[++i] : std::string();
    if (a == "--help") {
      command.action = LinuxCommand::kHelp;
      return command;
    } else if (a == "--version") {
      command.action = LinuxCommand::kVersion;
      return command;
    } else if (a == "--root" || a == "-root") {
      root = true;
    } else if (windowId) {
      windowGiven = true;
      window = ParseWindowId(value);
    } else if (a == "--wireframe" || a == "--opaque") {
      o.opaque = a == "--opaque";
    } else if (a == "--turn3d" || a == "--no-turn3d") {
      o.rotate3D = a == "--turn3d";
    } else if (a == "--shape") {
      o.cube = o.shape = -1;
      for (int s = 0; s < kShapeNameCount; ++s) {
        if (value != kShapeNames[s].name) continue;
        o.cube = kShapeNames[s].cubeSetting;
        o.shape = kShapeNames[s].shapeSetting;
      }
      if (o.cube < 0) return fail("unknown shape \"" + value + "\"");
    } else if (a == "--speed") {
      o.speedIndex = ParseIndex(value, kSpeedCount);
      if (o.speedIndex < 0) return fail("--speed takes 0 to " + std::to_string(kSpeedCount - 1));
    } else if (a == "--fps") {
      o.frameRate = true;
    } else {
      return fail("unknown option " + a);
    }
  }

  if (root || windowGiven) {
    if (!rest.empty()) return fail("a window option cannot go with \"" + rest[0] + "\"");
    command.otherWindow = windowGiven || (xscreensaverWindow && *xscreensaverWindow);
    if (!windowGiven) {
      if (xscreensaverWindow && *xscreensaverWindow)
        window = ParseWindowId(xscreensaverWindow);
      else if (rootWindow)
        window = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(rootWindow()));
    }
    command.args = {program, "/p", std::to_string(window)};
    return command;
  }
  ReadHexPreview(&rest);
  if (!rest.empty()) {
    const std::string& first = rest[0];
    const std::size_t at = !first.empty() && (first[0] == '/' || first[0] == '-') ? 1 : 0;
    command.otherWindow = at < first.size() && std::strchr("pPlL", first[at]) != nullptr;
  }
  command.args = {program};
  command.args.insert(command.args.end(), rest.begin(), rest.end());
  return command;
}

std::string LinuxUsage(const std::string& program) {
  std::string shapes;
  for (int s = 0; s < kShapeNameCount; ++s)
    shapes += std::string(s ? ", " : "") + kShapeNames[s].name;
  return "Usage: " + program +
         " [OPTION]... [SWITCH]\n"
         "A tesseract or a 4-simplex turning in four-space; a screen saver and\n"
         "an xscreensaver hack.\n"
         "\n"
         "Options of the hack:\n"
         "  --root, -root          draw into $XSCREENSAVER_WINDOW, or into the root\n"
         "                         window when it is not set\n"
         "  --window-id ID         draw into the window ID (decimal or 0x hex);\n"
         "  -window-id ID          it wins over --root\n"
         "  --wireframe            draw the wire frame\n"
         "  --opaque               draw opaque shaded faces\n"
         "  --turn3d, --no-turn3d  turn the projected 3-D image, or not\n"
         "  --shape NAME           the polytope: " +
         shapes +
         "\n"
         "  --speed N              the 4-D step, 0 (still) to " +
         std::to_string(kSpeedCount - 1) +
         " (fastest)\n"
         "  --fps                  draw the frame rate in a corner\n"
         "  --help                 print this text and exit\n"
         "  --version              print the version and exit\n"
         "These options hold for this run only; the stored settings stay.\n"
         "\n"
         "Switches, as on Windows:\n"
         "  /s                     run full screen\n"
         "  /p ID                  draw into the window ID (decimal, or 0x hex as\n"
         "                         xwininfo prints it)\n"
         "  /c                     open the settings dialog (also with no argument)\n"
         "  /a ID                  change the password (Windows only)\n"
         "\n"
         "Exit status: 0, or 2 for a wrong option.\n";
}

std::string LinuxVersion() {
  return std::string("tesra ") + TESRA_VERSION;
}

int RunLinuxFrontEnd(int argc, char** argv) {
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
      std::fprintf(stderr, "%s: %s\n%s", program.c_str(), command.error.c_str(),
                   LinuxUsage(program).c_str());
      return 2;
    case LinuxCommand::kRun:
      break;
  }
  if (command.otherWindow && !platform::SelectBackendForOtherWindows()) {
    std::fprintf(stderr,
                 "%s: /p, /l, --window-id and $XSCREENSAVER_WINDOW name X windows, and there is "
                 "no X display here (on Wayland: %s /s, or %s --root)\n",
                 program.c_str(), program.c_str(), program.c_str());
    return 1;
  }
  Overrides = command.overrides;
  std::vector<std::string> args = command.args;
  std::vector<char*> pointers;
  for (std::string& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  return platform::RunWinMain(static_cast<int>(args.size()), pointers.data());
}
