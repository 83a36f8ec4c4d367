// The nine trial values, the element screening and the boom length.
#include "induced_emf/variation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "induced_emf/optimizer_test_designs.h"
#include "numbers/number_format.h"

namespace yagi {
namespace {

using testing::ThreeElementBeam;

// Step 5 brings back the present value to within a few units of the last
// place (single precision), so that it prints as the present value; every
// step is 2 or 5 percent above the one before.
TEST(TrialValues, MiddleStepIsThePresentValue) {
  for (const VariedQuantity q : {VariedQuantity::Length, VariedQuantity::Spacing}) {
    const float step = q == VariedQuantity::Length ? 1.02F : 1.05F;
    for (const float present : {0.1F, 12.5F, 96.0F, 194.0F, 204.0F, 433.125F, 999.999F}) {
      SCOPED_TRACE(present);
      const auto trials = TrialValues(q, present);
      const float ulp = std::nextafter(present, 1e9F) - present;
      EXPECT_LE(std::fabs(trials[kMiddleStep - 1] - present), 4.0F * ulp);
      EXPECT_EQ(FormatReal(trials[kMiddleStep - 1], 7, 3), FormatReal(present, 7, 3));
      for (int n = 1; n < kTrialSteps; ++n) EXPECT_EQ(trials[n], trials[n - 1] * step) << n;
    }
  }
}

TEST(TrialValues, StartFactorsAreFourStepsDown) {
  EXPECT_EQ(FirstTrialValue(VariedQuantity::Length, 1.0F), 0.9238454F);
  EXPECT_EQ(FirstTrialValue(VariedQuantity::Spacing, 1.0F), 0.82270247F);
  EXPECT_NEAR(0.9238454, 1.0 / std::pow(1.02, 4), 1e-7);
  EXPECT_NEAR(0.82270247, 1.0 / std::pow(1.05, 4), 1e-7);
  // The spacing table of the worked beam starts at 96 / 1.05^4 = 78.979.
  EXPECT_EQ(FormatReal(TrialValues(VariedQuantity::Spacing, 96.0F)[0], 7, 3), " 78.979");
  EXPECT_EQ(FormatReal(TrialValues(VariedQuantity::Length, 194.0F)[8], 7, 3), "209.992");
}

TEST(KindOfAnswer, LengthSpacingAndEverythingElse) {
  struct Case {
    char answer;
    VariedQuantity quantity;
    bool namedSpacing;
  };
  const Case table[] = {
      {'L', VariedQuantity::Length, false},  {'l', VariedQuantity::Length, false},
      {'S', VariedQuantity::Spacing, true},  {'s', VariedQuantity::Spacing, true},
      {'x', VariedQuantity::Spacing, false}, {' ', VariedQuantity::Spacing, false},
      {'D', VariedQuantity::Spacing, false},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.answer);
    const VariationKind kind = KindOfAnswer(c.answer);
    EXPECT_EQ(kind.Quantity, c.quantity);
    EXPECT_EQ(kind.NamedSpacing, c.namedSpacing);
  }
}

TEST(CheckElementChoice, TestsInTheirOrder) {
  const VariationKind length = KindOfAnswer('L');
  const VariationKind spacing = KindOfAnswer('S');
  const VariationKind other = KindOfAnswer('x');
  struct Case {
    VariationKind kind;
    std::int64_t k;
    std::int32_t numel;
    std::int32_t driven;
    ElementRefusal want;
  };
  const Case table[] = {
      {length, 2, 3, 2, ElementRefusal::FedElementLength},
      {spacing, 2, 3, 2, ElementRefusal::None},  // the spacing from 2 to 3 is fine
      {length, 1, 3, 2, ElementRefusal::None},
      {length, 3, 3, 2, ElementRefusal::None},
      {length, 4, 3, 2, ElementRefusal::BeyondLast},
      {spacing, 4, 3, 2, ElementRefusal::BeyondLast},  // beyond the last comes first
      {spacing, 3, 3, 2, ElementRefusal::SpaceAheadOfLast},
      {other, 3, 3, 2, ElementRefusal::None},  // no such test without S
      {length, 0, 3, 2, ElementRefusal::BelowFirst},
      {spacing, -5, 3, 2, ElementRefusal::BelowFirst},
      {length, 2, 2, 2, ElementRefusal::FedElementLength},  // before the last-element test
      {spacing, 2, 2, 2, ElementRefusal::SpaceAheadOfLast},
      {spacing, 2147483648LL, 35, 2, ElementRefusal::BeyondLast},
      // The fed element is the design's own, wherever it is.
      {length, 1, 3, 1, ElementRefusal::FedElementLength},
      {length, 2, 3, 1, ElementRefusal::None},
      {spacing, 1, 3, 1, ElementRefusal::None},
      {length, 3, 3, 3, ElementRefusal::FedElementLength},
      {length, 2, 3, 3, ElementRefusal::None},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(::testing::Message() << c.k << " of " << c.numel << " fed at " << c.driven);
    EXPECT_EQ(CheckElementChoice(c.kind, c.k, c.numel, c.driven), c.want);
  }
}

TEST(IntegerPartOfAnswer, TruncatesTowardZero) {
  EXPECT_EQ(IntegerPartOfAnswer(7.9F), 7);
  EXPECT_EQ(IntegerPartOfAnswer(5.0F), 5);
  EXPECT_EQ(IntegerPartOfAnswer(0.99F), 0);
  EXPECT_EQ(IntegerPartOfAnswer(-0.5F), 0);
  EXPECT_EQ(IntegerPartOfAnswer(-2.7F), -2);
  EXPECT_EQ(IntegerPartOfAnswer(3e9F), 2147483648LL);
  EXPECT_EQ(IntegerPartOfAnswer(-1e30F), -2147483648LL);
}

TEST(VariedValue, OutermostTubeOrSpacing) {
  OptimizerDesign d = ThreeElementBeam();
  d.MaxSeg(3) = 3;
  d.Seg(3, 3).SegLen = 50.0F;
  EXPECT_EQ(&VariedValue(d, VariedQuantity::Length, 3), &d.Seg(3, 3).SegLen);
  EXPECT_EQ(&VariedValue(d, VariedQuantity::Length, 1), &d.Seg(1, 1).SegLen);
  EXPECT_EQ(&VariedValue(d, VariedQuantity::Spacing, 2), &d.ElSpace(2));
}

// A length does not change the boom; an adopted spacing step changes it by
// the difference of the chosen and the present spacing, over 12.
TEST(BoomLengthFeet, SumOfSpacings) {
  OptimizerDesign d = ThreeElementBeam();
  EXPECT_EQ(BoomLengthFeet(d), 16.0F);
  d.Seg(3, 1).SegLen = 200.0F;
  EXPECT_EQ(BoomLengthFeet(d), 16.0F);
  const float chosen = TrialValues(VariedQuantity::Spacing, 96.0F)[6];
  d.ElSpace(1) = chosen;
  EXPECT_FLOAT_EQ(BoomLengthFeet(d), 16.0F + (chosen - 96.0F) / 12.0F);
  // The slot after the last element is not part of the boom.
  d.ElSpace(3) = 500.0F;
  EXPECT_FLOAT_EQ(BoomLengthFeet(d), 16.0F + (chosen - 96.0F) / 12.0F);
}

}  // namespace
}  // namespace yagi
