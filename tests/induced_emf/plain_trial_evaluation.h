// An evaluation of the optimizer's model written out plainly, in double
// precision, for the tests to compare the optimizer with: the same
// impedances (SelfZ, MutualZ) and ring weights, the fed element given as an
// argument rather than taken from the design, the system solved by ordinary
// Gaussian elimination with partial pivoting, and the far field summed as
// complex exponentials. Agreement within a few hundredths of a dB is what
// single against double precision leaves.
#pragma once

#include <array>
#include <cmath>
#include <complex>
#include <utility>
#include <vector>

#include "hallen/equiv_elements.h"
#include "induced_emf/trial_model.h"
#include "induced_emf/trial_pattern.h"

namespace yagi::testing {

struct PlainFigures {
  double ForwardGain = 0.0;  // dBi
  double FrontBack = 0.0;    // dB
};

inline PlainFigures PlainTrialEvaluation(const OptimizerDesign& design, int fed, float freqMhz,
                                         const PatternTables& tables) {
  using C = std::complex<double>;
  const int n = design.Numel;
  float stdDia = 0.0F;
  std::array<float, kTrialCapacity> equivLen{};
  EquivElements(design, freqMhz, stdDia, equivLen);
  const double waveLen = 11802.85 / freqMhz;
  std::vector<double> pos(static_cast<std::size_t>(n), 0.0);
  for (int i = 1; i < n; ++i) pos[i] = pos[i - 1] + design.ElSpace(i) / waveLen;

  // Augmented system, row i for element i + 1.
  std::vector<std::vector<C>> a(static_cast<std::size_t>(n), std::vector<C>(n + 1));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (i == j) {
        a[i][i] = i + 1 == fed ? C(73.0, 0.0)
                               : C(SelfZ(2.0F * equivLen[i], stdDia, static_cast<float>(waveLen)));
      } else {
        a[i][j] = C(MutualZ(static_cast<float>(std::fabs(pos[i] - pos[j]))));
      }
    }
    a[i][n] = i + 1 == fed ? C(10.0, 0.0) : C(0.0, 0.0);
  }
  for (int p = 0; p < n; ++p) {
    int best = p;
    for (int r = p + 1; r < n; ++r) {
      if (std::abs(a[r][p]) > std::abs(a[best][p])) best = r;
    }
    std::swap(a[p], a[best]);
    for (int r = 0; r < n; ++r) {
      if (r == p) continue;
      const C m = a[r][p] / a[p][p];
      for (int c = p; c <= n; ++c) a[r][c] -= m * a[p][c];
    }
  }
  std::vector<C> cur(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) cur[i] = a[i][n] / a[i][i];

  const double twoPi = 6.283185307179586;
  std::array<double, kPatternRings> power{};
  for (int k = 0; k < kPatternRings; ++k) {
    const double cosTheta = std::cos((k + 0.5) * twoPi / 360.0);
    C e(0.0, 0.0);
    for (int i = 0; i < n; ++i) e += cur[i] * std::polar(1.0, twoPi * pos[i] * cosTheta);
    power[k] = std::norm(e);
  }
  double total = 0.0;
  for (int k = 0; k < kPatternRings; ++k) total += tables.RingWeight[k] * power[k];
  return {10.0 * std::log10(power.front() / (total / kPatternRings)),
          10.0 * std::log10(power.front() / power.back())};
}

}  // namespace yagi::testing
