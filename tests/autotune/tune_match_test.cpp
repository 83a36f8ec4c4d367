// The tuner's figures through a matching network of any kind: the gamma
// match's SWR at every band point against the gamma section's own closed
// form (GammaVswr on the record designed for the middle's feed), a hairpin's
// against the SWR through the network designed there, SWR 1 at the middle
// where each is designed, and a tuning run through a hairpin that meets an
// SWR limit through it at every point.
#include <gtest/gtest.h>

#include <memory>

#include "autotune/example_design.h"
#include "autotune/tuner.h"
#include "gamma/gamma_section.h"
#include "matching/hairpin_network.h"
#include "results/beam_figures.h"
#include "results/gamma_feed.h"
#include "results/vswr.h"

namespace yagi {
namespace {

using autotune_tests::Example;

const BeamModelMaker kClassic = [] { return std::make_unique<ClassicBeamModel>(); };

TEST(TuneThroughAMatch, TheGammaAndTheHairpinAtEveryPoint) {
  const YagiDesign d = Example("3el-20m.yag");
  const std::vector<float> freqs = BandFrequencies(d.FreqLow, d.FreqHigh, 5);
  const float middle = BandMiddleMhz(d.FreqLow, d.FreqHigh);
  ClassicBeamModel model;
  RadiationTables atMiddle;
  ASSERT_FALSE(model.Analyse(d, middle, atMiddle).has_value());

  TuneGoal gamma;
  gamma.Gamma = GammaRod{0.5F, 3.0F};
  TuneGoal hairpin;
  hairpin.Match = std::make_shared<HairpinDesigner>(HairpinRod{});
  for (const TuneGoal* goal : {&gamma, &hairpin}) {
    SCOPED_TRACE(goal->Gamma ? "gamma" : "hairpin");
    const DesignFigures f = EvaluateTuneDesign(d, freqs, d.FreqLow, d.FreqHigh, *goal, model);
    ASSERT_FALSE(f.Refused.has_value());
    ASSERT_FALSE(f.GammaMissing);
    ASSERT_NE(f.Network, nullptr);
    EXPECT_EQ(f.Gamma.has_value(), goal->Gamma.has_value());
    // The network the study layer would design from the same feed.
    std::shared_ptr<const MatchingNetwork> own;
    std::optional<GammaMatch> record;
    if (goal->Gamma) {
      const GammaSection s = DesignGammaOnFedElement(d, middle, atMiddle.FeedR, atMiddle.FeedX,
                                                     goal->Z0Ohm, *goal->Gamma);
      ASSERT_EQ(s.Verdict, GammaVerdict::Designed);
      record = MatchOf(s, goal->Z0Ohm, *goal->Gamma);
    } else {
      auto designed = goal->Match->Design(d, {atMiddle.FeedR, atMiddle.FeedX}, middle, goal->Z0Ohm);
      own = std::get<std::shared_ptr<const MatchingNetwork>>(designed);
    }
    ASSERT_EQ(f.Points.size(), freqs.size());
    for (std::size_t i = 0; i < freqs.size(); ++i) {
      RadiationTables r;
      ASSERT_FALSE(model.Analyse(d, freqs[i], r).has_value());
      float feedR = r.FeedR;
      float feedX = r.FeedX;
      double want = 0.0;
      if (record) {
        want = GammaVswr(feedR, feedX, freqs[i], *record);
      } else {
        Impedance z{feedR, feedX};
        want = SwrThrough(*own, z, freqs[i], goal->Z0Ohm);
      }
      // The same 32-bit arithmetic on the same feed: exactly.
      EXPECT_EQ(f.Points[i].Swr, want) << freqs[i];
    }
    // Designed at the middle (the third of five points): matched there.
    EXPECT_LT(f.Points[2].Swr, 1.0005);
  }
}

TEST(TuneThroughAMatch, ARunThroughAHairpinMeetsItsSwrLimit) {
  const auto d = std::make_unique<YagiDesign>(Example("3el-20m.yag"));
  TuneSettings s;
  s.BandLowMhz = d->FreqLow;
  s.BandHighMhz = d->FreqHigh;
  s.MaxEvals = 250;
  s.Goal.MaxSwr = 1.5F;
  s.Goal.Match = std::make_shared<HairpinDesigner>(HairpinRod{});
  const TuneResult r = Tune(*d, s, 0, kClassic);
  ASSERT_EQ(r.After.Points.size(), 3U);
  EXPECT_TRUE(Misses(r.After, s.Goal).empty());
  ASSERT_NE(r.After.Network, nullptr);
  EXPECT_EQ(r.After.Network->Key(), "hairpin");
  for (const BandFigures& p : r.After.Points) EXPECT_LE(p.Swr, 1.5) << p.FreqMhz;
  // Not the bare SWR: at the middle, where the hairpin is designed, the
  // bare feed on 50 ohm is mismatched and the SWR through it is 1.
  ClassicBeamModel model;
  RadiationTables edge;
  ASSERT_FALSE(model.Analyse(r.Tuned, r.FreqsMhz[1], edge).has_value());
  EXPECT_GT(BareSwr(edge.FeedR, edge.FeedX, 50.0F), r.After.Points[1].Swr);
}

}  // namespace
}  // namespace yagi
