// The antenna temperature and G/T of a beam pointed at an elevation, from
// its whole-sphere pattern in free space against a sky and a ground:
//
//   Ta = eta Tp + (1 - eta) Tphys,   Tp = int G T dOmega / int G dOmega,
//
// Tp the pattern's average of the brightness temperature T of every
// direction (the sky's at its elevation above the horizon, the ground's
// below it), eta the efficiency (the radiated over the taken power, 1
// without the tubes' loss) and Tphys the tubes' physical temperature:
// (1 - eta) Tphys is Tloss, the noise of the loss. G/T = G (dBi, the gain
// with the loss) - 10 log10(Ta), dB/K, the antenna alone (no receiver).
// In free space the beam is tilted up about its elements' axis (the boom
// in the vertical plane through it) and the ground below the horizon is a
// black body at its temperature. Over ground (the model's ground set) the
// beam lies flat at its height, as the full-wave model has it: the currents
// are those solved over the ground, G the ground pattern's gain at the
// take-off angle, and a direction below the horizon sees the ground's
// emission and the sky it reflects, polarisation by polarisation with
// Fresnel's coefficients Gamma (fullwave/ground.h):
//
//   T(-e) = (1 - |Gamma(e)|^2) Tground + |Gamma(e)|^2 Tsky(e),
//
// the direct and the reflected wave added in power (their interference
// fringes, a fraction of a degree apart a few wavelengths up, average out
// against a sky that changes slowly with elevation). Kelvin, degrees. Pure.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "fullwave/fullwave_sphere.h"
#include "study/figures.h"
#include "study/model_choice.h"

namespace yagi {

inline constexpr double kDefaultGroundK = 290.0;     // the ground below the horizon
inline constexpr double kTubesPhysicalK = 290.0;     // the tubes, for Tloss
inline constexpr double kDefaultElevationDeg = 0.0;  // the beam along the horizon

// The sky's brightness temperature: a table of elevations (degrees above
// the horizon, ascending) and kelvin, linear between its rows and flat
// beyond its ends; one row is a uniform sky.
struct SkyTable {
  std::vector<double> ElevationDeg;
  std::vector<double> Kelvin;
  double At(double elevationDeg) const;
};

// The default cold sky at freqMhz, uniform: the cosmic background's 2.7 K
// and the cold galactic background as a power law of the wavelength with
// the galaxy's spectral index 2.55, 32 lambda^2.55 K (lambda in metres):
// about 210 K at 144 MHz, 15 K at 432 MHz, 3.5 K at 1296 MHz.
double ColdSkyK(double freqMhz);

// A table from text: a line per row, "elevation kelvin" (blank lines and
// lines from '#' on ignored), elevations ascending from 0 to 90 at most;
// the words of the first fault otherwise.
std::variant<SkyTable, std::string> ReadSkyTable(const std::string& text);

// Tp of the free-space grid g with the beam's forward direction raised to
// elevationDeg: a direction exactly on the horizon sees the mean of the sky
// there and the ground. g must be the whole sphere (not UpperHalf).
double PatternTemperatureK(const SphereGrid& g, double elevationDeg, const SkyTable& sky,
                           double groundK);

// The ground's power reflectance |Gamma|^2 of each polarisation for a wave
// meeting it at grazing angle psi (sinPsi = sin psi, 0 to 1): Vertical the
// theta component's, Horizontal the phi component's.
struct GroundReflectance {
  double Vertical = 0.0;
  double Horizontal = 0.0;
};
using ReflectanceAt = std::function<GroundReflectance(double sinPsi)>;

// The reflectance of the ground g at freqHz (Fresnel's coefficients).
ReflectanceAt ReflectanceOf(const GroundPlane& g, double freqHz);

// Tp over ground: `direct` the whole-sphere direct radiation (not UpperHalf,
// the theta and phi components filled) of the currents solved over the
// ground, the beam flat; a direction above the horizon sees the sky at its
// elevation, one below T(-e) above with `reflectance`; on the horizon
// itself (psi 0, where every ground reflects wholly) the sky at 0.
double PatternTemperatureOverGroundK(const SphereGrid& direct, const SkyTable& sky, double groundK,
                                     const ReflectanceAt& reflectance);

struct TemperatureRequest {
  // Its kind is not looked at (the full-wave model's); with its ground set
  // the beam lies flat over it and ElevationDeg is not looked at.
  ModelChoice Model;
  std::vector<float> FreqsMhz;
  double ElevationDeg = kDefaultElevationDeg;
  std::optional<SkyTable> Sky;  // unset: ColdSkyK at each frequency
  double GroundK = kDefaultGroundK;
  double StepDeg = 2.0;
};

struct TemperaturePoint {
  PointFigures Figures;
  double SkyK = 0.0;      // the sky at the beam's elevation (over ground: at take-off)
  double PatternK = 0.0;  // Tp
  double LossK = 0.0;     // (1 - eta) Tphys
  double AntennaK = 0.0;  // Ta
  double Efficiency = 1.0;
  double GOverTDbK = 0.0;
};

struct TemperatureOutcome {
  std::vector<TemperaturePoint> Points;  // up to the first refusal
  std::optional<Refusal> Refused;
  float RefusedAtMhz = 0.0F;
};

TemperatureOutcome AnalyseTemperature(const YagiDesign& d, const TemperatureRequest& request,
                                      const StudyWork& work = {});

}  // namespace yagi
