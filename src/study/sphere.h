// The whole sphere of one frequency on the full-wave model (the classic
// model has the two principal planes only): the figures of the principal
// planes beside the gain over a theta-phi grid (fullwave/fullwave_sphere.h),
// free space or over the model's ground (the upper half). Typed request in,
// typed result out.
#pragma once

#include <variant>

#include "fullwave/fullwave_sphere.h"
#include "study/figures.h"
#include "study/model_choice.h"

namespace yagi {

inline constexpr double kDefaultSphereStepDeg = 2.0;
// The average gain of a lossless beam in free space (or over a perfect
// ground) is 1; the model's power balance is held to this, relative.
inline constexpr double kSphereAverageTolerance = 0.005;

struct SphereRequest {
  ModelChoice Model;  // its kind is not looked at: the sphere is the full-wave model's
  float FreqMhz = 0.0F;
  double StepDeg = kDefaultSphereStepDeg;  // SphereStepUsable
  float Z0Ohm = 50.0F;
  // Over ground, the grid of the direct wave alone too (SphereResult::Direct).
  bool DirectToo = false;
};

struct SphereResult {
  PointFigures Figures;
  SphereGrid Grid;
  // With DirectToo over ground: the whole sphere (not UpperHalf) of the
  // direct wave of the currents solved over the ground, as if the ground
  // took away nothing and reflected nothing; the antenna temperature adds
  // the ground's part to it. Its AverageGain is not a power balance.
  SphereGrid Direct;
  // True where nothing but radiation takes power (free space or a perfect
  // ground, tubes without loss), so that the average must be 1. With the
  // tubes' loss and no lossy ground the average must be the efficiency
  // (Figures.Efficiency) instead.
  bool Lossless = false;
  // Lossless, and the average within kSphereAverageTolerance of 1.
  bool AverageChecks() const;
  // In free space with the tubes' loss: the average within
  // kSphereAverageTolerance of the efficiency.
  bool AverageIsEfficiency() const;
};

std::variant<SphereResult, Refusal> AnalyseSphere(const YagiDesign& d, const SphereRequest& request,
                                                  const StudyWork& work = {});

}  // namespace yagi
