// The antenna temperature's closed forms: an isotropic pattern in a
// uniform sky sees that sky; a pattern split evenly between sky and ground
// (an isotropic one, or a horizontal beam's, symmetric about its own
// horizontal plane, pointed along the horizon) sees their mean; a lossless
// beam has no loss temperature, a lossy one (1 - eta) 290 K; the sky
// table's reading and interpolation; the cold sky's spectral index.
#include "study/antenna_temperature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>

#include "design/design_load.h"

namespace yagi {
namespace {

const std::string kExamples = YAGI_EXAMPLES_DIR;

SphereGrid Isotropic(double stepDeg) {
  SphereGrid g;
  g.StepDeg = stepDeg;
  g.Thetas = static_cast<int>(std::lround(180.0 / stepDeg)) + 1;
  g.Phis = static_cast<int>(std::lround(360.0 / stepDeg));
  g.TotalDbi.assign(static_cast<std::size_t>(g.Thetas * g.Phis), 0.0F);
  return g;
}

SkyTable Uniform(double k) { return SkyTable{{0.0}, {k}}; }

TEST(AntennaTemperature, AnIsotropicPatternInAUniformSkySeesThatSky) {
  for (const double elevation : {0.0, 17.0, 45.0, 90.0}) {
    SCOPED_TRACE(elevation);
    // Sky and ground alike: 1e-9 K is the sums' rounding.
    EXPECT_NEAR(PatternTemperatureK(Isotropic(2.0), elevation, Uniform(35.0), 35.0), 35.0, 1e-9);
  }
}

// Along the horizon the grid's rows pair off about it (theta and 180 -
// theta carry the same weight), so the mean comes out to rounding. Raised,
// the horizon cuts the grid's cells aslant, and the quadrature of the step
// between sky and ground is first order in the step: within 1 % of the
// difference at 2 degrees.
TEST(AntennaTemperature, APatternSplitEvenlyBetweenSkyAndGroundSeesTheirMean) {
  const SkyTable sky = Uniform(10.0);
  EXPECT_NEAR(PatternTemperatureK(Isotropic(2.0), 0.0, sky, 290.0), 150.0, 1e-9);
  EXPECT_NEAR(PatternTemperatureK(Isotropic(2.0), 30.0, sky, 290.0), 150.0, 0.01 * 280.0);

  auto loaded = LoadDesign(kExamples + "/8el-2m.yag");
  ASSERT_TRUE(std::holds_alternative<YagiDesign>(loaded));
  TemperatureRequest r;
  r.Model = kFullModel;
  r.FreqsMhz = {145.0F};
  r.Sky = sky;
  r.GroundK = 290.0;
  const TemperatureOutcome t = AnalyseTemperature(std::get<YagiDesign>(loaded), r);
  ASSERT_EQ(t.Points.size(), 1U);
  EXPECT_NEAR(t.Points[0].PatternK, 150.0, 1e-6);
  // Lossless: no loss temperature, Ta the pattern's.
  EXPECT_EQ(t.Points[0].LossK, 0.0);
  EXPECT_EQ(t.Points[0].AntennaK, t.Points[0].PatternK);
  EXPECT_NEAR(t.Points[0].GOverTDbK, t.Points[0].Figures.ForwardGain - 10.0 * std::log10(150.0),
              1e-5);
}

// Raised to the sky, a beam sees less ground: its temperature falls
// towards the sky's, never below it; the tubes' loss adds (1 - eta) 290 K.
TEST(AntennaTemperature, RaisedAndLossy) {
  auto loaded = LoadDesign(kExamples + "/50el-70cm.yag");
  ASSERT_TRUE(std::holds_alternative<YagiDesign>(loaded));
  TemperatureRequest r;
  r.Model = kFullModel;
  r.Model.ConductivitySm = 3.07e7;
  r.FreqsMhz = {432.0F};
  double before = 1e9;
  for (const double elevation : {0.0, 10.0, 30.0, 90.0}) {
    SCOPED_TRACE(elevation);
    r.ElevationDeg = elevation;
    const TemperatureOutcome t = AnalyseTemperature(std::get<YagiDesign>(loaded), r);
    ASSERT_EQ(t.Points.size(), 1U);
    const TemperaturePoint& p = t.Points[0];
    EXPECT_LT(p.PatternK, before);
    EXPECT_GT(p.PatternK, ColdSkyK(432.0));
    before = p.PatternK;
    EXPECT_LT(p.Efficiency, 1.0);
    EXPECT_NEAR(p.LossK, (1.0 - p.Efficiency) * 290.0, 1e-9);
    EXPECT_NEAR(p.AntennaK, p.Efficiency * p.PatternK + p.LossK, 1e-9);
  }
}

TEST(AntennaTemperature, TheSkyTable) {
  struct Case {
    std::string Text;
    std::string Fault;  // empty: read
  };
  const Case cases[] = {
      {"0 100\n# a comment\n\n30 20  # and another\n90 10\n", ""},
      {"5 40\n", ""},
      {"", "no rows"},
      {"0 100\n0 90\n", "line 2: the elevations do not ascend"},
      {"0 100 7\n", "line 1: not an elevation and a temperature"},
      {"95 10\n", "line 1: the elevation is not 0 to 90 degrees"},
      {"10 -3\n", "line 1: the temperature is not 0 K or above"},
      {"ten 3\n", "line 1: not an elevation and a temperature"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    auto read = ReadSkyTable(c.Text);
    if (c.Fault.empty()) {
      EXPECT_TRUE(std::holds_alternative<SkyTable>(read));
    } else {
      ASSERT_TRUE(std::holds_alternative<std::string>(read));
      EXPECT_EQ(std::get<std::string>(read), c.Fault);
    }
  }
  const SkyTable t = std::get<SkyTable>(ReadSkyTable("0 100\n30 20\n90 10\n"));
  EXPECT_DOUBLE_EQ(t.At(0.0), 100.0);
  EXPECT_DOUBLE_EQ(t.At(15.0), 60.0);  // halfway along the first row pair
  EXPECT_DOUBLE_EQ(t.At(60.0), 15.0);
  EXPECT_DOUBLE_EQ(t.At(-5.0), 100.0);  // flat beyond the ends
}

// The galactic part falls as the wavelength to the 2.55: three times the
// frequency, 3^2.55 less.
TEST(AntennaTemperature, TheColdSkysSpectralIndex) {
  EXPECT_NEAR((ColdSkyK(144.0) - 2.7) / (ColdSkyK(432.0) - 2.7), std::pow(3.0, 2.55), 1e-9);
  EXPECT_GT(ColdSkyK(144.0), ColdSkyK(1296.0));
}

}  // namespace
}  // namespace yagi
