// Elements whose tubes touch or cross are refused, naming both; elements
// that clear each other by any margin pass. A table of layouts in both
// programs' capacities: neighbours, the thickest tube anywhere along the
// element, a pair that are not neighbours (a negative spacing folds the
// boom back), exactly touching, just clear.
#include "hallen/tube_clearance.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <utility>

#include "hallen/refusal_printing.h"

namespace yagi {
namespace {

// Elements of (largest diameter, spacing to the next) pairs; each element
// has a thin 0.5-inch tube at the boom, then its named diameter, then a
// 0.25-inch tip, so that the largest is not the first or the last.
template <int C>
YagiDesignOf<C> Layout(std::initializer_list<std::pair<float, float>> elements) {
  YagiDesignOf<C> d;
  d.Numel = static_cast<int>(elements.size());
  d.Driven = 1;
  int k = 0;
  for (const auto& [dia, spacing] : elements) {
    ++k;
    d.MaxSeg(k) = 3;
    d.Seg(k, 1) = {0.5F, 40.0F};
    d.Seg(k, 2) = {dia, 40.0F};
    d.Seg(k, 3) = {0.25F, 120.0F};
    if (k < d.Numel) d.ElSpace(k) = spacing;
  }
  return d;
}

Refusal Touch(int earlier, int later) {
  return Refusal{.Kind = RefusalKind::TubesTouch, .Element = earlier, .Other = later};
}

struct Case {
  const char* name;
  std::initializer_list<std::pair<float, float>> elements;
  std::optional<Refusal> refusal;
};

const Case kCases[] = {
    {"a 20 m beam", {{1.0F, 96.0F}, {1.0F, 96.0F}, {1.0F, 0.0F}}, std::nullopt},
    {"one element", {{1.0F, 0.0F}}, std::nullopt},
    {"a ten-thousandth of an inch apart", {{1.0F, 0.0001F}, {1.0F, 0.0F}}, Touch(1, 2)},
    {"the second spacing", {{1.0F, 96.0F}, {1.0F, 0.9F}, {1.0F, 0.0F}}, Touch(2, 3)},
    // Radii 1.0 and 0.5: 1.5 inches between centres is touching.
    {"exactly touching", {{2.0F, 1.5F}, {1.0F, 0.0F}}, Touch(1, 2)},
    {"just clear", {{2.0F, 1.5001F}, {1.0F, 0.0F}}, std::nullopt},
    // Only the middle tube of each element is 3 inches thick.
    {"the thickest tube counts", {{3.0F, 2.9F}, {3.0F, 0.0F}}, Touch(1, 2)},
    // 96 out, then 95.5 back: elements 1 and 3 are half an inch apart.
    {"a negative spacing brings back an earlier element",
     {{1.0F, 96.0F}, {1.0F, -95.5F}, {1.0F, 0.0F}},
     Touch(1, 3)},
    {"coincident elements", {{1.0F, 0.0F}, {1.0F, 0.0F}}, Touch(1, 2)},
};

TEST(CheckTubeClearance, AnalyzerLayouts) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CheckTubeClearance(Layout<kAnalyzerCapacity>(c.elements)), c.refusal);
  }
}

TEST(CheckTubeClearance, OptimizerLayouts) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CheckTubeClearance(Layout<kOptimizerCapacity>(c.elements)), c.refusal);
  }
}

// A full design at the analyzer's capacity with its last pair touching: the
// whole boom is searched, and the pair is named by number.
TEST(CheckTubeClearance, TheLastPairOfAFullDesign) {
  YagiDesign d;
  d.Numel = kAnalyzerCapacity;
  d.Driven = 2;
  for (int k = 1; k <= d.Numel; ++k) {
    d.MaxSeg(k) = 1;
    d.Seg(k, 1) = {1.0F, 100.0F};
    if (k < d.Numel) d.ElSpace(k) = 30.0F;
  }
  EXPECT_EQ(CheckTubeClearance(d), std::nullopt);
  d.ElSpace(kAnalyzerCapacity - 1) = 0.5F;
  EXPECT_EQ(CheckTubeClearance(d), Touch(kAnalyzerCapacity - 1, kAnalyzerCapacity));
}

}  // namespace
}  // namespace yagi
