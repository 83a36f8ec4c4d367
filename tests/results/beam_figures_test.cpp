// Front-to-rear ratio, -3 dB beamwidths and the bare feed's SWR: closed forms
// at a few impedances, the interpolation on tables whose crossing is known,
// and a dipole against the pattern of its sinusoidal current.
#include "results/beam_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <memory>

#include "model/analysis.h"
#include "model/test_designs.h"

namespace yagi {
namespace {

constexpr double kPi = 3.14159265358979323846;

// SWR from the reflection coefficient, worked by hand (|G| in brackets).
TEST(BareSwr, AtAFewImpedances) {
  struct Case {
    double r, x, z0, swr;
  };
  const Case cases[] = {
      {50.0, 0.0, 50.0, 1.0},                             // matched (0)
      {100.0, 0.0, 50.0, 2.0},                            // (1/3)
      {25.0, 0.0, 50.0, 2.0},                             // (1/3), the same from below
      {50.0, 50.0, 50.0, (3.0 + std::sqrt(5.0)) / 2.0},   // (1/sqrt 5): |j50 / (100 + j50)|
      {75.0, 0.0, 50.0, 1.5},                             // (0.2)
      {12.5, 0.0, 50.0, 4.0},                             // (0.6)
      {300.0, 0.0, 75.0, 4.0},                            // another line impedance (0.6)
      {50.0, -50.0, 50.0, (3.0 + std::sqrt(5.0)) / 2.0},  // the sign of X does not matter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.r << " + j" << c.x << " on " << c.z0);
    EXPECT_NEAR(BareSwr(c.r, c.x, c.z0), c.swr, 1e-12 * c.swr);
  }
}

TEST(BareSwr, NoFiniteRatioWithoutResistance) {
  EXPECT_TRUE(std::isinf(BareSwr(0.0, 30.0, 50.0)));
  EXPECT_TRUE(std::isinf(BareSwr(-5.0, 0.0, 50.0)));
}

// A table of dB below forward rising by `slope` dB per degree.
std::array<float, kPatternDirections> Ramp(float slope) {
  std::array<float, kPatternDirections> t{};
  for (int a = 0; a < kPatternDirections; ++a) t[static_cast<std::size_t>(a)] = slope * a;
  return t;
}

TEST(Beamwidth, InterpolatesBetweenTheTwoDegreeRows) {
  // 0.1 dB per degree crosses 3 dB at 30 degrees: the rows 29 (2.9 dB) and 31
  // (3.1 dB) straddle it; the width is 60 degrees.
  EXPECT_NEAR(*Beamwidth(Ramp(0.1F)), 60.0, 1e-4);
  // Only the odd rows are read: a table that is 3 dB down on every even
  // degree but flat on the odd ones never falls 3 dB.
  std::array<float, kPatternDirections> even{};
  for (int a = 2; a < kPatternDirections; a += 2) even[static_cast<std::size_t>(a)] = 10.0F;
  EXPECT_FALSE(Beamwidth(even).has_value());
  // Rows 1 (1 dB) and 3 (6 dB): 3 dB two fifths of the way, at 1.8
  // degrees; width 3.6.
  std::array<float, kPatternDirections> steep = Ramp(2.0F);
  steep[1] = 1.0F;
  EXPECT_NEAR(*Beamwidth(steep), 3.6, 1e-6);
  // A first row already 6 dB down is interpolated from the forward 0 dB.
  EXPECT_NEAR(*Beamwidth(Ramp(6.0F)), 1.0, 1e-6);
  // The first crossing counts, not a deeper null further out.
  std::array<float, kPatternDirections> lobes = Ramp(0.1F);
  for (int a = 41; a < kPatternDirections; ++a) lobes[static_cast<std::size_t>(a)] = 1.0F;
  EXPECT_NEAR(*Beamwidth(lobes), 60.0, 1e-4);
  EXPECT_FALSE(Beamwidth(Ramp(0.0F)).has_value());
}

TEST(FrontRear, TheStrongestRearRowOfEitherPlane) {
  RadiationTables r;
  r.EPlaneDb.fill(40.0F);
  r.HPlaneDb.fill(40.0F);
  r.HPlaneDb[179] = 25.0F;  // the F/B direction
  EXPECT_DOUBLE_EQ(FrontRear(r), 25.0);
  r.EPlaneDb[121] = 18.5F;  // a rear lobe in the E-plane, 59 degrees off the back
  EXPECT_DOUBLE_EQ(FrontRear(r), 18.5);
  r.EPlaneDb[90] = 0.0F;   // along the elements: not beyond 90 degrees
  r.HPlaneDb[120] = 1.0F;  // an even degree is not a row
  r.HPlaneDb[89] = 2.0F;   // the front half
  EXPECT_DOUBLE_EQ(FrontRear(r), 18.5);
}

// The far-field level of a thin dipole of half-length h wavelengths with a
// sinusoidal current, relative to broadside, at angle phi degrees from
// broadside in the plane of the element.
double DipoleLevel(double h, double phiDeg) {
  const double kh = 2.0 * kPi * h;
  const double theta = (90.0 - phiDeg) * kPi / 180.0;  // from the element axis
  const double f = (std::cos(kh * std::cos(theta)) - std::cos(kh)) / std::sin(theta);
  return f / (1.0 - std::cos(kh));
}

TEST(BeamFigures, HalfWaveDipole) {
  // A thin dipole a little short of a half wave (0.24 wavelength each half),
  // solved by the model. Its E-plane lobe is the classic 78 degrees wide; its
  // H-plane is a circle; it radiates backwards as strongly as forwards.
  const float h = 0.24F;
  const auto w = std::make_unique<AnalysisWork>();
  w->HalfLen(1) = h;
  w->Dist(1, 1) = 0.001F;
  w->Vexc(1) = {1.0F, 0.0F};
  ASSERT_FALSE(SolveCurrents(1, 30, 100, *w).has_value());
  RadiationTables r;
  ASSERT_FALSE(RadiationResults(*w, 1, 1, r).has_value());

  // The half-power angle of the sinusoidal current's pattern, by bisection.
  double lo = 0.0;
  double hi = 89.0;
  for (int i = 0; i < 60; ++i) {
    const double mid = (lo + hi) / 2.0;
    (DipoleLevel(h, mid) > std::sqrt(0.5) ? lo : hi) = mid;
  }
  const std::optional<double> e = Beamwidth(r.EPlaneDb);
  ASSERT_TRUE(e.has_value());
  // The model's current is not purely sinusoidal and the rows are 2 degrees
  // apart: a degree covers both.
  EXPECT_NEAR(*e, 2.0 * lo, 1.0);
  EXPECT_NEAR(*e, 78.0, 1.5);
  EXPECT_FALSE(Beamwidth(r.HPlaneDb).has_value());
  EXPECT_NEAR(FrontRear(r), 0.0, 1e-3);
}

TEST(BeamFigures, ABeamsRearIsNoBetterThanItsBack) {
  // The F/B direction is one of the rear rows, so F/R never exceeds F/B, and
  // a beam's forward lobe is narrower in the E-plane than a dipole's.
  const YagiDesign d = testing_designs::ThreeElement20m();
  for (float f : {14.0F, 14.175F, 14.35F}) {
    SCOPED_TRACE(f);
    const auto w = std::make_unique<AnalysisWork>();
    ASSERT_FALSE(RunAnalysis(d, f, 30, 100, *w).has_value());
    RadiationTables r;
    ASSERT_FALSE(RadiationResults(*w, d.Numel, d.Driven, r).has_value());
    EXPECT_LE(FrontRear(r), r.FrontBack + 1e-4);
    EXPECT_GT(FrontRear(r), 0.0);
    const std::optional<double> e = Beamwidth(r.EPlaneDb);
    const std::optional<double> hp = Beamwidth(r.HPlaneDb);
    ASSERT_TRUE(e && hp);
    EXPECT_LT(*e, 78.0);
    EXPECT_GT(*hp, *e);  // the H-plane lobe is the wider one
  }
}

}  // namespace
}  // namespace yagi
