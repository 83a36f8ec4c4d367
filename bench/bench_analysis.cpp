// The analyzer's cost centre: one complete analysis (input screen,
// equivalent elements, geometry, the 2N x 2N system and its solution, then
// the patterns, gain, F/B and feed impedance) at 3, 12 and 50 elements, and
// a 100-point frequency sweep of a 12-element beam. One work area is reused
// throughout, as the analyzer does.
#include <benchmark/benchmark.h>

#include <memory>

#include "hallen/analysis.h"
#include "hallen/test_designs.h"
#include "results/radiation.h"

namespace yagi {
namespace {

YagiDesign BenchDesign(int n, float freq) {
  return n == 3 ? testing_designs::ThreeElement20m() : testing_designs::LongBeam(n, freq);
}

void BM_CompleteAnalysis(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const float freq = n == 3 ? 14.15F : 144.2F;
  const YagiDesign d = BenchDesign(n, freq);
  auto w = std::make_unique<AnalysisWork>();
  RadiationTables r;
  for (auto _ : state) {
    if (RunAnalysis(d, freq, 30, 100, *w) || RadiationResults(*w, d.Numel, d.Driven, r)) {
      state.SkipWithError("design refused");
      break;
    }
    benchmark::DoNotOptimize(r.ForwardGain);
  }
}
BENCHMARK(BM_CompleteAnalysis)->Arg(3)->Arg(12)->Arg(50)->Unit(benchmark::kMicrosecond);

// The parts of one 50-element analysis, to see where the time goes.
void BM_SolveCurrentsOnly(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const YagiDesign d = BenchDesign(n, 144.2F);
  auto w = std::make_unique<AnalysisWork>();
  if (RunAnalysis(d, 144.2F, 30, 100, *w)) state.SkipWithError("design refused");
  for (auto _ : state) {
    benchmark::DoNotOptimize(SolveCurrents(n, 30, 100, *w));
  }
}
BENCHMARK(BM_SolveCurrentsOnly)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_EliminationOnly(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const YagiDesign d = BenchDesign(n, 144.2F);
  auto w = std::make_unique<AnalysisWork>();
  if (RunAnalysis(d, 144.2F, 30, 100, *w)) state.SkipWithError("design refused");
  for (auto _ : state) {
    benchmark::DoNotOptimize(EliminateCurrents(2 * n, *w));
  }
}
BENCHMARK(BM_EliminationOnly)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_RadiationOnly(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const YagiDesign d = BenchDesign(n, 144.2F);
  auto w = std::make_unique<AnalysisWork>();
  RadiationTables r;
  if (RunAnalysis(d, 144.2F, 30, 100, *w)) state.SkipWithError("design refused");
  for (auto _ : state) {
    benchmark::DoNotOptimize(RadiationResults(*w, n, d.Driven, r));
  }
}
BENCHMARK(BM_RadiationOnly)->Arg(3)->Arg(50)->Unit(benchmark::kMicrosecond);

// 100 frequencies across 2 % of bandwidth, each a complete analysis.
void BM_Sweep100Points12Elements(benchmark::State& state) {
  const float centre = 144.2F;
  const YagiDesign d = BenchDesign(12, centre);
  auto w = std::make_unique<AnalysisWork>();
  RadiationTables r;
  for (auto _ : state) {
    for (int k = 0; k < 100; ++k) {
      const float freq = centre * (0.99F + 0.0002F * static_cast<float>(k));
      if (RunAnalysis(d, freq, 30, 100, *w) || RadiationResults(*w, d.Numel, d.Driven, r)) {
        state.SkipWithError("design refused");
        break;
      }
      benchmark::DoNotOptimize(r.ForwardGain);
    }
  }
}
BENCHMARK(BM_Sweep100Points12Elements)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yagi

BENCHMARK_MAIN();
