// The whole sphere from the far field of any direction
// (FullWaveModel::FarFieldComponents): gain G = 4 pi |E r|^2 / (2 eta P) =
// |E r|^2 / (2 (eta / 4 pi) P) for the input power P of the feeds, as the
// forward gain of the principal-plane tables.
#include "fullwave/fullwave_sphere.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fullwave/pws_reaction.h"

namespace yagi {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

float Dbi(double gain) {
  if (!(gain > 0.0)) return kSphereFloorDbi;
  return std::max(kSphereFloorDbi, static_cast<float>(10.0 * std::log10(gain)));
}

}  // namespace

bool SphereStepUsable(double stepDeg) {
  if (!(stepDeg >= 0.25 && stepDeg <= 15.0)) return false;
  const double steps = 90.0 / stepDeg;
  return std::fabs(steps - std::round(steps)) < 1e-9;
}

SphereGrid SpherePattern(const FullWaveModel& model, double stepDeg, bool upperHalf) {
  SphereGrid g;
  g.StepDeg = stepDeg;
  g.UpperHalf = upperHalf;
  const int quarter = static_cast<int>(std::lround(90.0 / stepDeg));
  g.Thetas = (upperHalf ? 1 : 2) * quarter + 1;
  g.Phis = 4 * quarter;
  const auto cells = static_cast<std::size_t>(g.Thetas) * static_cast<std::size_t>(g.Phis);
  g.TotalDbi.resize(cells);
  g.ThetaDbi.resize(cells);
  g.PhiDbi.resize(cells);
  const double power = model.InputPowerWatts();
  const double scale = power > 0.0 ? 1.0 / (2.0 * kEtaOver4Pi * power) : 0.0;
  const double step = stepDeg * kDegree;
  double sum = 0.0;
  g.MaxDbi = -1e300;
  for (int q = 0; q < g.Thetas; ++q) {
    const double theta = q * step;
    // The trapezoidal rule's half weight at the ends of the theta range
    // (the poles have sin theta = 0; over ground the horizon does not).
    const double ends = (q == 0 || q == g.Thetas - 1) ? 0.5 : 1.0;
    const double weight = ends * std::sin(theta) * step * step;
    // Every wire the model solves is centred on the plane y = 0 with a
    // current symmetric about it (wire_layout.h), so the field's components
    // have the same magnitudes at phi and -phi: the half from 0 to 180 is
    // computed and mirrored. A layout with wires off that plane (beams
    // side by side along the elements) would need the whole of phi here.
    const int half = g.Phis / 2;
    const auto row = static_cast<std::size_t>(q) * static_cast<std::size_t>(g.Phis);
    for (int p = 0; p <= half; ++p) {
      const double phi = p * step;
      const FullWaveModel::FieldComponents e = model.FarFieldComponents(theta, phi);
      const double gTheta = std::norm(e.Theta) * scale;
      const double gPhi = std::norm(e.Phi) * scale;
      const double total = gTheta + gPhi;
      const int mirror = (g.Phis - p) % g.Phis;
      for (const int at : {p, mirror}) {
        const std::size_t i = row + static_cast<std::size_t>(at);
        g.TotalDbi[i] = Dbi(total);
        g.ThetaDbi[i] = Dbi(gTheta);
        g.PhiDbi[i] = Dbi(gPhi);
      }
      // phi 0 and 180 are their own mirrors.
      sum += total * weight * (mirror == p ? 1.0 : 2.0);
      if (g.TotalDbi[row + static_cast<std::size_t>(p)] > g.MaxDbi) {
        g.MaxDbi = g.TotalDbi[row + static_cast<std::size_t>(p)];
        g.MaxThetaDeg = q * stepDeg;
        g.MaxPhiDeg = p * stepDeg;
      }
    }
  }
  g.AverageGain = sum / (4.0 * std::numbers::pi);
  return g;
}

}  // namespace yagi
