// The analyzer's gamma-match record: the settings the user typed and the
// match designed from them. All zero at start; a `GammaLen` of 0 means that
// no match has been designed, so no VSWR is shown.
#pragma once

namespace yagi {

struct GammaMatch {
  float CoaxZ0 = 0.0F;    // ohms, feed cable impedance
  float RodDia = 0.0F;    // inches
  float RodSpace = 0.0F;  // inches, rod centre to element centre
  float StepUp = 0.0F;    // impedance step-up ratio
  float GammaZ0 = 0.0F;   // ohms, line formed by rod and element
  float GammaLen = 0.0F;  // inches
  float GammaCap = 0.0F;  // pF
};

}  // namespace yagi
