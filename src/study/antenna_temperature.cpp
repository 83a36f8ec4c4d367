/*
 * Averages a beam's pattern against the brightness of sky and ground, then turns the average into
 * antenna temperature and G/T. AnalyseTemperature drives it: at each frequency it solves the
 * sphere, settles the sky table and hands a grid to one of two averaging functions, one tilting
 * the beam in free space, the other keeping it flat over ground. Both divide a sum of gain times
 * brightness by a sum of gain over the same directions, so the constant size of the angular steps
 * cancels. ReadSkyTable only returns tables that SkyTable::At can read: at least one row,
 * elevations strictly ascending.
 */
#include "study/antenna_temperature.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "fullwave/ground.h"
#include "numbers/light_speed.h"
#include "study/sphere.h"

namespace yagi {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kCosmicK = 2.7;
constexpr double kGalacticK = 32.0;  // at 1 m
constexpr double kSpectralIndex = 2.55;

}  // namespace

double SkyTable::At(double elevationDeg) const {
  if (Kelvin.size() == 1 || elevationDeg <= ElevationDeg.front()) return Kelvin.front();
  if (elevationDeg >= ElevationDeg.back()) return Kelvin.back();
  // The ends are dealt with above, so the row found is neither the first nor past the last and i -
  // 1 is valid. With rows 0: 100 K and 10: 50 K, elevation 4 gives i = 1, t = 0.4 and 80 K.
  const auto above = std::upper_bound(ElevationDeg.begin(), ElevationDeg.end(), elevationDeg);
  const auto i = static_cast<std::size_t>(above - ElevationDeg.begin());
  const double t = (elevationDeg - ElevationDeg[i - 1]) / (ElevationDeg[i] - ElevationDeg[i - 1]);
  return Kelvin[i - 1] + t * (Kelvin[i] - Kelvin[i - 1]);
}

// At 300 MHz the wavelength is about 1 m, so the power is about 1 and the sum about 34.7 K.
double ColdSkyK(double freqMhz) {
  return kCosmicK + kGalacticK * std::pow(kLightSpeedMMhz / freqMhz, kSpectralIndex);
}

std::variant<SkyTable, std::string> ReadSkyTable(const std::string& text) {
  SkyTable t;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Counted before blank lines are skipped, so a message gives the line's place in the text.
    ++number;
    // Without a '#', find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::istringstream fields(line);
    double elevation = 0.0;
    double kelvin = 0.0;
    std::string rest;
    // A third field is a fault too: "10 50 K" is refused, not read as 50.
    if (!(fields >> elevation >> kelvin) || (fields >> rest)) {
      return "line " + std::to_string(number) + ": not an elevation and a temperature";
    }
    // Written as a negated range so that a NaN fails it as well.
    if (!(elevation >= 0.0 && elevation <= 90.0)) {
      return "line " + std::to_string(number) + ": the elevation is not 0 to 90 degrees";
    }
    if (!(kelvin >= 0.0) || !std::isfinite(kelvin)) {
      return "line " + std::to_string(number) + ": the temperature is not 0 K or above";
    }
    // Equal elevations are refused too, since At divides by the difference of neighbouring rows.
    if (!t.ElevationDeg.empty() && !(elevation > t.ElevationDeg.back())) {
      return "line " + std::to_string(number) + ": the elevations do not ascend";
    }
    t.ElevationDeg.push_back(elevation);
    t.Kelvin.push_back(kelvin);
  }
  if (t.Kelvin.empty()) return std::string("no rows");
  return t;
}

double PatternTemperatureK(const SphereGrid& g, double elevationDeg, const SkyTable& sky,
                           double groundK) {
  const double step = g.StepDeg * kDegree;
  const double ce = std::cos(elevationDeg * kDegree);
  const double se = std::sin(elevationDeg * kDegree);
  double weighted = 0.0;
  double total = 0.0;
  for (int q = 0; q < g.Thetas; ++q) {
    const double theta = q * step;
    // The trapezoid rule's half weight for the first and last rows of theta.
    const double ends = (q == 0 || q == g.Thetas - 1) ? 0.5 : 1.0;
    const double weight = ends * std::sin(theta);
    for (int p = 0; p < g.Phis; ++p) {
      const double phi = p * step;
      const double dx = std::sin(theta) * std::cos(phi);
      const double dz = std::cos(theta);
      // The beam's forward +x raised to the elevation about the y axis.
      const double up = std::clamp(se * dx + ce * dz, -1.0, 1.0);
      // At elevation 30 the forward direction (theta 90, phi 0) has dx = 1 and dz = 0, so up = 0.5
      // and it looks at 30 degrees. The clamp keeps a rounding excess over 1 from making asin a
      // NaN.
      const double elevation = std::asin(up) / kDegree;
      double brightness = 0.0;
      // A tolerance, because the cosine of 90 degrees comes out near 6e-17, and its sign would
      // otherwise choose sky or ground.
      if (std::fabs(up) < 1e-12) {
        brightness = 0.5 * (sky.At(0.0) + groundK);
      } else {
        brightness = up > 0.0 ? sky.At(elevation) : groundK;
      }
      const double gain =
          std::pow(10.0, 0.1 * g.TotalDbi[static_cast<std::size_t>(q * g.Phis + p)]);
      weighted += gain * brightness * weight;
      total += gain * weight;
    }
  }
  return total > 0.0 ? weighted / total : 0.0;
}

