// The array sine and cosine against the double-precision library over the
// phases the model meets (k R up to thousands of radians, and beyond), in
// every quadrant, for array lengths that use the vector path, the tail and
// both: within one float step of the correctly rounded value.
#include "hallen/sincos_array.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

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

void ExpectClose(float got, double want, float x) {
  if (std::fabs(want) > 1e-3) {
    EXPECT_LE(UlpDistance(got, static_cast<float>(want)), 1) << "x = " << x;
  } else {
    EXPECT_LE(std::fabs(got - want), 1e-7 * std::max(1.0, std::fabs(static_cast<double>(x))) * 1e-2)
        << "x = " << x;
  }
}

TEST(SinCosArray, MatchesDoublePrecisionLibrary) {
  const float ranges[][2] = {{-7.0F, 7.0F}, {0.0F, 100.0F}, {-4000.0F, 4000.0F}, {8000.0F, 1e6F}};
  for (const auto& range : ranges) {
    const int count = 20011;  // not a multiple of four: the tail is used too
    std::vector<float> x(count);
    for (int k = 0; k < count; ++k) {
      x[static_cast<std::size_t>(k)] =
          range[0] + (range[1] - range[0]) * static_cast<float>(k) / count;
    }
    std::vector<float> s(count);
    std::vector<float> c(count);
    SinCosArray(x.data(), s.data(), c.data(), count);
    for (std::size_t k = 0; k < x.size(); ++k) {
      ExpectClose(s[k], std::sin(static_cast<double>(x[k])), x[k]);
      ExpectClose(c[k], std::cos(static_cast<double>(x[k])), x[k]);
    }
  }
}

TEST(SinCosArray, ShortArraysAndExactValues) {
  for (int count = 0; count <= 9; ++count) {
    std::vector<float> x(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) x[static_cast<std::size_t>(k)] = 0.7F * static_cast<float>(k);
    std::vector<float> s(x.size(), 9.0F);
    std::vector<float> c(x.size(), 9.0F);
    SinCosArray(x.data(), s.data(), c.data(), count);
    for (std::size_t k = 0; k < x.size(); ++k) {
      ExpectClose(s[k], std::sin(static_cast<double>(x[k])), x[k]);
      ExpectClose(c[k], std::cos(static_cast<double>(x[k])), x[k]);
    }
  }
  const float zero = 0.0F;
  float s = 1.0F;
  float c = 0.0F;
  SinCosArray(&zero, &s, &c, 1);
  EXPECT_EQ(s, 0.0F);
  EXPECT_EQ(c, 1.0F);
}

// Whichever variant the processor gets, the bits are those of the four-wide
// baseline: the figures a design gives do not depend on the machine.
TEST(SinCosArray, SameBitsAsTheBaselineVariant) {
  const int count = 40003;
  std::vector<float> x(count);
  for (int k = 0; k < count; ++k) {
    x[static_cast<std::size_t>(k)] = -3000.0F + 6000.0F * static_cast<float>(k) / count;
  }
  std::vector<float> s(count), c(count), sb(count), cb(count);
  SinCosArray(x.data(), s.data(), c.data(), count);
  SinCosArrayBaseline(x.data(), sb.data(), cb.data(), count);
  for (std::size_t k = 0; k < x.size(); ++k) {
    ASSERT_EQ(std::memcmp(&s[k], &sb[k], sizeof(float)), 0) << "sin " << x[k];
    ASSERT_EQ(std::memcmp(&c[k], &cb[k], sizeof(float)), 0) << "cos " << x[k];
  }
}

}  // namespace
}  // namespace yagi
