// The full-wave model over ground against closed forms and physics: image
// theory's take-off angles of a horizontal dipole, the impedance of a
// half-wave dipole against height from the mutual impedance of its image,
// the power radiated into the upper half-space over a lossless ground, the
// two evaluations of the far field against each other, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "fullwave/exp_integral.h"
#include "fullwave/fullwave_model.h"
#include "fullwave/pws_reaction.h"
#include "fullwave_designs.h"

namespace yagi {
namespace {

namespace fd = fullwave_designs;
constexpr double kPi = std::numbers::pi;
constexpr double kFreqMhz = 14.15;
const double kWaveM = 299.792458 / kFreqMhz;

FullWaveOptions Over(GroundKind kind, double heightM, double eps = 1.0, double sigma = 0.0) {
  FullWaveOptions o;
  o.Ground =
      GroundPlane{.Kind = kind, .HeightM = heightM, .Permittivity = eps, .ConductivitySm = sigma};
  return o;
}

YagiDesign Dipole(double lengthWl, double diaWl) {
  return fd::UniformBeam("dipole", kFreqMhz, diaWl, {lengthWl}, {}, 1);
}

// In the cut through the boom a lone horizontal dipole is seen broadside at
// every elevation, so over perfect ground its pattern there is image
// theory's array factor |sin(kh sin e)|: lobes at sin e = (2n + 1) / (4 h),
// all of one height; the lowest is the take-off angle.
TEST(GroundClosedForm, DipoleTakeOffIsTheImageArrayFactorsLowestLobe) {
  struct Case {
    double HeightWl;
    double TakeOffDeg;
  };
  const Case cases[] = {
      {0.5, 30.0},                                 // sin e = 1/2
      {1.0, std::asin(0.25) * 180.0 / kPi},        // 14.4775
      {0.75, std::asin(1.0 / 3.0) * 180.0 / kPi},  // 19.47
      {2.0, std::asin(0.125) * 180.0 / kPi},       // 7.18
  };
  FullWaveModel m;
  const YagiDesign d = Dipole(0.48, 0.001);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.HeightWl);
    RadiationTables r;
    ASSERT_FALSE(m.Analyse(d, kFreqMhz, Over(GroundKind::Perfect, c.HeightWl * kWaveM), r));
    ASSERT_TRUE(r.OverGround);
    // The golden section stops far below this; 0.01 degree is the least
    // a printed take-off angle shows.
    EXPECT_NEAR(r.OverGround->TakeOffDeg, c.TakeOffDeg, 0.01);
    // F/B at the take-off elevation of a lone dipole: forward and rear alike.
    EXPECT_NEAR(r.OverGround->FrontBackDb, 0.0, 1e-6);
  }
  // The -3 dB points of the lowest lobe one wavelength up:
  // |sin(2 pi sin e)| = 1/sqrt(2) at sin e = 1/8 and 3/8, 7.18 and 22.02
  // degrees; the bisection stops far below 0.01 degree.
  RadiationTables r;
  ASSERT_FALSE(m.Analyse(d, kFreqMhz, Over(GroundKind::Perfect, kWaveM), r));
  ASSERT_TRUE(r.OverGround && r.OverGround->ElevationBeamwidthDeg);
  EXPECT_NEAR(*r.OverGround->ElevationBeamwidthDeg,
              (std::asin(0.375) - std::asin(0.125)) * 180.0 / kPi, 0.01);
}

