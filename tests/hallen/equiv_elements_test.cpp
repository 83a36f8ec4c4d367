// Tapered element equivalence: the worked example, the rules for uniform and
// single-segment elements and for the standard diameter, and the screen of
// designs the equivalence cannot take.
#include "hallen/equiv_elements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "hallen/refusal_printing.h"
#include "hallen/test_designs.h"

namespace yagi {
namespace {

using testing_designs::SetElement;
using testing_designs::Tubes;

bool Near(float a, float b, float tol) { return std::fabs(a - b) <= tol; }

YagiDesign WorkedExample() {
  YagiDesign d;
  d.Numel = 1;
  d.Driven = 1;
  SetElement(d, 1, {{1.0F, 60.0F}, {0.75F, 60.0F}});
  return d;
}

// The equivalence's worked example (a 1.0-inch and a 0.75-inch tube of 60
// inches each), its values worked out to four decimals (two for EquivLen),
// so each must round to the worked value: tolerance half a unit of the last
// place plus float noise.
TEST(EquivElements, WorkedExampleTwoSegments) {
  const YagiDesign d = WorkedExample();
  std::array<float, kAnalyzerCapacity> equivLen{};
  float stdDia = 0.0F;
  EquivElements(d, 14.2F, stdDia, equivLen);
  EXPECT_PRED3(Near, stdDia, 0.8660F, 0.5e-4F);
  EXPECT_PRED3(Near, equivLen[0], 118.41F, 0.005F);

  std::array<SegmentEquivalence, kMaxSegments> seg{};
  const float len = EquivElementLength(d, 1, ThicknessFunction(stdDia, 14.2F), 14.2F, seg.data());
  EXPECT_EQ(len, equivLen[0]);
  struct Expected {
    float r, thetaStart, thetaEnd, s, g;
  };
  const Expected want[2] = {{0.9789F, 0.0F, 0.7854F, 0.6366F, 0.9866F},
                            {1.0211F, 0.7854F, 1.5708F, -0.6366F, 0.9869F}};
  for (int j = 0; j < 2; ++j) {
    SCOPED_TRACE("segment " + std::to_string(j + 1));
    EXPECT_PRED3(Near, seg[j].R, want[j].r, 0.5e-4F);
    EXPECT_PRED3(Near, seg[j].ThetaStart, want[j].thetaStart, 0.5e-4F);
    EXPECT_PRED3(Near, seg[j].ThetaEnd, want[j].thetaEnd, 0.5e-4F);
    EXPECT_PRED3(Near, seg[j].S, want[j].s, 0.5e-4F);
    EXPECT_PRED3(Near, seg[j].G, want[j].g, 0.5e-4F);
  }
  // The tip angle is the six-decimal pi/2 (to the rounding of s / T), three
  // float steps below the float nearest pi/2.
  EXPECT_PRED3(Near, seg[1].ThetaEnd, 1.570796F, 1.2e-7F);
  EXPECT_LT(seg[1].ThetaEnd, static_cast<float>(std::acos(0.0)) - 2e-7F);
  // Shorter than the real 120 inches.
  EXPECT_LT(equivLen[0], 120.0F);
}

TEST(EquivElements, ThicknessFunctionUsesItsOwnConstant) {
  // 23606 rather than 2 x 11802.85 = 23605.7: at 1 inch and 1 MHz the two
  // differ by 43.03 ln(23606 / 23605.7) = 5.5e-4.
  EXPECT_PRED3(Near, ThicknessFunction(1.0F, 1.0F), 43.03F * std::log(23606.0F) - 32.0F, 1e-5F);
  EXPECT_GT(ThicknessFunction(1.0F, 1.0F) - (43.03F * std::log(23605.7F) - 32.0F), 4e-4F);
}

// Segments all of the standard diameter: R = 1 and G = 1 exactly, so the
// equivalent half-length is the plain sum of the lengths.
TEST(EquivElements, UniformElementKeepsItsLength) {
  YagiDesign d;
  d.Numel = 3;
  SetElement(d, 1, {{0.5F, 100.0F}, {0.5F, 70.5F}, {0.5F, 33.25F}});
  SetElement(d, 2, {{0.5F, 190.0F}});
  SetElement(d, 3, {{0.5F, 10.0F}, {0.5F, 170.0F}});
  for (float f : {7.1F, 14.2F, 28.5F}) {
    std::array<float, kAnalyzerCapacity> equivLen{};
    float stdDia = 0.0F;
    EquivElements(d, f, stdDia, equivLen);
    EXPECT_EQ(stdDia, 0.5F);
    EXPECT_EQ(equivLen[0], 100.0F + 70.5F + 33.25F);
    EXPECT_EQ(equivLen[1], 190.0F);
    EXPECT_EQ(equivLen[2], 180.0F);
  }
}

// A single segment runs the whole angle range, S is about 2e-7 and G is
// (R + 1/R)/2 >= 1: never shorter than its real length, thick or thin.
TEST(EquivElements, SingleSegmentIsNeverShorter) {
  struct Case {
    const char* name;
    float dia;
  };
  const Case cases[] = {
      {"thinner than standard", 0.25F}, {"thicker than standard", 2.0F}, {"much thicker", 6.0F}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YagiDesign d;
    d.Numel = 2;
    SetElement(d, 1, {{1.0F, 200.0F}});  // element 1 sets the standard
    SetElement(d, 2, {{c.dia, 200.0F}});
    std::array<float, kAnalyzerCapacity> equivLen{};
    float stdDia = 0.0F;
    EquivElements(d, 14.0F, stdDia, equivLen);
    std::array<SegmentEquivalence, kMaxSegments> seg{};
    EquivElementLength(d, 2, ThicknessFunction(stdDia, 14.0F), 14.0F, seg.data());
    const float r = seg[0].R;
    EXPECT_NE(r, 1.0F);
    EXPECT_EQ(seg[0].ThetaStart, 0.0F);
    EXPECT_EQ(seg[0].ThetaEnd, 1.570796F);
    EXPECT_PRED3(Near, seg[0].S, 2.1e-7F, 0.2e-7F);
    EXPECT_PRED3(Near, seg[0].G, (r + 1.0F / r) / 2.0F, 2e-7F * std::fabs(r - 1.0F / r) + 1e-7F);
    EXPECT_GE(equivLen[1], 200.0F * (1.0F - 1e-6F));
  }
}

TEST(EquivElements, StandardDiameterRule) {
  struct Case {
    const char* name;
    int numel;
    Tubes el1, el2, el3;
    float want;
  };
  const Case cases[] = {
      {"one element, tapered: mean of its ends",
       1,
       {{2.0F, 50.0F}, {1.0F, 50.0F}, {0.5F, 50.0F}},
       {},
       {},
       1.0F},
      {"one element, one tube", 1, {{0.75F, 120.0F}}, {}, {}, 0.75F},
      {"two elements: element 1",
       2,
       {{1.0F, 60.0F}, {0.5F, 60.0F}},
       {{4.0F, 120.0F}},
       {},
       std::sqrt(0.5F * 1.0F)},
      {"three elements: element 3",
       3,
       {{1.0F, 120.0F}},
       {{1.0F, 120.0F}},
       {{1.6F, 40.0F}, {0.9F, 40.0F}, {0.4F, 40.0F}},
       std::sqrt(0.4F * 1.6F)},
      {"thick middle tube does not count",
       3,
       {{1.0F, 120.0F}},
       {{1.0F, 120.0F}},
       {{1.0F, 40.0F}, {3.0F, 40.0F}, {0.64F, 40.0F}},
       0.8F},
      {"element 3 without tubes: element 1", 3, {{0.7F, 120.0F}}, {{1.0F, 120.0F}}, {}, 0.7F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YagiDesign d;
    d.Numel = c.numel;
    SetElement(d, 1, c.el1);
    if (c.numel >= 2) SetElement(d, 2, c.el2);
    if (c.numel >= 3) SetElement(d, 3, c.el3);
    EXPECT_PRED3(Near, StandardDiameter(d), c.want, 1e-6F);
  }
}

// The ratio R depends on the frequency through x(d); the real length does
// not enter that change.
TEST(EquivElements, DependsOnFrequency) {
  const YagiDesign d = WorkedExample();
  std::array<float, kAnalyzerCapacity> low{}, high{};
  float stdLow = 0.0F, stdHigh = 0.0F;
  EquivElements(d, 14.0F, stdLow, low);
  EquivElements(d, 28.0F, stdHigh, high);
  EXPECT_EQ(stdLow, stdHigh);
  EXPECT_NE(low[0], high[0]);
  EXPECT_GT(std::fabs(low[0] - high[0]), 1e-3F);
  EXPECT_LT(std::fabs(low[0] - high[0]), 1.0F);
}

TEST(EquivElements, WritesOnlyTheDesignsElements) {
  const YagiDesign d = WorkedExample();
  std::array<float, kAnalyzerCapacity> equivLen{};
  equivLen.fill(-7.0F);
  float stdDia = 0.0F;
  EquivElements(d, 14.2F, stdDia, equivLen);
  EXPECT_NE(equivLen[0], -7.0F);
  for (std::size_t i = 1; i < equivLen.size(); ++i) EXPECT_EQ(equivLen[i], -7.0F) << i;
}

// The optimizer's design type has its own capacity.
TEST(EquivElements, WorksForTheOptimizersDesign) {
  OptimizerDesign d;
  d.Numel = 1;
  d.Seg(1, 1) = {1.0F, 60.0F};
  d.Seg(1, 2) = {0.75F, 60.0F};
  d.MaxSeg(1) = 2;
  std::array<float, kOptimizerCapacity> equivLen{};
  float stdDia = 0.0F;
  EquivElements(d, 14.2F, stdDia, equivLen);
  EXPECT_PRED3(Near, equivLen[0], 118.41F, 0.005F);
}

TEST(CheckModelInput, RefusesWhatTheEquivalenceCannotTake) {
  struct Case {
    const char* name;
    void (*edit)(YagiDesign&);
    float freq;
    std::optional<Refusal> refusal;  // std::nullopt: accepted
  };
  using K = RefusalKind;
  auto on = [](K kind, int element) { return Refusal{.Kind = kind, .Element = element}; };
  const Case cases[] = {
      {"sound design", [](YagiDesign&) {}, 14.2F, std::nullopt},
      {"frequency 0", [](YagiDesign&) {}, 0.0F, Refusal{.Kind = K::FrequencyNotPositive}},
      {"negative frequency", [](YagiDesign&) {}, -14.0F, Refusal{.Kind = K::FrequencyNotPositive}},
      {"frequency not a number", [](YagiDesign&) {}, std::nanf(""),
       Refusal{.Kind = K::FrequencyNotPositive}},
      {"infinite frequency", [](YagiDesign&) {}, std::numeric_limits<float>::infinity(),
       Refusal{.Kind = K::FrequencyNotPositive}},
      {"no elements", [](YagiDesign& d) { d.Numel = 0; }, 14.2F, Refusal{.Kind = K::NoElements}},
      {"too many elements", [](YagiDesign& d) { d.Numel = 51; }, 14.2F,
       Refusal{.Kind = K::TooManyElements, .Limit = 50}},
      {"element without tubes", [](YagiDesign& d) { d.MaxSeg(3) = 0; }, 14.2F,
       on(K::NoTubeSegments, 3)},
      {"element with more tubes than a half holds", [](YagiDesign& d) { d.MaxSeg(2) = 8; }, 14.2F,
       on(K::NoTubeSegments, 2)},
      {"tube of length 0", [](YagiDesign& d) { d.Seg(2, 2).SegLen = 0.0F; }, 14.2F,
       on(K::SegmentLengthNotPositive, 2)},
      {"negative length", [](YagiDesign& d) { d.Seg(1, 1).SegLen = -3.0F; }, 14.2F,
       on(K::SegmentLengthNotPositive, 1)},
      {"diameter 0", [](YagiDesign& d) { d.Seg(3, 4).SegDia = 0.0F; }, 14.2F,
       on(K::SegmentDiameterNotPositive, 3)},
      {"first offender named",
       [](YagiDesign& d) {
         d.Seg(3, 1).SegDia = -1.0F;
         d.Seg(2, 1).SegLen = 0.0F;
       },
       14.2F, on(K::SegmentLengthNotPositive, 2)},
      {"tube thicker than the thickness function allows",
       [](YagiDesign& d) { d.Seg(1, 1).SegDia = 900.0F; }, 14.2F, on(K::TubingTooThick, 1)},
      {"diameter and frequency whose product is below 1e-34",
       [](YagiDesign& d) { d.Seg(2, 3).SegDia = 1e-30F; }, 1e-6F, on(K::TubingTooThin, 2)},
      {"lengths adding up beyond a float",
       [](YagiDesign& d) {
         d.Seg(2, 1).SegLen = 3e38F;
         d.Seg(2, 2).SegLen = 3e38F;
       },
       14.2F, on(K::ElementTooLong, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YagiDesign d = testing_designs::ThreeElement20m();
    c.edit(d);
    EXPECT_EQ(CheckModelInput(d, c.freq), c.refusal);
  }
}

}  // namespace
}  // namespace yagi
