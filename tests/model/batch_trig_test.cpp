// The batched sine and cosine against the double-precision library over the
// phases the model meets (k R up to a few thousand radians), in every
// quadrant and at the reduction boundaries: within 2 float steps of the
// correctly rounded value, and within 1 for most arguments.
#include "model/batch_trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace yagi {
namespace {

// Distance in float steps, across zero counted through the sign change.
std::int64_t UlpDistance(float a, float b) {
  auto key = [](float f) {
    std::int32_t i;
    std::memcpy(&i, &f, sizeof i);
    return i < 0 ? static_cast<std::int64_t>(INT32_MIN) - i : static_cast<std::int64_t>(i);
  };
  return std::llabs(key(a) - key(b));
}

// Close to the correctly rounded value: within 2 float steps, or, where the
// value itself is tiny near a zero, within 2e-10 absolute (a float step of
// the reduced argument). Returns whether it was off by a step at all.
bool ExpectClose(float got, double want, float x) {
  const auto wantF = static_cast<float>(want);
  if (std::fabs(want) > 1e-3) {
    EXPECT_LE(UlpDistance(got, wantF), 2) << "x = " << x << " got " << got << " want " << want;
    return UlpDistance(got, wantF) != 0;
  }
  EXPECT_LE(std::fabs(got - want), 2e-10) << "x = " << x;
  return false;
}

TEST(BatchTrig, MatchesDoublePrecisionLibrary) {
  const float ranges[][2] = {
      {-7.0F, 7.0F}, {0.0F, 100.0F}, {-4000.0F, 4000.0F}, {8000.0F, kBatchTrigLimit}};
  for (const auto& range : ranges) {
    const int steps = 20011;
    int offByAStep = 0;
    for (int k = 0; k <= steps; ++k) {
      const float x = range[0] + (range[1] - range[0]) * static_cast<float>(k) / steps;
      float s, c;
      SinCos32(x, s, c);
      offByAStep += ExpectClose(s, std::sin(static_cast<double>(x)), x);
      offByAStep += ExpectClose(c, std::cos(static_cast<double>(x)), x);
    }
    EXPECT_LT(offByAStep, 2 * steps * 3 / 10) << range[0];
  }
}

TEST(BatchTrig, QuadrantBoundariesAndSpecialPoints) {
  const double halfPi = std::acos(0.0);
  for (int q = -16; q <= 16; ++q) {
    const auto centre = static_cast<float>(q * halfPi);
    float x = centre;
    for (int step = 0; step < 5; ++step) x = std::nextafter(x, -1e9F);
    for (int step = 0; step < 10; ++step) {
      float s, c;
      SinCos32(x, s, c);
      ExpectClose(s, std::sin(static_cast<double>(x)), x);
      ExpectClose(c, std::cos(static_cast<double>(x)), x);
      x = std::nextafter(x, 1e9F);
    }
  }
  float s, c;
  SinCos32(0.0F, s, c);
  EXPECT_EQ(s, 0.0F);
  EXPECT_EQ(c, 1.0F);
}

}  // namespace
}  // namespace yagi
