// The antenna temperature over ground: a direction below the horizon sees,
// polarisation by polarisation, (1 - |Gamma|^2) of the ground's temperature
// and |Gamma|^2 of the sky at the mirrored elevation. Closed forms: a
// perfect ground reflects the sky (a lobe looking down sees the mirrored
// sky), a black ground gives its own temperature; Fresnel's reflectance at
// normal incidence and at Brewster's angle; a beam over a perfect ground in
// a uniform sky sees that sky; over a real ground the part the pattern
// gives the ground is the part of the power the model says the ground takes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>

#include "design/design_load.h"
#include "study/antenna_temperature.h"
#include "study/sphere.h"

namespace yagi {
namespace {

const std::string kExamples = YAGI_EXAMPLES_DIR;

// A whole-sphere grid of the direct wave with all its power in one cell,
// at theta `thetaDeg`, in the theta (vertical) or phi (horizontal)
// component; every other cell at the floor (1e-20, nothing beside it).
SphereGrid OneLobe(double thetaDeg, bool vertical) {
  SphereGrid g;
  g.StepDeg = 2.0;
  g.Thetas = 91;
  g.Phis = 180;
  const auto cells = static_cast<std::size_t>(g.Thetas * g.Phis);
  g.TotalDbi.assign(cells, kSphereFloorDbi);
  g.ThetaDbi.assign(cells, kSphereFloorDbi);
  g.PhiDbi.assign(cells, kSphereFloorDbi);
  const auto at = static_cast<std::size_t>(std::lround(thetaDeg / g.StepDeg) * g.Phis);
  g.TotalDbi[at] = 20.0F;
  (vertical ? g.ThetaDbi : g.PhiDbi)[at] = 20.0F;
  return g;
}

TEST(GroundTemperature, BelowTheHorizonTheGroundsEmissionAndTheSkyItReflects) {
  // The sky from 10 K at the horizon to 100 K overhead: 40 K at 30 degrees.
  const SkyTable sky{{0.0, 90.0}, {10.0, 100.0}};
  const double groundK = 290.0;
  const ReflectanceAt perfect = [](double) { return GroundReflectance{1.0, 1.0}; };
  const ReflectanceAt black = [](double) { return GroundReflectance{0.0, 0.0}; };
  const ReflectanceAt quarterVertical = [](double) { return GroundReflectance{0.25, 1.0}; };
  // |Gamma|^2 = sin psi for the vertical polarisation: 0.5 at 30 degrees
  // down, so that a wrong grazing angle shows.
  const ReflectanceAt bySine = [](double s) { return GroundReflectance{s, 1.0}; };
  struct Case {
    const char* What;
    double ThetaDeg;  // 120: 30 degrees below the horizon; 60: above it
    bool Vertical;
    const ReflectanceAt* Ground;
    double Expected;
  };
  const Case cases[] = {
      {"perfect ground, looking down: the mirrored sky", 120.0, true, &perfect, 40.0},
      {"perfect ground, horizontal polarisation", 120.0, false, &perfect, 40.0},
      {"black ground, looking down: the ground", 120.0, true, &black, 290.0},
      {"black ground, looking up: the sky", 60.0, true, &black, 40.0},
      {"a quarter reflected, vertical", 120.0, true, &quarterVertical, 0.75 * 290.0 + 0.25 * 40.0},
      {"a quarter reflected vertical, the horizontal whole", 120.0, false, &quarterVertical, 40.0},
      {"the grazing angle's sine", 120.0, true, &bySine, 0.5 * 290.0 + 0.5 * 40.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // 1e-9 K: the floor's cells add 1e-20 of the lobe's weight each.
    EXPECT_NEAR(
        PatternTemperatureOverGroundK(OneLobe(c.ThetaDeg, c.Vertical), sky, groundK, *c.Ground),
        c.Expected, 1e-9);
  }
}

TEST(GroundTemperature, FresnelsReflectance) {
  // A perfect ground reflects every wave wholly.
  const ReflectanceAt perfect = ReflectanceOf(GroundPlane{}, 144e6);
  for (const double s : {0.05, 0.5, 1.0}) {
    EXPECT_NEAR(perfect(s).Vertical, 1.0, 1e-12);
    EXPECT_NEAR(perfect(s).Horizontal, 1.0, 1e-12);
  }
  // A lossless dielectric of permittivity 9: at normal incidence both
  // polarisations ((1 - 3) / (1 + 3))^2 = 0.25; at Brewster's angle,
  // sin psi = 1 / sqrt(eps + 1), the vertical one not at all.
  const GroundPlane glass{.Kind = GroundKind::Real, .HeightM = 5.0, .Permittivity = 9.0};
  const ReflectanceAt r = ReflectanceOf(glass, 144e6);
  EXPECT_NEAR(r(1.0).Vertical, 0.25, 1e-12);
  EXPECT_NEAR(r(1.0).Horizontal, 0.25, 1e-12);
  EXPECT_NEAR(r(1.0 / std::sqrt(10.0)).Vertical, 0.0, 1e-12);
  EXPECT_GT(r(1.0 / std::sqrt(10.0)).Horizontal, 0.25);
}

YagiDesign Load(const std::string& name) {
  auto loaded = LoadDesign(kExamples + "/" + name);
  EXPECT_TRUE(std::holds_alternative<YagiDesign>(loaded)) << name;
  return std::get<YagiDesign>(loaded);
}

TEST(GroundTemperature, ABeamOverGround) {
  const YagiDesign d = Load("8el-2m.yag");
  TemperatureRequest r;
  r.Model = kFullModel;
  r.FreqsMhz = {145.0F};
  r.GroundK = 290.0;
  // Over a perfect ground every direction sees the sky: in a uniform sky
  // the beam sees that sky wherever its lobes point (1e-9 K, rounding).
  r.Model.Ground = GroundPlane{.Kind = GroundKind::Perfect, .HeightM = 6.0};
  r.Sky = SkyTable{{0.0}, {20.0}};
  TemperatureOutcome t = AnalyseTemperature(d, r);
  ASSERT_EQ(t.Points.size(), 1U);
  EXPECT_NEAR(t.Points[0].PatternK, 20.0, 1e-9);
  ASSERT_TRUE(t.Points[0].Figures.TakeOffDeg);
  EXPECT_NEAR(t.Points[0].GOverTDbK, t.Points[0].Figures.ForwardGain - 10.0 * std::log10(20.0),
              1e-5);

  // Over average ground, some three wavelengths up, in a sky at 0 K: the
  // pattern's temperature is the ground's share a of the pattern times
  // 290 K. The model's power balance gives the share the ground takes, 1
  // less the average gain of the coherent upper half (the tubes lossless).
  // The two agree to the interference of the direct and the reflected wave,
  // which the power sum leaves out, and the 2-degree grid's quadrature:
  // within 0.002 of the whole (2e-4 seen).
  r.Model.Ground = GroundPlane{
      .Kind = GroundKind::Real, .HeightM = 6.0, .Permittivity = 13.0, .ConductivitySm = 0.005};
  r.Sky = SkyTable{{0.0}, {0.0}};
  t = AnalyseTemperature(d, r);
  ASSERT_EQ(t.Points.size(), 1U);
  const double share = t.Points[0].PatternK / 290.0;
  SphereRequest s;
  s.Model = r.Model;
  s.FreqMhz = 145.0F;
  auto sphere = AnalyseSphere(d, s);
  ASSERT_TRUE(std::holds_alternative<SphereResult>(sphere));
  const double taken = 1.0 - std::get<SphereResult>(sphere).Grid.AverageGain;
  EXPECT_GT(share, 0.05);
  EXPECT_NEAR(share, taken, 0.002) << "pattern's share " << share << ", power taken " << taken;
}

}  // namespace
}  // namespace yagi
