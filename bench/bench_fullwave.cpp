// The full-wave model's cost: one complete analysis (segmentation, the
// Galerkin matrix, its solution, both pattern planes and the figures) of
// the example designs and of a 12-element beam of published dimensions, and
// a 10-frequency sweep of the 50-element example, the case timed against
// nec2c in RESULTS.md. One model (one work area) is reused throughout, as a
// sweep reuses it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "fullwave/exp_integral.h"
#include "fullwave/fullwave_designs.h"  // tests/fullwave
#include "fullwave/fullwave_model.h"

namespace yagi {
namespace {

namespace fd = fullwave_designs;

void Analyse(benchmark::State& state, const YagiDesign& d, double freqMhz) {
  FullWaveModel m;
  RadiationTables r;
  if (m.Analyse(d, freqMhz, {}, r)) {
    state.SkipWithError("design refused");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(m.Analyse(d, freqMhz, {}, r));
    benchmark::DoNotOptimize(r.ForwardGain);
  }
  state.counters["unknowns"] = m.Unknowns();
}

void BM_FullWaveExample(benchmark::State& state, const char* name) {
  const YagiDesign d = fd::Example(name);
  Analyse(state, d, fd::BandCentre(d));
}
BENCHMARK_CAPTURE(BM_FullWaveExample, 3el_20m, "3el-20m")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FullWaveExample, 8el_2m, "8el-2m")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FullWaveExample, 50el_70cm, "50el-70cm")->Unit(benchmark::kMicrosecond);

// The same analysis on a model made for it, as a request of the page's
// server or one command makes its models: what the work areas' first fill
// costs beside the analysis.
void BM_FullWaveFreshModel50Elements(benchmark::State& state) {
  const YagiDesign d = fd::Example("50el-70cm");
  const double f = fd::BandCentre(d);
  for (auto _ : state) {
    FullWaveModel m;
    RadiationTables r;
    benchmark::DoNotOptimize(m.Analyse(d, f, {}, r));
    benchmark::DoNotOptimize(r.ForwardGain);
  }
}
BENCHMARK(BM_FullWaveFreshModel50Elements)->Unit(benchmark::kMicrosecond);

// NBS Technical Note 688's 12-element design (0.0085 wavelength rods).
void BM_FullWave12Elements(benchmark::State& state) {
  Analyse(state, fd::Nbs688(12, 144.0), 144.0);
}
BENCHMARK(BM_FullWave12Elements)->Unit(benchmark::kMicrosecond);

// Ten frequencies across a band, each a complete analysis: what one nec2c
// run of a 10-frequency deck computes.
void Sweep10(benchmark::State& state, const YagiDesign& d) {
  FullWaveModel m;
  RadiationTables r;
  for (auto _ : state) {
    for (int k = 0; k < 10; ++k) {
      const double f = d.FreqLow + (d.FreqHigh - d.FreqLow) * k / 9.0;
      if (m.Analyse(d, f, {}, r)) {
        state.SkipWithError("design refused");
        return;
      }
      benchmark::DoNotOptimize(r.ForwardGain);
    }
  }
}

void BM_FullWaveSweep10Points50Elements(benchmark::State& state) {
  Sweep10(state, fd::Example("50el-70cm"));
}
BENCHMARK(BM_FullWaveSweep10Points50Elements)->Unit(benchmark::kMillisecond);

// The NBS 12-element design over 0.99 to 1.01 of 144 MHz.
void BM_FullWaveSweep10Points12Elements(benchmark::State& state) {
  Sweep10(state, fd::Nbs688(12, 144.0));
}
BENCHMARK(BM_FullWaveSweep10Points12Elements)->Unit(benchmark::kMillisecond);

// The auxiliary functions of Si and Ci on a row of 1024 arguments spread
// evenly in log x over 1 to 300 (the span of the fill's arguments on the
// 50-element example), with their inverses given, as the fill calls them.
void BM_AuxiliaryFunctionsRow(benchmark::State& state) {
  constexpr int kCount = 1024;
  std::vector<double> x(kCount);
  std::vector<double> inverse(kCount);
  for (int i = 0; i < kCount; ++i) {
    x[static_cast<std::size_t>(i)] = std::pow(300.0, (i * 0.618034 - std::floor(i * 0.618034)));
    inverse[static_cast<std::size_t>(i)] = 1.0 / x[static_cast<std::size_t>(i)];
  }
  std::vector<AuxiliaryFunctions> out(kCount);
  for (auto _ : state) {
    SiCiAuxiliaryGather(x.data(), inverse.data(), nullptr, kCount, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_AuxiliaryFunctionsRow)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace yagi

BENCHMARK_MAIN();
