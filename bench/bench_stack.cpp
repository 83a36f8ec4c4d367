// A stack of two 8-element 2 m beams one above the other, a wavelength
// apart: the solve of the stack's layout alone (16 wires, every element
// coupled to every other), and the whole stack figures of one frequency
// (the beam alone, its pattern multiplied over the sphere, the stack).
#include <benchmark/benchmark.h>

#include <variant>

#include "design/design_load.h"
#include "fullwave/fullwave_model.h"
#include "study/stack.h"

namespace yagi {
namespace {

YagiDesign Eight() {
  return std::get<YagiDesign>(LoadDesign(std::string(YAGI_EXAMPLES_DIR) + "/8el-2m.yag"));
}

constexpr float kFreqMhz = 145.0F;
constexpr double kSpacingM = 299.792458 / 145.0;

void BM_StackSolve(benchmark::State& state) {
  const WireLayout l = StackLayout(Eight(), 2, kSpacingM);
  FullWaveModel m(static_cast<int>(l.Wires.size()));
  RadiationTables r;
  for (auto _ : state) {
    if (m.Analyse(l, kFreqMhz, {}, r)) {
      state.SkipWithError("layout refused");
      return;
    }
    benchmark::DoNotOptimize(r.ForwardGain);
  }
}

void BM_StackFigures(benchmark::State& state) {
  const YagiDesign d = Eight();
  StackRequest q;
  q.FreqMhz = kFreqMhz;
  q.SpacingM = kSpacingM;
  for (auto _ : state) {
    auto s = AnalyseStack(d, q);
    benchmark::DoNotOptimize(s);
  }
}

BENCHMARK(BM_StackSolve)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StackFigures)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yagi

BENCHMARK_MAIN();
