#pragma once
// State of the headless back end, shared by its files (internal).
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/Headless.h"

namespace platform::headless::detail {

struct ScriptEvent {
  uint64_t at;
  uint64_t order;  // keeps events of the same time in scripting order
  std::function<void()> action;
};

struct State {
  int screenWidth = 1920;
  int screenHeight = 1080;
  std::vector<Monitor> monitors;
  uint64_t now = 0;  // virtual ms since Reset
  DWORD tickStart = 1000000;
  uint64_t limit = 60000;
  RunReport report;
  std::vector<ScriptEvent> script;  // sorted by (at, order)
  uint64_t nextOrder = 0;
  uint64_t storm = 0;  // messages retrieved since the clock last moved
  uint64_t stormClock = 0;
  std::deque<int> answers;
  std::vector<MessageBoxCall> messageBoxes;
  std::vector<BeepCall> beeps;
  std::vector<SystemParametersCall> parameters;
  HCURSOR cursor = nullptr;
};

State& Get();
// Stops the run and reports why (once).
void Stop(const char* reason);
// Adds an event to the script.
void Schedule(DWORD at, std::function<void()> action);

}  // namespace platform::headless::detail
