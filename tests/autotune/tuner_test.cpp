// The search as a whole on the sample designs: a tuned design meets its goal
// and is no worse than the start, the same inputs give the same design
// whatever number of starts run at once, and a goal beyond reach is said to
// be missed and by how much. Few evaluations per start keep the sanitizer
// build quick; the properties tested hold for any budget.
#include "autotune/tuner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "autotune/example_design.h"

namespace yagi {
namespace {

using autotune_tests::Example;

// The analyzer's model, one per start.
const BeamModelMaker kClassic = [] { return std::make_unique<ClassicBeamModel>(); };

TuneSettings Defaults(const YagiDesign& d) {
  TuneSettings s;
  s.BandLowMhz = d.FreqLow;
  s.BandHighMhz = d.FreqHigh;
  s.MaxEvals = 250;
  return s;
}

TEST(Tune, MeetsTheFrontBackGoalAndKeepsTheLowestGain) {
  // 5el-10m starts at 19.47 dB F/B at its low edge: below the goal.
  for (const char* name : {"3el-20m.yag", "5el-10m.yag"}) {
    SCOPED_TRACE(name);
    const auto d = std::make_unique<YagiDesign>(Example(name));
    const TuneSettings s = Defaults(*d);
    const TuneResult r = Tune(*d, s, 0, kClassic);
    ASSERT_EQ(r.FreqsMhz.size(), 3U);
    ASSERT_EQ(r.After.Points.size(), 3U);
    EXPECT_TRUE(Misses(r.After, s.Goal).empty());
    for (const BandFigures& p : r.After.Points) EXPECT_GE(p.FrontBack, 20.0F);
    EXPECT_GE(LowestGain(r.After), LowestGain(r.Before));
    EXPECT_GE(r.FromStart, 0);  // some start did better than the design itself

    // The figures reported are those of the design that will be written.
    ClassicBeamModel model;
    const DesignFigures again =
        EvaluateTuneDesign(r.Tuned, r.FreqsMhz, s.BandLowMhz, s.BandHighMhz, s.Goal, model);
    ASSERT_EQ(again.Points.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(again.Points[i].ForwardGain, r.After.Points[i].ForwardGain);
      EXPECT_EQ(again.Points[i].FrontBack, r.After.Points[i].FrontBack);
    }
    for (std::size_t i = 0; i < r.Values.size(); ++i) {
      // The nearest float to a number of thousandths, as the file reads it back.
      EXPECT_EQ(static_cast<float>(r.Values[i]),
                static_cast<float>(std::round(r.Values[i] * 1000.0) / 1000.0));
    }
  }
}

TEST(Tune, AnSwrLimitHoldsAtEveryPointAndTheBoomStaysItsLength) {
  // The bare feed starts at 1.66 at the high edge: above the limit.
  const auto d = std::make_unique<YagiDesign>(Example("3el-20m.yag"));
  TuneSettings s = Defaults(*d);
  s.Vary = TuneVary::Both;
  s.KeepBoom = true;
  s.Goal.MaxSwr = 1.5F;
  const TuneResult r = Tune(*d, s, 0, kClassic);
  EXPECT_FALSE(Misses(r.Before, s.Goal).empty());
  EXPECT_TRUE(Misses(r.After, s.Goal).empty());
  for (const BandFigures& p : r.After.Points) {
    EXPECT_LE(p.Swr, 1.5);
    EXPECT_GE(p.FrontBack, 20.0F);
  }
  // Compared in thousandths, as the file holds the spacings.
  EXPECT_EQ(std::llround(1000.0 * r.Tuned.ElSpace(1)) + std::llround(1000.0 * r.Tuned.ElSpace(2)),
            std::llround(1000.0 * d->ElSpace(1)) + std::llround(1000.0 * d->ElSpace(2)));
  EXPECT_NE(r.Tuned.ElSpace(1), d->ElSpace(1));
}

TEST(Tune, SameDesignWhateverTheNumberOfJobs) {
  const auto d = std::make_unique<YagiDesign>(Example("3el-20m.yag"));
  TuneSettings s = Defaults(*d);
  s.Vary = TuneVary::Both;
  s.MaxEvals = 150;
  const TuneResult one = Tune(*d, s, 1, kClassic);
  const TuneResult eight = Tune(*d, s, 8, kClassic);
  const TuneResult again = Tune(*d, s, 8, kClassic);
  for (const TuneResult* r : {&eight, &again}) {
    EXPECT_EQ(r->Values, one.Values);
    EXPECT_EQ(r->FromStart, one.FromStart);
    EXPECT_EQ(r->Evaluations, one.Evaluations);
    ASSERT_EQ(r->After.Points.size(), one.After.Points.size());
    for (std::size_t i = 0; i < one.After.Points.size(); ++i) {
      EXPECT_EQ(r->After.Points[i].ForwardGain, one.After.Points[i].ForwardGain);
    }
  }
}

TEST(Tune, AGoalOutOfReachIsMissedAndMeasured) {
  const auto d = std::make_unique<YagiDesign>(Example("3el-20m.yag"));
  TuneSettings s = Defaults(*d);
  s.Goal.MinFrontBack = 60.0F;
  s.MaxEvals = 100;
  const TuneResult r = Tune(*d, s, 0, kClassic);
  const std::vector<TuneMiss> misses = Misses(r.After, s.Goal);
  ASSERT_FALSE(misses.empty());
  for (const TuneMiss& m : misses) {
    EXPECT_EQ(m.Kind, MissKind::FrontBack);
    EXPECT_DOUBLE_EQ(m.Limit, 60.0);
    EXPECT_NEAR(m.By, 60.0 - m.Value, 1e-9);
    EXPECT_GT(m.By, 0.0);
  }
}

TEST(Tune, NothingFreeLeavesTheDesignAsItIs) {
  const auto d = std::make_unique<YagiDesign>(Example("3el-20m.yag"));
  TuneSettings s = Defaults(*d);
  s.Vary = TuneVary::Spacings;
  s.KeepBoom = true;
  s.Elements = {1};  // one spacing and --keep-boom: held
  const TuneResult r = Tune(*d, s, 0, kClassic);
  EXPECT_EQ(r.FromStart, -1);
  EXPECT_EQ(r.Starts.size(), 1U);
  EXPECT_EQ(r.Tuned.ElSpace(1), d->ElSpace(1));
  EXPECT_EQ(LowestGain(r.After), LowestGain(r.Before));
}

// The caller's Cancel ends a run: the start under way stops at its next
// evaluation, no further start is made, and the result holds the design as
// given. The cancel comes from the progress callback after a set number of
// evaluations, so the counts are exact on one core; the same run without a
// cancel makes many more, which shows the cancel cut it short.
TEST(Tune, CancelStopsEveryStartAtItsNextEvaluation) {
  const auto d = std::make_unique<YagiDesign>(Example("3el-20m.yag"));
  TuneSettings s = Defaults(*d);
  s.Vary = TuneVary::Both;
  TuneProgress whole;
  const TuneResult uncancelled = Tune(*d, s, 1, kClassic, &whole);
  EXPECT_FALSE(uncancelled.Cancelled);
  EXPECT_EQ(whole.MostEvaluations.load(), kTuneStarts * s.MaxEvals);
  EXPECT_LE(uncancelled.Evaluations, whole.MostEvaluations.load());

  constexpr long kCancelAfter = 7;
  ASSERT_GT(uncancelled.Evaluations, 10 * kCancelAfter);
  struct Case {
    const char* Name;
    int Jobs;
    long Most;  // evaluations at most: one more for each other start in flight
  };
  const Case cases[] = {{"one core", 1, kCancelAfter},
                        {"every core", 0, kCancelAfter + kTuneStarts - 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TuneProgress progress;
    progress.OnEvaluation = [&](const TuneProgress& p) {
      if (p.Evaluations.load() >= kCancelAfter) progress.Cancel.store(true);
    };
    const TuneResult r = Tune(*d, s, c.Jobs, kClassic, &progress);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_GE(r.Evaluations, kCancelAfter);
    EXPECT_LE(r.Evaluations, c.Most);
    EXPECT_EQ(r.Evaluations, progress.Evaluations.load());
    ASSERT_EQ(r.Starts.size(), static_cast<std::size_t>(kTuneStarts));
    for (const StartOutcome& o : r.Starts) EXPECT_EQ(o.Stop, StartStop::Cancelled);
    EXPECT_EQ(r.FromStart, -1);
    EXPECT_EQ(r.Tuned.ElSpace(1), d->ElSpace(1));
    EXPECT_EQ(r.Tuned.Seg(1, r.Tuned.MaxSeg(1)).SegLen, d->Seg(1, d->MaxSeg(1)).SegLen);
  }
}

TEST(Tune, ACancelBeforeTheRunMakesNoStart) {
  const auto d = std::make_unique<YagiDesign>(Example("3el-20m.yag"));
  const TuneSettings s = Defaults(*d);
  TuneProgress progress;
  progress.Cancel.store(true);
  const TuneResult r = Tune(*d, s, 0, kClassic, &progress);
  EXPECT_TRUE(r.Cancelled);
  EXPECT_EQ(r.Evaluations, 0);
  EXPECT_EQ(progress.Evaluations.load(), 0);
  ASSERT_EQ(r.Starts.size(), static_cast<std::size_t>(kTuneStarts));
  for (const StartOutcome& o : r.Starts) EXPECT_EQ(o.Stop, StartStop::Cancelled);
}

TEST(TuneStartPoints, TheDesignFirstThenSeededPointsInsideTheBounds) {
  const std::vector<double> design = {0.5, 0.0, 1.0, 0.25};
  const auto a = TuneStartPoints(design, 1);
  const auto b = TuneStartPoints(design, 1);
  const auto c = TuneStartPoints(design, 2);
  ASSERT_EQ(a.size(), static_cast<std::size_t>(kTuneStarts));
  EXPECT_EQ(a.front(), design);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(c.front(), design);
  for (const auto& u : a) {
    ASSERT_EQ(u.size(), design.size());
    for (std::size_t j = 0; j < u.size(); ++j) {
      EXPECT_GE(u[j], 0.0);
      EXPECT_LE(u[j], 1.0);
      EXPECT_LE(std::abs(u[j] - design[j]), 0.125 + 1e-12);
    }
  }
  // No two starts alike.
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t k = i + 1; k < a.size(); ++k) EXPECT_NE(a[i], a[k]);
  }
}

}  // namespace
}  // namespace yagi