// The elevation cut's step follows the height: the image lobes of a wire h
// up are Delta(sin e) = lambda / (2 h) apart, near the horizon as many
// radians of elevation, and each must get at least 8 steps; the step is a
// whole degree over 1, 2, 4, 5, 10 or 20, never coarser than 1 degree and
// never finer than 0.05 (the table's size, where the 8 points give way).
TEST(GroundClosedForm, ElevationStepGivesEveryLobeEightPoints) {
  struct Case {
    double HeightWl;
    int StepsPerDegree;
  };
  // 8 points a lobe want 16 h / lambda * pi / 180 = 0.279 h / lambda steps
  // a degree: 1 up to 3.58 wavelengths, 2 to 7.16, 4 to 14.3, 5 to 17.9,
  // 10 to 35.8, then 20.
  const Case cases[] = {{0.5, 1},  {3.5, 1},   {5.0, 2},   {14.0, 4},
                        {17.0, 5}, {30.0, 10}, {100.0, 20}};
  FullWaveModel m;
  const YagiDesign d = Dipole(0.48, 0.001);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.HeightWl);
    RadiationTables r;
    ASSERT_FALSE(m.Analyse(d, kFreqMhz, Over(GroundKind::Perfect, c.HeightWl * kWaveM), r));
    ASSERT_TRUE(r.OverGround);
    const GroundFigures& g = *r.OverGround;
    EXPECT_EQ(g.ElevationStepsPerDegree, c.StepsPerDegree);
    EXPECT_EQ(g.ElevationDirections, 180 * c.StepsPerDegree + 1);
    const double lobeDeg = 180.0 / kPi / (2.0 * c.HeightWl);
    if (c.StepsPerDegree < 20) {
      EXPECT_GE(lobeDeg * g.ElevationStepsPerDegree, 8.0);
    }
  }
}

// A horizontal dipole 14 wavelengths over perfect ground, seen broadside in
// the cut through the boom: its pattern there is |sin(k h sin e)|, whose
// maxima are where k h sin e = (n + 1/2) pi, that is sin e = (2n + 1)
// lambda / (4 h), n = 0, 1, ... while (2n + 1) lambda / (4 h) <= 1. So the
// lobes in 0..90 degrees number floor((4 h / lambda - 1) / 2) + 1 =
// floor(2 h / lambda + 1/2): 28 at 14 wavelengths (the zenith, sin e = 1,
// is a null there, k h = 28 pi). The lowest, 1.02 degrees, is 2 degrees
// from the next: a whole-degree cut aliases them; the 0.25 degree cut must
// show each lobe, its top on the table's step nearest the closed form's.
TEST(GroundClosedForm, HighDipoleElevationCutHasEveryImageLobe) {
  const double h = 14.0;
  FullWaveModel m;
  RadiationTables r;
  ASSERT_FALSE(m.Analyse(Dipole(0.48, 0.001), kFreqMhz, Over(GroundKind::Perfect, h * kWaveM), r));
  ASSERT_TRUE(r.OverGround);
  const GroundFigures& g = *r.OverGround;
  const int n = g.ElevationStepsPerDegree;
  ASSERT_EQ(n, 4);
  const double step = 1.0 / n;
  std::vector<double> tops;
  for (int q = 1; q < 90 * n; ++q) {
    const auto uq = static_cast<std::size_t>(q);
    if (g.ElevationDbi[uq] > g.ElevationDbi[uq - 1] && g.ElevationDbi[uq] >= g.ElevationDbi[uq + 1])
      tops.push_back(q * step);
  }
  const int lobes = static_cast<int>(std::floor(2.0 * h + 0.5));
  ASSERT_EQ(lobes, 28);
  ASSERT_EQ(static_cast<int>(tops.size()), lobes);
  for (int k = 0; k < lobes; ++k) {
    SCOPED_TRACE(k);
    const double closed = std::asin((2.0 * k + 1.0) / (4.0 * h)) * 180.0 / kPi;
    // The highest sample of a lobe lies within half a step of its top
    // (the lobe is symmetric in sin e, so nearly so in e over one step);
    // 0.01 degree more for that asymmetry.
    EXPECT_NEAR(tops[static_cast<std::size_t>(k)], closed, 0.5 * step + 0.01);
  }
  // The take-off angle is still found by golden section from the cut.
  EXPECT_NEAR(g.TakeOffDeg, std::asin(1.0 / (4.0 * h)) * 180.0 / kPi, 0.01);
  // The whole-degree tables take the cut's whole degrees.
  EXPECT_NEAR(r.HPlaneDb[30], g.GainDbi - g.ElevationDbi[static_cast<std::size_t>(30 * n)], 1e-3);
}

