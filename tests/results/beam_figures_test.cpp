// Front-to-rear ratio, -3 dB beamwidths and the bare feed's SWR: closed forms
// at a few impedances, the interpolation on tables whose crossing is known,
// and a dipole against the pattern of its sinusoidal current.
#include "results/beam_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "hallen/analysis.h"
#include "hallen/test_designs.h"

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

// Tables built by hand, each case one change to a quiet beam (40 dB down
// everywhere but forward, F/B 30 dB): what counts as the rear half of the
// horizontal plane and what does not. The E plane is that plane for a
// horizontal beam; the H plane is the vertical plane, whose rows just past
// 90 degrees point straight up.
// A hand-built plane: lobes of power a_k (relative to forward) centred on
// whole degrees c_k, each a Gaussian of width w_k degrees, summed in power.
// The lobes are 30 degrees and more apart with widths of 6 or less, so at
// each centre the others add less than exp(-25) of a lobe: the top of every
// lobe is its own a_k to far below the tables' 32-bit rounding.
struct Lobe {
  double CentreDeg, PowerDb, WidthDeg;
};
std::array<float, kPatternDirections> LobeTable(std::initializer_list<Lobe> lobes) {
  std::array<float, kPatternDirections> t{};
  for (int a = 0; a < kPatternDirections; ++a) {
    double p = 1e-12;  // a floor far below every lobe: the nulls stay finite
    for (const Lobe& l : lobes) {
      const double x = (a - l.CentreDeg) / l.WidthDeg;
      p += std::pow(10.0, l.PowerDb / 10.0) * std::exp(-x * x);
    }
    t[static_cast<std::size_t>(a)] = static_cast<float>(-10.0 * std::log10(p));
  }
  return t;
}

TEST(StrongestSidelobe, TheHighestLobeBetweenTheForwardAndTheRearLobes) {
  struct Case {
    const char* What;
    std::array<float, kPatternDirections> Table;
    std::optional<double> Sidelobe;
  };
  const Case cases[] = {
      {"two sidelobes, the stronger counts",
       LobeTable({{0, 0, 6}, {40, -17.5, 5}, {100, -23, 5}, {179, -25, 6}}), 17.5},
      // A rear lobe stronger than every sidelobe is F/B's, not a sidelobe.
      {"the rear lobe is left out", LobeTable({{0, 0, 6}, {60, -21, 5}, {179, -12, 6}}), 21.0},
      // The rear lobe's top off straight back (a beam whose back splits).
      {"a rear lobe whose top is off the axis", LobeTable({{0, 0, 6}, {45, -19, 5}, {150, -14, 6}}),
       19.0},
      {"forward and rear lobes only", LobeTable({{0, 0, 40}, {179, -15, 40}}), std::nullopt},
      {"one lobe falling all the way back", Ramp(0.1F), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const std::optional<double> s = StrongestSidelobe(c.Table);
    ASSERT_EQ(s.has_value(), c.Sidelobe.has_value());
    // 1e-4 dB: the tables' 32-bit dB values near 20 hold some 2e-6 dB.
    if (s) {
      EXPECT_NEAR(*s, *c.Sidelobe, 1e-4);
    }
  }
}

// The reference of dBd: a half-wave dipole's 2.15 dBi is 0 dBd.
TEST(GainDbd, AgainstTheHalfWaveDipole) {
  EXPECT_DOUBLE_EQ(GainDbd(2.15), 0.0);
  EXPECT_DOUBLE_EQ(GainDbd(12.15), 10.0);
}

TEST(FrontRear, TheStrongestRadiationInTheRearHalfOfTheHorizontalPlane) {
  struct Row {
    bool EPlane;
    int Deg;
    float BelowForwardDb;
  };
  struct Case {
    const char* What;
    std::vector<Row> Rows;
    float FrontBack;
    double FrontRear;
  };
  const Case cases[] = {
      {"a quiet rear: straight back (F/B) is the strongest", {}, 30.0F, 30.0},
      {"a deep null straight back: the quiet rows decide", {}, 55.0F, 40.0},
      {"an overhead lobe in the H plane does not count",
       {{false, 91, 3.0F}, {false, 101, 4.0F}, {false, 131, 9.0F}},
       30.0F,
       30.0},
      {"even a lobe as strong as forward, up or behind in the H plane",
       {{false, 135, 0.0F}, {false, 179, 12.0F}},
       30.0F,
       30.0},
      {"the strongest E-plane rear row decides",
       {{true, 121, 18.5F}, {true, 151, 21.0F}, {true, 179, 26.0F}},
       30.0F,
       18.5},
      {"the first row beyond 90 degrees is rear", {{true, 91, 12.0F}}, 30.0F, 12.0},
      {"the last row, 179 degrees, is rear", {{true, 179, 20.0F}}, 30.0F, 20.0},
      {"exactly 90 degrees (along the elements) is not rear", {{true, 90, 0.0F}}, 30.0F, 30.0},
      {"the front half does not count", {{true, 89, 2.0F}, {true, 1, 0.0F}}, 30.0F, 30.0},
      {"an even degree is not a row", {{true, 120, 1.0F}, {true, 178, 1.0F}}, 30.0F, 30.0},
      {"a rear row as strong as forward: 0 dB", {{true, 151, 0.0F}}, 30.0F, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    RadiationTables r;
    r.EPlaneDb.fill(40.0F);
    r.HPlaneDb.fill(40.0F);
    r.EPlaneDb[0] = r.HPlaneDb[0] = 0.0F;
    r.FrontBack = c.FrontBack;
    r.HPlaneDb[179] = c.FrontBack;  // where the classic model reads F/B
    for (const Row& row : c.Rows) {
      (row.EPlane ? r.EPlaneDb : r.HPlaneDb)[static_cast<std::size_t>(row.Deg)] =
          row.BelowForwardDb;
    }
    // The tables are 32-bit reals; the figure is exactly one of them.
    EXPECT_DOUBLE_EQ(FrontRear(r), c.FrontRear);
  }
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

TEST(FrontRear, AHalfWaveDipoleRadiatesBackAsItDoesForward) {
  // The tables of the closed form, not of the model: a half-wave dipole's
  // E plane is symmetric front to back (broadside both ways) and its H plane
  // a circle, so F/R is 0 dB whatever the F/B row says.
  RadiationTables r;
  for (int a = 0; a < kPatternDirections; ++a) {
    const double fromBroadside = a <= 90 ? a : 180 - a;  // the back mirrors the front
    const double level = fromBroadside == 90.0 ? 1e-6 : DipoleLevel(0.25, fromBroadside);
    r.EPlaneDb[static_cast<std::size_t>(a)] = static_cast<float>(-20.0 * std::log10(level));
  }
  r.FrontBack = 0.0F;
  // 1 degree off broadside the closed form is 0.0019 dB down; that row is
  // the nearest to straight back, so the tolerance is 0.002 dB.
  EXPECT_NEAR(r.EPlaneDb[179], 0.0019, 1e-4);
  EXPECT_NEAR(FrontRear(r), 0.0, 1e-12);
  // And the E plane's rear alone already says so: with F/B taken out of the
  // comparison (an F/B that reads a deep null) the row at 179 gives 0.
  r.FrontBack = 60.0F;
  EXPECT_NEAR(FrontRear(r), 0.0, 0.002);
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
  // Straight back lies in the rear half of the horizontal plane, so F/R
  // never exceeds F/B, and a beam's forward lobe is narrower in the E-plane
  // than a dipole's.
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
