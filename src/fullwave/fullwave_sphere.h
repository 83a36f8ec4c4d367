// The far field of a solved analysis over the whole sphere: the power gain
// towards every direction of a theta-phi grid, in total and in its two
// polarisations, and the gain averaged over the sphere, which is the
// model's own check of power (radiated over taken: 1 for a lossless
// structure in free space, below 1 where a real ground or the tubes'
// resistance takes some).
//
// Directions in the NEC-2 axes of fullwave_model.h: theta from the zenith
// (+z), phi from forward (+x) towards +y, both in degrees. In free space
// theta runs 0 to 180, over ground 0 to 90 (the upper half; nothing is
// radiated below the ground's surface). phi runs 0 to 360 - step. Gains in
// dBi; the theta component is the vertical polarisation, the phi component
// the horizontal one.
#pragma once

#include <vector>

#include "fullwave/fullwave_model.h"

namespace yagi {

// Gains below this are written as it: a null of the field (along the
// elements, where no wire radiates) has no finite logarithm.
inline constexpr float kSphereFloorDbi = -200.0F;

struct SphereGrid {
  double StepDeg = 2.0;
  bool UpperHalf = false;  // over ground: theta only up to 90 degrees
  int Thetas = 0;          // theta q * StepDeg, q = 0 .. Thetas - 1
  int Phis = 0;            // phi p * StepDeg, p = 0 .. Phis - 1
  // Index q * Phis + p: the gain, dBi, in total and of the two components.
  std::vector<float> TotalDbi, ThetaDbi, PhiDbi;
  // The gain averaged over the whole sphere (the lower half counting 0 over
  // ground): the radiated power over the power taken at the feeds. The
  // integral over theta is the trapezoidal rule with the weight sin theta,
  // over phi the rectangle rule of a periodic function.
  double AverageGain = 0.0;
  double MaxDbi = 0.0;  // the highest gain of the grid and its direction
  double MaxThetaDeg = 0.0;
  double MaxPhiDeg = 0.0;
};

// The grid's step must divide 90 degrees into a whole number of steps.
bool SphereStepUsable(double stepDeg);

// After a successful Analyse of `model`: the grid at `stepDeg` degrees,
// the upper half only when the model stands over a ground that reflects.
SphereGrid SpherePattern(const FullWaveModel& model, double stepDeg, bool upperHalf);

}  // namespace yagi
