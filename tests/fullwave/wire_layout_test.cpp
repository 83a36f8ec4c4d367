// Layouts of wires that are not one design, through the same fill, solve
// and pattern: a design built by hand in metres, two fed dipoles side by
// side (reciprocity, the induced-EMF mutual impedance), two dipoles fed a
// quarter wave apart in quadrature (the two-source cardioid), a dipole and
// its image as a free-space pair (image theory: the perfect ground's
// figures), and a stack of two beams over ground (its cuts against the
// direct far field).
#include "fullwave/wire_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <numbers>

#include "fullwave/exp_integral.h"
#include "fullwave/fullwave_model.h"
#include "fullwave/ground_coupling.h"
#include "fullwave/pws_reaction.h"
#include "fullwave_designs.h"

namespace yagi {
namespace {

using Complex = std::complex<double>;
namespace fd = fullwave_designs;
constexpr double kPi = std::numbers::pi;
// The frequency of a 1 metre wavelength: the layouts below are in wavelengths.
constexpr double kMhz = 299.792458;

WireLayout Layout(std::initializer_list<Wire> wires, std::initializer_list<WireFeed> feeds) {
  WireLayout l;
  l.Wires = wires;
  l.Feeds = feeds;
  return l;
}

RadiationTables Solve(FullWaveModel& m, const WireLayout& l, FullWaveOptions o = {}) {
  RadiationTables r;
  const auto refused = m.Analyse(l, kMhz, o, r);
  EXPECT_FALSE(refused.has_value()) << (refused ? static_cast<int>(refused->Kind) : -1);
  return r;
}

// The short-circuit admittances of a two-wire layout (both wires fed, one
// at 1 V and the other's gap shorted, then the other way round), and the
// impedance matrix, their inverse.
struct TwoPort {
  Complex Y11, Y12, Y21, Y22;
  Complex Z11() const { return Y22 / (Y11 * Y22 - Y12 * Y21); }
  Complex Z12() const { return -Y12 / (Y11 * Y22 - Y12 * Y21); }
  Complex Z21() const { return -Y21 / (Y11 * Y22 - Y12 * Y21); }
  Complex Z22() const { return Y11 / (Y11 * Y22 - Y12 * Y21); }
};

TwoPort Admittances(FullWaveModel& m, WireLayout l) {
  TwoPort p;
  l.Feeds = {{.Wire = 0, .Volts = 1.0}, {.Wire = 1, .Volts = 0.0}};
  Solve(m, l);
  p.Y11 = m.FeedCurrent(0);
  p.Y21 = m.FeedCurrent(1);
  l.Feeds = {{.Wire = 1, .Volts = 1.0}, {.Wire = 0, .Volts = 0.0}};
  Solve(m, l);
  p.Y22 = m.FeedCurrent(0);
  p.Y12 = m.FeedCurrent(1);
  return p;
}

// Induced-EMF mutual impedance of two parallel side-by-side half-wave
// dipoles d wavelengths apart (Carter; Balanis, Antenna Theory, 8.6).
Complex CarterMutual(double dWl) {
  const double k = 2.0 * kPi;
  const double len = 0.5;
  const double root = std::sqrt(dWl * dWl + len * len);
  const SineCosineIntegrals a = SiCi(k * dWl);
  const SineCosineIntegrals b = SiCi(k * (root + len));
  const SineCosineIntegrals c = SiCi(k * (root - len));
  return Complex(30.0 * (2.0 * a.Ci - b.Ci - c.Ci), -30.0 * (2.0 * a.Si - b.Si - c.Si)) *
         (kEtaOver4Pi / 30.0);
}

TEST(WireLayout, ADesignBuiltInMetresHasTheDesignsFigures) {
  // NBS 688's 3 elements as wires laid out by hand (wavelengths of the 1 m
  // wave) against the same design read as inches: the design's lengths
  // are floats (6e-8 relative), which moves R and X by far less than 1e-3
  // ohm and the gain by far less than 1e-4 dB.
  const YagiDesign d = fd::Nbs688(3, kMhz);
  WireLayout l =
      Layout({UniformWire(0.0, 0.0, 0.482, 0.00425), UniformWire(0.2, 0.0, 0.47, 0.00425),
              UniformWire(0.4, 0.0, 0.424, 0.00425)},
             {{.Wire = 1, .Volts = 1.0}});
  l.SegmentFreqMhz = d.FreqHigh;
  FullWaveModel m;
  const RadiationTables byHand = Solve(m, l);
  RadiationTables design;
  ASSERT_FALSE(m.Analyse(d, kMhz, {}, design));
  EXPECT_NEAR(byHand.FeedR, design.FeedR, 1e-3);
  EXPECT_NEAR(byHand.FeedX, design.FeedX, 1e-3);
  EXPECT_NEAR(byHand.ForwardGain, design.ForwardGain, 1e-4);
  EXPECT_NEAR(byHand.FrontBack, design.FrontBack, 1e-3);
}

TEST(WireLayout, TwoFedWiresAreReciprocal) {
  // Reciprocity of two unlike wires (one of stepped tubing, at another
  // height and place): the current in one per volt at the other is the
  // same both ways, and so the mutual impedance. Each way is a solution of
  // its own, held to the solver's residual check (1e-9 relative).
  Wire stepped;
  stepped.XM = 0.0;
  stepped.ZM = 0.0;
  stepped.TubeCount = 2;
  stepped.Tubes[0] = {.LengthM = 0.14, .RadiusM = 0.006};
  stepped.Tubes[1] = {.LengthM = 0.10, .RadiusM = 0.003};
  const WireLayout l =
      Layout({stepped, UniformWire(0.17, 0.06, 0.45, 0.002)}, {{.Wire = 0, .Volts = 1.0}});
  FullWaveModel m;
  const TwoPort p = Admittances(m, l);
  EXPECT_LE(std::abs(p.Y12 - p.Y21), 1e-9 * std::abs(p.Y12));
  EXPECT_LE(std::abs(p.Z12() - p.Z21()), 1e-9 * std::abs(p.Z12()));
  // The same two wires listed the other way round: the same two-port, the
  // physics computed in another order of the matrix (1e-9 relative).
  const WireLayout swapped = Layout({l.Wires[1], l.Wires[0]}, {{.Wire = 1, .Volts = 1.0}});
  const TwoPort q = Admittances(m, swapped);
  EXPECT_LE(std::abs(q.Y22 - p.Y11), 1e-9 * std::abs(p.Y11));
  EXPECT_LE(std::abs(q.Y11 - p.Y22), 1e-9 * std::abs(p.Y22));
  EXPECT_LE(std::abs(q.Y12 - p.Y21), 1e-9 * std::abs(p.Y21));
}

TEST(WireLayout, SideBySideDipolesHaveTheInducedEmfMutualImpedance) {
  // Two thin half-wave dipoles, both fed: their mutual impedance tends to
  // Carter's closed form as they thin. The closed form assumes sinusoidal
  // currents, which a wire approaches only as 1 / Omega, Omega = 2 ln(L /
  // a), about 32 at 1e-7 wavelength: some 73 / 32 = 2.3 ohm on each of the
  // two currents, so 4.5 ohm in all (measured worst 3.4 ohm, at 0.1
  // wavelength, where the wires are nearest); and the departure summed
  // over the spacings must shrink from wires of 1e-4 wavelength to them.
  // Apart along the boom or apart in height, the coupling is the same (it
  // depends on the distance between the axes only): to rounding, 1e-9
  // relative.
  FullWaveModel m;
  const auto departure = [&](double radiusWl, bool check) {
    double sum = 0.0;
    for (const double dWl : {0.1, 0.25, 0.5, 1.0}) {
      SCOPED_TRACE(testing::Message() << radiusWl << " wavelength thick, " << dWl << " apart");
      const WireLayout along =
          Layout({UniformWire(0.0, 0.0, 0.5, radiusWl), UniformWire(dWl, 0.0, 0.5, radiusWl)},
                 {{.Wire = 0, .Volts = 1.0}});
      const TwoPort p = Admittances(m, along);
      const Complex expected = CarterMutual(dWl);
      if (check) {
        EXPECT_NEAR(p.Z12().real(), expected.real(), 4.5);
        EXPECT_NEAR(p.Z12().imag(), expected.imag(), 4.5);
        const WireLayout above =
            Layout({UniformWire(0.0, 0.0, 0.5, radiusWl), UniformWire(0.0, dWl, 0.5, radiusWl)},
                   {{.Wire = 0, .Volts = 1.0}});
        const TwoPort q = Admittances(m, above);
        EXPECT_LE(std::abs(q.Z12() - p.Z12()), 1e-9 * std::abs(p.Z12()));
      }
      sum += std::abs(p.Z12() - expected);
    }
    return sum;
  };
  const double thin = departure(1e-7, true);
  const double thicker = departure(1e-4, false);
  EXPECT_LT(thin, thicker);
}

TEST(WireLayout, QuadratureFeedsAQuarterWaveApartGiveTheCardioid) {
  // Two thin half-wave dipoles a quarter wave apart along the boom, their
  // feed currents equal and the front one lagging by 90 degrees (the
  // voltages that give them are V = Z I from the two-port): in the H-plane
  // every wire is seen broadside, so the pattern is the array factor of
  // two sources, |cos(pi/4 (1 - cos psi))|: the forward field twice one
  // dipole's, -3.01 dB at the side, a null at the back. The closed form
  // takes the two wires' currents of one shape; the coupling changes each
  // wire's shape by terms of order 1 / Omega (King), Omega = 2 ln(L / a)
  // = 26 here, so the radiating moments' ratio departs from the feed
  // currents' by up to e = 1 / Omega, which moves a row at a (the field
  // over the forward one) by up to 20 log10(1 + e / a) dB (0.3 dB at 0 dB,
  // 2.9 dB at -20 dB; measured 0.05 and 0.7) and fills the null to no
  // less than 20 log10(2 / e) = 34 dB of F/B (measured 36). A feed of the
  // wrong wire or of the wrong phase fires the beam backwards.
  const WireLayout pair =
      Layout({UniformWire(0.0, 0.0, 0.5, 1e-6), UniformWire(0.25, 0.0, 0.5, 1e-6)},
             {{.Wire = 0, .Volts = 1.0}});
  const double kShapeDeparture = 1.0 / (2.0 * std::log(0.5 / 1e-6));
  FullWaveModel m;
  const TwoPort p = Admittances(m, pair);
  const Complex i1 = 1.0;
  const Complex i2(0.0, -1.0);
  WireLayout fed = pair;
  fed.Feeds = {{.Wire = 0, .Volts = p.Z11() * i1 + p.Z12() * i2},
               {.Wire = 1, .Volts = p.Z21() * i1 + p.Z22() * i2}};
  const RadiationTables r = Solve(m, fed);
  EXPECT_LE(std::abs(m.FeedCurrent(1) / m.FeedCurrent(0) - i2), 1e-6);
  for (int q = 0; q < kPatternDirections; ++q) {
    const double psi = q * kPi / 180.0;
    const double expected =
        20.0 * std::log10(std::fabs(std::cos(kPi / 4.0 * (1.0 - std::cos(psi)))));
    if (expected < -20.0) continue;
    const double tol = 20.0 * std::log10(1.0 + kShapeDeparture / std::pow(10.0, expected / 20.0));
    EXPECT_NEAR(-r.HPlaneDb[static_cast<std::size_t>(q)], expected, tol) << q << " degrees";
  }
  EXPECT_GT(r.FrontBack, 20.0 * std::log10(2.0 / kShapeDeparture));
}

TEST(WireLayout, ADipoleAndItsReversedImageAreTheDipoleOverPerfectGround) {
  // Image theory: a horizontal dipole h above a perfect ground is, above
  // the ground, the free-space pair of it and its image 2h below fed in
  // antiphase. The pair's feed impedance is the grounded dipole's, and its
  // field above the ground the grounded one's (both computed from the same
  // reactions in other matrices: 1e-6 ohm, 1e-9 relative); the pair takes
  // twice the power into the whole sphere, so its gain is 3.01 dB below
  // (float tables, 1e-4 dB).
  for (const double h : {0.15, 0.5, 1.1}) {
    SCOPED_TRACE(h);
    FullWaveModel grounded;
    FullWaveOptions o;
    o.Ground = GroundPlane{.Kind = GroundKind::Perfect, .HeightM = h};
    const WireLayout one = Layout({UniformWire(0.0, 0.0, 0.48, 0.002)}, {{.Wire = 0}});
    const RadiationTables g = Solve(grounded, one, o);
    FullWaveModel pairModel;
    const WireLayout pair =
        Layout({UniformWire(0.0, h, 0.48, 0.002), UniformWire(0.0, -h, 0.48, 0.002)},
               {{.Wire = 0, .Volts = 1.0}, {.Wire = 1, .Volts = -1.0}});
    const RadiationTables p = Solve(pairModel, pair);
    EXPECT_NEAR(g.FeedR, p.FeedR, 1e-4);
    EXPECT_NEAR(g.FeedX, p.FeedX, 1e-4);
    for (const auto& [theta, phi] : std::array<std::pair<double, double>, 4>{
             {{0.2, 0.0}, {0.9, 0.4}, {1.3, 2.0}, {0.6, 3.5}}}) {
      const FullWaveModel::FieldComponents above = grounded.FarFieldComponents(theta, phi);
      const Complex free = pairModel.FarField(theta, phi);
      // The free field is along the projection of y; its magnitude is that
      // of the grounded field's two components together.
      const double a = std::hypot(std::abs(above.Theta), std::abs(above.Phi));
      EXPECT_NEAR(a, std::abs(free), 1e-9 * std::abs(free)) << theta << "," << phi;
    }
    // The pair's forward gain against the grounded one's field the same way.
    const double forward = std::abs(pairModel.FarField(kPi / 2.0 - 0.4, 0.0));
    const double pairGain =
        10.0 * std::log10(forward * forward / (2.0 * kEtaOver4Pi * pairModel.InputPowerWatts()));
    const FullWaveModel::FieldComponents e = grounded.FarFieldComponents(kPi / 2.0 - 0.4, 0.0);
    const double groundGain = 10.0 * std::log10((std::norm(e.Theta) + std::norm(e.Phi)) /
                                                (2.0 * kEtaOver4Pi * grounded.InputPowerWatts()));
    EXPECT_NEAR(groundGain - pairGain, 10.0 * std::log10(2.0), 1e-7);
  }
}

// A ground model of the test's own, plugged in through the options: a
// perfect magnetic conductor, whose image of a horizontal current is the
// same current (not reversed), and which reflects the horizontal field
// with +1 and the vertical one with -1 (of the magnetic field, ground.h).
class MagneticGround final : public GroundCoupling {
 public:
  explicit MagneticGround(double heightM) : heightM_(heightM) {}
  bool Reflects() const override { return true; }
  double HeightM() const override { return heightM_; }
  GroundReflection Reflection(double) const override { return {1.0, -1.0}; }
  void FillSelf(const HalfWire& wire, double zM, double k, BlockRef out, BlockRef image,
                ReactionScratch& scratch) const override {
    SelfBlock(wire, k, out, scratch);
    MutualBlock(wire, wire, 2.0 * zM, k, 1.0, image, scratch);
    for (int j = 0; j < wire.Segments(); ++j) {
      for (int i = 0; i < wire.Segments(); ++i) out(i, j) += image(i, j);
    }
  }
  void FillPair(const HalfWire& test, const HalfWire& source, double dxM, double testZM,
                double sourceZM, double k, BlockRef out, ReactionScratch& scratch) const override {
    MutualBlockWithImage(test, source, std::hypot(dxM, sourceZM - testZM),
                         std::hypot(dxM, testZM + sourceZM), 1.0, k, out, scratch);
  }

