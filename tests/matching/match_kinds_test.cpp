// The hairpin, the cable sections and the L network against independent
// truth: each against a case worked by hand, each designed for a spread of
// feeds presenting exactly the line's impedance at its design frequency
// (the circuit relation), and over the band against the same circuit
// written here a second way, as a cascade of ABCD (chain) matrices.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <numbers>

#include "matching/hairpin_network.h"
#include "matching/l_network.h"
#include "matching/line_sections.h"
#include "results/vswr.h"

namespace yagi {
namespace {

using C = std::complex<double>;
constexpr double kPi = std::numbers::pi;
const C kJ{0.0, 1.0};

// ---- the independent circuit: chain matrices -------------------------------

struct Abcd {
  C A{1.0}, B{0.0}, Cc{0.0}, D{1.0};
};
Abcd operator*(const Abcd& l, const Abcd& r) {
  return {l.A * r.A + l.B * r.Cc, l.A * r.B + l.B * r.D, l.Cc * r.A + l.D * r.Cc,
          l.Cc * r.B + l.D * r.D};
}
Abcd SeriesZ(C z) { return {1.0, z, 0.0, 1.0}; }
Abcd ShuntY(C y) { return {1.0, 0.0, y, 1.0}; }
Abcd Line(double zc, double theta) {
  return {std::cos(theta), kJ * zc * std::sin(theta), kJ * std::sin(theta) / zc, std::cos(theta)};
}
// The impedance at the input of `m` (the line's side) with `load` at its
// output (the feed's side).
C InputOf(const Abcd& m, C load) { return (m.A * load + m.B) / (m.Cc * load + m.D); }

double Omega(double freqMhz) { return 2.0 * kPi * freqMhz * 1e6; }
double WavelengthIn(double freqMhz) { return 299.792458 / freqMhz / 0.0254; }

// The relation at the design frequency: everything is double precision
// and closed form or bisected to the last bit, so the line sees its own
// impedance to 1e-9 of it (a few hundred roundings, far above 1e-13).
void ExpectLineImpedance(C seen, double z0) {
  EXPECT_NEAR(seen.real(), z0, 1e-9 * z0);
  EXPECT_NEAR(seen.imag(), 0.0, 1e-9 * z0);
}

// Over the band the two ways of writing the circuit agree to 1e-9 of the
// impedance: both are double precision, only the order of the arithmetic
// differs.
void ExpectSame(C network, C independent) {
  EXPECT_NEAR(std::abs(network - independent), 0.0, 1e-9 * std::abs(independent))
      << network << " against " << independent;
}

struct Feed {
  double R, X, Z0;
};
// Low and high resistances, both signs of reactance, 50 and 75 ohm lines.
constexpr Feed kFeeds[] = {{10.0, 0.0, 50.0},  {25.0, -25.0, 50.0}, {22.0, 14.0, 50.0},
                           {35.0, -5.0, 75.0}, {100.0, 0.0, 50.0},  {140.0, -60.0, 50.0},
                           {60.0, 30.0, 50.0}, {12.0, -40.0, 75.0}};
constexpr double kDesignMhz = 14.0;
constexpr double kBandMhz[] = {13.5, 14.0, 14.35, 15.0};

// A driven element of one tube each side: 200 in, 1 in across.
YagiDesign OneTubeDriven() {
  YagiDesign d;
  d.Numel = 1;
  d.Driven = 1;
  d.FreqLow = 13.9F;
  d.FreqHigh = 14.35F;
  d.MaxSeg(1) = 1;
  d.Seg(1, 1) = {1.0F, 200.0F};
  return d;
}

// The designed network as its kind, held (the design's variant is a
// temporary); a refusal fails the test.
template <class Network>
std::shared_ptr<const Network> As(
    const std::variant<std::shared_ptr<const MatchingNetwork>, MatchRefusalKind>& v) {
  const auto* n = std::get_if<std::shared_ptr<const MatchingNetwork>>(&v);
  if (n == nullptr) {
    ADD_FAILURE() << "refused";
    return nullptr;
  }
  auto held = std::dynamic_pointer_cast<const Network>(*n);
  EXPECT_NE(held, nullptr) << "another kind";
  return held;
}

// ---- the hairpin -----------------------------------------------------------

// 25 - j25 on 50 ohm already has Xc = -sqrt(25 x 25): no trim; XL = 25 x
// 50 / 25 = 50 ohm, 568.41 nH at 14 MHz; on a 1/4 in rod at 2 in the line
// is 119.917 acosh(8) = 332.01 ohm, so atan(50 / 332.01) = 0.14947 rad of
// a 843.061 in wavelength: 20.056 in. 25 - j10 needs 15 ohm more
// capacitance: Za = 120 (ln 800 - 1) = 682.15 ohm,
// cot(kh) = 0.08040, atan2(1, 0.08040 + 15 / 682.15) / k = 197.074 in, so
// 2.926 in off each side, 5.852 in overall.
TEST(HairpinTest, TheWorkedCase) {
  const YagiDesign d = OneTubeDriven();
  const HairpinDesigner designer(HairpinRod{0.25, 2.0});
  const auto h = As<HairpinNetwork>(designer.Design(d, {25.0F, -25.0F}, 14.0F, 50.0F));
  ASSERT_NE(h, nullptr);
  // The hand figures are given to 5 or 6 digits.
  EXPECT_NEAR(h->Design().HalfTrimInches, 0.0, 1e-9);
  EXPECT_NEAR(h->Design().ReactanceOhm, 50.0, 1e-9);
  EXPECT_NEAR(h->InductanceNh(), 568.41, 0.01);
  EXPECT_NEAR(TwoWireOhms(0.25, 2.0), 332.01, 0.01);
  EXPECT_NEAR(h->Design().LengthInches, 20.056, 0.001);
  const auto trimmed = As<HairpinNetwork>(designer.Design(d, {25.0F, -10.0F}, 14.0F, 50.0F));
  ASSERT_NE(trimmed, nullptr);
  EXPECT_NEAR(trimmed->Design().HalfTrimInches, 2.926, 0.001);
  EXPECT_NEAR(trimmed->Design().TargetXOhm, -25.0, 1e-9);
}

TEST(HairpinTest, MatchesAtItsFrequencyAndFollowsTheCircuitOverTheBand) {
  const YagiDesign d = OneTubeDriven();
  const ElementHalf e = DrivenHalf(d);
  const HairpinRod rod{0.25, 2.0};
  int hairpins = 0;
  for (const Feed& f : kFeeds) {
    SCOPED_TRACE(testing::Message() << f.R << " j" << f.X << " on " << f.Z0);
    const auto designed =
        HairpinDesigner(rod).Design(d, {static_cast<float>(f.R), static_cast<float>(f.X)},
                                    static_cast<float>(kDesignMhz), static_cast<float>(f.Z0));
    if (!(f.R < f.Z0)) {
      EXPECT_EQ(std::get<MatchRefusalKind>(designed), MatchRefusalKind::FeedAboveLine);
      continue;
    }
    if (f.X >= 0.0) {
      EXPECT_EQ(std::get<MatchRefusalKind>(designed), MatchRefusalKind::FeedNotCapacitive);
      continue;
    }
    // More capacitive than Xc = -sqrt(R (Z0 - R)): the element would have to
    // grow, which the trim does not do.
    if (f.X < -std::sqrt(f.R * (f.Z0 - f.R))) {
      EXPECT_EQ(std::get<MatchRefusalKind>(designed), MatchRefusalKind::FeedTooCapacitive);
      continue;
    }
    ++hairpins;
    const auto h = As<HairpinNetwork>(designed);
    ASSERT_NE(h, nullptr);
    const C feed{f.R, f.X};
    ExpectLineImpedance(h->Seen(feed, kDesignMhz), f.Z0);
    for (const double mhz : kBandMhz) {
      // The element a trim shorter: -Za cot(k (h - s)) in place of
      // -Za cot(kh); the hairpin a shorted air line across the terminals.
      const double k = 2.0 * kPi / WavelengthIn(mhz);
      const double za = 120.0 * (std::log(2.0 * 200.0 / 0.5) - 1.0);
      const double trim =
          za / std::tan(k * 200.0) - za / std::tan(k * (200.0 - h->Design().HalfTrimInches));
      const C stub = kJ * (376.730313668 / kPi * std::acosh(2.0 / 0.25)) *
                     std::tan(k * h->Design().LengthInches);
      ExpectSame(h->Seen(feed, mhz), InputOf(ShuntY(1.0 / stub) * SeriesZ(kJ * trim), feed));
    }
    EXPECT_NEAR(e.HalfInches, 200.0, 0.0);
  }
  // 25 - j25 and 35 - j5 on 75: capacitive enough, below the line.
  EXPECT_EQ(hairpins, 2);
}

// An inductive feed is refused with the shortening that would make it
// capacitive enough: the trim that takes 25 + j14 to -j25, 39 ohm, is the
// one the design itself applies to a capacitive feed needing as much.
TEST(HairpinTest, AnInductiveFeedIsRefusedWithItsShortening) {
  const YagiDesign d = OneTubeDriven();
  const HairpinDesigner designer(HairpinRod{});
  const auto refusal = designer.ShorteningInches(d, {25.0F, 14.0F}, 14.0F, 50.0F);
  ASSERT_TRUE(refusal.has_value());
  const auto trim = TrimForReactance(DrivenHalf(d), -39.0, 14.0);
  ASSERT_TRUE(trim.has_value());
  EXPECT_NEAR(*refusal, 2.0 * *trim, 1e-9);
  // About 5 ohm an inch of each half near resonance (Za k / sin^2(kh)).
  EXPECT_GT(*refusal, 2.0 * 39.0 / 6.0);
  EXPECT_LT(*refusal, 2.0 * 39.0 / 4.0);
  // A feed capacitive enough, or one above the line, gives no such figure.
  EXPECT_FALSE(designer.ShorteningInches(d, {25.0F, -14.0F}, 14.0F, 50.0F).has_value());
  EXPECT_FALSE(designer.ShorteningInches(d, {60.0F, 14.0F}, 14.0F, 50.0F).has_value());
  // One more capacitive than -j25 is refused with the lengthening that
  // takes 25 - j40 to it, the trim of +15 ohm, as a negative shortening.
  EXPECT_EQ(std::get<MatchRefusalKind>(designer.Design(d, {25.0F, -40.0F}, 14.0F, 50.0F)),
            MatchRefusalKind::FeedTooCapacitive);
  const auto longer = designer.ShorteningInches(d, {25.0F, -40.0F}, 14.0F, 50.0F);
  ASSERT_TRUE(longer.has_value());
  EXPECT_NEAR(*longer, 2.0 * *TrimForReactance(DrivenHalf(d), 15.0, 14.0), 1e-9);
  EXPECT_LT(*longer, 0.0);
}

// ---- the quarter-wave transformer ------------------------------------------

// 100 ohm on 50: sqrt(5000) = 70.711 ohm, a quarter of 843.061 in at VF
// 0.66: 139.105 in. The nearest standard cable is 75 ohm: 75^2 / 100 =
// 56.25 ohm, SWR 1.125.
TEST(QuarterWaveTest, TheWorkedCase) {
  const YagiDesign d;
  const auto q = As<QuarterWaveNetwork>(
      QuarterWaveDesigner(std::nullopt, 0.66).Design(d, {100.0F, 0.0F}, 14.0F, 50.0F));
  ASSERT_NE(q, nullptr);
  EXPECT_NEAR(q->Design().LineOhm, 70.711, 0.001);
  EXPECT_NEAR(q->Design().ThetaRad, kPi / 2.0, 1e-12);
  EXPECT_NEAR(q->LengthInches(), 139.105, 0.001);
  EXPECT_EQ(q->Design().NearestOhm, 75.0);
  // LineVswr is 32-bit: 1e-6.
  EXPECT_NEAR(q->Design().NearestSwr, 1.125, 1e-6);
  // A cable of one's own: a quarter wave of it, and the SWR it leaves.
  const auto own = As<QuarterWaveNetwork>(
      QuarterWaveDesigner(75.0, 0.82).Design(d, {100.0F, 0.0F}, 14.0F, 50.0F));
  ASSERT_NE(own, nullptr);
  EXPECT_NEAR(own->LengthInches(), 843.0609 / 4.0 * 0.82, 0.001);
  const C seen = own->Seen({100.0, 0.0}, 14.0);
  EXPECT_NEAR(seen.real(), 56.25, 1e-9);
  EXPECT_NEAR(seen.imag(), 0.0, 1e-9);
  // 10 + j40 on 50: X^2 = 1600 above R (Z0 - R) = 400, no section matches;
  // a 50 ohm cable of one's own is still a quarter wave, 50^2 / (10 + j40)
  // = 14.706 - j58.824 ohm, with no matching cable to name.
  const auto none = As<QuarterWaveNetwork>(
      QuarterWaveDesigner(50.0, 0.66).Design(d, {10.0F, 40.0F}, 14.0F, 50.0F));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->Design().IdealOhm, 0.0);
  EXPECT_EQ(none->Parts().size(), 5U);
  const C quarter = none->Seen({10.0, 40.0}, 14.0);
  EXPECT_NEAR(quarter.real(), 14.706, 0.001);
  EXPECT_NEAR(quarter.imag(), -58.824, 0.001);
  EXPECT_EQ(std::get<MatchRefusalKind>(
                QuarterWaveDesigner(std::nullopt, 0.66).Design(d, {10.0F, 40.0F}, 14.0F, 50.0F)),
            MatchRefusalKind::NoSectionForFeed);
}

TEST(QuarterWaveTest, MatchesAtItsFrequencyAndFollowsTheCircuitOverTheBand) {
  const YagiDesign d;
  for (const Feed& f : kFeeds) {
    SCOPED_TRACE(testing::Message() << f.R << " j" << f.X << " on " << f.Z0);
    const C feed{f.R, f.X};
    const auto designed = QuarterWaveDesigner(std::nullopt, 0.66)
                              .Design(d, {static_cast<float>(f.R), static_cast<float>(f.X)},
                                      static_cast<float>(kDesignMhz), static_cast<float>(f.Z0));
    // Below the line a single section reaches Z0 only while X^2 < R (Z0 - R).
    if (f.R < f.Z0 && f.X * f.X >= f.R * (f.Z0 - f.R)) {
      EXPECT_EQ(std::get<MatchRefusalKind>(designed), MatchRefusalKind::NoSectionForFeed);
      continue;
    }
    const auto q = As<QuarterWaveNetwork>(designed);
    ASSERT_NE(q, nullptr);
    ExpectLineImpedance(q->Seen(feed, kDesignMhz), f.Z0);
    for (const double mhz : kBandMhz) {
      const double theta = q->Design().ThetaRad * mhz / kDesignMhz;
      ExpectSame(q->Seen(feed, mhz), InputOf(Line(q->Design().LineOhm, theta), feed));
    }
  }
}

// ---- the series section ----------------------------------------------------

// Regier's match of 75 ohm to 50 ohm with a 50 ohm piece at the load and a
// 75 ohm piece at the line: both atan(sqrt(1 / (n + 1 + 1/n))) long, n =
// 1.5: 29.334 degrees (0.0815 wavelength), 68.74 in at VF 1 and 14 MHz.
TEST(SeriesSectionTest, TheWorkedCase) {
  const YagiDesign d;
  const auto s = As<SeriesSectionNetwork>(
      SeriesSectionDesigner(75.0, 50.0, 1.0).Design(d, {75.0F, 0.0F}, 14.0F, 50.0F));
  ASSERT_NE(s, nullptr);
  // The worked angle is given to 0.001 degree.
  EXPECT_NEAR(s->Design().LineSideThetaRad * 180.0 / kPi, 29.334, 0.001);
  EXPECT_NEAR(s->Design().FeedSideThetaRad * 180.0 / kPi, 29.334, 0.001);
  EXPECT_NEAR(CableInches(s->Design().LineSideThetaRad, 1.0, 14.0), 68.70, 0.01);
}

TEST(SeriesSectionTest, MatchesAtItsFrequencyAndFollowsTheCircuitOverTheBand) {
  const YagiDesign d;
  // Cables of the line's impedance and another.
  constexpr std::array<double, 3> kOther = {75.0, 93.0, 25.0};
  int matched = 0;
  for (const Feed& f : kFeeds) {
    for (const double other : kOther) {
      SCOPED_TRACE(testing::Message() << f.R << " j" << f.X << " on " << f.Z0 << ", " << other);
      const C feed{f.R, f.X};
      const auto designed = SeriesSectionDesigner(other, f.Z0, 0.66)
                                .Design(d, {static_cast<float>(f.R), static_cast<float>(f.X)},
                                        static_cast<float>(kDesignMhz), static_cast<float>(f.Z0));
      if (std::holds_alternative<MatchRefusalKind>(designed)) {
        // Refused only where no point of the feed's circle about Z0 has the
        // reflection Z0 has about the other cable: checked on a fine scan.
        const double wanted = std::abs((f.Z0 - other) / (f.Z0 + other));
        double closest = 1e9;
        for (int i = 0; i < 36000; ++i) {
          const C m = InputOf(Line(f.Z0, kPi * i / 36000.0), feed);
          closest = std::min(closest, std::abs(std::abs((m - other) / (m + other)) - wanted));
        }
        EXPECT_GT(closest, 1e-6);
        continue;
      }
      ++matched;
      const auto s = As<SeriesSectionNetwork>(designed);
      ASSERT_NE(s, nullptr);
      ExpectLineImpedance(s->Seen(feed, kDesignMhz), f.Z0);
      for (const double mhz : kBandMhz) {
        const double scale = mhz / kDesignMhz;
        const Abcd m = Line(other, s->Design().LineSideThetaRad * scale) *
                       Line(f.Z0, s->Design().FeedSideThetaRad * scale);
        ExpectSame(s->Seen(feed, mhz), InputOf(m, feed));
      }
    }
  }
  // Two cables of ratio n reach feeds of SWR up to n^2 about the line:
  // most of the table, not all of it.
  EXPECT_GE(matched, 12);
  EXPECT_LT(matched, 24);
}

// ---- the L network ---------------------------------------------------------

// 10 ohm on 50: X = +-sqrt(10 x 40) = +-20 ohm in series at the feed, B =
// +-sqrt(40 / 10) / 50 = 0.04 S across the line: 227.36 nH and 454.73 pF
// (solution 1), 568.41 pF and 284.21 nH (solution 2) at 14 MHz, Q 2 each.
TEST(LNetworkTest, TheWorkedCase) {
  const auto solutions = LSolutionsFor({10.0, 0.0}, 50.0);
  ASSERT_TRUE(solutions.has_value());
  const double w = Omega(14.0);
  EXPECT_TRUE((*solutions)[0].SeriesAtFeed);
  EXPECT_NEAR((*solutions)[0].SeriesOhm, 20.0, 1e-12);
  EXPECT_NEAR((*solutions)[0].ShuntSiemens, 0.04, 1e-15);
  EXPECT_NEAR((*solutions)[1].SeriesOhm, -20.0, 1e-12);
  EXPECT_NEAR((*solutions)[1].ShuntSiemens, -0.04, 1e-15);
  EXPECT_NEAR(20.0 / w * 1e9, 227.36, 0.01);
  EXPECT_NEAR(0.04 / w * 1e12, 454.73, 0.01);
  for (const LSolution& s : *solutions) EXPECT_NEAR(s.JunctionQ, 2.0, 1e-12);

  const YagiDesign d;
  const auto l = As<LNetwork>(LNetworkDesigner(1).Design(d, {10.0F, 0.0F}, 14.0F, 50.0F));
  ASSERT_NE(l, nullptr);
  const std::vector<MatchPart> parts = l->Parts();
  const auto value = [&](const std::string& key) {
    for (const MatchPart& p : parts)
      if (p.Key == key) return p.Value;
    ADD_FAILURE() << "no part " << key;
    return 0.0;
  };
  EXPECT_NEAR(value("first_series_nh"), 227.36, 0.01);
  EXPECT_NEAR(value("first_shunt_pf"), 454.73, 0.01);
  EXPECT_NEAR(value("second_series_pf"), 568.41, 0.01);
  EXPECT_NEAR(value("second_shunt_nh"), 284.21, 0.01);
}

TEST(LNetworkTest, BothSolutionsMatchAndFollowTheCircuitOverTheBand) {
  const YagiDesign d;
  for (const Feed& f : kFeeds) {
    for (const int solution : {1, 2}) {
      SCOPED_TRACE(testing::Message() << f.R << " j" << f.X << " on " << f.Z0 << ", " << solution);
      const C feed{f.R, f.X};
      const auto l = As<LNetwork>(LNetworkDesigner(solution).Design(
          d, {static_cast<float>(f.R), static_cast<float>(f.X)}, static_cast<float>(kDesignMhz),
          static_cast<float>(f.Z0)));
      ASSERT_NE(l, nullptr);
      ExpectLineImpedance(l->Seen(feed, kDesignMhz), f.Z0);
      const LSolution& s = l->Design().Solutions[static_cast<std::size_t>(solution - 1)];
      // The parts as an inductance or a capacitance, their reactance
      // recomputed at each frequency from it.
      const double w0 = Omega(kDesignMhz);
      for (const double mhz : kBandMhz) {
        const double w = Omega(mhz);
        const C series = s.SeriesOhm >= 0.0 ? kJ * w * (s.SeriesOhm / w0)
                                            : 1.0 / (kJ * w * (-1.0 / (w0 * s.SeriesOhm)));
        const C shunt = s.ShuntSiemens >= 0.0 ? kJ * w * (s.ShuntSiemens / w0)
                                              : 1.0 / (kJ * w * (-1.0 / (w0 * s.ShuntSiemens)));
        const Abcd m =
            s.SeriesAtFeed ? ShuntY(shunt) * SeriesZ(series) : SeriesZ(series) * ShuntY(shunt);
        ExpectSame(l->Seen(feed, mhz), InputOf(m, feed));
      }
    }
  }
}

// Through the float seam every kind gives SWR 1.000 at its design
// frequency, as the tables show it.
TEST(MatchKindsTest, TheTablesSwrIsOneAtTheDesignFrequency) {
  const YagiDesign d = OneTubeDriven();
  const Impedance feed{22.0F, -18.0F};
  const std::shared_ptr<const MatchDesigner> designers[] = {
      std::make_shared<HairpinDesigner>(HairpinRod{}),
      std::make_shared<QuarterWaveDesigner>(std::nullopt, 0.66),
      std::make_shared<SeriesSectionDesigner>(93.0, 50.0, 0.66),
      std::make_shared<LNetworkDesigner>(2)};
  for (const auto& designer : designers) {
    SCOPED_TRACE(designer->Words());
    const auto designed = designer->Design(d, feed, 14.0F, 50.0F);
    const auto* n = std::get_if<std::shared_ptr<const MatchingNetwork>>(&designed);
    ASSERT_NE(n, nullptr);
    Impedance z = feed;
    // The seam's 32-bit impedance: well under 1.0005 (shown as 1.000).
    EXPECT_LT(SwrThrough(**n, z, 14.0F, 50.0F), 1.0005F);
  }
}

}  // namespace
}  // namespace yagi
