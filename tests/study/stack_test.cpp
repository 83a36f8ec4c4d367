// Stacks of beams solved as one structure. Without nec2c: a stack of one
// beam is the beam; the pattern multiplication at no spacing is the beam
// (an array factor that is the same constant everywhere leaves the
// directivity alone), which checks its sphere integral against the model's
// own input power; two beams one above the other take equal impedances
// (the layout is symmetric about z = 0); the spacing study's optimum lies
// within one step of the highest gain of a fine brute-force scan.
// Against nec2c: the 8-element uniform-rod beam stacked two high as one
// deck.
#include "study/stack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <variant>

#include "design/design_load.h"
#include "nec/nec_output.h"
#include "nec_engine/nec_run.h"

namespace yagi {
namespace {

const std::string kExamples = YAGI_EXAMPLES_DIR;

YagiDesign Loaded(const std::string& path) {
  auto loaded = LoadDesign(path);
  EXPECT_TRUE(std::holds_alternative<YagiDesign>(loaded)) << path;
  return std::get<YagiDesign>(loaded);
}

StackFigures Stacked(const YagiDesign& d, float freqMhz, double spacingM, int beams) {
  StackRequest q;
  q.FreqMhz = freqMhz;
  q.SpacingM = spacingM;
  q.Beams = beams;
  auto result = AnalyseStack(d, q);
  EXPECT_TRUE(std::holds_alternative<StackFigures>(result));
  return std::get<StackFigures>(result);
}

TEST(Stack, OneBeamIsTheBeam) {
  for (const char* name : {"8el-2m.yag", "3el-20m.yag"}) {
    SCOPED_TRACE(name);
    const YagiDesign d = Loaded(kExamples + "/" + name);
    const float f = BandCentreMhz(d);
    const StackFigures s = Stacked(d, f, 0.0, 1);
    // The same wires, feed and segmentation: the same matrix, so the same
    // figures to the float rounding of the tables.
    EXPECT_NEAR(s.Stack.ForwardGain, s.Single.ForwardGain, 1e-4);
    EXPECT_NEAR(s.Stack.FrontBack, s.Single.FrontBack, 1e-3);
    ASSERT_EQ(s.Feeds.size(), 1U);
    EXPECT_NEAR(s.Feeds[0].R, s.Single.FeedR, 1e-3);
    EXPECT_NEAR(s.Feeds[0].X, s.Single.FeedX, 1e-3);
    EXPECT_NEAR(s.StackingGainDb, 0.0, 1e-4);
    // At spacing 0 the array factor is 2 everywhere: the product's
    // directivity is the beam's, its gain the model's over the input power.
    // 0.02 dB: the quadrature of the sphere (1 by 2 degrees) against a
    // power the model computes at the feed.
    EXPECT_NEAR(s.MultipliedGainDb, s.Single.ForwardGain, 0.02);
  }
}

TEST(Stack, TwoHighFeedsAreEqualAndGainNearMultiplication) {
  const YagiDesign d = Loaded(kExamples + "/8el-2m.yag");
  const float f = 145.0F;
  const double lambda = 299.792458 / f;
  for (double spacingWl : {0.7, 1.0, 1.4}) {
    SCOPED_TRACE(spacingWl);
    const StackFigures s = Stacked(d, f, spacingWl * lambda, 2);
    ASSERT_EQ(s.Feeds.size(), 2U);
    // Mirror images about z = 0: equal currents, so equal impedances to
    // the solver's rounding.
    EXPECT_NEAR(s.Feeds[0].R, s.Feeds[1].R, 1e-6);
    EXPECT_NEAR(s.Feeds[0].X, s.Feeds[1].X, 1e-6);
    // Two beams 0.7 wavelength and more apart gain some 2 to 3 dB; the
    // coupling of 8-element beams at these spacings moves the gain from the
    // pattern multiplication's by tenths of a dB (the stack's field is the
    // multiplication's plus what each beam's currents change by the other),
    // so 0.5 dB catches a pattern or a power counted wrong, not the coupling.
    EXPECT_GT(s.StackingGainDb, 1.5);
    EXPECT_NEAR(s.Stack.ForwardGain, s.MultipliedGainDb, 0.5);
  }
}

TEST(Stack, SpacingStudyFindsTheBruteForceMaximum) {
  const YagiDesign d = Loaded(kExamples + "/8el-2m.yag");
  StackRequest q;
  q.FreqMhz = 145.0F;
  const double step = 0.25;
  const StackStudy coarse = StudyStackSpacing(d, q, StackSpacings(1.0, 4.0, step));
  ASSERT_FALSE(coarse.Refused.has_value());
  ASSERT_EQ(coarse.Points.size(), 13U);
  const StackStudy fine = StudyStackSpacing(d, q, StackSpacings(1.0, 4.0, 0.05));
  ASSERT_FALSE(fine.Refused.has_value());
  double bestGain = -1e9, bestM = 0.0;
  for (const StackFigures& p : fine.Points) {
    if (p.Stack.ForwardGain > bestGain) {
      bestGain = p.Stack.ForwardGain;
      bestM = p.SpacingM;
    }
  }
  const StackFigures& found = coarse.Points[coarse.Best];
  EXPECT_LE(std::fabs(found.SpacingM - bestM), step) << "brute force at " << bestM;
  // Interior: the gain rises to it and falls after it in this range.
  EXPECT_GT(coarse.Best, 0U);
  EXPECT_LT(coarse.Best, coarse.Points.size() - 1);
  ASSERT_TRUE(coarse.RuleOfThumbM.has_value());
  // The rule of thumb from the beam's H-plane beamwidth, as its closed form.
  const double bw = *coarse.Points[0].Single.BeamwidthH;
  EXPECT_NEAR(*coarse.RuleOfThumbM,
              299.792458 / 145.0 / (2.0 * std::sin(0.5 * bw * std::numbers::pi / 180.0)), 1e-9);
}

TEST(StackSpacings, Steps) {
  EXPECT_EQ(StackSpacings(1.0, 2.0, 0.5).size(), 3U);
  EXPECT_TRUE(StackSpacings(2.0, 1.0, 0.5).empty());
  EXPECT_TRUE(StackSpacings(1.0, 2.0, 0.0).empty());
  EXPECT_TRUE(StackSpacings(0.0, 1.0, 1e-6).empty());  // more than kMaxStackSpacings
}

// The deck of a layout of uniform rods: every wire along y with an odd
// number of segments (about `perWl` a wavelength at freqMhz), each feed at
// its wire's centre segment at 1 V; the cut theta 0 .. 359 at phi 0.
std::string Deck(const WireLayout& l, double freqMhz, double perWl) {
  std::ostringstream deck;
  char line[200];
  deck << "CM stacked beams\nCE\n";
  const double lambda = 299.792458 / freqMhz;
  for (std::size_t i = 0; i < l.Wires.size(); ++i) {
    const Wire& w = l.Wires[i];
    const double half = w.Tubes[0].LengthM;
    const int segs = 2 * static_cast<int>(std::round(perWl * half / lambda)) + 1;
    std::snprintf(line, sizeof line, "GW %zu %d %.9f %.9f %.9f %.9f %.9f %.9f %.9f\n", i + 1, segs,
                  w.XM, -half, w.ZM, w.XM, half, w.ZM, w.Tubes[0].RadiusM);
    deck << line;
  }
  deck << "GE 0\n";
  for (const WireFeed& f : l.Feeds) {
    const Wire& w = l.Wires[static_cast<std::size_t>(f.Wire)];
    const int segs = 2 * static_cast<int>(std::round(perWl * w.Tubes[0].LengthM / lambda)) + 1;
    std::snprintf(line, sizeof line, "EX 0 %d %d 0 1 0\n", f.Wire + 1, segs / 2 + 1);
    deck << line;
  }
  std::snprintf(line, sizeof line, "FR 0 1 0 0 %.6f 0\n", freqMhz);
  deck << line;
  deck << "RP 0 1 1 1000 90 0 1 0\nEN\n";
  return deck.str();
}

struct NecRun {
  NecFrequencyResult Result;
  std::string Error;
};

NecRun RunDeck(const std::string& deck) {
  NecRun run;
  const NecRunOutcome outcome = RunNecEngine(deck);
  if (outcome.What != NecRunOutcome::Status::Done) {
    run.Error =
        outcome.What == NecRunOutcome::Status::Missing ? "nec2c is not installed" : outcome.Reason;
    return run;
  }
  std::istringstream listing(outcome.Listing);
  NecListing l = ReadNecListing(listing);
  if (l.Error) run.Error = *l.Error;
  if (run.Error.empty() && l.Frequencies.size() != 1) run.Error = "no frequency";
  if (run.Error.empty()) run.Result = l.Frequencies[0];
  if (run.Error.empty() && !(run.Result.InputR && run.Result.InputX && !run.Result.Pattern.empty()))
    run.Error = "no impedance or gain";
  return run;
}

// Two 8-element beams of 1/4 in rods, 0.75 and 1.2 wavelengths apart in
// height, at the band's edges and centre. NEC-2 at about 81 and 161
// segments per wavelength (segments of 8 and more radii; its gain moves by
// under 0.03 dB and its R and X by under 1 ohm between them, where it has
// converged). Gain within 0.1 dB, the first feed's R and X within 3 ohm;
// the second feed is the first's mirror (the test above).
TEST(StackAgainstNec, TwoHighUniformBeam) {
  const YagiDesign d = Loaded(kExamples + "/8el-2m.yag");
  for (float f : {144.0F, 145.0F, 146.0F}) {
    for (double spacingWl : {0.75, 1.2}) {
      SCOPED_TRACE(testing::Message() << f << " MHz, " << spacingWl << " wl");
      const double spacing = spacingWl * 299.792458 / f;
      const StackFigures s = Stacked(d, f, spacing, 2);
      const WireLayout l = StackLayout(d, 2, spacing);
      const NecRun n81 = RunDeck(Deck(l, f, 81.0));
      const NecRun n161 = RunDeck(Deck(l, f, 161.0));
      ASSERT_EQ(n81.Error, "");
      ASSERT_EQ(n161.Error, "");
      const double necGain = n161.Result.Pattern.front().TotalDb;
      EXPECT_LT(std::fabs(n81.Result.Pattern.front().TotalDb - necGain), 0.03);
      EXPECT_LT(std::fabs(*n81.Result.InputR - *n161.Result.InputR), 1.0);
      EXPECT_LT(std::fabs(*n81.Result.InputX - *n161.Result.InputX), 1.0);
      EXPECT_NEAR(s.Stack.ForwardGain, necGain, 0.1);
      EXPECT_NEAR(s.Feeds[0].R, *n161.Result.InputR, 3.0);
      EXPECT_NEAR(s.Feeds[0].X, *n161.Result.InputX, 3.0);
      std::printf("STACK %.1f MHz %.2f wl  G %.3f NEC %.3f  Z %.2f%+.2fj NEC %.2f%+.2fj\n", f,
                  spacingWl, s.Stack.ForwardGain, necGain, s.Feeds[0].R, s.Feeds[0].X,
                  *n161.Result.InputR, *n161.Result.InputX);
    }
  }
}

}  // namespace
}  // namespace yagi
