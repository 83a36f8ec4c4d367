// The far field of the solved currents in the two principal planes, the
// forward gain over an isotropic radiator, the front-to-back ratio and the
// feed-point impedance. Directions are whole degrees from forward (along
// the boom from element 1 towards the last element); table index J - 1
// holds the direction J - 1 degrees, J = 1..180. Fields at unit distance,
// gains in dBi, ratios in dB, impedances in ohms. Nothing is printed here.
//
// Precision: the element factors and phases of every term are 32-bit reals;
// the sums over the elements, the magnitudes and the logarithms are carried
// in double and the results rounded to 32 bits.
#pragma once

#include <array>
#include <complex>
#include <optional>

#include "hallen/analysis.h"
#include "hallen/refusal.h"

namespace yagi {

inline constexpr int kPatternDirections = 180;
// The E-plane direction along the elements (90 degrees from forward), which
// is given the tiny field instead of being evaluated.
inline constexpr int kAlongElementsJ = 91;

// The direction tables stay public arrays indexed from 0, unlike the
// per-element tables of the model: their index is the direction itself, in
// whole degrees from forward (J - 1 for direction J), which is how the pattern
// file's angle column, the plots and PatternAngle read them, and they are
// handed on whole to the pattern file and the plot dialog.
// Whole degrees of elevation (or of azimuth) from the forward horizon over
// the zenith to the rear horizon, both ends included.
inline constexpr int kElevationDirections = 181;
// The elevation cut over ground is finer the higher the beam (its lobes
// crowd together): at most 20 steps a degree.
inline constexpr int kMaxElevationDirections = 20 * 180 + 1;

// The figures of a beam over ground (a model that has one; unset in free
// space). Elevations in degrees above the forward horizon (90 the zenith,
// beyond it tilted back over the boom), gains in dBi.
struct GroundFigures {
  double TakeOffDeg = 0.0;  // elevation of the main lobe's maximum
  double GainDbi = 0.0;     // at the take-off angle
  // Between the elevations either side of take-off where the gain is 3 dB
  // below it; unset when one side never falls that far.
  std::optional<double> ElevationBeamwidthDeg;
  double FrontBackDb = 0.0;  // forward at take-off elevation against the rear at the same
  // The elevation cut through the boom: ElevationDirections entries, index
  // q the elevation q / ElevationStepsPerDegree degrees (1, 2, 4, 5, 10 or
  // 20 steps a degree, enough for 8 points on every lobe at the beam's
  // height; 1 up to some 3.6 wavelengths).
  int ElevationStepsPerDegree = 1;
  int ElevationDirections = kElevationDirections;
  std::array<float, kMaxElevationDirections> ElevationDbi{};
  // The azimuth cut at the take-off elevation, index the azimuth from
  // forward in degrees (the other side is the same).
  std::array<float, kElevationDirections> AzimuthDbi{};
};

struct RadiationTables {
  std::array<float, kPatternDirections> HField{};    // H-plane (perpendicular to the elements)
  std::array<float, kPatternDirections> EField{};    // E-plane (plane of the elements)
  std::array<float, kPatternDirections> HPlaneDb{};  // dB below forward, 0 at J = 1
  std::array<float, kPatternDirections> EPlaneDb{};
  float ForwardGain = 0.0F;  // dBi
  float FrontBack = 0.0F;    // dB, forward against 179 degrees in the H-plane
  std::complex<float> FeedCur{};
  float FeedR = 0.0F;
  float FeedX = 0.0F;
  // Over ground: HField and HPlaneDb hold the elevation cut through the boom
  // (index the elevation), EField and EPlaneDb the azimuth cut at the
  // take-off elevation, HPlaneDb below the take-off maximum, EPlaneDb below
  // forward at that elevation; ForwardGain is the gain at take-off and
  // FrontBack the F/B at that elevation, so that every figure taken from
  // the tables is the figure over ground.
  std::optional<GroundFigures> OverGround;
  // A model with the tubes' conductor loss: the radiated over the taken
  // power (the gain above already includes it; unset without loss).
  std::optional<float> Efficiency;
};

// From the currents of the solved analysis w of numel elements fed at
// element driven (1-based). std::nullopt when r holds the results; else the
// refusal, and r is left as it was: a feed resistance of 0 or below, or any
// result that would not be a finite number. A field of exactly 0 in a
// computed direction is raised to the tiny field.
std::optional<Refusal> RadiationResults(const AnalysisWork& w, int numel, int driven,
                                        RadiationTables& r);

}  // namespace yagi
