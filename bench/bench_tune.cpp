// zandril tune's search on the 8-element 2 m example, on the analyzer's own
// model: tips and spacings (15 variables), 3 band points, the default goal
// and budget, on one job and on all cores in the same run; and on the
// full-wave model as `zandril tune` runs it by default (the tips, the SWR
// kept no worse than the start's worst or 2). Wall-clock time, since the starts are spread
// over threads; the evaluations of all starts are a counter, so that the
// time of one start can be read off the one-job run.
#include <benchmark/benchmark.h>
#include <tbb/info.h>

#include <fstream>
#include <memory>
#include <string>

#include "autotune/tuner.h"
#include "design/yagi_file.h"
#include "study/model_choice.h"
#include "study/tune_study.h"

namespace yagi {
namespace {

void BM_Tune8el(benchmark::State& state) {
  const int jobs = static_cast<int>(state.range(0));
  const auto d = std::make_unique<YagiDesign>();
  std::ifstream in(std::string(YAGI_EXAMPLES_DIR) + "/8el-2m.yag", std::ios::binary);
  if (!in || ReadDesign(in, *d)) {
    state.SkipWithError("the example cannot be loaded");
    return;
  }
  TuneSettings s;
  s.Vary = TuneVary::Both;
  // Every element named, the fed one too: 8 tips and 7 spacings.
  for (int k = 1; k <= d->Numel; ++k) s.Elements.push_back(k);
  s.BandLowMhz = d->FreqLow;
  s.BandHighMhz = d->FreqHigh;
  long evaluations = 0;
  std::size_t variables = 0;
  for (auto _ : state) {
    const TuneResult r = Tune(*d, s, jobs, [] { return std::make_unique<ClassicBeamModel>(); });
    evaluations = r.Evaluations;
    variables = r.Space.Free.size();
    benchmark::DoNotOptimize(r.After.Points.back().ForwardGain);
  }
  state.counters["jobs"] = jobs;
  state.counters["evaluations"] = static_cast<double>(evaluations);
  state.counters["variables"] = static_cast<double>(variables);
  state.counters["starts"] = kTuneStarts;
}
BENCHMARK(BM_Tune8el)
    ->Arg(1)
    ->Arg(tbb::info::default_concurrency())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Tune8elFullWave(benchmark::State& state) {
  const int jobs = static_cast<int>(state.range(0));
  const auto d = std::make_unique<YagiDesign>();
  std::ifstream in(std::string(YAGI_EXAMPLES_DIR) + "/8el-2m.yag", std::ios::binary);
  if (!in || ReadDesign(in, *d)) {
    state.SkipWithError("the example cannot be loaded");
    return;
  }
  TuneStudyRequest request;
  request.Model = kFullModel;
  request.Settings.BandLowMhz = d->FreqLow;
  request.Settings.BandHighMhz = d->FreqHigh;
  request.Jobs = jobs;
  long evaluations = 0;
  for (auto _ : state) {
    const auto outcome = RunTuneStudy(*d, request);
    const auto* r = std::get_if<TuneResult>(&outcome);
    if (r == nullptr) {
      state.SkipWithError("the design was refused");
      return;
    }
    evaluations = r->Evaluations;
    benchmark::DoNotOptimize(r->After.Points.back().ForwardGain);
  }
  state.counters["jobs"] = jobs;
  state.counters["evaluations"] = static_cast<double>(evaluations);
}
BENCHMARK(BM_Tune8elFullWave)
    ->Arg(1)
    ->Arg(tbb::info::default_concurrency())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace yagi

BENCHMARK_MAIN();
