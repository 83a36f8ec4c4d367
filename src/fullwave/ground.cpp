#include "fullwave/ground.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "numbers/light_speed.h"

namespace yagi {

namespace {

using Complex = std::complex<double>;

// The permittivity of vacuum, F/m (1 / (mu0 c^2), mu0 = 4 pi 1e-7 H/m as
// the rest of the model takes it).
constexpr double kEps0 = 1.0 / (4.0e-7 * std::numbers::pi * kLightSpeedMps * kLightSpeedMps);

// sqrt(eps_c - cos^2 psi), the root with a non-negative real part (the
// transmitted wave decays into the ground).
Complex Root(Complex epsC, double sinPsi) {
  const double cos2 = std::max(0.0, 1.0 - sinPsi * sinPsi);
  return std::sqrt(epsC - cos2);
}

}  // namespace

Complex ComplexPermittivity(const GroundPlane& g, double freqHz) {
  const double omega = 2.0 * std::numbers::pi * freqHz;
  return {g.Permittivity, -g.ConductivitySm / (omega * kEps0)};
}

Complex ReflectionHorizontal(const GroundPlane& g, double freqHz, double sinPsi) {
  if (g.Kind == GroundKind::Perfect) return -1.0;
  const Complex root = Root(ComplexPermittivity(g, freqHz), sinPsi);
  return (sinPsi - root) / (sinPsi + root);
}

Complex ReflectionVertical(const GroundPlane& g, double freqHz, double sinPsi) {
  if (g.Kind == GroundKind::Perfect) return 1.0;
  const Complex epsC = ComplexPermittivity(g, freqHz);
  const Complex root = Root(epsC, sinPsi);
  return (epsC * sinPsi - root) / (epsC * sinPsi + root);
}

}  // namespace yagi
