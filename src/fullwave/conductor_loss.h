// The tubes' conductor loss: the surface resistance of a good conductor at
// high frequency, Rs = sqrt(omega mu0 / (2 sigma)) ohms (the skin effect:
// the current flows in a layer delta = sqrt(2 / (omega mu0 sigma)) thick,
// far thinner than any tube wall at HF and above), and per metre of a tube
// of radius a, R' = Rs / (2 pi a) (Balanis, "Antenna Theory", 2.14 and
// 4.2.4; Ramo, Whinnery and Van Duzer on the skin effect); the surface
// impedance (1 + j) R', its internal reactance equal to its resistance.
// Non-magnetic metals only (mu = mu0). Pure.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace yagi {

// The metals known by name, with their conductivity, S/m.
struct ConductorMetal {
  std::string_view Name;
  double ConductivitySm;
};
std::span<const ConductorMetal> ConductorMetals();
std::optional<double> ConductivityNamed(std::string_view name);

// Rs in ohms at freqHz for a conductivity in S/m.
double SurfaceResistanceOhm(double freqHz, double conductivitySm);

}  // namespace yagi
