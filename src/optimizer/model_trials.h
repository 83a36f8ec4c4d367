// The optimizer's trials on a model handed in by the program (`zandril
// --model full`) instead of its own: the same table of gain and F/B at the
// low edge, the middle and the high edge, from the model's radiation tables
// (forward gain, and F/B against the rear in the H-plane). The trial model's
// screen of the design's shape stays the optimizer's own: its element and
// segment limits, no two elements at one place, tubes that do not touch.
#pragma once

#include <optional>

#include "design/yagi_design.h"
#include "hallen/refusal.h"
#include "induced_emf/trial_pattern.h"
#include "optimizer/optimizer_screens.h"
#include "results/beam_model.h"

namespace yagi {

// The figures of `design` at `freqs` on `model`, the edges first (as the
// trial model screens a band: thick tubing fails at the top edge); the
// first refusal and where it came, or nothing with `figures` filled.
struct ModelTrialRefusal {
  Refusal Why;
  std::optional<BandPoint> Where;  // unset: the design's shape
};
std::optional<ModelTrialRefusal> EvaluateOnModel(BeamModel& model, const OptimizerDesign& design,
                                                 const TableFrequencies& freqs,
                                                 TableFigures& figures);

}  // namespace yagi
