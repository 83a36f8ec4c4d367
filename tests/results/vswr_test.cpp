// VSWR through a gamma match, against an independent complex-arithmetic model
// of the same network, and its handling of degenerate matches.
#include "results/vswr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "numbers/number_format.h"

namespace yagi {
namespace {

// The network in double-precision complex arithmetic: one half of the feed
// impedance stepped up by N, in parallel with the shorted rod section of
// reactance Zg tan(beta L), in series with the capacitor, against Z0. This is
// the same circuit the series/parallel conversions describe, computed without
// them.
double ReferenceVswr(double r, double x, double fMhz, const GammaMatch& m) {
  using C = std::complex<double>;
  const double pi = 3.14159265358979323846;
  const double waveLenInches = 11802.85 / fMhz;
  const double beta = 2.0 * pi / (0.956 * waveLenInches);  // per inch
  const C half = static_cast<double>(m.StepUp) * C(r, x) / 2.0;
  const C rod(0.0, m.GammaZ0 * std::tan(beta * m.GammaLen));
  const C parallel = half * rod / (half + rod);
  const C cap(0.0, -1.0 / (2.0 * pi * fMhz * 1e6 * m.GammaCap * 1e-12));
  const double g = std::abs((parallel + cap - C(m.CoaxZ0)) / (parallel + cap + C(m.CoaxZ0)));
  return (1.0 + g) / (1.0 - g);
}

GammaMatch SampleMatch() {
  GammaMatch m;
  m.CoaxZ0 = 50.0F;
  m.RodDia = 0.5F;
  m.RodSpace = 3.0F;
  m.StepUp = 5.667F;
  m.GammaZ0 = 254.467F;
  m.GammaLen = 51.486F;
  m.GammaCap = 347.238F;
  return m;
}

struct NetworkCase {
  float r, x, fMhz;
};

// Feed impedances and frequencies around and away from the design point of
// the sample match, inductive and capacitive.
TEST(GammaVswrTest, AgreesWithTheComplexNetwork) {
  const NetworkCase cases[] = {
      {25.0F, 0.0001F, 14.2F}, {25.0F, -10.0F, 14.2F}, {30.0F, 15.0F, 14.0F},
      {18.5F, -22.0F, 14.35F}, {40.0F, 5.0F, 13.8F},   {12.0F, 30.0F, 14.6F},
      {60.0F, -45.0F, 21.0F},  {25.0F, 3.0F, 7.1F},
  };
  const GammaMatch m = SampleMatch();
  for (const NetworkCase& c : cases) {
    float r = c.r;
    float x = c.x;
    const double expected = ReferenceVswr(c.r, c.x, c.fMhz, m);
    const float vswr = GammaVswr(r, x, c.fMhz, m);
    // Single-precision steps against a double model of the same circuit:
    // 1e-4 relative is a few hundred float roundings, well inside the two
    // decimals the VSWR is shown with.
    EXPECT_NEAR(vswr, expected, 1e-4 * expected) << "R " << c.r << " X " << c.x << " f " << c.fMhz;
    EXPECT_EQ(r, c.r);  // nonzero parts are left as they were
    EXPECT_EQ(x, c.x);
  }
}

// The 32-bit constant of the rod's phase is the velocity-factor line at the
// analysis' wavelength; a rod a quarter wave long electrically gives an open
// section (tan near infinity), leaving the stepped-up half alone.
TEST(GammaVswrTest, QuarterWaveRodLeavesTheSteppedUpHalf) {
  GammaMatch m;
  m.CoaxZ0 = 50.0F;
  m.StepUp = 4.0F;
  m.GammaZ0 = 300.0F;
  const float fMhz = 14.0F;
  m.GammaLen = 0.25F * 0.956F * 11802.85F / fMhz;
  m.GammaCap = 1.0e9F;  // a capacitor of negligible reactance
  float r = 25.0F;      // stepped-up half: 50 ohms, a perfect match
  float x = 0.0F;
  EXPECT_NEAR(GammaVswr(r, x, fMhz, m), 1.0F, 1e-3F);
}

// A rod electrically just short of a quarter wave: tan is steep there, so the
// result tells the rod's phase constant apart from one a few parts in 1e5
// off. The section (about 50 ohms) dominates the stepped-up half.
TEST(GammaVswrTest, RodPhaseIsThatOfTheVelocityFactorLine) {
  const double pi = 3.14159265358979323846;
  const float fMhz = 14.0F;
  const double betaPerInch = 2.0 * pi / (0.956 * 11802.85 / fMhz);
  const double theta = pi / 2.0 - 3e-3;
  GammaMatch m;
  m.CoaxZ0 = 50.0F;
  m.StepUp = 2.0F;
  m.GammaZ0 = 0.15F;  // times tan(theta), about 333: some 50 ohms
  m.GammaLen = static_cast<float>(theta / betaPerInch);
  m.GammaCap = 1.0e12F;  // negligible series reactance
  float r = 50.0F;
  float x = 0.0F;
  const float vswr = GammaVswr(r, x, fMhz, m);
  const double expected = ReferenceVswr(50.0, 1e-8, fMhz, m);
  EXPECT_GT(expected, 2.0);  // the section matters: far from a match
  // Float rounding of the phase (a few 1e-7 radian) is amplified about 330
  // times by the slope of tan here; 1e-3 relative leaves room for that, while
  // a phase constant 2e-5 off moves the result by about 0.5 %.
  EXPECT_NEAR(vswr, expected, 1e-3 * expected);
}

TEST(GammaVswrTest, ZeroFeedPartsAreReplacedAndShown) {
  struct Case {
    float r, x, wantR, wantX;
  };
  const Case cases[] = {
      {0.0F, 0.0F, 1e-8F, 1e-8F},  {0.0F, 7.5F, 1e-8F, 7.5F},
      {25.0F, 0.0F, 25.0F, 1e-8F}, {25.0F, -0.0F, 25.0F, 1e-8F},  // -0 is exactly 0 too
      {-3.0F, 2.0F, -3.0F, 2.0F},
  };
  const GammaMatch m = SampleMatch();
  for (const Case& c : cases) {
    float r = c.r;
    float x = c.x;
    const float vswr = GammaVswr(r, x, 14.2F, m);
    EXPECT_EQ(r, c.wantR) << "R " << c.r << " X " << c.x;
    EXPECT_EQ(x, c.wantX) << "R " << c.r << " X " << c.x;
    EXPECT_TRUE(std::isfinite(vswr));
    EXPECT_GE(vswr, 1.0F);
  }
  // With X replaced by 1e-8 the display's sign test sees a positive
  // reactance, and the VSWR is that of an exactly resistive feed.
  float r = 25.0F;
  float x = 0.0F;
  const float vswr = GammaVswr(r, x, 14.2F, m);
  EXPECT_GT(x, 0.0F);
  EXPECT_NEAR(vswr, ReferenceVswr(25.0, 0.0, 14.2, m), 1e-4);
}

// Matches that cannot carry power to the cable, or cannot be evaluated, give
// the documented cap: finite, and asterisks in the 5-wide VSWR field.
TEST(GammaVswrTest, DegenerateMatchesGiveTheCap) {
  struct Case {
    const char* what;
    float r, x, fMhz;
    GammaMatch m;
  };
  GammaMatch noStepUp = SampleMatch();
  noStepUp.StepUp = 0.0F;
  GammaMatch noCap = SampleMatch();
  noCap.GammaCap = 0.0F;
  GammaMatch noRod = SampleMatch();  // a rod of zero length shorts the element
  noRod.GammaLen = 0.0F;
  GammaMatch flatLine = SampleMatch();
  flatLine.GammaZ0 = 0.0F;
  GammaMatch noCable = SampleMatch();  // a cable of 0 ohms is a short
  noCable.CoaxZ0 = 0.0F;
  const Case cases[] = {
      {"step-up 0", 25.0F, 5.0F, 14.2F, noStepUp},
      {"capacitance 0", 25.0F, 5.0F, 14.2F, noCap},
      {"frequency 0", 25.0F, 5.0F, 0.0F, SampleMatch()},
      {"rod length 0", 25.0F, 5.0F, 14.2F, noRod},
      {"line impedance 0", 25.0F, 5.0F, 14.2F, flatLine},
      {"cable impedance 0", 25.0F, 5.0F, 14.2F, noCable},
      {"negative resistance", -25.0F, 5.0F, 14.2F, SampleMatch()},
      {"overflow", 3.0e38F, 3.0e38F, 14.2F, SampleMatch()},
  };
  for (const Case& c : cases) {
    float r = c.r;
    float x = c.x;
    const float vswr = GammaVswr(r, x, c.fMhz, c.m);
    EXPECT_EQ(vswr, kVswrTotalReflection) << c.what;
    EXPECT_EQ(FormatReal(vswr, 5, 2), "*****") << c.what;
  }
}

// At a parallel resonance of the section with the stepped-up half the
// combination is the parallel resistance alone; the function must take that
// limit instead of dividing by zero.
TEST(GammaVswrTest, ParallelResonanceLeavesTheParallelResistance) {
  GammaMatch m = SampleMatch();
  m.StepUp = 2.0F;
  m.GammaCap = 1.0e12F;  // negligible series reactance
  const float fMhz = 14.2F;
  // The section's reactance as the function computes it at run time (volatile
  // keeps the compiler from folding tan at a different rounding).
  volatile float phase = 0.100232184F * m.GammaLen * fMhz / 180.0F;
  const float xg = m.GammaZ0 * std::tan(static_cast<float>(phase));
  ASSERT_GT(xg, 0.0F);
  // R1 = h, X1 = -h (R = 2h / N, X = -2h / N with N = 2) give Rp = 2h and
  // Xp = -2h, all exact in binary: with h = Xg / 2 the reactances cancel.
  const float h = xg / 2.0F;
  float r = h;
  float x = -h;
  m.CoaxZ0 = 2.0F * h;  // the remaining Rp equals the cable impedance
  const float vswr = GammaVswr(r, x, fMhz, m);
  EXPECT_TRUE(std::isfinite(vswr));
  EXPECT_NEAR(vswr, 1.0F, 1e-3F);
}

// The VSWR of a load on a line, whatever network made the load: a resistive
// load gives the larger of R / Z0 and Z0 / R; 50 + j50 on 50 ohm has
// |G| = 1 / sqrt(5), so (1 + |G|) / (1 - |G|) = 2.618; a short, an open
// circuit's overflow or a negative resistance reflect everything.
TEST(LineVswrTest, AgainstTheClosedForms) {
  struct Case {
    float R, X, Z0;
    double Expected;
  };
  const double g = 1.0 / std::sqrt(5.0);
  const Case cases[] = {
      {50.0F, 0.0F, 50.0F, 1.0},
      {25.0F, 0.0F, 50.0F, 2.0},
      {150.0F, 0.0F, 50.0F, 3.0},
      {75.0F, 0.0F, 50.0F, 1.5},
      {50.0F, 50.0F, 50.0F, (1.0 + g) / (1.0 - g)},
      {50.0F, -50.0F, 50.0F, (1.0 + g) / (1.0 - g)},
      {0.0F, 0.0F, 50.0F, kVswrTotalReflection},
      {-10.0F, 5.0F, 50.0F, kVswrTotalReflection},
      {1e30F, 1e30F, 50.0F, kVswrTotalReflection},
  };
  for (const Case& c : cases) {
    // 32-bit steps: 1e-5 relative is a few dozen float roundings.
    EXPECT_NEAR(LineVswr(c.R, c.X, c.Z0), c.Expected, 1e-5 * c.Expected)
        << c.R << " j" << c.X << " on " << c.Z0;
  }
}

}  // namespace
}  // namespace yagi
