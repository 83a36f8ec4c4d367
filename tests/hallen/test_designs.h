// Designs built in code for the model's tests and benchmarks: a uniform way
// to lay out elements of telescoping tubing in inches.
#pragma once

#include <initializer_list>
#include <utility>

#include "design/yagi_design.h"

namespace yagi::testing_designs {

// (diameter, length) pairs from the boom outwards, inches.
using Tubes = std::initializer_list<std::pair<float, float>>;

inline void SetElement(YagiDesign& d, int i, Tubes tubes) {
  int j = 0;
  for (const auto& [dia, len] : tubes) {
    ++j;
    d.Seg(i, j).SegDia = dia;
    d.Seg(i, j).SegLen = len;
  }
  d.MaxSeg(i) = j;
}

// A three-element 20 m beam of aluminium tubing, 1.25/1.0/0.875 inch
// telescoping with a 0.75 inch tip, reflector-driven-director on a 16 foot
// boom. Over 14.0 to 14.35 MHz the reflector stays above a quarter wave
// (half-lengths 0.251 to 0.258), the driven element goes through resonance
// near 14.25 MHz at about 26 ohms, the director is about 0.23.
inline YagiDesign ThreeElement20m() {
  YagiDesign d;
  d.Label = FitLabel("3 el 20 m test beam");
  d.Numel = 3;
  d.Driven = 2;
  d.FreqLow = 14.0F;
  d.FreqHigh = 14.35F;
  SetElement(d, 1, {{1.25F, 48.0F}, {1.0F, 48.0F}, {0.875F, 48.0F}, {0.75F, 72.0F}});
  SetElement(d, 2, {{1.25F, 48.0F}, {1.0F, 48.0F}, {0.875F, 48.0F}, {0.75F, 62.0F}});
  SetElement(d, 3, {{1.25F, 48.0F}, {1.0F, 48.0F}, {0.875F, 48.0F}, {0.75F, 50.0F}});
  d.ElSpace(1) = 96.0F;
  d.ElSpace(2) = 96.0F;
  return d;
}

// A long beam of n elements (n >= 3) for a given band centre: reflector,
// driven element, then directors getting gradually shorter, all of one tube
// taper scaled to the wavelength.
inline YagiDesign LongBeam(int n, float freqMhz) {
  YagiDesign d;
  d.Label = FitLabel("long test beam");
  d.Numel = n;
  d.Driven = 2;
  d.FreqLow = freqMhz * 0.99F;
  d.FreqHigh = freqMhz * 1.01F;
  const float wave = 11802.85F / freqMhz;
  for (int i = 1; i <= n; ++i) {
    float half = 0.0F;
    if (i == 1) {
      half = 0.251F * wave;
    } else if (i == 2) {
      half = 0.236F * wave;
    } else {
      half = (0.222F - 0.0007F * static_cast<float>(i - 3)) * wave;
    }
    const float inner = 0.12F * wave;
    SetElement(d, i,
               {{0.004F * wave, inner * 0.5F},
                {0.003F * wave, inner * 0.5F},
                {0.0022F * wave, half - inner}});
    if (i < n) d.ElSpace(i) = (i == 1 ? 0.18F : (i == 2 ? 0.11F : 0.28F)) * wave;
  }
  return d;
}

}  // namespace yagi::testing_designs
