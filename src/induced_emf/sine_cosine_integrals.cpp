#include "induced_emf/sine_cosine_integrals.h"

#include <cmath>

namespace yagi {

namespace {

// pi/2 to six decimals, the value the large-argument form of Si was written with.
constexpr float kHalfPiSix = 1.570796F;
// Euler's constant to seven decimals.
constexpr float kEulerGamma = 0.5772157F;
// A series stops at the first term not larger than this.
constexpr float kSeriesTolerance = 0.00005F;

// (x^8 + a1 x^6 + a2 x^4 + a3 x^2 + a4) / (x^8 + b1 x^6 + b2 x^4 + b3 x^2 + b4)
float RationalInXSquared(float x, const float (&a)[4], const float (&b)[4]) {
  const float x2 = x * x;
  const float num = (((x2 + a[0]) * x2 + a[1]) * x2 + a[2]) * x2 + a[3];
  const float den = (((x2 + b[0]) * x2 + b[1]) * x2 + b[2]) * x2 + b[3];
  return num / den;
}

// Abramowitz and Stegun 5.2.38: x f(x) for 1 <= x.
constexpr float kFNum[4] = {38.027264F, 265.187033F, 335.677320F, 38.102495F};
constexpr float kFDen[4] = {40.021433F, 322.624911F, 570.236280F, 157.105423F};
// Abramowitz and Stegun 5.2.39: x^2 g(x) for 1 <= x.
constexpr float kGNum[4] = {42.242855F, 302.757865F, 352.018498F, 21.821899F};
constexpr float kGDen[4] = {48.196927F, 482.485984F, 1114.978885F, 449.690326F};

// Adds terms from `first` on, each from the one before by the ratio
// -t x^2 (k - 2) / ((k - 1) k k), k growing by 2, until the next term is
// small enough; that term is not added.
float SumSeries(float sum, float first, float x, float k) {
  float t = first;
  const float x2 = x * x;
  for (;;) {
    sum += t;
    t = -t * x2 * (k - 2.0F) / ((k - 1.0F) * k * k);
    k += 2.0F;
    if (!(std::fabs(t) > kSeriesTolerance)) break;
  }
  return sum;
}

}  // namespace

float AuxiliaryF(float x) { return RationalInXSquared(x, kFNum, kFDen) / x; }

float AuxiliaryG(float x) { return RationalInXSquared(x, kGNum, kGDen) / (x * x); }

float SineIntegral(float x) {
  if (x - 1.0F >= 0.0F) {
    return kHalfPiSix - AuxiliaryF(x) * std::cos(x) - AuxiliaryG(x) * std::sin(x);
  }
  // Terms (-1)^n x^(2n+1) / ((2n+1) (2n+1)!).
  return SumSeries(0.0F, x, x, 3.0F);
}

float CosineIntegral(float x) {
  if (x == 0.0F) x = kCiZeroArgument;
  if (x - 1.0F >= 0.0F) {
    return AuxiliaryF(x) * std::sin(x) - AuxiliaryG(x) * std::cos(x);
  }
  // Terms (-1)^n x^(2n) / (2n (2n)!), n >= 1, after gamma + ln x.
  return SumSeries(kEulerGamma + std::log(x), -x * x / 4.0F, x, 4.0F);
}

}  // namespace yagi