// Induced-EMF mutual impedance of two parallel side-by-side half-wave
// dipoles d apart (Carter; Balanis, Antenna Theory, 8.6): with
// u0 = kd, u1 = k(sqrt(d^2 + L^2) + L), u2 = k(sqrt(d^2 + L^2) - L), L = lambda/2,
//   R12 = 30 (2 Ci(u0) - Ci(u1) - Ci(u2)),  X12 = -30 (2 Si(u0) - Si(u1) - Si(u2)).
std::complex<double> CarterMutual(double dM) {
  const double k = 2.0 * kPi / kWaveM;
  const double len = 0.5 * kWaveM;
  const double root = std::sqrt(dM * dM + len * len);
  const SineCosineIntegrals a = SiCi(k * dM);
  const SineCosineIntegrals b = SiCi(k * (root + len));
  const SineCosineIntegrals c = SiCi(k * (root - len));
  return {30.0 * (2.0 * a.Ci - b.Ci - c.Ci), -30.0 * (2.0 * a.Si - b.Si - c.Si)};
}

// Over perfect ground a horizontal dipole and its reversed image are a pair
// fed in antiphase, so Z(h) = Z11 - Z12(2h): the change from free space is
// minus the mutual impedance at twice the height. The closed form assumes a
// sinusoidal current, which a real wire approaches only as it thins (the
// departure goes as 1 / Omega, Omega = 2 ln(L / a)): at 1e-7 wavelength
// (Omega about 32) the model is held within 2.5 ohm (measured worst 2.0,
// at 0.2 and 0.25 wavelength, where the image is nearest), and the
// departure summed over the heights must shrink from a wire of 1e-4
// wavelength to it: the model converges to the closed form.
TEST(GroundClosedForm, DipoleImpedanceFollowsTheImagesMutualImpedance) {
  FullWaveModel m;
  const auto departure = [&](double diaWl, bool check) {
    const YagiDesign d = Dipole(0.5, diaWl);
    RadiationTables free;
    EXPECT_FALSE(m.Analyse(d, kFreqMhz, {}, free));
    const std::complex<double> z11(free.FeedR, free.FeedX);
    double sum = 0.0;
    for (double h : {0.2, 0.25, 0.375, 0.5, 0.75, 1.0, 1.5}) {
      SCOPED_TRACE(testing::Message() << diaWl << " wavelength thick, " << h << " up");
      RadiationTables r;
      EXPECT_FALSE(m.Analyse(d, kFreqMhz, Over(GroundKind::Perfect, h * kWaveM), r));
      const std::complex<double> expected = z11 - CarterMutual(2.0 * h * kWaveM);
      if (check) {
        EXPECT_NEAR(r.FeedR, expected.real(), 2.5);
        EXPECT_NEAR(r.FeedX, expected.imag(), 2.5);
      }
      sum += std::abs(std::complex<double>(r.FeedR, r.FeedX) - expected);
    }
    return sum;
  };
  const double thin = departure(1e-7, true);
  const double thicker = departure(1e-4, false);
  EXPECT_LT(thin, thicker);
}

// Over a lossless (perfect) ground all the input power leaves through the
// upper half-space: integrating |E|^2 / (2 eta) over it gives 0.5 Re(I).
// Midpoint rule on 1-degree cells; 0.3 % covers the rule's error on lobes
// a few degrees wide and the reduced kernel's (ka)^2 shift of the power.
TEST(GroundPhysics, PowerOverPerfectGroundIsTheInputPower) {
  for (const char* name : {"3el-20m", "5el-10m"}) {
    SCOPED_TRACE(name);
    const YagiDesign d = fd::Example(name);
    const double f = fd::BandCentre(d);
    FullWaveModel m;
    RadiationTables r;
    ASSERT_FALSE(m.Analyse(d, f, Over(GroundKind::Perfect, 0.6 * 299.792458 / f), r));
    const double step = kPi / 180.0;
    double sum = 0.0;
    for (int i = 0; i < 90; ++i) {
      const double theta = (i + 0.5) * step;
      for (int j = 0; j < 360; ++j) {
        const FullWaveModel::FieldComponents e = m.FarFieldComponents(theta, (j + 0.5) * step);
        sum += (std::norm(e.Theta) + std::norm(e.Phi)) * std::sin(theta) * step * step;
      }
    }
    const double radiated = sum / (2.0 * 4.0 * kPi * kEtaOver4Pi);
    EXPECT_NEAR(radiated / m.InputPowerWatts(), 1.0, 3e-3);
  }
}

