#include "host/MessageName.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

struct NameCase {
  unsigned message;
  const char* name;
};

// Numbers as the system headers define them; the gaps and the ends of the
// table are where an off-by-one in the byte table would show.
const NameCase kCases[] = {
    {0x0000, "WM_NULL"},          {0x0001, "WM_CREATE"},       {0x0004, "WM_????"},
    {0x0009, "WM_????"},          {0x000F, "WM_PAINT"},        {0x001A, "WM_SETTINGCHANGE"},
    {0x0087, "WM_GETDLGCODE"},    {0x0088, "WM_????"},         {0x0100, "WM_KEYDOWN"},
    {0x0113, "WM_TIMER"},         {0x0200, "WM_MOUSEMOVE"},    {0x0229, "WM_MDIGETACTIVE"},
    {0x022A, "WM_????"},          {0x0230, "WM_MDISETMENU"},   {0x0318, "WM_PRINTCLIENT"},
    {0x0358, "WM_HANDHELDFIRST"}, {0x035F, "WM_HANDHELDLAST"}, {0x0360, "WM_AFXFIRST"},
    {0x037F, "WM_AFXLAST"},       {0x0380, "WM_PENWINFIRST"},  {0x038F, "WM_PENWINLAST"},
    {0x0390, "WM_????"},          {0x0400, "WM_????"},         {0xFFFFFFFFu, "WM_????"},
};

TEST(MessageName, NamesKnownNumbersAndMarksTheRest) {
  for (const NameCase& c : kCases)
    EXPECT_STREQ(MessageName(c.message), c.name) << std::hex << c.message;
}

TEST(MessageName, TableHoldsEachOfItsNamesOnce) {
  // Every name but the unknown marker belongs to exactly one number.
  std::set<std::string> names;
  int named = 0;
  for (unsigned m = 0; m < 0x390; ++m) {
    const std::string name = MessageName(m);
    if (name == "WM_????") continue;
    ++named;
    EXPECT_TRUE(names.insert(name).second) << name << " appears twice";
  }
  EXPECT_EQ(named, 183);
}

}  // namespace
