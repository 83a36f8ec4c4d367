#include "results/vswr.h"

#include <cmath>

namespace yagi {

namespace {

// Stands in for a feed resistance or reactance of exactly 0, which would
// make the parallel form below divide by zero.
constexpr float kZeroStandIn = 1e-8F;

// Phase of the rod section per inch and MHz, times 180: 2 pi over 0.956 times
// the free-space wavelength at 1 MHz in inches, the rod being a line with a
// velocity factor of 0.956. Kept as the system's 32-bit constant.
constexpr float kRodPhaseTimes180 = 0.100232184F;

// 2 pi times 1e-6: with the frequency in MHz and the capacitance in pF, the
// capacitor's reactance in ohms is -1 / (kTwoPiMicro f C).
constexpr float kTwoPiMicro = 6.28318e-6F;

}  // namespace

bool GammaSeenImpedance(float& feedR, float& feedX, float freqMhz, const GammaMatch& match,
                        float& seenR, float& seenX) {
  if (feedR == 0.0F) feedR = kZeroStandIn;
  if (feedX == 0.0F) feedX = kZeroStandIn;

  // One half of the element, stepped up by the gamma section.
  const float r1 = (feedR / 2.0F) * match.StepUp;
  const float x1 = (feedX / 2.0F) * match.StepUp;
  // A zero step-up ratio shorts the cable.
  if (r1 == 0.0F) return false;

  // Parallel form Rp || jXp of R1 + jX1.
  const float q = x1 / r1;
  const float q2 = q * q;
  const float rp = r1 * (1.0F + q2);

  // The rod and element form a shorted line of impedance GammaZ0.
  const float xg = match.GammaZ0 * std::tan(kRodPhaseTimes180 * match.GammaLen * freqMhz / 180.0F);

  // The section in parallel with Xp gives Xt, then back to series form
  // Rs + jXs. Where X1 is negligible beside R1, Xp is an open and Xt is the
  // section alone; at a parallel resonance Xt is unbounded and Rp is left
  // alone; where Xt is zero the section shorts the element.
  float rs = rp;
  float xs = 0.0F;
  bool unbounded = false;
  float xt = xg;
  if (q2 != 0.0F) {
    const float xp = x1 * (1.0F + q2) / q2;
    const float sum = xp + xg;
    if (sum == 0.0F) {
      unbounded = true;
    } else {
      xt = xp * xg / sum;
    }
  }
  if (!unbounded) {
    if (xt == 0.0F) {
      rs = 0.0F;
    } else {
      const float p = rp / xt;
      const float p2 = p * p;
      rs = rp / (1.0F + p2);
      xs = xt * p2 / (1.0F + p2);
    }
  }

  // The series capacitor; without capacitance (or frequency) it is an open.
  const float fc = kTwoPiMicro * freqMhz * match.GammaCap;
  if (fc == 0.0F) return false;
  const float xc = -1.0F / fc;
  seenR = rs;
  seenX = xs + xc;
  return true;
}

float LineVswr(float seenR, float seenX, float z0) {
  const float num = (seenR - z0) * (seenR - z0) + seenX * seenX;
  const float den = (seenR + z0) * (seenR + z0) + seenX * seenX;
  if (!(den > 0.0F)) return kVswrTotalReflection;
  const float g = std::sqrt(num / den);
  // A reflection of 1 or more (a negative resistance, a short) has no finite
  // VSWR; NaN from an overflow above fails this test too.
  if (!(g < 1.0F)) return kVswrTotalReflection;
  const float vswr = (1.0F + g) / (1.0F - g);
  return vswr < kVswrTotalReflection ? vswr : kVswrTotalReflection;
}

float GammaVswr(float& feedR, float& feedX, float freqMhz, const GammaMatch& match) {
  float seenR = 0.0F;
  float seenX = 0.0F;
  if (!GammaSeenImpedance(feedR, feedX, freqMhz, match, seenR, seenX)) return kVswrTotalReflection;
  return LineVswr(seenR, seenX, match.CoaxZ0);
}

}  // namespace yagi
