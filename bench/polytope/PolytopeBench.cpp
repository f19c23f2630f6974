// Build cost of the polytope model.
//
// BM_Tesseract and BM_FourSimplex are what the saver does on its first
// frame; the 16-, 24-, 120- and 600-cell benchmarks what it would do for
// the other regular shapes. The BM_Cube* families split the n-cube's build
// into its steps: the whole build (linking, Setup, Check), Setup alone
// (which orients every face and reads the volume's sign from one chain),
// Volume alone (pyramids summed face by face) and Check alone; linking is
// what remains of the whole. The range reaches n = 12, where the chain walk
// that Volume and Setup used before took minutes.
#include <benchmark/benchmark.h>

#include "polytope/polytope.h"

namespace {

using polytope::PComplex;

void BM_Tesseract(benchmark::State& state) {
  PComplex p;
  for (auto _ : state) {
    p.HyperCube(4, 1);
    benchmark::DoNotOptimize(p.faceLists);
  }
}
BENCHMARK(BM_Tesseract)->Unit(benchmark::kMicrosecond);

void BM_FourSimplex(benchmark::State& state) {
  PComplex p;
  for (auto _ : state) {
    p.Simplex(4, 2);
    benchmark::DoNotOptimize(p.faceLists);
  }
}
BENCHMARK(BM_FourSimplex)->Unit(benchmark::kMicrosecond);

// The other regular 4-polytopes at the renderer's scale (circumradius 2),
// each built, set up and checked: the cost of a first frame that shows them.
void BM_SixteenCell(benchmark::State& state) {
  PComplex p;
  for (auto _ : state) {
    p.CrossPolytope(4, 2);
    benchmark::DoNotOptimize(p.faceLists);
  }
}
BENCHMARK(BM_SixteenCell)->Unit(benchmark::kMicrosecond);

void BM_TwentyFourCell(benchmark::State& state) {
  PComplex p;
  for (auto _ : state) {
    p.Cell24(2);
    benchmark::DoNotOptimize(p.faceLists);
  }
}
BENCHMARK(BM_TwentyFourCell)->Unit(benchmark::kMicrosecond);

void BM_HundredTwentyCell(benchmark::State& state) {
  PComplex p;
  for (auto _ : state) {
    p.Cell120(2);
    benchmark::DoNotOptimize(p.faceLists);
  }
}
BENCHMARK(BM_HundredTwentyCell)->Unit(benchmark::kMillisecond);

void BM_SixHundredCell(benchmark::State& state) {
  PComplex p;
  for (auto _ : state) {
    p.Cell600(2);
    benchmark::DoNotOptimize(p.faceLists);
  }
}
BENCHMARK(BM_SixHundredCell)->Unit(benchmark::kMillisecond);

// Setup alone for the two large shapes: Orient's pass over the top face's
// cells grows with the square of the cell count.
void BM_ShapeSetup(benchmark::State& state) {
  PComplex p;
  if (state.range(0) == 120) {
    p.Cell120(2);
  } else {
    p.Cell600(2);
  }
  for (auto _ : state) benchmark::DoNotOptimize(p.Setup());
}
BENCHMARK(BM_ShapeSetup)->Arg(120)->Arg(600)->Unit(benchmark::kMillisecond);

void BM_CubeBuild(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  PComplex p;
  for (auto _ : state) {
    p.HyperCube(n, 1);
    benchmark::DoNotOptimize(p.faceLists);
  }
}
BENCHMARK(BM_CubeBuild)->DenseRange(4, 12)->Unit(benchmark::kMillisecond);

void BM_CubeSetup(benchmark::State& state) {
  PComplex p;
  p.HyperCube(static_cast<int>(state.range(0)), 1);
  for (auto _ : state) benchmark::DoNotOptimize(p.Setup());
}
BENCHMARK(BM_CubeSetup)->DenseRange(4, 12)->Unit(benchmark::kMillisecond);

void BM_CubeVolume(benchmark::State& state) {
  PComplex p;
  p.HyperCube(static_cast<int>(state.range(0)), 1);
  for (auto _ : state) benchmark::DoNotOptimize(polytope::Volume(p));
}
BENCHMARK(BM_CubeVolume)->DenseRange(4, 12)->Unit(benchmark::kMillisecond);

void BM_CubeCheck(benchmark::State& state) {
  PComplex p;
  p.HyperCube(static_cast<int>(state.range(0)), 1);
  for (auto _ : state) benchmark::DoNotOptimize(p.Check());
}
BENCHMARK(BM_CubeCheck)->DenseRange(4, 12)->Unit(benchmark::kMillisecond);

void BM_SimplexBuild(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  PComplex p;
  for (auto _ : state) {
    p.Simplex(n, 1);
    benchmark::DoNotOptimize(p.faceLists);
  }
}
BENCHMARK(BM_SimplexBuild)->DenseRange(4, 9)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
