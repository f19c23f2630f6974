#include "host/RunMode.h"

#include <cstdint>
#include <cstring>

#include "host/Scrprev.h"

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads a window handle written as a decimal number, the way atol reads one
// (leading white space, an optional sign, the leading digits; 0 when there
// are none). A number beyond the 32 bits that a window handle carries is
// clamped instead of overflowing.
HWND ReadHandle(const char* p) {
  while (IsSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  std::int64_t value = 0;
  const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT32_MIN) : INT32_MAX;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value >= limit) {
      value = limit;
      break;
    }
  }
  if (negative) value = -value;
  return reinterpret_cast<HWND>(static_cast<std::intptr_t>(value));
}

// Skips the blanks and colons between a switch and its argument ("/p:1234").
const char* SkipBlanksAndColons(const char* p) {
  while (*p == ' ' || *p == ':') ++p;
  return p;
}

}  // namespace

int ParseCommandLine(const char* commandLine, HWND* target) {
  *target = NULL;
  const char* p = commandLine ? commandLine : "";

  // The program name, quoted when it contains blanks.
  if (*p == '"') {
    ++p;
    while (*p && *p != '"') ++p;
  } else {
    while (*p && *p != ' ') ++p;
  }
  if (*p) ++p;
  while (*p == ' ') ++p;

  // No switch at all: the display control panel's "Settings" on old systems.
  if (!*p) return smConfig;

  if (*p == '-' || *p == '/') ++p;
  switch (*p) {
    case 'p':
    case 'P':
    case 'l':
    case 'L':
      p = SkipBlanksAndColons(p + 1);
      if (std::strcmp(p, "scrprev") == 0 || std::strcmp(p, "ScrPrev") == 0 ||
          std::strcmp(p, "SCRPREV") == 0) {
        *target = CheckForScrprev();
      } else {
        *target = ReadHandle(p);
      }
      return smPreview;
    case 's':
    case 'S':
      return smSaver;
    case 'c':
    case 'C':
      p = SkipBlanksAndColons(p + 1);
      *target = *p ? ReadHandle(p) : GetForegroundWindow();
      return smConfig;
    case 'a':
    case 'A':
      p = SkipBlanksAndColons(p + 1);
      *target = ReadHandle(p);
      return smPassword;
    default:
      return smNone;
  }
}
