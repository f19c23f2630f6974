// Build cost of the polytope model.
//
// BM_Tesseract and BM_FourSimplex are what the saver does on its first
// frame. The BM_Cube* families split the n-cube's build into its steps:
// the whole build (linking, Setup, Check), Setup alone (which orients
// every face and measures the volume once), Volume alone and Check alone; linking is what
// remains of the whole. Setup's volume walk sums pyramids face by face, so
// the range reaches n = 12, where the old chain walk took minutes.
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
