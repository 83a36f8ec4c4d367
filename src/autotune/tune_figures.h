// The figures a tuning run judges a design by, from the analyzer's own model
// (tube equivalence, two current shapes per element) at every band point:
// forward gain, F/B, front-to-rear ratio, feed impedance and SWR, bare on
// the line or through a matching network (a gamma match, or any other the
// goal names) designed at the band middle. And how far
// a design falls short of a goal. MHz, dBi, dB, ohms.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "autotune/tune_problem.h"
#include "design/yagi_design.h"
#include "hallen/refusal.h"
#include "matching/matching_network.h"
#include "results/beam_model.h"
#include "results/gamma_match.h"

namespace yagi {

// An SWR beyond this (no match, a feed that takes no power) counts as this.
inline constexpr double kSwrCeiling = 1000.0;

// `points` frequencies from `lowMhz` to `highMhz` in equal ratios, both edges
// included; an odd count has the geometric middle, sqrt(low x high) in
// single precision as the band centre is everywhere, in its middle. One point
// is the middle alone.
std::vector<float> BandFrequencies(float lowMhz, float highMhz, int points);

// The band middle: the geometric mean of the edges, in single precision.
float BandMiddleMhz(float lowMhz, float highMhz);

struct BandFigures {
  float FreqMhz = 0.0F;
  float ForwardGain = 0.0F;  // dBi
  float FrontBack = 0.0F;    // dB, forward against 179 degrees in the H-plane
  double FrontRear = 0.0;    // dB
  float FeedR = 0.0F;        // ohms
  float FeedX = 0.0F;
  double Swr = 0.0;  // bare on Z0Ohm, or through the gamma match; at most kSwrCeiling
};

struct DesignFigures {
  std::vector<BandFigures> Points;  // every band point, in order, when not refused
  std::optional<Refusal> Refused;   // the model's refusal at RefusedAtMhz
  float RefusedAtMhz = 0.0F;
  std::optional<GammaMatch> Gamma;  // the match designed at the middle, with --gamma
  // The network designed at the middle, of any kind (the gamma match's too).
  std::shared_ptr<const MatchingNetwork> Network;
  bool GammaMissing = false;  // a network asked for, and the feed admits none here
};

// The figures of design `d` at `freqsMhz` (the band of `low` to `high`),
// solved in `w`.
DesignFigures EvaluateTuneDesign(const YagiDesign& d, std::span<const float> freqsMhz, float lowMhz,
                                 float highMhz, const TuneGoal& goal, BeamModel& model);

enum class MissKind { FrontBack, Swr, GammaMatch, Refused };

// One constraint a design misses.
struct TuneMiss {
  MissKind Kind = MissKind::FrontBack;
  float FreqMhz = 0.0F;
  double Value = 0.0;  // the design's F/B or SWR there
  double Limit = 0.0;  // the goal's
  double By = 0.0;     // how far: dB short, or SWR above
};

// Every constraint of `goal` that `f` misses, point by point (F/B first,
// then SWR, at each point). A refused design misses as a whole.
std::vector<TuneMiss> Misses(const DesignFigures& f, const TuneGoal& goal);

// The lowest gain over the points; -infinity for a refused design.
double LowestGain(const DesignFigures& f);

}  // namespace yagi