 private:
  double heightM_;
};

TEST(WireLayout, AGroundModelOfTheCallersPlugsIn) {
  // Over the magnetic ground a dipole h up is, above the ground, the
  // free-space pair of it and its image fed in phase: the pair's feed
  // impedance and field are the grounded dipole's (1e-4 ohm in the float
  // tables, 1e-9 relative), with nothing of the model changed but the
  // ground handed in. The tables over ground come out too: the field of a
  // horizontal current over this ground is strongest along the horizon.
  for (const double h : {0.15, 0.6}) {
    SCOPED_TRACE(h);
    const MagneticGround ground(h);
    FullWaveOptions o;
    o.GroundModel = &ground;
    FullWaveModel grounded;
    const RadiationTables g =
        Solve(grounded, Layout({UniformWire(0.0, 0.0, 0.48, 0.002)}, {{.Wire = 0}}), o);
    FullWaveModel pairModel;
    const RadiationTables p = Solve(
        pairModel, Layout({UniformWire(0.0, h, 0.48, 0.002), UniformWire(0.0, -h, 0.48, 0.002)},
                          {{.Wire = 0, .Volts = 1.0}, {.Wire = 1, .Volts = 1.0}}));
    EXPECT_NEAR(g.FeedR, p.FeedR, 1e-4);
    EXPECT_NEAR(g.FeedX, p.FeedX, 1e-4);
    for (const auto& [theta, phi] :
         std::array<std::pair<double, double>, 3>{{{0.3, 0.0}, {1.0, 0.7}, {1.4, 2.6}}}) {
      const FullWaveModel::FieldComponents above = grounded.FarFieldComponents(theta, phi);
      const double free = std::abs(pairModel.FarField(theta, phi));
      EXPECT_NEAR(std::hypot(std::abs(above.Theta), std::abs(above.Phi)), free, 1e-9 * free);
    }
    ASSERT_TRUE(g.OverGround);
    EXPECT_LT(g.OverGround->TakeOffDeg, 1.0);
  }
}

TEST(WireLayout, AStackOverGroundHasTheCutsOfItsDirectFarField) {
  // Two 3-element beams stacked half a wavelength apart over average
  // ground: the cuts of the tables, formed per height (the ground's factor
  // no longer common to every wire), against FarFieldComponents, which sums
  // every node directly: within 0.01 dB (float tables), as for one beam.
  const YagiDesign d = fd::Example("3el-20m");
  const double f = fd::BandCentre(d);
  const double halfWaveM = 0.5 * 299.792458 / f;
  WireLayout stack = LayoutOf(d);
  const auto numel = stack.Wires.size();
  for (std::size_t e = 0; e < numel; ++e) {
    Wire upper = stack.Wires[e];
    stack.Wires[e].ZM = -0.5 * halfWaveM;
    upper.ZM = 0.5 * halfWaveM;
    stack.Wires.push_back(upper);
  }
  stack.Feeds.push_back({.Wire = stack.Feeds[0].Wire + static_cast<int>(numel), .Volts = 1.0});
  FullWaveOptions o;
  o.Ground = GroundPlane{
      .Kind = GroundKind::Real, .HeightM = 15.0, .Permittivity = 13.0, .ConductivitySm = 0.005};
  FullWaveModel m;
  RadiationTables r;
  ASSERT_FALSE(m.Analyse(stack, f, o, r));
  ASSERT_TRUE(r.OverGround);
  const GroundFigures& g = *r.OverGround;
  const double power = kEtaOver4Pi * 2.0 * m.InputPowerWatts();
  const auto dbi = [&](double theta, double phi) {
    const FullWaveModel::FieldComponents e = m.FarFieldComponents(theta, phi);
    return 10.0 * std::log10((std::norm(e.Theta) + std::norm(e.Phi)) / power);
  };
  const double takeOff = (90.0 - g.TakeOffDeg) * kPi / 180.0;
  for (int q = 1; q < 180; q += 7) {
    SCOPED_TRACE(q);
    const double theta = (90.0 - (q <= 90 ? q : 180 - q)) * kPi / 180.0;
    EXPECT_NEAR(g.ElevationDbi[static_cast<std::size_t>(q)], dbi(theta, q <= 90 ? 0.0 : kPi), 0.01);
    if (q != 90) {
      EXPECT_NEAR(g.AzimuthDbi[static_cast<std::size_t>(q)], dbi(takeOff, q * kPi / 180.0), 0.01);
    }
  }
  EXPECT_NEAR(g.GainDbi, dbi(takeOff, 0.0), 1e-6);
  // The stack's take-off angle is lower than one beam's at the stack's
  // mean height: the pair's own array factor narrows the lobe towards the
  // horizon.
  RadiationTables single;
  ASSERT_FALSE(m.Analyse(d, f, o, single));
  EXPECT_LT(g.TakeOffDeg, single.OverGround->TakeOffDeg);
}

}  // namespace
}  // namespace yagi
