// Forward gain and front-to-back ratio of a trial design: the solved element
// currents, placed along the boom, are summed as isotropic sources in 180
// directions around the boom axis (ring centres 0.5 to 179.5 degrees from
// the forward direction), and the radiated power is integrated over the
// sphere with a fixed table of ring weights that carries the half-wave dipole's
// own pattern. Gain in dBi, F/B in dB, 32-bit throughout.
#pragma once

#include <array>
#include <optional>

#include "design/yagi_design.h"
#include "hallen/refusal.h"
#include "induced_emf/trial_model.h"

namespace yagi {

inline constexpr int kPatternRings = 180;
inline constexpr int kStoredRingWeights = kPatternRings / 2;

// The stored weights of the forward half, ring 1 (0.5 degrees) first.
extern const std::array<float, kStoredRingWeights> kStoredRingWeight;

// Filled once at start and shared by every trial. Like the analyzer's
// direction tables these stay public arrays indexed from 0: the index is the
// ring's lower edge in whole degrees from forward (ring k, centred at
// k - 0.5 degrees, at index k - 1), and the field sums run over all rings.
struct PatternTables {
  std::array<float, kPatternRings> CosTheta{};
  std::array<float, kPatternRings> DipoleFactor{};  // (cos(pi/2 sin t) / cos t)^2
  std::array<float, kPatternRings> RingWeight{};
};

void SetupPatternTables(PatternTables& tables);

// The F/B shown when the back field vanishes exactly: the largest value the
// 5-wide column holds, instead of an infinite ratio.
inline constexpr float kFrontBackCapDb = 99.99F;

// Named like the analyzer's RadiationTables figures.
struct TrialFigures {
  float ForwardGain = 0.0F;  // dBi
  float FrontBack = 0.0F;    // dB
};

// Gain and F/B of a field sampled in the 180 ring directions, sample k-1
// holding ring k: the gain against the mean power of the weighted sphere,
// the F/B between the rings at 0.5 and 179.5 degrees.
TrialFigures FiguresOfField(const std::array<Complex, kPatternRings>& field,
                            const PatternTables& tables);

// Solves `design` at `freqMhz` (into `w`) and derives its figures. A current
// of exactly zero on any element gives 0 dBi and 0 dB.
TrialFigures EvaluateTrial(const OptimizerDesign& design, float freqMhz,
                           const PatternTables& tables, TrialWorkspace& w);

// A table gives the figures at the low band edge, the geometric middle and
// the high edge, in this order.
inline constexpr int kTableFrequencies = 3;
using TableFrequencies = std::array<float, kTableFrequencies>;
using TableFigures = std::array<TrialFigures, kTableFrequencies>;

// Nothing when both figures are finite numbers.
std::optional<Refusal> CheckFigures(const TrialFigures& figures);

// Everything the optimizer asks of a design, loaded or a trial step, before
// it shows figures for it: the shape (CheckTrialDesign), each frequency with
// the band edges first (CheckTrialFrequency; thick tubing fails at the top
// edge first), and figures that are finite numbers at all three. Nothing
// when the design passes, with its figures in `figures`; else the first
// refusal, and `figures` holds nothing to show.
std::optional<Refusal> ScreenAndEvaluate(const OptimizerDesign& design,
                                         const TableFrequencies& freqs, const PatternTables& tables,
                                         TrialWorkspace& w, TableFigures& figures);

}  // namespace yagi
