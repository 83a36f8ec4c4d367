// The matching seam against independent truth: a network that leaves the feed
// alone gives the bare SWR, one that presents exactly the line's impedance
// gives 1, the gamma network's impedance against the complex-arithmetic
// closed form of its circuit, and a network that cannot be evaluated
// reflects everything.
#include "matching/matching_network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "matching/gamma_network.h"
#include "results/beam_figures.h"
#include "results/vswr.h"

namespace yagi {
namespace {

// Passes the feed impedance through unchanged.
class IdentityNetwork final : public MatchingNetwork {
 public:
  std::string_view Key() const override { return "identity"; }
  std::string_view Words() const override { return "straight connection"; }
  MatchedFeed Through(Impedance feed, float, float) const override { return {feed, feed}; }
  std::vector<MatchPart> Parts() const override { return {}; }
};

// A lossless network designed for every feed: the line sees its own
// impedance, whatever is behind it.
class PerfectNetwork final : public MatchingNetwork {
 public:
  std::string_view Key() const override { return "perfect"; }
  std::string_view Words() const override { return "perfect match"; }
  MatchedFeed Through(Impedance feed, float, float z0Ohm) const override {
    return {feed, Impedance{z0Ohm, 0.0F}};
  }
  std::vector<MatchPart> Parts() const override { return {}; }
};

struct Feed {
  float R, X, Z0;
};

// Loads from matched to badly mismatched, both signs of reactance, 50 and 75
// ohm lines.
constexpr Feed kFeeds[] = {{50.0F, 0.0F, 50.0F},     {25.0F, 0.0F, 50.0F},   {100.0F, 0.0F, 50.0F},
                           {50.0F, 50.0F, 50.0F},    {22.0F, -31.0F, 50.0F}, {75.0F, 12.0F, 75.0F},
                           {300.0F, -150.0F, 75.0F}, {4.0F, 80.0F, 50.0F}};

TEST(SwrThroughTest, TheIdentityGivesTheBareSwr) {
  const IdentityNetwork straight;
  for (const Feed& f : kFeeds) {
    SCOPED_TRACE(testing::Message() << f.R << " j" << f.X << " on " << f.Z0);
    Impedance feed{f.R, f.X};
    const double bare = BareSwr(f.R, f.X, f.Z0);
    // 32-bit arithmetic against the double one: 1e-5 relative is a few
    // dozen float roundings through the reflection and (1 + g) / (1 - g).
    EXPECT_NEAR(SwrThrough(straight, feed, 14.2F, f.Z0), bare, 1e-5 * bare);
    EXPECT_EQ(feed.R, f.R);
    EXPECT_EQ(feed.X, f.X);
  }
}

TEST(SwrThroughTest, ANetworkPresentingTheLineImpedanceGivesOne) {
  const PerfectNetwork perfect;
  for (const Feed& f : kFeeds) {
    Impedance feed{f.R, f.X};
    // No reflection at all: (1 + 0) / (1 - 0) exactly.
    EXPECT_EQ(SwrThrough(perfect, feed, 14.2F, f.Z0), 1.0F) << f.R << " j" << f.X;
  }
}

// The gamma section in double complex arithmetic: one half of the feed
// stepped up by N, shunted by the shorted rod line jZg tan(beta L) (beta of
// a line of velocity factor 0.956), in series with the capacitor.
std::complex<double> GammaSeen(std::complex<double> feed, double fMhz, const GammaMatch& m) {
  using C = std::complex<double>;
  const double pi = 3.14159265358979323846;
  const double beta = 2.0 * pi / (0.956 * 11802.85 / fMhz);  // per inch
  const C half = static_cast<double>(m.StepUp) * feed / 2.0;
  const C rod(0.0, m.GammaZ0 * std::tan(beta * m.GammaLen));
  const C cap(0.0, -1.0 / (2.0 * pi * fMhz * 1e6 * m.GammaCap * 1e-12));
  return half * rod / (half + rod) + cap;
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

TEST(GammaNetworkTest, SeenImpedanceIsTheShuntRodThenTheSeriesCapacitor) {
  struct Case {
    float R, X, FMhz;
  };
  const Case cases[] = {{25.0F, -10.0F, 14.2F},
                        {30.0F, 15.0F, 14.0F},
                        {18.5F, -22.0F, 14.35F},
                        {60.0F, -45.0F, 21.0F},
                        {25.0F, 3.0F, 7.1F}};
  const GammaMatch m = SampleMatch();
  const GammaNetwork gamma(m);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.R << " j" << c.X << " at " << c.FMhz);
    const MatchedFeed out = gamma.Through({c.R, c.X}, c.FMhz, 50.0F);
    ASSERT_TRUE(out.Seen.has_value());
    const std::complex<double> expected = GammaSeen({c.R, c.X}, c.FMhz, m);
    // The 32-bit series/parallel conversions against the double circuit:
    // 1e-4 of the impedance's size, a few hundred float roundings.
    const double tol = 1e-4 * std::abs(expected);
    EXPECT_NEAR(out.Seen->R, expected.real(), tol);
    EXPECT_NEAR(out.Seen->X, expected.imag(), tol);
  }
}

// A rod a quarter wave long electrically is an open shunt: the line sees the
// stepped-up half in series with the capacitor, N Z / 2 - j / (w C).
TEST(GammaNetworkTest, AnOpenRodLeavesTheSeriesCapacitorAlone) {
  GammaMatch m;
  m.CoaxZ0 = 50.0F;
  m.StepUp = 4.0F;
  m.GammaZ0 = 300.0F;
  m.GammaCap = 100.0F;
  const float fMhz = 14.0F;
  m.GammaLen = 0.25F * 0.956F * 11802.85F / fMhz;
  const GammaNetwork gamma(m);
  const MatchedFeed out = gamma.Through({20.0F, 5.0F}, fMhz, 50.0F);
  ASSERT_TRUE(out.Seen.has_value());
  const double xc = -1.0 / (2.0 * 3.14159265358979323846 * fMhz * 1e6 * 100e-12);
  // tan near its pole leaves the rod's shunt at some 1e5 ohm beside the
  // 40 ohm half: 1e-3 relative covers what it still takes away.
  EXPECT_NEAR(out.Seen->R, 40.0, 40.0 * 1e-3);
  EXPECT_NEAR(out.Seen->X, 10.0 + xc, std::abs(10.0 + xc) * 1e-3);
}

// The seam is the gamma computation itself: through the interface the SWR,
// and the feed impedance shown beside it, are those of GammaVswr bit for bit.
TEST(GammaNetworkTest, SwrThroughIsTheGammaVswr) {
  const GammaMatch m = SampleMatch();
  const GammaNetwork gamma(m);
  const Feed feeds[] = {{25.0F, -10.0F, 50.0F},
                        {0.0F, 0.0F, 50.0F},
                        {0.0F, 12.0F, 50.0F},
                        {-3.0F, 4.0F, 50.0F},
                        {1e6F, 1e6F, 50.0F}};
  for (const float fMhz : {7.1F, 14.0F, 14.2F, 21.0F}) {
    for (const Feed& f : feeds) {
      SCOPED_TRACE(testing::Message() << f.R << " j" << f.X << " at " << fMhz);
      float r = f.R;
      float x = f.X;
      const float expected = GammaVswr(r, x, fMhz, m);
      Impedance feed{f.R, f.X};
      EXPECT_EQ(SwrThrough(gamma, feed, fMhz, m.CoaxZ0), expected);
      EXPECT_EQ(feed.R, r);
      EXPECT_EQ(feed.X, x);
    }
  }
}

// A network that cannot be evaluated (no step-up, no capacitance, no
// frequency) reflects everything, and the SWR says so; an exact 0 in the
// feed comes back as the tiny value the section worked from.
TEST(GammaNetworkTest, WhatCannotBeEvaluatedReflectsEverything) {
  GammaMatch noStepUp = SampleMatch();
  noStepUp.StepUp = 0.0F;
  GammaMatch noCap = SampleMatch();
  noCap.GammaCap = 0.0F;
  struct Case {
    GammaMatch M;
    float FMhz;
  };
  for (const Case& c : {Case{noStepUp, 14.2F}, Case{noCap, 14.2F}, Case{SampleMatch(), 0.0F}}) {
    const GammaNetwork gamma(c.M);
    Impedance feed{0.0F, 0.0F};
    EXPECT_FALSE(gamma.Through(feed, c.FMhz, 50.0F).Seen.has_value());
    EXPECT_EQ(SwrThrough(gamma, feed, c.FMhz, 50.0F), kVswrTotalReflection);
    EXPECT_GT(feed.R, 0.0F);
    EXPECT_LT(feed.R, 1e-6F);
    EXPECT_GT(feed.X, 0.0F);
    EXPECT_LT(feed.X, 1e-6F);
  }
}

}  // namespace
}  // namespace yagi
