// A solved analysis and its radiation results use the fixed work areas only:
// no heap allocation from the first sample to the last figure, however many
// analyses run; a refused one allocates nothing either. Global operator new
// is replaced in this test program to count allocations inside a watched
// stretch.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "hallen/test_designs.h"
#include "results/allocation_counter.h"
#include "results/radiation.h"

using allocation_counter::allocations;
using allocation_counter::watching;

namespace yagi {
namespace {

TEST(NoAllocation, AnalysesAndResultsAllocateNothing) {
  const YagiDesign small = testing_designs::ThreeElement20m();
  const YagiDesign big = testing_designs::LongBeam(50, 144.2F);
  auto w = std::make_unique<AnalysisWork>();
  auto r = std::make_unique<RadiationTables>();
  // The counter sees an allocation when there is one.
  watching = true;
  auto probe = std::make_unique<int>(1);
  watching = false;
  ASSERT_EQ(allocations.load(), 1);
  allocations = 0;
  watching = true;
  bool solved = true;
  for (int k = 0; k < 5; ++k) {
    const float f = 14.0F + 0.05F * static_cast<float>(k);
    solved = solved && !RunAnalysis(small, f, 30, 100, *w) &&
             !RadiationResults(*w, small.Numel, small.Driven, *r);
    solved = solved && !RunAnalysis(big, 144.2F, 30, 100, *w) &&
             !RadiationResults(*w, big.Numel, big.Driven, *r);
  }
  watching = false;
  EXPECT_TRUE(solved);
  EXPECT_EQ(allocations.load(), 0);
}

// One refusal from every stage: the step counts, the input screen, the
// geometry, the half-length guard and the radiation results.
TEST(NoAllocation, RefusalsAllocateNothing) {
  const YagiDesign sound = testing_designs::ThreeElement20m();
  YagiDesign noTubes = sound;
  noTubes.MaxSeg(2) = 0;
  YagiDesign noSpacing = sound;
  noSpacing.ElSpace(1) = 0.0F;
  YagiDesign halfWave = sound;
  const float wave = 11802.85F / 14.2F;
  testing_designs::SetElement(halfWave, 3, {{0.9F, 0.25F * wave}});
  auto w = std::make_unique<AnalysisWork>();
  auto r = std::make_unique<RadiationTables>();
  allocations = 0;
  watching = true;
  const std::optional<Refusal> refusals[] = {
      RunAnalysis(sound, 14.2F, 1, 100, *w),
      RunAnalysis(noTubes, 14.2F, 30, 100, *w),
      RunAnalysis(noSpacing, 14.2F, 30, 100, *w),
      RunAnalysis(halfWave, 14.2F, 30, 100, *w),
      RadiationResults(*w, 0, 1, *r),
  };
  watching = false;
  for (const std::optional<Refusal>& refusal : refusals) EXPECT_TRUE(refusal.has_value());
  EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
}  // namespace yagi
