#include "study/stack.h"

#include <cmath>
#include <numbers>

#include "fullwave/fullwave_model.h"
#include "fullwave/pws_reaction.h"
#include "numbers/light_speed.h"

namespace yagi {
namespace {

constexpr double kPi = std::numbers::pi;

FullWaveOptions OptionsOf(const ModelChoice& m) {
  FullWaveOptions o;
  o.SegmentsPerHalfWave = m.SegmentsPerHalfWave;
  o.ConductivitySm = m.ConductivitySm;
  return o;
}

// The directivity towards forward of one beam's pattern times the array
// factor 2 cos(k s cos(theta) / 2) of two points s apart along z: the
// product's intensity over its mean on the sphere, by the midpoint rule in
// 1 degree steps of theta (weight sin theta) and 2 degree steps of phi.
// One beam's wires all lie in the plane z = 0 and are centred on y = 0,
// so its field's magnitude is the same at theta and 180 - theta and at phi
// and -phi, and so is the array factor: one quarter of the grid is summed.
// Both integrands are smooth and sampled well inside their lobes: a stack
// of one at no spacing gives the model's own gain within 0.02 dB (the
// stack test's check).
double MultipliedDirectivity(const FullWaveModel& m, double spacingM) {
  const double k = m.WavenumberPerMetre();
  const auto intensity = [&](double theta, double phi) {
    const double af = 2.0 * std::cos(0.5 * k * spacingM * std::cos(theta));
    return std::norm(m.FarField(theta, phi)) * af * af;
  };
  constexpr int kThetas = 180;  // over 0 .. 180 degrees
  constexpr int kPhis = 180;    // over 0 .. 360 degrees
  double sum = 0.0;
  for (int q = 0; q < kThetas / 2; ++q) {
    const double theta = (q + 0.5) * kPi / kThetas;
    double row = 0.0;
    for (int p = 0; p < kPhis / 2; ++p) row += intensity(theta, (p + 0.5) * 2.0 * kPi / kPhis);
    sum += row * std::sin(theta);
  }
  const double mean = 4.0 * sum * (kPi / kThetas) * (2.0 * kPi / kPhis) / (4.0 * kPi);
  return intensity(0.5 * kPi, 0.0) / mean;
}

}  // namespace

WireLayout StackLayout(const YagiDesign& d, int beams, double spacingM) {
  const WireLayout one = LayoutOf(d);
  WireLayout out;
  out.SegmentFreqMhz = one.SegmentFreqMhz;
  const std::size_t n = one.Wires.size();
  for (int b = 0; b < beams; ++b) {
    const double z = (b - 0.5 * (beams - 1)) * spacingM;
    for (Wire w : one.Wires) {
      w.ZM = z;
      out.Wires.push_back(w);
    }
    out.Feeds.push_back(
        WireFeed{.Wire = static_cast<int>(b * n) + one.Feeds[0].Wire, .Volts = 1.0});
  }
  return out;
}

std::variant<StackFigures, Refusal> AnalyseStack(const YagiDesign& d, const StackRequest& request) {
  const FullWaveOptions o = OptionsOf(request.Model);
  StackFigures s;
  s.FreqMhz = request.FreqMhz;
  s.SpacingM = request.SpacingM;
  FullWaveModel single;
  RadiationTables alone;
  if (auto refusal = single.Analyse(d, request.FreqMhz, o, alone)) return *refusal;
  s.Single = FiguresOf(request.FreqMhz, alone, request.Z0Ohm, nullptr);
  const double efficiency = alone.Efficiency ? *alone.Efficiency : 1.0;
  s.MultipliedGainDb =
      10.0 * std::log10(MultipliedDirectivity(single, request.SpacingM) * efficiency);

  const WireLayout layout = StackLayout(d, request.Beams, request.SpacingM);
  FullWaveModel stack(static_cast<int>(layout.Wires.size()));
  RadiationTables r;
  if (auto refusal = stack.Analyse(layout, request.FreqMhz, o, r)) return *refusal;
  s.Stack = FiguresOf(request.FreqMhz, r, request.Z0Ohm, nullptr);
  for (std::size_t f = 0; f < layout.Feeds.size(); ++f) {
    const std::complex<double> z = layout.Feeds[f].Volts / stack.FeedCurrent(static_cast<int>(f));
    s.Feeds.push_back({z.real(), z.imag()});
  }
  s.StackingGainDb = static_cast<double>(s.Stack.ForwardGain) - s.Single.ForwardGain;
  return s;
}

std::vector<double> StackSpacings(double fromM, double toM, double stepM) {
  std::vector<double> out;
  if (!(stepM > 0.0) || !(toM >= fromM)) return out;
  const double steps = std::round((toM - fromM) / stepM);
  if (steps + 1 > kMaxStackSpacings) return out;
  for (int i = 0; i <= static_cast<int>(steps); ++i) out.push_back(fromM + i * stepM);
  return out;
}

double StackingDistanceM(double freqMhz, double beamwidthDeg) {
  const double lambda = kLightSpeedMps / (freqMhz * 1e6);
  return lambda / (2.0 * std::sin(0.5 * beamwidthDeg * kPi / 180.0));
}

StackStudy StudyStackSpacing(const YagiDesign& d, const StackRequest& request,
                             const std::vector<double>& spacingsM) {
  StackStudy study;
  for (double spacing : spacingsM) {
    StackRequest one = request;
    one.SpacingM = spacing;
    auto result = AnalyseStack(d, one);
    if (auto* refused = std::get_if<Refusal>(&result)) {
      study.Refused = *refused;
      study.RefusedAtM = spacing;
      break;
    }
    study.Points.push_back(std::get<StackFigures>(result));
    if (study.Points.back().Stack.ForwardGain > study.Points[study.Best].Stack.ForwardGain) {
      study.Best = study.Points.size() - 1;
    }
  }
  if (!study.Points.empty() && study.Points.front().Single.BeamwidthH) {
    study.RuleOfThumbM =
        StackingDistanceM(request.FreqMhz, *study.Points.front().Single.BeamwidthH);
  }
  return study;
}

}  // namespace yagi
