#include "numeric/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// A scripted integer source: returns the queued values in order, then 0.
std::vector<int> g_script;
size_t g_next = 0;
int Scripted() {
  return g_next < g_script.size() ? g_script[g_next++] : 0;
}

class ScriptedSource : public ::testing::Test {
 protected:
  void Use(std::vector<int> values) {
    g_script = std::move(values);
    g_next = 0;
    previous_ = numeric::SetRandomSource(Scripted);
  }
  void TearDown() override { numeric::SetRandomSource(previous_); }
  numeric::RandomSourceFn previous_ = nullptr;
};

TEST_F(ScriptedSource, EndsOfTheRange) {
  Use({0, 0, 32767, 32767});
  EXPECT_EQ(numeric::Random(), 0.0);
  EXPECT_EQ(numeric::Random(), 1.0 - std::ldexp(1.0, -30));
}

TEST_F(ScriptedSource, FirstDrawIsTheHighHalf) {
  Use({1, 0, 0, 1});
  EXPECT_EQ(numeric::Random(), std::ldexp(1.0, -15));
  EXPECT_EQ(numeric::Random(), std::ldexp(1.0, -30));
}

TEST_F(ScriptedSource, WiderSourcesKeepTheirLow15Bits) {
  // 0x7FFFFFFF is what a 31-bit generator may deliver; in 0x18000 and
  // 0x8001 bit 15 is set, which must not leak into the result.
  Use({0x7FFFFFFF, 0x7FFFFFFF, 0x18000, 0x8001});
  EXPECT_EQ(numeric::Random(), 1.0 - std::ldexp(1.0, -30));
  EXPECT_EQ(numeric::Random(), std::ldexp(1.0, -30));
}

TEST(Random, SameSeedSameSequenceAndNeverOne) {
  std::srand(12345);
  std::vector<double> first;
  for (int i = 0; i < 1000; ++i) first.push_back(numeric::Random());
  std::srand(12345);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(numeric::Random(), first[i]) << i;
  std::srand(777);
  double sum = 0;
  const int n = 100000;
  for (int i = 0; i < n; ++i) {
    const double u = numeric::Random();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    sum += u;
  }
  // Mean of U(0,1) has standard error sqrt(1/12/n) ~ 0.0009; the seed is
  // fixed, so this cannot flake.
  EXPECT_NEAR(sum / n, 0.5, 5 * std::sqrt(1.0 / 12 / n));
}

}  // namespace
