// Starting a WinMain program on this system (platform/Backends.h).
#include <string>
#include <vector>

#include "platform/Backends.h"
#include "platform/CommandLine.h"
#include "platform/CoreState.h"
#include "platform/Win32.h"

int platform::RunWinMain(int argc, char** argv) {
  using namespace platform::detail;
  std::vector<std::string> args(argv, argv + argc);
  if (args.empty()) args.push_back("tesra");
  const std::string line = QuoteCommandLine(args);
  Kernel().commandLineSet = true;
  Kernel().commandLine = line;
  // WinMain's own argument is the line after the program name.
  const std::string program = QuoteCommandLine({args[0]});
  std::string rest = line.size() > program.size() ? line.substr(program.size() + 1) : "";
  return WinMain(ProgramInstance(), nullptr, rest.data(), SW_SHOWDEFAULT);
}
