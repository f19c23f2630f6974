/*
 * Turns an argument vector into one command line and reads the process's own arguments from /proc.
 * QuoteCommandLine strips quotes from the program name and hands the later arguments to
 * QuoteArgument. ProcessArguments splits at NUL bytes, so empty arguments survive, and its result
 * has the form QuoteCommandLine takes.
 */
#include "platform/CommandLine.h"

#include <fstream>
#include <iterator>

namespace platform::detail {
namespace {

std::string QuoteArgument(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      // For a\"b one backslash is pending at the quote, so 1 * 2 + 1 = 3 are written before it.
      out.append(backslashes * 2 + 1, '\\');
    } else {
      out.append(backslashes, '\\');
    }
    backslashes = 0;
    out += c;
  }
  // Backslashes before the closing quote are doubled too.
  out.append(backslashes * 2, '\\');
  out += '"';
  return out;
}

}  // namespace

std::string QuoteCommandLine(const std::vector<std::string>& args) {
  std::string line;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) line += ' ';
    if (i == 0) {
      // A program name cannot hold a quote on Windows; drop any.
      std::string name;
      for (char c : args[0])
        if (c != '"') name += c;
      line += '"' + name + '"';
    } else {
      line += QuoteArgument(args[i]);
    }
  }
  return line;
}

std::vector<std::string> ProcessArguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  std::string current;
  for (char c : all) {
    if (c == '\0') {
      args.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  // Keeps a last argument that has no NUL after it.
  if (!current.empty()) args.push_back(current);
  return args;
}

}  // namespace platform::detail
