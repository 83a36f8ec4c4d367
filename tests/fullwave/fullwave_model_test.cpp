// The full-wave model against closed forms, published dipole figures and
// physical laws: its refusals, the half-wave dipole, reciprocity, symmetry
// under exchanging elements, energy conservation, the far field against the
// tables, and convergence on the example designs.
#include "fullwave/fullwave_model.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <string>

#include "fullwave/pws_reaction.h"
#include "fullwave/wire_layout.h"
#include "fullwave_designs.h"
#include "results/beam_figures.h"

namespace yagi {
namespace {

using Complex = std::complex<double>;
namespace fd = fullwave_designs;
constexpr double kPi = std::numbers::pi;

// A one-element dipole of full length lengthWl and radius radiusWl at the
// frequency whose wavelength is 400 inches.
constexpr double kDipoleWaveInches = 400.0;
const double kDipoleMhz = fd::kWaveLenInchMhzExact / kDipoleWaveInches;

YagiDesign Dipole(double lengthWl, double radiusWl) {
  YagiDesign d;
  d.Numel = 1;
  d.Driven = 1;
  d.FreqLow = static_cast<float>(kDipoleMhz);
  d.FreqHigh = static_cast<float>(kDipoleMhz);
  d.MaxSeg(1) = 1;
  d.Seg(1, 1).SegLen = static_cast<float>(0.5 * lengthWl * kDipoleWaveInches);
  d.Seg(1, 1).SegDia = static_cast<float>(2.0 * radiusWl * kDipoleWaveInches);
  return d;
}

RadiationTables Solve(FullWaveModel& m, const YagiDesign& d, double freqMhz,
                      FullWaveOptions o = {}) {
  RadiationTables r;
  const auto refused = m.Analyse(d, freqMhz, o, r);
  EXPECT_FALSE(refused.has_value()) << (refused ? static_cast<int>(refused->Kind) : -1);
  return r;
}

TEST(FullWaveRefusals, EachScreenNamesWhatIsWrong) {
  using K = RefusalKind;
  const YagiDesign good = fd::Example("3el-20m");
  struct Case {
    const char* What;
    void (*Change)(YagiDesign&, double&, FullWaveOptions&);
    Refusal Expected;
  };
  const Case cases[] = {
      {"frequency 0",
       [](YagiDesign&, double& f, FullWaveOptions&) { f = 0.0; },
       {.Kind = K::FrequencyNotPositive}},
      {"frequency NaN",
       [](YagiDesign&, double& f, FullWaveOptions&) { f = std::nan(""); },
       {.Kind = K::FrequencyNotPositive}},
      {"no elements",
       [](YagiDesign& d, double&, FullWaveOptions&) { d.Numel = 0; },
       {.Kind = K::NoElements}},
      {"driven outside",
       [](YagiDesign& d, double&, FullWaveOptions&) { d.Driven = 4; },
       {.Kind = K::DrivenOutsideDesign, .Limit = 3}},
      {"no tubes",
       [](YagiDesign& d, double&, FullWaveOptions&) { d.MaxSeg(2) = 0; },
       {.Kind = K::NoTubeSegments, .Element = 2}},
      {"tube of no length",
       [](YagiDesign& d, double&, FullWaveOptions&) { d.Seg(3, 2).SegLen = 0; },
       {.Kind = K::SegmentLengthNotPositive, .Element = 3}},
      {"tube of no diameter",
       [](YagiDesign& d, double&, FullWaveOptions&) { d.Seg(1, 4).SegDia = -1; },
       {.Kind = K::SegmentDiameterNotPositive, .Element = 1}},
      {"spacing 0",
       [](YagiDesign& d, double&, FullWaveOptions&) { d.ElSpace(2) = 0; },
       {.Kind = K::SpacingNotPositive, .Element = 2, .Other = 3}},
      {"tubes touch",
       [](YagiDesign& d, double&, FullWaveOptions&) { d.ElSpace(1) = 1.0F; },
       {.Kind = K::TubesTouch, .Element = 1, .Other = 2}},
      {"segments asked for out of range",
       [](YagiDesign&, double&, FullWaveOptions& o) { o.SegmentsPerHalfWave = -1; },
       {.Kind = K::FullWaveSegmentsOutOfRange, .Limit = kMaxSegmentsPerHalfWave}},
      // A 1.25 inch tube 1 inch long is thicker than its one segment is long.
      {"tube thicker than its segments",
       [](YagiDesign& d, double&, FullWaveOptions&) { d.Seg(2, 1).SegLen = 1.0F; },
       {.Kind = K::FullWaveTubeTooThick, .Element = 2, .Other = 1}},
      // 50 thin half-wave elements at 200 segments per half wave: 5000.
      {"too many currents",
       [](YagiDesign& d, double& f, FullWaveOptions& o) {
         d = fd::UniformBeam("thin", 14.2, 1e-5, std::vector<double>(50, 0.5),
                             std::vector<double>(49, 0.2), 2);
         f = 14.2;
         o.SegmentsPerHalfWave = kMaxSegmentsPerHalfWave;
       },
       {.Kind = K::FullWaveTooManyUnknowns, .Limit = kMaxFullWaveUnknowns}},
  };
  FullWaveModel m;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    YagiDesign d = good;
    double f = 14.2;
    FullWaveOptions o;
    c.Change(d, f, o);
    RadiationTables r;
    r.ForwardGain = 123.0F;
    const auto refused = m.Analyse(d, f, o, r);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(*refused, c.Expected);
    EXPECT_EQ(r.ForwardGain, 123.0F);  // the tables are left as they were
  }
  // More elements than the model was made for.
  FullWaveModel small(2);
  RadiationTables r;
  EXPECT_EQ(small.Analyse(good, 14.2, {}, r), (Refusal{.Kind = K::TooManyElements, .Limit = 2}));
}

TEST(FullWaveDipole, ThinHalfWaveTendsToTheInducedEmfImpedance) {
  // A thin exact half wave tends to 73.13 + j42.54 ohm (Carter's induced EMF,
  // eta = 120 pi; 73.08 + j42.52 with mu0 c) as the wire thins, the
  // departure falling like 1 / Omega, Omega = 2 ln(length / radius) (King's
  // second-order theory). At radius 1e-7 wavelength Omega is 32 and the
  // departure some 3 ohm in R and 1.5 ohm in X; it must shrink at every
  // step of thinning.
  const Complex carter = Complex(73.13, 42.54) * (kEtaOver4Pi / 30.0);
  double previous = 1e9;
  FullWaveModel m;
  for (const double radiusWl : {1e-3, 1e-4, 1e-5, 1e-6, 1e-7}) {
    SCOPED_TRACE(radiusWl);
    const RadiationTables r = Solve(m, Dipole(0.5, radiusWl), kDipoleMhz);
    const double departure = std::abs(Complex(r.FeedR, r.FeedX) - carter);
    EXPECT_LT(departure, previous);
    previous = departure;
  }
  const RadiationTables r = Solve(m, Dipole(0.5, 1e-7), kDipoleMhz);
  EXPECT_NEAR(r.FeedR, carter.real(), 3.5);
  EXPECT_NEAR(r.FeedX, carter.imag(), 2.0);
  // The gain of a half-wave dipole, 2.15 dBi, to its printed 0.01 dB (the
  // current shape of a thin wire barely moves it).
  EXPECT_NEAR(r.ForwardGain, 2.15, 0.01);
}

TEST(FullWaveDipole, ResonatesAtThePublishedShortenedLength) {
  // A dipole of radius 0.001 wavelength (length to diameter about 240)
  // resonates at 0.47 to 0.48 wavelength (Balanis, Kraus: a few percent
  // short of a half wave) with a radiation resistance near 70 ohm (Kraus
  // gives 65 to 70 for usual thicknesses; 72 at infinite thinness).
  FullWaveModel m;
  double lo = 0.44;
  double hi = 0.50;
  for (int step = 0; step < 30; ++step) {
    const double mid = 0.5 * (lo + hi);
    (Solve(m, Dipole(mid, 1e-3), kDipoleMhz).FeedX > 0.0F ? hi : lo) = mid;
  }
  EXPECT_GE(lo, 0.47);
  EXPECT_LE(lo, 0.48);
  EXPECT_NEAR(Solve(m, Dipole(lo, 1e-3), kDipoleMhz).FeedR, 69.0, 4.0);
}

TEST(FullWaveReciprocity, ImpedanceMatrixIsSymmetric) {
  // The blocks between elements are filled once and mirrored (their
  // reciprocity is tested on the fill routine itself); each element's own
  // block is computed whole, so its symmetry checks the fill: to 1e-12 of
  // the block's largest entry, the rounding of double sums whose terms
  // reach that size (the smallest entries are differences of such terms).
  FullWaveModel m;
  Solve(m, fd::Example("3el-20m"), 14.17);
  int first = 0;
  for (int e = 1; e <= 3; ++e) {
    const int n = m.SegmentsOnHalf(e);
    double largest = 0.0;
    for (int i = first; i < first + n; ++i) {
      for (int j = first; j < first + n; ++j)
        largest = std::max(largest, std::abs(m.Impedance(i, j)));
    }
    for (int i = first; i < first + n; ++i) {
      for (int j = first; j < i; ++j) {
        EXPECT_LE(std::abs(m.Impedance(i, j) - m.Impedance(j, i)), 1e-12 * largest)
            << i << "," << j;
      }
    }
    first += n;
  }
}

TEST(FullWaveSymmetry, ExchangingTwoIdenticalElementsMirrorsTheFigures) {
  // Two identical elements, fed first at one, then at the other: the same
  // feed impedance, and the H-plane pattern of one the mirror image of the
  // other's (the direction psi of one is 180 - psi of the other). Both are
  // the same physics computed with the elements in the other order of the
  // matrix: 1e-4 dB and 1e-4 ohm, what the 32-bit tables hold.
  YagiDesign a = fd::UniformBeam("pair", 144.0, 0.004, {0.47, 0.47}, {0.2}, 1);
  YagiDesign b = a;
  b.Driven = 2;
  FullWaveModel m;
  const RadiationTables ra = Solve(m, a, 144.0);
  const RadiationTables rb = Solve(m, b, 144.0);
  EXPECT_NEAR(ra.FeedR, rb.FeedR, 1e-4);
  EXPECT_NEAR(ra.FeedX, rb.FeedX, 1e-4);
  for (int q = 1; q < kPatternDirections; ++q) {
    // Index q is q degrees from forward; 180 - q from forward is the
    // mirror, held at index 180 - q.
    const double da = 20.0 * std::log10(ra.HField[static_cast<std::size_t>(q)]);
    const double db = 20.0 * std::log10(rb.HField[static_cast<std::size_t>(180 - q)]);
    EXPECT_NEAR(da, db, 1e-4) << q;
  }
}

// The power radiated: |E r|^2 / 2 eta over the sphere, 96-point Gauss-
// Legendre in cos theta (computed by Newton's iteration) times 192 points
// in phi (the trapezoid rule, spectrally accurate for a periodic integrand).
double RadiatedPower(const FullWaveModel& m) {
  constexpr int kTheta = 96;
  constexpr int kPhi = 192;
  double sum = 0.0;
  for (int i = 1; i <= kTheta; ++i) {
    double x = std::cos(kPi * (i - 0.25) / (kTheta + 0.5));
    double dp = 0.0;
    for (int it = 0; it < 100; ++it) {
      double p0 = 1.0;
      double p1 = x;
      for (int n = 2; n <= kTheta; ++n) {
        const double p2 = ((2.0 * n - 1.0) * x * p1 - (n - 1.0) * p0) / n;
        p0 = p1;
        p1 = p2;
      }
      dp = kTheta * (x * p1 - p0) / (x * x - 1.0);
      const double dx = p1 / dp;
      x -= dx;
      if (std::fabs(dx) < 1e-16) break;
    }
    const double weight = 2.0 / ((1.0 - x * x) * dp * dp);
    const double theta = std::acos(x);
    for (int j = 0; j < kPhi; ++j) {
      sum += weight * std::norm(m.FarField(theta, 2.0 * kPi * j / kPhi)) * (2.0 * kPi / kPhi);
    }
  }
  return sum / (2.0 * 4.0 * kPi * kEtaOver4Pi);
}

TEST(FullWaveEnergy, FieldOverTheSphereCarriesTheFeedPower) {
  // Lossless wires radiate all the power the feed takes: the gain from the
  // far field integrated over the sphere equals the gain from the feed
  // power within 0.5 % (the quadrature resolves a 20 dBi beam to far
  // better; what remains is the reduced kernel's (ka)^2).
  struct Case {
    const char* Name;
    YagiDesign Design;
    double FreqMhz;
  };
  const Case cases[] = {
      {"dipole", Dipole(0.47, 1e-3), kDipoleMhz},
      {"3el-20m", fd::Example("3el-20m"), 14.0},
      {"two-element-test", fd::Example("two-element-test"), 14.35},
      {"8el-2m", fd::Example("8el-2m"), 145.0},
      {"NBS 12 el", fd::Nbs688(12, 432.0), 432.0},
      {"50el-70cm", fd::Example("50el-70cm"), 432.0},
  };
  FullWaveModel m;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Solve(m, c.Design, c.FreqMhz);
    const double feedPower = m.InputPowerWatts();
    const double ratio = RadiatedPower(m) / feedPower;
    EXPECT_NEAR(ratio, 1.0, 0.005);
    std::printf("ENERGY %-18s radiated / feed power %.7f\n", c.Name, ratio);
  }
}

