#include "study/sphere.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fullwave/fullwave_model.h"
#include "fullwave/pws_reaction.h"

namespace yagi {

namespace {

// The direct wave's grid over the whole sphere, as SpherePattern's: the
// direct field is along the projection of the element direction y, so its
// theta and phi parts are its size times cos theta sin phi and cos phi over
// sqrt(1 - (sin theta sin phi)^2), the two squares adding to one.
SphereGrid DirectPattern(const FullWaveModel& model, double stepDeg) {
  SphereGrid g;
  g.StepDeg = stepDeg;
  const int quarter = static_cast<int>(std::lround(90.0 / stepDeg));
  g.Thetas = 2 * quarter + 1;
  g.Phis = 4 * quarter;
  const auto cells = static_cast<std::size_t>(g.Thetas) * static_cast<std::size_t>(g.Phis);
  g.TotalDbi.resize(cells);
  g.ThetaDbi.resize(cells);
  g.PhiDbi.resize(cells);
  const double power = model.InputPowerWatts();
  const double scale = power > 0.0 ? 1.0 / (2.0 * kEtaOver4Pi * power) : 0.0;
  const double step = stepDeg * std::numbers::pi / 180.0;
  const auto dbi = [](double gain) {
    return gain > 0.0 ? std::max(kSphereFloorDbi, static_cast<float>(10.0 * std::log10(gain)))
                      : kSphereFloorDbi;
  };
  double sum = 0.0;
  g.MaxDbi = -1e300;
  for (int q = 0; q < g.Thetas; ++q) {
    const double theta = q * step;
    const double ends = (q == 0 || q == g.Thetas - 1) ? 0.5 : 1.0;
    for (int p = 0; p < g.Phis; ++p) {
      const double phi = p * step;
      const double ry = std::sin(theta) * std::sin(phi);
      const double across = 1.0 - ry * ry;
      const double total = std::norm(model.FarField(theta, phi)) * scale;
      const double thetaPart =
          across > 1e-12 ? total * std::pow(std::cos(theta) * std::sin(phi), 2) / across : 0.0;
      const double phiPart = across > 1e-12 ? total * std::pow(std::cos(phi), 2) / across : 0.0;
      const std::size_t i = static_cast<std::size_t>(q * g.Phis + p);
      g.TotalDbi[i] = dbi(total);
      g.ThetaDbi[i] = dbi(thetaPart);
      g.PhiDbi[i] = dbi(phiPart);
      sum += total * ends * std::sin(theta) * step * step;
      if (g.TotalDbi[i] > g.MaxDbi) {
        g.MaxDbi = g.TotalDbi[i];
        g.MaxThetaDeg = q * stepDeg;
        g.MaxPhiDeg = p * stepDeg;
      }
    }
  }
  g.AverageGain = sum / (4.0 * std::numbers::pi);
  return g;
}

}  // namespace

bool SphereResult::AverageChecks() const {
  return Lossless && std::fabs(Grid.AverageGain - 1.0) <= kSphereAverageTolerance;
}

bool SphereResult::AverageIsEfficiency() const {
  return !Lossless && Figures.Efficiency && !Figures.TakeOffDeg &&
         std::fabs(Grid.AverageGain - *Figures.Efficiency) <= kSphereAverageTolerance;
}

std::variant<SphereResult, Refusal> AnalyseSphere(const YagiDesign& d, const SphereRequest& request,
                                                  const StudyWork& work) {
  ModelChoice full = request.Model;
  full.Kind = ModelKind::Full;
  WorkBudget own;
  const ModelAdmission admitted =
      AdmitModels(work, own, ModelWorkBytes(d, request.FreqMhz, full), 1);
  if (admitted.Refused) return *admitted.Refused;
  FullWaveOptions o;
  o.SegmentsPerHalfWave = full.SegmentsPerHalfWave;
  o.Ground = full.Ground;
  o.ConductivitySm = full.ConductivitySm;
  o.Stop = work.Stop;
  o.MaxWorkBytes = admitted.Grant.PerWorker();
  FullWaveModel model;
  SphereResult s;
  RadiationTables tables;
  if (auto refusal = model.Analyse(d, request.FreqMhz, o, tables)) return *refusal;
  s.Figures = FiguresOf(request.FreqMhz, tables, request.Z0Ohm, nullptr);
  const bool overGround = full.Ground.has_value();
  s.Grid = SpherePattern(model, request.StepDeg, overGround);
  if (overGround && request.DirectToo) s.Direct = DirectPattern(model, request.StepDeg);
  s.Lossless =
      (!overGround || full.Ground->Kind == GroundKind::Perfect) && !(full.ConductivitySm > 0.0);
  return s;
}

}  // namespace yagi
