// The whole sphere: the power balance (the gain averaged over the sphere is
// the radiated over the taken power, 1 without losses) on every example in
// free space and over a perfect ground, below 1 over a real ground; the
// grid against the principal planes' independent sums; the mirror symmetry
// of a beam about the plane of its boom and the pure horizontal field of
// its H plane.
#include "study/sphere.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "design/design_load.h"
#include "exchange/design_import.h"
#include "fullwave/fullwave_model.h"
#include "fullwave/wire_layout.h"

namespace yagi {
namespace {

const std::string kExamples = YAGI_EXAMPLES_DIR;
const std::string kFixtures = YAGI_FIXTURES_DIR;

YagiDesign Loaded(const std::string& path) {
  auto loaded = LoadDesign(path);
  EXPECT_TRUE(std::holds_alternative<YagiDesign>(loaded)) << path;
  return std::get<YagiDesign>(loaded);
}

// Every example: the design files, and the element table through the CSV
// importer.
std::vector<std::pair<std::string, YagiDesign>> ExampleDesigns() {
  std::vector<std::pair<std::string, YagiDesign>> designs;
  for (const auto& entry : std::filesystem::directory_iterator(kExamples)) {
    const std::string path = entry.path().string();
    if (entry.path().extension() == ".yag") {
      designs.emplace_back(path, Loaded(path));
    } else if (entry.path().extension() == ".csv") {
      std::ifstream in(path);
      std::stringstream text;
      text << in.rdbuf();
      const ImportOutcome imported = ImportCsvDesign(text.str(), {});
      EXPECT_FALSE(imported.Error.has_value()) << path;
      designs.emplace_back(path, imported.Design);
    }
  }
  std::sort(designs.begin(), designs.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return designs;
}

SphereResult Sphere(const YagiDesign& d, const ModelChoice& model, double stepDeg = 2.0) {
  SphereRequest r;
  r.Model = model;
  r.FreqMhz = BandCentreMhz(d);
  r.StepDeg = stepDeg;
  auto s = AnalyseSphere(d, r);
  EXPECT_TRUE(std::holds_alternative<SphereResult>(s));
  return std::get<SphereResult>(std::move(s));
}

float At(const SphereGrid& g, const std::vector<float>& table, double thetaDeg, double phiDeg) {
  const int q = static_cast<int>(std::lround(thetaDeg / g.StepDeg));
  const int p = static_cast<int>(std::lround(phiDeg / g.StepDeg)) % g.Phis;
  return table[static_cast<std::size_t>(q * g.Phis + p)];
}

ModelChoice Over(GroundKind kind, double heightM) {
  ModelChoice m = kFullModel;
  GroundPlane g;
  g.Kind = kind;
  if (kind == GroundKind::Real) {
    g.Permittivity = 13.0;
    g.ConductivitySm = 0.005;
  }
  g.HeightM = heightM;
  m.Ground = g;
  return m;
}

TEST(Sphere, EveryExampleRadiatesWhatItTakesInFreeSpace) {
  const auto designs = ExampleDesigns();
  ASSERT_GE(designs.size(), 6U);
  for (const auto& [path, d] : designs) {
    SCOPED_TRACE(path);
    const SphereResult s = Sphere(d, kFullModel);
    EXPECT_TRUE(s.Lossless);
    // The model's power balance (the bound): 0.5 %.
    EXPECT_NEAR(s.Grid.AverageGain, 1.0, kSphereAverageTolerance);
    EXPECT_TRUE(s.AverageChecks());
  }
}

// Over a perfect ground the image radiates the lower half's power into the
// upper one: the upper half alone averages 1. A real ground absorbs part
// of the downward wave, so the average falls below 1 (average ground a
// quarter wavelength under a 20 m beam takes several per cent).
TEST(Sphere, OverGroundTheUpperHalfTakesAllOrLess) {
  const YagiDesign d = Loaded(kExamples + "/3el-20m.yag");
  const SphereResult perfect = Sphere(d, Over(GroundKind::Perfect, 12.0));
  EXPECT_TRUE(perfect.Grid.UpperHalf);
  EXPECT_EQ(perfect.Grid.Thetas, 46);
  EXPECT_NEAR(perfect.Grid.AverageGain, 1.0, kSphereAverageTolerance);
  const SphereResult real = Sphere(d, Over(GroundKind::Real, 5.0));
  EXPECT_FALSE(real.Lossless);
  EXPECT_FALSE(real.AverageChecks());
  EXPECT_LT(real.Grid.AverageGain, 1.0 - 2.0 * kSphereAverageTolerance);
  EXPECT_GT(real.Grid.AverageGain, 0.3);
}

// The grid's forward direction (theta 90, phi 0) through the general
// far field against the H plane's sum of broadside factors: two ways to the
// same field, equal to the tables' 32-bit rounding (1e-3 dB). The beam is
// mirror symmetric about its boom's vertical plane (phi against -phi), and
// in that plane every wire is seen broadside, its field all along y: the
// horizontal (phi) polarisation only.
TEST(Sphere, TheGridAgainstThePrincipalPlanes) {
  for (const char* name : {"/8el-2m.yag", "/5el-10m.yag"}) {
    SCOPED_TRACE(name);
    const SphereResult s = Sphere(Loaded(kExamples + name), kFullModel, 1.0);
    const SphereGrid& g = s.Grid;
    ASSERT_EQ(g.Thetas, 181);
    ASSERT_EQ(g.Phis, 360);
    EXPECT_NEAR(At(g, g.TotalDbi, 90, 0), s.Figures.ForwardGain, 1e-3);
    EXPECT_NEAR(g.MaxDbi, s.Figures.ForwardGain, 1e-3);
    // F/B is the tables' forward against the H plane's 179 degrees from
    // forward, towards (cos 179, 0, sin 179): theta 89, phi 180.
    EXPECT_NEAR(At(g, g.TotalDbi, 89, 180), s.Figures.ForwardGain - s.Figures.FrontBack, 1e-3);
    for (const double theta : {10.0, 45.0, 80.0, 120.0}) {
      // -200 dBi: no vertical field at all, to rounding.
      EXPECT_LT(At(g, g.ThetaDbi, theta, 0), -100.0F);
      EXPECT_NEAR(At(g, g.PhiDbi, theta, 0), At(g, g.TotalDbi, theta, 0), 1e-4);
    }
  }
}

// With the tubes' loss the sphere radiates the efficiency's share of what
// the feed takes (the far field against the loss terms of the matrix, two
// independent ways to the same power), within the sphere's 0.5 %; the gain
// falls by the loss, give or take the directivity's own change (the loss
// damps the parasitic currents too: a tenth of the loss for steel on the
// long beam), so within 15 % of it.
TEST(Sphere, WithTheTubesLossTheSphereRadiatesTheEfficiency) {
  for (const char* name : {"/50el-70cm.yag", "/8el-2m.yag"}) {
    SCOPED_TRACE(name);
    const YagiDesign d = Loaded(kExamples + name);
    ModelChoice steel = kFullModel;
    steel.ConductivitySm = 1.39e6;
    const SphereResult lossy = Sphere(d, steel);
    const SphereResult perfect = Sphere(d, kFullModel);
    ASSERT_TRUE(lossy.Figures.Efficiency.has_value());
    EXPECT_FALSE(perfect.Figures.Efficiency.has_value());
    EXPECT_FALSE(lossy.Lossless);
    EXPECT_LT(*lossy.Figures.Efficiency, 1.0);
    EXPECT_NEAR(lossy.Grid.AverageGain, *lossy.Figures.Efficiency, kSphereAverageTolerance);
    EXPECT_TRUE(lossy.AverageIsEfficiency());
    const double lossDb = -10.0 * std::log10(*lossy.Figures.Efficiency);
    EXPECT_NEAR(perfect.Figures.ForwardGain - lossy.Figures.ForwardGain, lossDb, 0.15 * lossDb);
  }
}

// The grid computes phi 0 to 180 and mirrors the rest: the far field of
// the model itself must have the same magnitudes of both components at phi
// and -phi, in free space and over ground, for a design and for a layout of
// wires of other lengths at other heights (a mirror of the plane y = 0).
TEST(Sphere, TheFarFieldIsMirrorSymmetricAboutTheBoomsVerticalPlane) {
  const YagiDesign d = Loaded(kExamples + "/5el-10m.yag");
  WireLayout pair;
  pair.Wires = {UniformWire(0.0, 0.0, 0.5, 0.002), UniformWire(0.3, 0.2, 0.42, 0.004)};
  pair.Feeds = {{.Wire = 0, .Volts = 1.0}, {.Wire = 1, .Volts = {0.0, 1.0}}};
  for (const bool overGround : {false, true}) {
    SCOPED_TRACE(overGround ? "over ground" : "free space");
    FullWaveOptions o;
    if (overGround) {
      GroundPlane g;
      g.Kind = GroundKind::Real;
      g.Permittivity = 13.0;
      g.ConductivitySm = 0.005;
      g.HeightM = 7.0;
      o.Ground = g;
    }
    FullWaveModel design;
    FullWaveModel layout;
    RadiationTables r;
    ASSERT_FALSE(design.Analyse(d, BandCentreMhz(d), o, r).has_value());
    if (overGround) o.Ground->HeightM = 0.6;
    ASSERT_FALSE(layout.Analyse(pair, 299.792458, o, r).has_value());
    for (const FullWaveModel* m : {&design, &layout}) {
      for (const double theta : {0.2, 0.9, 1.4}) {
        for (const double phi : {0.3, 1.2, 2.5}) {
          const auto a = m->FarFieldComponents(theta, phi);
          const auto b = m->FarFieldComponents(theta, 2.0 * 3.14159265358979323846 - phi);
          // Relative 1e-9: the two sums differ in their rounding only.
          const double scale = std::abs(a.Theta) + std::abs(a.Phi);
          EXPECT_NEAR(std::abs(a.Theta), std::abs(b.Theta), 1e-9 * scale);
          EXPECT_NEAR(std::abs(a.Phi), std::abs(b.Phi), 1e-9 * scale);
        }
      }
    }
  }
}

TEST(Sphere, StepsThatDivideTheRightAngle) {
  for (const double ok : {0.5, 1.0, 2.0, 3.0, 5.0, 15.0}) EXPECT_TRUE(SphereStepUsable(ok)) << ok;
  for (const double no : {0.0, -2.0, 0.7, 4.0, 30.0, 0.1}) EXPECT_FALSE(SphereStepUsable(no)) << no;
}

}  // namespace
}  // namespace yagi
