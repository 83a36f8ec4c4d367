// One whole variation table of the optimizer: nine trial values of one
// director's outer tube, each evaluated at the low edge, the middle and the
// high edge of the band (27 solutions and patterns), for a 12-element and a
// 35-element 20 m beam of three-section tapered elements.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

#include "induced_emf/trial_model.h"
#include "induced_emf/trial_pattern.h"
#include "induced_emf/variation.h"

namespace {

using namespace yagi;

// Reflector, fed element, then directors 1 percent shorter each, 0.2
// wavelength apart; every half is 1.25, 1.0 and 0.875 inch tubing.
OptimizerDesign LongBoomBeam(int numel) {
  OptimizerDesign d;
  d.Label = FitLabel("BENCH BEAM");
  d.Numel = numel;
  d.Driven = 2;
  d.FreqLow = 14.0F;
  d.FreqHigh = 14.35F;
  float half = 216.0F;
  for (int k = 1; k <= numel; ++k) {
    d.MaxSeg(k) = 3;
    d.Seg(k, 1) = {1.25F, 72.0F};
    d.Seg(k, 2) = {1.0F, 72.0F};
    d.Seg(k, 3) = {0.875F, half - 144.0F};
    half = k == 1 ? 206.0F : half * 0.99F;
    if (k < numel) d.ElSpace(k) = 168.0F;
  }
  return d;
}

void BM_VariationTable(benchmark::State& state) {
  OptimizerDesign design = LongBoomBeam(static_cast<int>(state.range(0)));
  PatternTables tables;
  SetupPatternTables(tables);
  TrialWorkspace workspace;
  const std::array<float, 3> freqs = {14.0F, std::sqrt(14.0F * 14.35F), 14.35F};
  const int k = 3;  // the first director
  float& varied = VariedValue(design, VariedQuantity::Length, k);
  const float present = varied;

  for (auto _ : state) {
    const auto trials = TrialValues(VariedQuantity::Length, present);
    for (const float v : trials) {
      varied = v;
      for (const float f : freqs) {
        const TrialFigures figures = EvaluateTrial(design, f, tables, workspace);
        benchmark::DoNotOptimize(figures);
      }
    }
    varied = present;
  }
  state.counters["evaluations"] = benchmark::Counter(static_cast<double>(state.iterations()) * 27.0,
                                                     benchmark::Counter::kIsRate);
}

BENCHMARK(BM_VariationTable)->Arg(12)->Arg(35)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