TEST(FullWaveEnergy, SeveralFeedsRadiateThePowerTheyTakeTogether) {
  // A layout of three wires, two fed with voltages of their own amplitude
  // and phase: the power over the sphere is the sum of 0.5 Re(V I*) over
  // both feeds (0.5 %, as above).
  WireLayout l;
  l.Wires = {UniformWire(0.0, 0.0, 0.48, 0.003), UniformWire(0.21, 0.05, 0.46, 0.002),
             UniformWire(0.45, 0.0, 0.44, 0.002)};
  l.Feeds = {{.Wire = 0, .Volts = 1.0}, {.Wire = 2, .Volts = std::polar(0.7, 2.1)}};
  FullWaveModel m;
  RadiationTables r;
  ASSERT_FALSE(m.Analyse(l, 299.792458, {}, r).has_value());
  const double ratio = RadiatedPower(m) / m.InputPowerWatts();
  EXPECT_NEAR(ratio, 1.0, 0.005);
  std::printf("ENERGY two feeds          radiated / feed power %.7f\n", ratio);
}

TEST(FullWaveFarField, AgreesWithThePrincipalPlaneTables) {
  // The tables and FarField are two evaluations of one radiation integral:
  // H-plane psi at (theta 90 - psi, phi 0), E-plane psi at (theta 90, phi
  // psi). The tables are floats: 1e-6 relative.
  FullWaveModel m;
  const RadiationTables r = Solve(m, fd::Example("5el-10m"), 28.25);
  for (int q = 0; q < kPatternDirections; q += 7) {
    SCOPED_TRACE(q);
    const double psi = q * kPi / 180.0;
    const double h = std::abs(m.FarField(kPi / 2.0 - psi, 0.0));
    EXPECT_NEAR(r.HField[static_cast<std::size_t>(q)] / h, 1.0, 1e-6);
    if (q != 90) {
      const double e = std::abs(m.FarField(kPi / 2.0, psi));
      EXPECT_NEAR(r.EField[static_cast<std::size_t>(q)] / e, 1.0, 1e-6);
    }
  }
  // And the gain in the tables is the feed-power gain of the forward field.
  const double forward = std::abs(m.FarField(kPi / 2.0, 0.0));
  const double gain = forward * forward / (2.0 * kEtaOver4Pi * m.InputPowerWatts());
  EXPECT_NEAR(r.ForwardGain, 10.0 * std::log10(gain), 1e-4);
  // The beam figures of the results layer work on these tables as they are.
  EXPECT_TRUE(Beamwidth(r.EPlaneDb).has_value());
  EXPECT_TRUE(Beamwidth(r.HPlaneDb).has_value());
  EXPECT_GT(FrontRear(r), 0.0);
}

