// Automatic tuning: the highest lowest forward gain over the band points,
// subject to the goal's F/B and SWR at every point, found by NLopt's COBYLA
// (a constrained local method without derivatives) from the design and from
// a deterministic set of further starts inside the bounds. The starts run in
// parallel, each with its own work area, and their results are gathered in
// start order, so the outcome is the same however many run at once. The best
// result that meets every constraint wins, ties going to the earlier start;
// the design as given is a candidate too, so a design that meets its goal
// never comes out worse. Inches, dB, MHz.
//
// Formulation: the lowest gain is maximised as a bound t under every point's
// gain (maximise t subject to t <= gain at each point), which keeps the
// problem smooth where the lowest point changes. The variables are scaled to
// their bounds, 0 to 1, so that tips of a few inches and spacings of many
// feet take steps of the same size.
#pragma once

#include <atomic>
#include <functional>
#include <limits>
#include <vector>

#include "autotune/tune_figures.h"
#include "autotune/tune_problem.h"
#include "design/yagi_design.h"
#include "results/beam_model.h"

namespace yagi {

// The design itself and this many further starts.
inline constexpr int kTuneStarts = 8;

// Counters that a progress display may read while a run goes on, and the
// one thing a caller may steer: Cancel.
struct TuneProgress {
  std::atomic<long> Evaluations{0};
  // The most evaluations the run may make (its starts times MaxEvals), set
  // once the run knows how many starts it makes; 0 before.
  std::atomic<long> MostEvaluations{0};
  std::atomic<bool> AnyFeasible{false};
  // The best lowest gain of a design meeting every constraint so far, dBi.
  std::atomic<double> BestLowestGain{-std::numeric_limits<double>::infinity()};
  // Called after every evaluation, on the thread of the start that made it,
  // for a caller that follows the run as it goes; empty: nobody is told.
  std::function<void(const TuneProgress&)> OnEvaluation;
  // Set by the caller to end the run: each start stops at its next
  // evaluation, within one evaluation of the model, and no start not yet
  // begun is made. The result then says Cancelled and holds no tuned design.
  std::atomic<bool> Cancel{false};
};

enum class StartStop {
  Converged,  // the steps became smaller than the tolerance
  MaxEvals,   // --max-evals was reached first
  Failed,     // NLopt gave up (its message is not kept)
  Cancelled,  // the caller's Cancel ended it, or came before it began
};

struct StartOutcome {
  int Evaluations = 0;
  StartStop Stop = StartStop::Converged;
};

struct TuneResult {
  TuneSettings Settings;  // as the run took them
  TuneSpace Space;
  std::vector<float> FreqsMhz;
  DesignFigures Before;
  DesignFigures After;
  YagiDesign Tuned;            // as the data file will hold it
  std::vector<double> Values;  // every variable's value in Tuned, inches
  int FromStart = -1;          // the winning start (0 is the design), -1: the design as given
  std::vector<StartOutcome> Starts;
  long Evaluations = 0;
  // Ended by the caller's Cancel: Tuned and After are the design as given.
  bool Cancelled = false;
};

// The starting points of the run in the scaled variables (0 to 1), `free`
// of them each: the design's own first, then kTuneStarts - 1 points of an
// additive-recurrence low-discrepancy sequence whose offset is the seed,
// spread around the design's point over a quarter of each range.
std::vector<std::vector<double>> TuneStartPoints(const std::vector<double>& designPoint,
                                                 unsigned seed);

// The whole run on the models `makeModel` makes, one per start. `jobs`
// starts at once (0: one per core).
TuneResult Tune(const YagiDesign& d, const TuneSettings& settings, int jobs,
                const BeamModelMaker& makeModel, TuneProgress* progress = nullptr);

}  // namespace yagi
