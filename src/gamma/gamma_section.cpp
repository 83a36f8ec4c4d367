#include "gamma/gamma_section.h"

#include <cmath>
#include <initializer_list>

namespace yagi {

namespace {

// 2 pi as the system writes it for the rod's electrical length and for the
// capacitor; kept at this value so that lengths and capacitances agree with
// the figures users have always been given.
constexpr float kTwoPi = 6.28318F;
// Free-space wavelength times frequency, inches times MHz, as this designer
// has it (the analysis uses 11802.85).
constexpr float kWaveLenInchMhz = 11802.5F;
// The rod and element form a line with this velocity factor.
constexpr float kRodVelocityFactor = 0.956F;

float Acosh(float x) { return std::log(x + std::sqrt(x * x - 1.0F)); }

bool AllFinite(std::initializer_list<float> values) {
  for (const float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

GammaSection Verdict(GammaVerdict verdict) {
  GammaSection section;
  section.Verdict = verdict;
  return section;
}

}  // namespace

bool FeedAdmitsGammaMatch(float freqMhz, float elementDia, float halfR, float halfX) {
  return freqMhz > 0.0F && elementDia > 0.0F && halfR > 0.0F &&
         AllFinite({freqMhz, elementDia, halfR, halfX});
}

GammaSection DesignGammaSection(const GammaInputs& in) {
  if (!FeedAdmitsGammaMatch(in.FreqMhz, in.ElementDia, in.HalfR, in.HalfX)) {
    return Verdict(GammaVerdict::NotMatchable);
  }
  const float f = in.FreqMhz;
  const float bigD = in.ElementDia;
  const float rh = in.HalfR;
  const float xh = in.HalfX;
  const float zc = in.CoaxZ0;
  const float d = in.RodDia;
  const float s = in.RodSpace;

  // A cable or a rod without a positive size makes the ratios below divide
  // by zero or take logarithms of non-positive numbers.
  if (!(zc > 0.0F)) return Verdict(GammaVerdict::OtherCable);
  if (!(d > 0.0F)) return Verdict(GammaVerdict::OtherRod);

  // The rod must clear the element: centre spacing beyond the two radii.
  if (!(s > bigD / 2.0F + d / 2.0F)) return Verdict(GammaVerdict::LargerSpacing);

  // Rod-side and element-side ratios of the two-conductor geometry; the
  // rod-side numerator carries the product D d, not d squared. A ratio below
  // 1 (a rod much thicker than the element, close to it) has no acosh.
  const float p1 = (4.0F * s * s - bigD * bigD + bigD * d) / (4.0F * s * d);
  if (p1 * p1 - 1.0F < 0.0F) return Verdict(GammaVerdict::OtherRod);
  const float a1 = Acosh(p1);
  const float p2 = (4.0F * s * s + bigD * bigD - d * d) / (4.0F * bigD * s);
  if (p2 * p2 - 1.0F < 0.0F) return Verdict(GammaVerdict::OtherRod);
  const float a2 = Acosh(p2);
  // A ratio of exactly 1 on the element side would divide by zero.
  if (!(a2 > 0.0F)) return Verdict(GammaVerdict::OtherRod);

  const float stepUp = (1.0F + a1 / a2) * (1.0F + a1 / a2);

  // Impedance of the line formed by rod and element. The spacing test makes
  // q greater than 1; only a spacing within rounding of the two radii can
  // bring it to 1, where the rod touches the element.
  const float q = (4.0F * s * s - bigD * bigD - d * d) / (2.0F * bigD * d);
  if (!(q > 1.0F)) return Verdict(GammaVerdict::LargerSpacing);
  const float gammaZ0 = 60.0F * Acosh(q);

  // The shunt reactance T across Rh + jXh that, stepped up by N, leaves a
  // resistance of exactly Zc: the larger root of T^2 - 2 A T - B = 0.
  const float excess = stepUp * rh - zc;
  if (excess == 0.0F) return Verdict(GammaVerdict::OtherRod);
  const float a = zc * xh / excess;
  const float b = zc * (rh * rh + xh * xh) / excess;
  if (a * a + b < 0.0F) return Verdict(GammaVerdict::OtherRod);
  const float t = a + std::sqrt(a * a + b);

  // The reactance left over, which the series capacitor cancels. It works out
  // to (N Rh - Zc) sqrt(A^2 + B) / Rh: a section that steps the half up to
  // less than Zc leaves a capacitive remainder, which no series capacitor
  // cancels (the formula would give a negative capacitance, and for an
  // inductive feed a negative rod length as well). No such match is built.
  const float xc = zc * (rh * rh + xh * xh) / (rh * t) + zc * xh / rh;
  if (!(xc > 0.0F)) return Verdict(GammaVerdict::OtherRod);

  // Electrical length of the shorted section, then its length in inches.
  const float theta = std::atan(stepUp * t / gammaZ0);
  const float degrees = theta * 360.0F / kTwoPi;
  const float waveLenFt = kWaveLenInchMhz / f / 12.0F;
  const float lenFt = waveLenFt * (degrees / 360.0F) * kRodVelocityFactor;
  const float gammaLen = lenFt * 12.0F;
  const float gammaCap = 1000000.0F / (xc * f * kTwoPi);

  // Inputs far outside any antenna overflow on the way.
  if (!AllFinite({stepUp, gammaZ0, gammaLen, gammaCap})) return Verdict(GammaVerdict::OtherRod);

  GammaSection section;
  section.Verdict = GammaVerdict::Designed;
  section.StepUp = stepUp;
  section.GammaZ0 = gammaZ0;
  section.GammaLen = gammaLen;
  section.GammaCap = gammaCap;
  return section;
}

}  // namespace yagi
