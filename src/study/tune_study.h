// A tuning run as a study: the design and the settings in, the result as a
// value out, the progress through the counters (and the callback) the caller
// hands in. The design is screened as the optimizer screens one, so that the
// tuned design loads in zandril too, and then as the model sees it at every
// band point, before any start is made.
#pragma once

#include <stop_token>
#include <variant>

#include "autotune/tuner.h"
#include "design/yagi_design.h"
#include "hallen/refusal.h"
#include "study/figures.h"
#include "study/model_choice.h"

namespace yagi {

struct TuneStudyRequest {
  ModelChoice Model;
  // Band edges and points as the run takes them (a face fills the band from
  // the design when none is asked for).
  TuneSettings Settings;
  int Jobs = 0;                      // starts at once; 0: one per core
  TuneProgress* Progress = nullptr;  // counters the caller follows, or none
  // Without an SWR limit of the user's, the bare SWR may not end worse than
  // the start's worst or kSwrCeilingFloor, whichever is larger: tuning for
  // gain and F/B alone would otherwise trade the feed away unseen.
  bool CapSwr = true;
  // Ends the run as the progress's Cancel does (it sets it), and the
  // evaluation under way within one block of the model's matrix.
  std::stop_token Stop;
  // The starts at once are as many as Jobs and the budget's memory allow
  // (none given: a budget of kDefaultWorkBudgetBytes for this run alone).
  WorkBudget* Budget = nullptr;
};

inline constexpr float kSwrCeilingFloor = 2.0F;

// Why a run was not made.
struct TuneRefusal {
  enum class Kind {
    ElementCount,   // not 2 .. kOptimizerCapacity elements: `Count`
    Optimizer,      // the optimizer's screen refused it: `Why`
    ElementBeyond,  // --elements names `Element`, beyond the `Count` of the design
    Model,          // the model refused the design at `FreqMhz`: `Why`
    GammaMissing,   // the rod admits no match at `FreqMhz`, the band middle
  };
  Kind What = Kind::Model;
  int Count = 0;
  int Element = 0;
  float FreqMhz = 0.0F;
  Refusal Why;
  // GammaMissing of another network than the gamma match: its designer's
  // reason, in the words analyze gives it.
  std::optional<MatchRefusal> Match;
};

std::variant<TuneResult, TuneRefusal> RunTuneStudy(const YagiDesign& d,
                                                   const TuneStudyRequest& request);

// The tuned design as the optimizer saves it, for the file a run writes.
OptimizerDesign TunedForFile(const TuneResult& result, const TuneSettings& settings);

}  // namespace yagi
