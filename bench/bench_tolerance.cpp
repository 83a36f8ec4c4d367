// The tolerance study's Monte-Carlo: 1000 built antennas of a 12-element
// design (NBS Technical Note 688's, tests/fixtures/designs/nbs12-70cm.yag)
// at the band's edges and centre, 3000 full-wave analyses, on one job and
// on all cores. Wall-clock time, since the work is spread over threads.
#include <benchmark/benchmark.h>
#include <tbb/info.h>

#include <string>
#include <variant>

#include "design/design_load.h"
#include "study/tolerance.h"

namespace yagi {
namespace {

void BM_Tolerance1000Samples12Elements(benchmark::State& state) {
  const auto loaded = LoadDesign(std::string(YAGI_FIXTURES_DIR) + "/nbs12-70cm.yag");
  if (!std::holds_alternative<YagiDesign>(loaded)) {
    state.SkipWithError("the design cannot be loaded");
    return;
  }
  const YagiDesign& d = std::get<YagiDesign>(loaded);
  ToleranceRequest r;
  r.FreqsMhz = {d.FreqLow, BandCentreMhz(d), d.FreqHigh};
  r.Spread = {1.0 / 25.4, 1.0 / 25.4, 0.1 / 25.4, ToleranceDraw::Uniform};
  r.Sensitivities = false;
  r.Samples = 1000;
  r.Jobs = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const ToleranceResult result = AnalyseTolerance(d, r);
    benchmark::DoNotOptimize(result.Percentiles.back().P50[0]);
  }
  state.counters["jobs"] = r.Jobs;
  state.counters["analyses"] = 3000;
}
BENCHMARK(BM_Tolerance1000Samples12Elements)
    ->Arg(1)
    ->Arg(tbb::info::default_concurrency())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace yagi

BENCHMARK_MAIN();