ReflectanceAt ReflectanceOf(const GroundPlane& g, double freqHz) {
  // Captures the ground by value, so the function stays valid after the caller's ground is gone.
  return [g, freqHz](double sinPsi) {
    return GroundReflectance{std::norm(ReflectionVertical(g, freqHz, sinPsi)),
                             std::norm(ReflectionHorizontal(g, freqHz, sinPsi))};
  };
}

double PatternTemperatureOverGroundK(const SphereGrid& direct, const SkyTable& sky, double groundK,
                                     const ReflectanceAt& reflectance) {
  const double step = direct.StepDeg * kDegree;
  const auto linear = [](float dbi) { return std::pow(10.0, 0.1 * dbi); };
  double weighted = 0.0;
  double total = 0.0;
  for (int q = 0; q < direct.Thetas; ++q) {
    const double theta = q * step;
    const double ends = (q == 0 || q == direct.Thetas - 1) ? 0.5 : 1.0;
    const double weight = ends * std::sin(theta);
    // Above the horizon the sky at the elevation; below it, for either
    // polarisation, the ground's emission and the sky at the mirrored
    // elevation it reflects.
    const double elevation = 90.0 - q * direct.StepDeg;
    // The tolerance keeps a horizon row that rounds slightly negative on the sky's side.
    const bool below = elevation < -1e-9;
    const double skyK = sky.At(std::fabs(elevation));
    // Full reflectance reduces both mixtures below to skyK, so rows above the horizon share the
    // same sum.
    GroundReflectance r{1.0, 1.0};
    // At theta 120 the direction is 30 degrees below the horizon and the cosine's magnitude, 0.5,
    // is the sine of that angle.
    if (below) r = reflectance(std::fabs(std::cos(theta)));
    // With reflectance 0.4, ground 290 K and sky 15 K this is 174 + 6 = 180 K.
    const double vertical = (1.0 - r.Vertical) * groundK + r.Vertical * skyK;
    const double horizontal = (1.0 - r.Horizontal) * groundK + r.Horizontal * skyK;
    for (int p = 0; p < direct.Phis; ++p) {
      const auto i = static_cast<std::size_t>(q * direct.Phis + p);
      const double gTheta = linear(direct.ThetaDbi[i]);
      const double gPhi = linear(direct.PhiDbi[i]);
      weighted += (gTheta * vertical + gPhi * horizontal) * weight;
      total += (gTheta + gPhi) * weight;
    }
  }
  return total > 0.0 ? weighted / total : 0.0;
}

TemperatureOutcome AnalyseTemperature(const YagiDesign& d, const TemperatureRequest& request,
                                      const StudyWork& work) {
  TemperatureOutcome out;
  for (const float f : request.FreqsMhz) {
    SphereRequest s;
    s.Model = request.Model;
    s.FreqMhz = f;
    s.StepDeg = request.StepDeg;
    // Asks for r.Direct, which the over-ground average reads.
    s.DirectToo = true;
    auto sphere = AnalyseSphere(d, s, work);
    if (auto* why = std::get_if<Refusal>(&sphere)) {
      out.Refused = *why;
      out.RefusedAtMhz = f;
      break;
    }
    const SphereResult& r = std::get<SphereResult>(sphere);
    const SkyTable sky = request.Sky.value_or(SkyTable{{0.0}, {ColdSkyK(f)}});
    TemperaturePoint t;
    t.Figures = r.Figures;
    if (const auto& ground = request.Model.Ground) {
      t.SkyK = sky.At(r.Figures.TakeOffDeg.value_or(0.0));
      t.PatternK = PatternTemperatureOverGroundK(r.Direct, sky, request.GroundK,
                                                 ReflectanceOf(*ground, f * 1e6));
    } else {
      t.SkyK = sky.At(request.ElevationDeg);
      t.PatternK = PatternTemperatureK(r.Grid, request.ElevationDeg, sky, request.GroundK);
    }
    t.Efficiency = r.Figures.Efficiency.value_or(1.0);
    t.LossK = (1.0 - t.Efficiency) * kTubesPhysicalK;
    // Efficiency 0.95 and a pattern at 40 K give 38 + 14.5 = 52.5 K; a gain of 12 dBi then makes
    // G/T about -5.2 dB/K.
    t.AntennaK = t.Efficiency * t.PatternK + t.LossK;
    t.GOverTDbK = r.Figures.ForwardGain - 10.0 * std::log10(t.AntennaK);
    out.Points.push_back(t);
  }
  return out;
}

}  // namespace yagi
