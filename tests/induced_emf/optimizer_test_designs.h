// Designs of uniform elements shared by the optimizer's tests.
#pragma once

#include <initializer_list>

#include "design/yagi_design.h"

namespace yagi::testing {

// One 1.0-inch segment per element with these half-lengths, and these
// spacings (one fewer than the elements).
inline OptimizerDesign UniformDesign(std::initializer_list<float> halfLengths,
                                     std::initializer_list<float> spacings, float dia = 1.0F) {
  OptimizerDesign d;
  d.Label = FitLabel("TEST DESIGN");
  d.Numel = static_cast<int>(halfLengths.size());
  d.Driven = 2;
  d.FreqLow = 14.0F;
  d.FreqHigh = 14.35F;
  int k = 1;
  for (const float len : halfLengths) {
    d.MaxSeg(k) = 1;
    d.Seg(k, 1) = {dia, len};
    ++k;
  }
  k = 1;
  for (const float s : spacings) d.ElSpace(k++) = s;
  return d;
}

// The worked three-element beam: reflector, fed element, director, 1.0-inch
// tubing of full lengths 428, 408 and 388 inches, spaced 96 inches.
inline OptimizerDesign ThreeElementBeam() { return UniformDesign({214, 204, 194}, {96, 96}); }

}  // namespace yagi::testing
