#pragma once
// The command-line words of the tools, read as the saver reads its own:
// an option with one dash or two ("-seed", "--seed"), its value after it
// or after "=" ("--seed=7"); any other word is an operand.
#include <string>

namespace tools {

struct ToolArg {
  bool option = false;  // a word that names an option
  std::string name;     // without its dashes or its "=value"
  bool inlineValue = false;
  std::string value;  // after "=", when inlineValue
};

inline ToolArg ReadToolArg(const std::string& word) {
  ToolArg arg;
  std::size_t start = 0;
  if (word.compare(0, 2, "--") == 0 && word.size() > 2)
    start = 2;
  else if (word.size() > 1 && word[0] == '-' &&
           ((word[1] >= 'a' && word[1] <= 'z') || (word[1] >= 'A' && word[1] <= 'Z')))
    start = 1;
  else
    return arg;
  arg.option = true;
  const std::size_t equals = word.find('=', start);
  arg.name = word.substr(start, equals == std::string::npos ? std::string::npos : equals - start);
  if (equals != std::string::npos) {
    arg.inlineValue = true;
    arg.value = word.substr(equals + 1);
  }
  return arg;
}

}  // namespace tools
