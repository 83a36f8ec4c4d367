// The variables of a tuning run and their bounds, the band points and the
// file's rounding of a tuned design, on the sample designs and variants of
// them that put a variable at a bound.
#include "autotune/tune_problem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "autotune/example_design.h"
#include "autotune/tune_figures.h"
#include "design/yagi_records.h"
#include "hallen/tube_clearance.h"

namespace yagi {
namespace {

using autotune_tests::Example;

const TuneVariable* Find(const TuneSpace& s, TuneVariableKind kind, int element) {
  for (const TuneVariable& v : s.Variables) {
    if (v.Kind == kind && v.Element == element) return &v;
  }
  return nullptr;
}

TEST(TuneSpace, TipsMoveByHalfTheirLengthEitherWay) {
  const YagiDesign d = Example("3el-20m.yag");  // tips 70, 60, 45 inches; fed element 2
  TuneSettings s;
  s.Goal.MaxSwr = 2.0F;  // with an SWR limit the fed element's tip is free too
  const TuneSpace space = BuildTuneSpace(d, s);
  ASSERT_EQ(space.Variables.size(), 3U);
  const double starts[] = {70.0, 60.0, 45.0};
  for (int k = 1; k <= 3; ++k) {
    const TuneVariable& v = space.Variables[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(v.Kind, TuneVariableKind::Tip);
    EXPECT_EQ(v.Element, k);
    EXPECT_DOUBLE_EQ(v.StartInches, starts[k - 1]);
    EXPECT_DOUBLE_EQ(v.LowInches, starts[k - 1] / 2);
    EXPECT_DOUBLE_EQ(v.HighInches, starts[k - 1] * 1.5);
    EXPECT_EQ(v.Block, TuneBlock::None);
    EXPECT_FALSE(v.Held);
  }
  EXPECT_EQ(space.Free, (std::vector<int>{0, 1, 2}));
}

TEST(TuneSpace, FedElementTipHeldWithoutAnSwrLimitUnlessNamed) {
  const YagiDesign d = Example("3el-20m.yag");
  TuneSettings s;
  const TuneSpace byDefault = BuildTuneSpace(d, s);
  const TuneVariable* fed = Find(byDefault, TuneVariableKind::Tip, 2);
  ASSERT_NE(fed, nullptr);  // reported, not left out
  EXPECT_TRUE(fed->Held);
  EXPECT_EQ(fed->Block, TuneBlock::FedElement);
  EXPECT_EQ(byDefault.Free, (std::vector<int>{0, 2}));

  s.Elements = {2, 3};
  const TuneSpace named = BuildTuneSpace(d, s);
  ASSERT_EQ(named.Variables.size(), 2U);
  EXPECT_FALSE(named.Variables[0].Held);
  EXPECT_EQ(named.Variables[0].Element, 2);
}

TEST(TuneSpace, BoundsThatHoldAVariableWhereItStarts) {
  struct Case {
    const char* Name;
    float TipInches;      // element 3's tip
    float SpacingInches;  // element 2 to 3
    TuneBlock TipBlock;   // expected
    double TipLow;        // expected lower bound of the tip
    TuneBlock SpacingBlock;
  };
  // Tubes of 1.25 inch at most: two elements touch at 1.25 inches apart.
  const Case cases[] = {
      {"ordinary", 45.0F, 120.0F, TuneBlock::None, 22.5, TuneBlock::None},
      {"tip halved would be under an inch", 1.6F, 120.0F, TuneBlock::None, 1.0, TuneBlock::None},
      {"tip exactly an inch", 1.0F, 120.0F, TuneBlock::ShortestTip, 1.0, TuneBlock::None},
      {"tip under an inch", 0.8F, 120.0F, TuneBlock::ShortestTip, 0.8, TuneBlock::None},
      {"spacing just clear of touching", 45.0F, 1.255F, TuneBlock::None, 22.5,
       TuneBlock::TubeClearance},
      {"spacing with room to close", 45.0F, 2.0F, TuneBlock::None, 22.5, TuneBlock::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    YagiDesign d = Example("3el-20m.yag");
    d.Seg(3, 4).SegLen = c.TipInches;
    d.ElSpace(2) = c.SpacingInches;
    TuneSettings s;
    s.Vary = TuneVary::Both;
    s.Elements = {2, 3};
    const TuneSpace space = BuildTuneSpace(d, s);
    const TuneVariable* tip = Find(space, TuneVariableKind::Tip, 3);
    const TuneVariable* gap = Find(space, TuneVariableKind::Spacing, 2);
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(tip->Block, c.TipBlock);
    EXPECT_NEAR(tip->LowInches, c.TipLow, 1e-6);
    EXPECT_FALSE(tip->Held);  // it may still grow
    EXPECT_EQ(gap->Block, c.SpacingBlock);
    const double touching = LargestTubeRadius(d, 2) + LargestTubeRadius(d, 3);
    EXPECT_GT(gap->LowInches, touching);
  }
}

// A bound beyond what the data file can hold would let a run end in a
// design it cannot save: the fields' own limits bound the variables too.
TEST(TuneSpace, BoundsStayInsideWhatTheFilesFieldsHold) {
  struct Case {
    const char* Name;
    float TipInches;      // element 3's tip
    float SpacingInches;  // element 2 to 3
    TuneBlock TipBlock;
    TuneBlock SpacingBlock;
  };
  const Case cases[] = {
      {"ordinary", 45.0F, 120.0F, TuneBlock::None, TuneBlock::None},
      {"a tip whose half again is beyond the field", 800.0F, 120.0F, TuneBlock::None,
       TuneBlock::None},
      {"a spacing whose half again is beyond the field", 45.0F, 900.0F, TuneBlock::None,
       TuneBlock::None},
      {"a tip at the field's largest", 999.999F, 120.0F, TuneBlock::FieldLimit, TuneBlock::None},
      {"a spacing at the field's largest", 45.0F, 999.999F, TuneBlock::None, TuneBlock::FieldLimit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    YagiDesign d = Example("3el-20m.yag");
    d.Seg(3, 4).SegLen = c.TipInches;
    d.ElSpace(2) = c.SpacingInches;
    TuneSettings s;
    s.Vary = TuneVary::Both;
    s.Elements = {2, 3};
    const TuneSpace space = BuildTuneSpace(d, s);
    const TuneVariable* tip = Find(space, TuneVariableKind::Tip, 3);
    const TuneVariable* gap = Find(space, TuneVariableKind::Spacing, 2);
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(tip->Block, c.TipBlock);
    EXPECT_EQ(gap->Block, c.SpacingBlock);
    EXPECT_FALSE(tip->Held);  // it may still shrink
    EXPECT_FALSE(gap->Held);
    for (const auto& [v, kind] :
         {std::pair{tip, RecordKind::SegLen}, std::pair{gap, RecordKind::ElSpace}}) {
      EXPECT_TRUE(FitsRecord(kind, static_cast<float>(v->HighInches))) << v->HighInches;
      EXPECT_TRUE(FitsRecord(kind, static_cast<float>(v->LowInches))) << v->LowInches;
      // A start of 999.999 is the float nearest it, a little above.
      EXPECT_LE(v->HighInches,
                std::max(std::min(v->StartInches * 1.5, LargestValue(kind)), v->StartInches));
      EXPECT_GE(v->HighInches, v->StartInches);
    }
  }
  EXPECT_DOUBLE_EQ(LargestValue(RecordKind::SegLen), 999.999);
  EXPECT_DOUBLE_EQ(SmallestValue(RecordKind::SegLen), -99.999);
}

TEST(TuneSpace, KeepBoomLetsTheLastSpacingTakeUpTheChange) {
  const YagiDesign d = Example("8el-2m.yag");
  TuneSettings s;
  s.Vary = TuneVary::Spacings;
  s.KeepBoom = true;
  const TuneSpace space = BuildTuneSpace(d, s);
  ASSERT_EQ(space.Variables.size(), 7U);
  ASSERT_TRUE(space.Dependent.has_value());
  EXPECT_EQ(*space.Dependent, 6);
  EXPECT_EQ(space.Free.size(), 6U);
  double boom = 0.0;
  for (int k = 1; k < d.Numel; ++k) boom += d.ElSpace(k);
  EXPECT_DOUBLE_EQ(space.BoomInches, boom);

  // Any free values leave the sum as it was, also as the file holds them.
  std::vector<double> free;
  for (const int i : space.Free) {
    free.push_back(space.Variables[static_cast<std::size_t>(i)].StartInches * 1.0123456);
  }
  const std::vector<double> values = AsFileHoldsValues(space, AllValues(space, free));
  long long thousandths = 0;
  for (const double v : values) {
    // The nearest float to a number of thousandths, as the file reads it back.
    EXPECT_EQ(static_cast<float>(v), static_cast<float>(std::round(v * 1000.0) / 1000.0));
    thousandths += std::llround(v * 1000.0);
  }
  EXPECT_EQ(thousandths, std::llround(boom * 1000.0));
}

TEST(TuneSpace, KeepBoomWithOneSpacingHoldsIt) {
  const YagiDesign d = Example("3el-20m.yag");
  TuneSettings s;
  s.Vary = TuneVary::Spacings;
  s.Elements = {1};
  s.KeepBoom = true;
  const TuneSpace space = BuildTuneSpace(d, s);
  ASSERT_EQ(space.Variables.size(), 1U);
  EXPECT_TRUE(space.Variables[0].Held);
  EXPECT_EQ(space.Variables[0].Block, TuneBlock::KeepBoom);
  EXPECT_TRUE(space.Free.empty());
  EXPECT_FALSE(space.Dependent.has_value());
}

TEST(TuneSpace, ValuesGoIntoTheTipTubeAndTheSpacing) {
  YagiDesign d = Example("3el-20m.yag");
  TuneSettings s;
  s.Vary = TuneVary::Both;
  s.Elements = {3, 1};
  const TuneSpace space = BuildTuneSpace(d, s);
  // Tips first, then spacings, each in element order.
  ASSERT_EQ(space.Variables.size(), 3U);
  PutValues(space, {71.5, 44.25, 151.125}, d);
  EXPECT_FLOAT_EQ(d.Seg(1, 4).SegLen, 71.5F);
  EXPECT_FLOAT_EQ(d.Seg(3, 4).SegLen, 44.25F);
  EXPECT_FLOAT_EQ(d.ElSpace(1), 151.125F);
  EXPECT_FLOAT_EQ(d.Seg(1, 3).SegLen, 48.0F);  // the tubes inside stay
  EXPECT_FLOAT_EQ(d.ElSpace(2), 120.0F);
}

TEST(BandFrequencies, EdgesAndTheGeometricMiddle) {
  const std::vector<float> three = BandFrequencies(14.0F, 14.35F, 3);
  ASSERT_EQ(three.size(), 3U);
  EXPECT_EQ(three[0], 14.0F);
  EXPECT_EQ(three[1], std::sqrt(14.0F * 14.35F));
  EXPECT_EQ(three[2], 14.35F);
  EXPECT_EQ(BandFrequencies(14.0F, 14.35F, 1), std::vector<float>{std::sqrt(14.0F * 14.35F)});
  // Five points in equal ratios: each the geometric mean of its neighbours.
  const std::vector<float> five = BandFrequencies(144.0F, 146.0F, 5);
  ASSERT_EQ(five.size(), 5U);
  for (int p = 1; p < 4; ++p) {
    EXPECT_NEAR(five[static_cast<std::size_t>(p)],
                std::sqrt(static_cast<double>(five[static_cast<std::size_t>(p - 1)]) *
                          five[static_cast<std::size_t>(p + 1)]),
                1e-4);
  }
}

}  // namespace
}  // namespace yagi
