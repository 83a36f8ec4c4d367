// The full-wave model over ground against the same analysis in free space:
// one complete analysis (segmentation, the matrix with its images, the
// solution, the elevation cut and the take-off angle, the azimuth cut at it
// and the figures) of the example designs in free space, over perfect
// ground and over average ground, 0.5 wavelength up; and a 50-height study
// of the 5-element example on all cores, as `sorvatik heights` runs it.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "fullwave/fullwave_designs.h"  // tests/fullwave
#include "fullwave/fullwave_model.h"
#include "study/figures.h"
#include "study/model_choice.h"

namespace yagi {
namespace {

namespace fd = fullwave_designs;

enum class Where { Free, Perfect, Average };

void BM_Analysis(benchmark::State& state, const char* name, Where where) {
  const YagiDesign d = fd::Example(name);
  const double f = fd::BandCentre(d);
  FullWaveOptions o;
  if (where != Where::Free) {
    o.Ground = *GroundNamed(where == Where::Perfect ? "perfect" : "average");
    o.Ground->HeightM = 0.5 * 299.792458 / f;
  }
  FullWaveModel m;
  RadiationTables r;
  if (m.Analyse(d, f, o, r)) {
    state.SkipWithError("design refused");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(m.Analyse(d, f, o, r));
    benchmark::DoNotOptimize(r.ForwardGain);
  }
  state.counters["unknowns"] = m.Unknowns();
}

BENCHMARK_CAPTURE(BM_Analysis, 3el_20m_free, "3el-20m", Where::Free)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Analysis, 3el_20m_perfect, "3el-20m", Where::Perfect)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Analysis, 3el_20m_average, "3el-20m", Where::Average)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Analysis, 5el_10m_free, "5el-10m", Where::Free)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Analysis, 5el_10m_average, "5el-10m", Where::Average)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Analysis, 8el_2m_free, "8el-2m", Where::Free)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Analysis, 8el_2m_average, "8el-2m", Where::Average)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Analysis, 50el_70cm_free, "50el-70cm", Where::Free)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Analysis, 50el_70cm_average, "50el-70cm", Where::Average)
    ->Unit(benchmark::kMillisecond);

// 50 heights from 0.25 to 2 wavelengths over average ground, all cores.
void BM_HeightStudy50(benchmark::State& state) {
  const YagiDesign d = fd::Example("5el-10m");
  const double f = fd::BandCentre(d);
  const double wave = 299.792458 / f;
  HeightsRequest h;
  h.Model.Ground = GroundNamed("average");
  h.FreqMhz = static_cast<float>(f);
  h.HeightsM = HeightSteps(0.25 * wave, 2.0 * wave, std::nullopt, 50);
  for (auto _ : state) {
    const std::vector<HeightOutcome> out = AnalyseHeights(d, h);
    benchmark::DoNotOptimize(out.back().Figures.ForwardGain);
  }
}
BENCHMARK(BM_HeightStudy50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace yagi

BENCHMARK_MAIN();
