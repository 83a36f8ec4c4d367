// The whole sphere after one analysis: the far field towards every
// direction of the grid (SpherePattern), of the 8- and 50-element examples
// at 2 and 1 degree steps, in free space and over average ground half a
// wavelength up (the upper half, the direct and the reflected wave).
#include <benchmark/benchmark.h>

#include "fullwave/fullwave_designs.h"  // tests/fullwave
#include "fullwave/fullwave_model.h"
#include "fullwave/fullwave_sphere.h"
#include "study/model_choice.h"

namespace yagi {
namespace {

namespace fd = fullwave_designs;

void BM_Sphere(benchmark::State& state, const char* name, double stepDeg, bool overGround) {
  const YagiDesign d = fd::Example(name);
  const double f = fd::BandCentre(d);
  FullWaveOptions o;
  if (overGround) {
    o.Ground = *GroundNamed("average");
    o.Ground->HeightM = 0.5 * 299.792458 / f;
  }
  FullWaveModel m;
  RadiationTables r;
  if (m.Analyse(d, f, o, r)) {
    state.SkipWithError("design refused");
    return;
  }
  for (auto _ : state) {
    const SphereGrid g = SpherePattern(m, stepDeg, overGround);
    benchmark::DoNotOptimize(g.AverageGain);
  }
}

BENCHMARK_CAPTURE(BM_Sphere, 8el_2deg_free, "8el-2m", 2.0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sphere, 8el_1deg_free, "8el-2m", 1.0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sphere, 50el_2deg_free, "50el-70cm", 2.0, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sphere, 50el_1deg_free, "50el-70cm", 1.0, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sphere, 50el_2deg_average, "50el-70cm", 2.0, true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yagi

BENCHMARK_MAIN();
