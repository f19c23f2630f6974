// Subsets as bit masks: the colexicographic enumeration, ranking, mask
// expansion, permutation parities and the text renderings.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "numeric/Gamma.h"
#include "polytope/Combo.h"
#include "polytope/Parity.h"
#include "tests/support/Child.h"

namespace polytope {
namespace {

// A negative size marks the end of an enumeration. The bits can't serve for that, because 0 is a
// real result: the empty set.
std::vector<std::uint32_t> Enumerate(int n, int k) {
  std::vector<std::uint32_t> masks;
  for (Combo c = Initial(n, k); c.size >= 0; ++c) masks.push_back(c.bits);
  return masks;
}

TEST(ComboTest, MaskTable) {
  // Spoils one entry so that the test sees the constructor of InitMask fill the table again. Entry
  // i has the lowest i bits set.
  Mask[5] = 0;
  InitMask fill;
  EXPECT_EQ(Mask[5], 0x1Fu);
  EXPECT_EQ(Mask[0], 0u);
  EXPECT_EQ(Mask[1], 1u);
  EXPECT_EQ(Mask[4], 0xFu);
  EXPECT_EQ(Mask[31], 0x7FFFFFFFu);
}

TEST(ComboTest, EnumeratesInColexicographicOrder) {
  // Colexicographic order of sets is the numeric order of their masks.
  EXPECT_EQ(Enumerate(4, 2), (std::vector<std::uint32_t>{3, 5, 6, 9, 10, 12}));
  EXPECT_EQ(Enumerate(4, 0), (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(Enumerate(4, 32), (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(Enumerate(3, 3), (std::vector<std::uint32_t>{7}));
  // More members than positions: the one set, then the end.
  EXPECT_EQ(Enumerate(2, 3), (std::vector<std::uint32_t>{7}));

  Combo c = Initial(4, 2);
  // There are six pairs out of four positions, so the sixth step runs off the end; one more step
  // must change nothing.
  for (int i = 0; i < 6; ++i) ++c;
  EXPECT_EQ(c.size, -1);
  EXPECT_EQ(c.bits, 0u);
  ++c;
  EXPECT_EQ(c.size, -1);
  EXPECT_EQ(c.bits, 0u);

  Combo d = Initial(4, 2);
  Combo before = d++;
  EXPECT_EQ(before.bits, 3u);
  EXPECT_EQ(d.bits, 5u);
}

TEST(ComboTest, EveryEnumerationIsCompleteAndIncreasing) {
  for (int n = 1; n <= 12; ++n) {
    for (int k = 1; k <= n; ++k) {
      const std::vector<std::uint32_t> masks = Enumerate(n, k);
      ASSERT_EQ(masks.size(), static_cast<size_t>(numeric::BinCof(n, k))) << n << " " << k;
      for (size_t i = 0; i < masks.size(); ++i) {
        EXPECT_EQ(K(Combo(n, masks[i])), k);
        if (i > 0) {
          // Strictly rising masks can't repeat, so together with the count above no set is missing
          // or doubled.
          EXPECT_LT(masks[i - 1], masks[i]);
        }
      }
    }
  }
  // The widest sets: 31 of 32 positions.
  EXPECT_EQ(Enumerate(32, 31).size(), 32u);
}

TEST(ComboTest, IndexRanksAndUnranks) {
  int rank = 0;
  for (Combo c = Initial(5, 3); c.size >= 0; ++c, ++rank) {
    EXPECT_EQ(Index(c), rank);
    const Combo back = Index(5, 3, rank);
    EXPECT_EQ(back.size, 5);
    EXPECT_EQ(back.bits, c.bits) << rank;
  }
  // Five positions taken three at a time give 10 sets.
  EXPECT_EQ(rank, 10);
  EXPECT_EQ(Index(Combo(4, 0x3)), 0);
  // Members 2 and 3 rank at C(2,1) + C(3,2) = 2 + 3 = 5, the last of the six pairs.
  EXPECT_EQ(Index(Combo(4, 0xC)), 5);
  for (int r = 0; r < 120; ++r) EXPECT_EQ(Index(Index(10, 3, r)), r);
}

TEST(ComboTest, MembershipAndSetOperations) {
  const Combo c(4, 0xA);  // members 1 and 3
  EXPECT_FALSE(c[-1]);
  EXPECT_FALSE(c[0]);
  EXPECT_TRUE(c[1]);
  EXPECT_TRUE(c[3]);
  EXPECT_FALSE(c[4]);
  EXPECT_FALSE(Combo(2, 0xFF)[5]);  // beyond size
  EXPECT_FALSE(Combo(-1, 0)[0]);    // a finished enumeration
  EXPECT_FALSE(Combo(32, 0xFFFFFFFFu)[32]);

  Combo d(4, 0);
  // Positions 32 and -1 are outside the word and are ignored, while 31 is stored although it lies
  // beyond size 4: Set is bounded by the word, not by size.
  d.Set(0).Set(2).Set(31).Set(32).Set(-1);
  EXPECT_EQ(d.bits, 0x80000005u);
  d.Clear(31).Clear(40);
  EXPECT_EQ(d.bits, 5u);
  EXPECT_EQ(d.size, 4);

  Combo e(4, 0x3);
  // The union 3 | 6 is 7, and the left operand keeps its own size.
  e += Combo(8, 0x6);
  EXPECT_EQ(e.bits, 0x7u);
  EXPECT_EQ(e.size, 4);
  // Removing members 0 and 2 from 7 leaves 2.
  e -= Combo(8, 0x5);
  EXPECT_EQ(e.bits, 0x2u);
  EXPECT_EQ(e.size, 4);

  const Combo sum = Combo(4, 0x3) + Combo(4, 0x4);
  const Combo difference = Combo(4, 0x7) - Combo(4, 0x2);
  EXPECT_EQ(sum.bits, 0x7u);
  EXPECT_EQ(difference.bits, 0x5u);
  // The results have no positions: only the all-bits functions see members.
  EXPECT_EQ(sum.size, 0);
  EXPECT_FALSE(sum[0]);
  EXPECT_EQ(K(sum), 3);
  EXPECT_EQ(sgn(sum, 0), 1);
  EXPECT_STREQ(Print(sum), "");
}

TEST(ComboTest, CountsAndSigns) {
  EXPECT_EQ(K(Combo(2, 7)), 3);
  EXPECT_EQ(K(Combo(0, 0xFFFFFFFFu)), 32);
  for (std::uint32_t bits : {0u, 1u, 6u, 7u, 0x80000001u, 0xFFFFFFFFu}) {
    const Combo c(32, bits);
    // Counting from position 0 takes in every member, so the result is the parity of the whole
    // count.
    EXPECT_EQ(sgn(c, 0), K(c) % 2) << bits;
  }
  EXPECT_EQ(sgn(Combo(4, 0xA), 2), 1);  // only member 3
  EXPECT_EQ(sgn(Combo(4, 0xA), 1), 0);  // members 1 and 3
  EXPECT_EQ(sgn(Combo(32, 0x80000000u), 31), 1);

  // sgn(n, c) and Parity(n, k, a) describe the same permutation.
  EXPECT_EQ(sgn(4, Combo(4, 0xA)), 1);
  const int members[] = {1, 3};
  EXPECT_EQ(Parity(4, 2, members), 1);
  EXPECT_EQ(sgn(4, Combo(2, 0x8)), 0);  // member 3 lies beyond size
  for (Combo c = Initial(7, 3); c.size >= 0; ++c) {
    int a[3];
    int k = 0;
    for (int i = 0; i < 7; ++i) {
      if (c[i]) a[k++] = i;
    }
    // The permutation written out: members first, then the others.
    int perm[7];
    int p = 0;
    for (int i = 0; i < 3; ++i) perm[p++] = a[i];
    for (int i = 0; i < 7; ++i) {
      if (!c[i]) perm[p++] = i;
    }
    // The short form gets only the members and must agree with counting over the full permutation.
    EXPECT_EQ(Parity(7, 3, a), Parity(7, perm)) << BinPrint(c);
    EXPECT_EQ(sgn(7, c), Parity(7, perm)) << BinPrint(c);
  }
}

TEST(ComboTest, Parities) {
  const int reversed[] = {2, 1, 0};
  const int ties[] = {1, 1, 0};
  EXPECT_EQ(Parity(3, reversed), 1);
  // Two inversions, each 1 before the 0; counting the tie as well would make three and turn the
  // result to 1.
  EXPECT_EQ(Parity(3, ties), 0);  // equal values are no inversion
  EXPECT_EQ(Parity(0, reversed), 0);

  const int list[] = {0, 2, 5, 9};
  const int small[] = {1, 2, 4};
  struct {
    int n;
    const int* a;
    int v;
    int parity;
  } cases[] = {
      {4, list, 3, 0},  {4, list, -1, 0}, {4, list, 1, 1},  {4, list, 7, 1},
      {4, list, 10, 0}, {3, small, 7, 0}, {3, small, 0, 1}, {1, small, 0, 1},
  };
  // This form gives the parity of how many entries are greater than v. In the list 0 2 5 9, two
  // exceed 3, which gives 0, and three exceed 1, which gives 1.
  for (const auto& c : cases) EXPECT_EQ(Parity(c.n, c.a, c.v), c.parity) << c.n << " " << c.v;
}

TEST(ComboTest, ExpandDepositsBits) {
  struct {
    int a;
    unsigned long m;
    std::uint32_t expanded;
  } cases[] = {
      {3, 0xA, 0xA}, {2, 0xA, 0x8}, {5, 0xF0, 0x50}, {0, 0, 0}, {1, 0x80000000ul, 0x80000000u},
  };
  // The bits of a go, lowest first, to the set positions of m. For a = 2 and m = 0xA (positions 1
  // and 3), the low 0 goes to position 1 and the 1 to position 3, giving 8.
  for (const auto& c : cases) EXPECT_EQ(Expand(c.a, c.m), c.expanded) << c.a;

  // Running out of positions ends the process silently.
  for (auto run : {+[] { Expand(2, 1); }, +[] { Expand(-1, 0xFFFFFFFFul); }}) {
    // Run in a child process, because the exit would otherwise end the whole test program. Status
    // 0 means that only the missing return shows that something happened.
    const tesra_test::ChildResult r = tesra_test::RunInChild(run);
    EXPECT_TRUE(r.exited);
    EXPECT_FALSE(r.returned);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
  }
}

TEST(ComboTest, TextRenderings) {
  EXPECT_STREQ(Print(Combo(4, 0xA)), " 1 3");
  // Position 0 is written first, the reverse of the usual binary notation, so 0xA reads 0101.
  EXPECT_STREQ(BinPrint(Combo(4, 0xA)), "0101");
  EXPECT_STREQ(Print(Combo(0, 0xA)), "");
  EXPECT_STREQ(BinPrint(Combo(0, 0xA)), "");
  EXPECT_STREQ(Print(Combo(3, 0)), "");
  EXPECT_EQ(std::string(BinPrint(Combo(32, 0xFFFFFFFFu))), std::string(32, '1'));
  // Each number has a space before it: ten with one digit take two characters each, and 22 with
  // two digits take three, 86 in all.
  EXPECT_EQ(std::string(Print(Combo(32, 0xFFFFFFFFu))).size(), 10 * 2 + 22 * 3u);
}

}  // namespace
}  // namespace polytope
