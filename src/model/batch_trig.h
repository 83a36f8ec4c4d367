// Sine and cosine of 32-bit arguments written so that a loop over an array of
// arguments compiles to SIMD code: the library's sinf and cosf are opaque
// calls that no compiler vectorises without relaxing IEEE semantics.
// Cody-Waite reduction by pi/2 with a three-part constant, minimax
// polynomials on [-pi/4, pi/4], all in 32-bit arithmetic and branch-free:
// the quadrant is read from the rounding constant's low mantissa bits.
//
// Results lie within 2 float steps of the correctly rounded values (most
// within 1) for |x| up to kBatchTrigLimit. A phase k R held in 32 bits
// already carries a rounding of half a step of its own size, which for
// phases beyond 2 radians is more than this. Callers check their largest
// argument against the limit and use the library beyond it.
#pragma once

#include <bit>
#include <cstdint>

namespace yagi {

inline constexpr float kBatchTrigLimit = 8192.0F;

namespace batch_trig_detail {
inline constexpr float kTwoOverPi = 0.636619772F;
// pi/2 = kPio2A + kPio2B + kPio2C; the first two have so few significant
// bits that q times them is exact for every quadrant count below the limit.
inline constexpr float kPio2A = 1.5703125F;
inline constexpr float kPio2B = 4.837512969970703125e-4F;
inline constexpr float kPio2C = 7.54978995489188216e-8F;
// Adding and subtracting 1.5 * 2^23 rounds a float to the nearest integer.
inline constexpr float kRoundMagic = 12582912.0F;
// sin r = r + r^3 (S1 + r^2 (S2 + r^2 S3)),
// cos r = 1 - r^2 / 2 + r^4 (C1 + r^2 (C2 + r^2 C3)) on |r| <= pi/4.
inline constexpr float kS1 = -1.6666654611E-1F;
inline constexpr float kS2 = 8.3321608736E-3F;
inline constexpr float kS3 = -1.9515295891E-4F;
inline constexpr float kC1 = 4.166664568298827E-2F;
inline constexpr float kC2 = -1.388731625493765E-3F;
inline constexpr float kC3 = 2.443315711809948E-5F;
}  // namespace batch_trig_detail

inline void SinCos32(float x, float& sinOut, float& cosOut) {
  using namespace batch_trig_detail;
  const float t = x * kTwoOverPi + kRoundMagic;
  const float q = t - kRoundMagic;
  const std::uint32_t quadrant = std::bit_cast<std::uint32_t>(t);
  const float r = ((x - q * kPio2A) - q * kPio2B) - q * kPio2C;
  const float r2 = r * r;
  const float s = r + r * r2 * (kS1 + r2 * (kS2 + r2 * kS3));
  const float c = 1.0F - 0.5F * r2 + r2 * r2 * (kC1 + r2 * (kC2 + r2 * kC3));
  // Quadrant q mod 4: sin x is sin r, cos r, -sin r, -cos r; cos x is
  // cos r, -sin r, -cos r, sin r.
  const std::uint32_t swap = 0U - (quadrant & 1U);
  const auto sinBits = std::bit_cast<std::uint32_t>(s);
  const auto cosBits = std::bit_cast<std::uint32_t>(c);
  const std::uint32_t sinFlip = (quadrant & 2U) << 30;
  const std::uint32_t cosFlip = ((quadrant + 1U) & 2U) << 30;
  sinOut = std::bit_cast<float>(((sinBits & ~swap) | (cosBits & swap)) ^ sinFlip);
  cosOut = std::bit_cast<float>(((cosBits & ~swap) | (sinBits & swap)) ^ cosFlip);
}

}  // namespace yagi