// The tables' cuts come from the model's fast paths (broadside factors, the
// vectorised cosines); FarFieldComponents sums every node directly. Both
// over a lossy ground, where the vertical coefficient enters the azimuth
// cut away from the boom: within 0.01 dB (float tables).
TEST(GroundPhysics, CutsAgreeWithTheDirectFarField) {
  const YagiDesign d = fd::Example("3el-20m");
  const double f = fd::BandCentre(d);
  FullWaveModel m;
  RadiationTables r;
  ASSERT_FALSE(m.Analyse(d, f, Over(GroundKind::Real, 12.0, 13.0, 0.005), r));
  ASSERT_TRUE(r.OverGround);
  const GroundFigures& g = *r.OverGround;
  const double power = kEtaOver4Pi * 2.0 * m.InputPowerWatts();
  const auto dbi = [&](double theta, double phi) {
    const FullWaveModel::FieldComponents e = m.FarFieldComponents(theta, phi);
    return 10.0 * std::log10((std::norm(e.Theta) + std::norm(e.Phi)) / power);
  };
  for (int q = 1; q < 180; q += 7) {
    SCOPED_TRACE(q);
    const double theta = (90.0 - (q <= 90 ? q : 180 - q)) * kPi / 180.0;
    EXPECT_NEAR(g.ElevationDbi[static_cast<std::size_t>(q)], dbi(theta, q <= 90 ? 0.0 : kPi), 0.01);
    const double takeOff = (90.0 - g.TakeOffDeg) * kPi / 180.0;
    if (q != 90) {
      EXPECT_NEAR(g.AzimuthDbi[static_cast<std::size_t>(q)], dbi(takeOff, q * kPi / 180.0), 0.01);
    }
  }
  EXPECT_NEAR(g.GainDbi, dbi((90.0 - g.TakeOffDeg) * kPi / 180.0, 0.0), 1e-6);
  // Horizontal currents over any ground radiate nothing along the horizon
  // in this cut (the reflection coefficient is -1 at grazing incidence).
  EXPECT_LT(g.ElevationDbi[0], -60.0F);
  // Nor along the rear horizon, which says so as the forward one does (not
  // a rounding residue of the sine of pi).
  EXPECT_EQ(g.ElevationDbi[kElevationDirections - 1], g.ElevationDbi[0]);
  // The take-off angle is a maximum of the cut.
  EXPECT_GE(g.GainDbi, *std::max_element(g.ElevationDbi.begin(), g.ElevationDbi.end()) - 1e-6);
}

TEST(GroundRefusals, TubeTouchingTheGroundAndImpossibleGrounds) {
  const YagiDesign d = fd::Example("3el-20m");
  double widestM = 0.0;
  for (int k = 1; k <= d.Numel; ++k)
    for (int j = 1; j <= d.MaxSeg(k); ++j)
      widestM = std::max(widestM, 0.5 * d.Seg(k, j).SegDia * 0.0254);
  struct Case {
    FullWaveOptions Options;
    RefusalKind Kind;
  };
  const Case cases[] = {
      {Over(GroundKind::Perfect, 0.0), RefusalKind::GroundTooClose},
      {Over(GroundKind::Perfect, -3.0), RefusalKind::GroundTooClose},
      {Over(GroundKind::Perfect, widestM), RefusalKind::GroundTooClose},
      {Over(GroundKind::Perfect, std::nan("")), RefusalKind::GroundTooClose},
      {Over(GroundKind::Real, 10.0, -4.0, 0.005), RefusalKind::GroundPermittivityBelowOne},
      {Over(GroundKind::Real, 10.0, 0.5, 0.005), RefusalKind::GroundPermittivityBelowOne},
      {Over(GroundKind::Real, 10.0, 13.0, -0.1), RefusalKind::GroundConductivityNegative},
  };
  FullWaveModel m;
  for (const Case& c : cases) {
    RadiationTables r;
    const std::optional<Refusal> refused = m.Analyse(d, 14.15, c.Options, r);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->Kind, c.Kind);
  }
  // Just clear of the ground is analysed.
  RadiationTables r;
  EXPECT_FALSE(m.Analyse(d, 14.15, Over(GroundKind::Perfect, 1.5 * widestM), r).has_value());
}

}  // namespace
}  // namespace yagi
