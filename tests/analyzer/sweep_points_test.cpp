// The sweep's point count for whatever three numbers are typed: the counts
// the report is known to give, the answers that get "Try another set of
// numbers!", and typed values far outside the range of an int, which must be
// counted without an out-of-range conversion (the sanitizer builds stop on
// one).
#include "analyzer/sweep_points.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace yagi {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kMax = std::numeric_limits<float>::max();

TEST(SweepPointCount, TypedNumbersAndTheirCounts) {
  struct Case {
    const char* name;
    float start, stop, step;
    std::optional<int> count;  // std::nullopt: "Try another set of numbers!"
  };
  const Case cases[] = {
      // (14.35 - 14.0) / 0.05 is not exactly 7 in single precision.
      {"the band in 50 kHz steps", 14.0F, 14.35F, 0.05F, 8},
      {"2.5 steps round up", 14.0F, 14.1F, 0.04F, 4},
      {"downwards", 14.35F, 14.0F, -0.05F, 8},
      {"a step away from the stop", 14.35F, 14.0F, 0.05F, 0},
      {"one point", 14.0F, 14.0F, 0.1F, 1},
      {"a start of exactly 1 MHz", 1.0F, 3.0F, 1.0F, 3},
      {"down to exactly 1 MHz", 3.0F, 1.0F, -1.0F, 3},
      {"start below 1 MHz", 0.5F, 14.35F, 0.05F, std::nullopt},
      {"stop below 1 MHz", 14.0F, 0.5F, -0.05F, std::nullopt},
      {"step 0", 14.0F, 14.35F, 0.0F, std::nullopt},
      {"more points than a report takes", 14.0F, 14.35F, 1e-9F, std::nullopt},
      {"10000 points are the most", 1.0F, 10000.0F, 1.0F, 10000},
      {"10001 are too many", 1.0F, 10001.0F, 1.0F, std::nullopt},
      // 100, 90, ..., 10 and then 0 MHz: the last point is below 1 MHz.
      {"a downward sweep that passes 1 MHz", 100.0F, 1.0F, -10.0F, std::nullopt},
      // 1.5 steps round to 2: 1.75 - 2 x 0.5 = 0.75 MHz, below the stop.
      {"rounding that takes the last point below 1 MHz", 1.75F, 1.0F, -0.5F, std::nullopt},
      {"rounding past a stop above 1 MHz", 3.75F, 1.5F, -0.5F, 6},
      // The step count is -1e10: beyond an int, and no point at all.
      {"a start far above the stop, stepping up", 1e10F, 1.0F, 1.0F, 0},
      {"a stop far above the start, tiny steps", 1.0F, 1e10F, 1.0F, std::nullopt},
      {"steps beyond every int, the other way", 1e30F, 1.0F, 1e-5F, 0},
      // 1.6 steps round to 2, and two steps are 1.25 times the largest real.
      {"a last point beyond the largest real", 1.0F, kMax, kMax / 1.6F, std::nullopt},
      {"an infinite start", kInf, 14.0F, 1.0F, std::nullopt},
      {"an infinite stop", 14.0F, kInf, 1.0F, std::nullopt},
      // No step to take, but the first point times an infinite step is NaN.
      {"an infinite step", 14.0F, 15.0F, kInf, std::nullopt},
      {"not a number as the step", 14.0F, 15.0F, kNan, std::nullopt},
      {"not a number as the start", kNan, 15.0F, 0.1F, std::nullopt},
      {"not a number as the stop", 14.0F, kNan, 0.1F, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SweepPointCount(c.start, c.stop, c.step), c.count);
  }
}

// Each point is computed afresh from the start, not by repeated addition:
// the eighth point of the 50 kHz sweep is the float nearest 14.35, which
// seven additions of 0.05 miss.
TEST(SweepPoint, ComputedFromTheStart) {
  EXPECT_EQ(SweepPoint(14.0F, 0.05F, 1), 14.0F);
  EXPECT_EQ(SweepPoint(14.0F, 0.05F, 8), 14.0F + 7.0F * 0.05F);
  float added = 14.0F;
  for (int p = 2; p <= 8; ++p) added += 0.05F;
  EXPECT_NE(added, SweepPoint(14.0F, 0.05F, 8));
}

}  // namespace
}  // namespace yagi
