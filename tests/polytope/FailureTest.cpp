// The builders' failure paths and the failure-report hook: each ends the
// process with status 0, so each runs in a child process.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "polytope/polytope.h"
#include "tests/support/Child.h"

namespace polytope {
namespace {

// Runs builders and the failure hook in child processes and compares how they ended and what they
// printed. ExpectEnds takes a child's result and demands that the process exited by itself with
// status 0, before the function under test could return, and that both output streams match
// exactly. A refusal by a builder appears on standard output, while Fail hands its text to the
// installed reporter, by default one that writes to standard error. The last test is the
// counterpart: builds that succeed must return and print nothing.
void ExpectEnds(const tesra_test::ChildResult& r, const std::string& out, const std::string& err) {
  EXPECT_TRUE(r.exited);
  EXPECT_FALSE(r.returned);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, out);
  EXPECT_EQ(r.err, err);
}

TEST(FailureTest, BuildersRefuseWhatTheyCannotBuild) {
  struct {
    // A plain function pointer, so the lambdas in the table cannot capture anything; each builds
    // its own temporary complex.
    void (*build)();
    // The dimension range and the face count are separate limits. Dimension 22 is within 1 to 30,
    // but the 22-cube has C(22, 7) * 2^15 = 170544 * 32768, about 5.6 billion, 7-faces, more than
    // an int holds.
    const char* out;
  } cases[] = {
      {[] { PComplex().HyperCube(0, 1); }, "Error: HyperCube dimension 0 is outside 1 to 30\n"},
      {[] { PComplex().HyperCube(-4, 1); }, "Error: HyperCube dimension -4 is outside 1 to 30\n"},
      {[] { PComplex().HyperCube(31, 1); }, "Error: HyperCube dimension 31 is outside 1 to 30\n"},
      // Face counts beyond the int range are refused before anything is allocated.
      {[] { PComplex().HyperCube(30, 1); }, "Error: the 30-cube has too many faces to build\n"},
      {[] { PComplex().HyperCube(22, 1); }, "Error: the 22-cube has too many faces to build\n"},
      {[] { PComplex().Simplex(3, 1); }, "Error: Simplex dimension 3 is below 4\n"},
      {[] { PComplex().Simplex(-1, 1); }, "Error: Simplex dimension -1 is below 4\n"},
      {[] { PComplex().Simplex(32, 1); },
       "Error: Simplex dimension 32 needs more than 32 vertices\n"},
      {[] { PComplex().StandardSimplex(0); }, "Error: StandardSimplex dimension 0 is below 1\n"},
      {[] { PComplex().StandardSimplex(40); },
       "Error: StandardSimplex dimension 40 needs more than 32 vertices\n"},
      {[] { PComplex().CrossPolytope(0, 1); },
       "Error: CrossPolytope dimension 0 is outside 1 to 30\n"},
      {[] { PComplex().CrossPolytope(31, 1); },
       "Error: CrossPolytope dimension 31 is outside 1 to 30\n"},
      {[] { PComplex().CrossPolytope(25, 1); },
       "Error: the 25-orthoplex has too many faces to build\n"},
      // A circumradius that is not positive would collapse or mirror the shape.
      {[] { PComplex().CrossPolytope(4, 0); },
       "Error: the cross-polytope needs a positive radius\n"},
      {[] { PComplex().Cell24(-1); }, "Error: the 24-cell needs a positive radius\n"},
      {[] { PComplex().Cell120(std::nan("")); }, "Error: the 120-cell needs a positive radius\n"},
      {[] { PComplex().Cell600(HUGE_VAL); }, "Error: the 600-cell needs a positive radius\n"},
  };
  // The empty last argument shows that these messages do not pass through the default reporter,
  // which would write to standard error.
  for (const auto& c : cases) ExpectEnds(tesra_test::RunInChild(c.build), c.out, "");
}

TEST(FailureTest, DefaultReporterWritesStandardError) {
  ExpectEnds(tesra_test::RunInChild([] {
               std::printf("pending line\n");  // buffered output survives the exit
               // The text carries no newline; the default reporter adds it.
               Fail("Setup failed");
             }),
             "pending line\n", "Setup failed\n");
}

TEST(FailureTest, InstalledReporterReceivesTheText) {
  ExpectEnds(tesra_test::RunInChild([] {
               // The reporter is set inside the child, so the test process keeps its own. The
               // first call returns the default reporter, not null.
               const FailureReporter previous =
                   SetFailureReporter([](const char* text) { std::printf("box: %s\n", text); });
               if (previous == nullptr) std::printf("no default\n");
               // The reporter only prints and returns, so it is Fail that ends the process.
               Fail("Check failed");
             }),
             "box: Check failed\n", "");

  // nullptr restores the default and hands back the one it replaces.
  ExpectEnds(tesra_test::RunInChild([] {
               const FailureReporter mine = [](const char*) { std::printf("mine\n"); };
               SetFailureReporter(mine);
               // A wrong return value would print "lost" and break the match with the empty
               // standard output.
               if (SetFailureReporter(nullptr) != mine) std::printf("lost\n");
               Fail("Setup failed");
             }),
             "", "Setup failed\n");
}

TEST(FailureTest, BuildsThatSucceedSayNothing) {
  const tesra_test::ChildResult r = tesra_test::RunInChild([] {
    // Turns a call to Fail into standard output, where builder refusals go as well, so one check
    // of r.out covers both.
    SetFailureReporter([](const char*) { std::printf("reported\n"); });
    PComplex p;
    p.HyperCube(4, 1);
    p.Simplex(4, 2);
    p.HyperCube(1, 3);
    p.CrossPolytope(4, 2);
    p.Cell24(2);
    p.Cell120(2);
    p.Cell600(2);
  });
  // Status 0 would not prove success, since a refused build also ends with it; only a normal
  // return does.
  EXPECT_TRUE(r.returned);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace polytope