TEST(FullWaveConvergence, DoublingTheSegmentsLeavesTheExamplesFigures) {
  // Converged by construction: the automatic segmentation against twice as
  // many segments per half wavelength, at the band centre of every example.
  // The limits are those the model promises: 0.01 dB of gain, 0.1 dB of
  // F/B, 0.2 ohm of R and X.
  for (const char* name : {"3el-20m", "5el-10m", "8el-2m", "50el-70cm", "two-element-test"}) {
    SCOPED_TRACE(name);
    const YagiDesign d = fd::Example(name);
    const double f = fd::BandCentre(d);
    FullWaveModel m;
    const RadiationTables automatic = Solve(m, d, f);
    FullWaveOptions twice;
    twice.SegmentsPerHalfWave = 2 * kAutoSegmentsPerHalfWave;
    const RadiationTables doubled = Solve(m, d, f, twice);
    EXPECT_NEAR(automatic.ForwardGain, doubled.ForwardGain, 0.01);
    EXPECT_NEAR(automatic.FrontBack, doubled.FrontBack, 0.1);
    EXPECT_NEAR(automatic.FeedR, doubled.FeedR, 0.2);
    EXPECT_NEAR(automatic.FeedX, doubled.FeedX, 0.2);
  }
}

}  // namespace
}  // namespace yagi
