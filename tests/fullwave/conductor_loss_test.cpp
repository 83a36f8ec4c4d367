// The tubes' conductor loss: the surface resistance against its closed
// form, a half-wave dipole's loss resistance against the closed form for
// its sinusoidal current, and the power balance: the efficiency (from the loss the matrix's terms
// give) equals the radiated power over the sphere (from the far field alone).
#include "fullwave/conductor_loss.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "fullwave/fullwave_model.h"
#include "fullwave/fullwave_sphere.h"
#include "fullwave/wire_layout.h"
#include "numbers/light_speed.h"

namespace yagi {
namespace {

constexpr double kPi = std::numbers::pi;

// Rs = sqrt(pi f mu0 / sigma): copper (5.8e7 S/m) at 100 MHz is 2.609
// milliohm, its skin depth 6.6 um, as the textbooks' tables give it (2.61
// milliohm at 100 MHz); 0.002 milliohm is the rounding of that figure.
TEST(ConductorLoss, SurfaceResistanceOfCopper) {
  const double copper = *ConductivityNamed("copper");
  EXPECT_NEAR(SurfaceResistanceOhm(100e6, copper), 2.609e-3, 0.002e-3);
  // Rs grows with the square root of the frequency and falls with that of
  // the conductivity.
  EXPECT_NEAR(SurfaceResistanceOhm(400e6, copper) / SurfaceResistanceOhm(100e6, copper), 2.0,
              1e-12);
  EXPECT_NEAR(SurfaceResistanceOhm(100e6, copper / 4.0) / SurfaceResistanceOhm(100e6, copper), 2.0,
              1e-12);
  EXPECT_FALSE(ConductivityNamed("brass").has_value());
}

struct Dipole {
  double ROhm = 0.0;
  double LossOhm = 0.0;  // 2 P_loss / |I0|^2
  double Efficiency = 0.0;
  double SphereAverage = 0.0;
};

// A centre-fed dipole of one tube, fullLengthWl wavelengths long.
Dipole Analysed(double fullLengthWl, double radiusM, double conductivitySm, double freqMhz) {
  const double waveM = kLightSpeedMMhz / freqMhz;
  WireLayout layout;
  layout.Wires.push_back(UniformWire(0.0, 0.0, fullLengthWl * waveM, radiusM));
  layout.Feeds.push_back(WireFeed{0, 1.0});
  FullWaveOptions o;
  o.ConductivitySm = conductivitySm;
  FullWaveModel m;
  RadiationTables r;
  EXPECT_FALSE(m.Analyse(layout, freqMhz, o, r).has_value());
  Dipole d;
  d.ROhm = r.FeedR;
  d.LossOhm = 2.0 * m.LossWatts() / std::norm(m.FeedCurrent());
  d.Efficiency = r.Efficiency.value_or(1.0F);
  d.SphereAverage = SpherePattern(m, 2.0, false).AverageGain;
  return d;
}

// A half-wave dipole's current is I0 cos(ky) to zeroth order in King's
// thin-wire parameter 1 / Omega, Omega = 2 ln(L / a), and its loss
// resistance referred to the feed is then R' L / 2, R' = Rs / (2 pi a)
// (Balanis, "Antenna Theory", 4.2.4: R_L = (l / P) sqrt(omega mu0 / 2
// sigma) / 2 for l = lambda / 2). The true current adds a part in
// quadrature of order 1 / Omega, which only adds to the loss: so the
// model's loss resistance lies above the closed form by less than 2 /
// Omega, and comes down to it as the wire thins. (What the loss adds to
// the feed impedance is not R_L: the surface impedance's reactance acts on
// the current's part in quadrature too; conductor_loss_nec_test.cpp holds
// that change to NEC-2's.) The thinnest wires take an ideal
// conductor of 1e12 S/m, so that the loss stays small beside the radiation resistance.
TEST(ConductorLoss, AHalfWaveDipolesLossResistance) {
  struct Case {
    const char* Metal;
    double ConductivitySm, FreqMhz, RadiusWl;
  };
  const Case cases[] = {
      {"aluminium", *ConductivityNamed("aluminium"), 144.0, 1e-3},
      {"copper", *ConductivityNamed("copper"), 14.0, 1e-4},
      {"steel", *ConductivityNamed("steel"), 432.0, 1e-3},
      {"ideal", 1e12, 144.0, 1e-5},
      {"ideal", 1e12, 144.0, 1e-6},
  };
  double excessBefore = 1.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Metal << ", radius " << c.RadiusWl << " wavelength");
    const double waveM = kLightSpeedMMhz / c.FreqMhz;
    const double radiusM = c.RadiusWl * waveM;
    const double perMetre =
        SurfaceResistanceOhm(c.FreqMhz * 1e6, c.ConductivitySm) / (2.0 * kPi * radiusM);
    const double closedForm = perMetre * 0.5 * waveM / 2.0;
    const double omega = 2.0 * std::log(0.5 / c.RadiusWl);
    const Dipole lossless = Analysed(0.5, radiusM, 0.0, c.FreqMhz);
    const Dipole lossy = Analysed(0.5, radiusM, c.ConductivitySm, c.FreqMhz);
    const double excess = lossy.LossOhm / closedForm - 1.0;
    EXPECT_GT(excess, 0.0);
    EXPECT_LT(excess, 2.0 / omega);
    if (c.Metal == std::string("ideal")) {
      EXPECT_LT(excess, excessBefore);  // thinner, closer
      excessBefore = excess;
    }
    EXPECT_GT(lossy.ROhm, lossless.ROhm);
    EXPECT_EQ(lossless.LossOhm, 0.0);
    // The efficiency is the radiation resistance's share.
    EXPECT_NEAR(lossy.Efficiency, 1.0 - lossy.LossOhm / lossy.ROhm, 1e-6);
  }
}

// Energy: what the feed takes is radiated or lost in the tubes. The
// sphere's average gain is the radiated over the taken power from the far
// field alone, the efficiency the same from the loss terms of the matrix;
// they agree within the sphere's 0.5 % check, and a steel rod loses more
// than copper.
TEST(ConductorLoss, TheSphereRadiatesWhatTheTubesDoNotTake) {
  const double freqMhz = 144.0;
  const Dipole copper = Analysed(0.48, 0.5e-3, *ConductivityNamed("copper"), freqMhz);
  const Dipole steel = Analysed(0.48, 0.5e-3, *ConductivityNamed("steel"), freqMhz);
  for (const Dipole& d : {copper, steel}) {
    EXPECT_LT(d.Efficiency, 1.0);
    EXPECT_NEAR(d.SphereAverage, d.Efficiency, 0.005);
  }
  EXPECT_LT(steel.Efficiency, copper.Efficiency);
}

}  // namespace
}  // namespace yagi
