#include "tune_command/tune_progress.h"

#include <cstdio>

namespace yagi {

std::string TuneProgressLine(long evaluations, bool anyFeasible, double bestLowestGain,
                             double elapsedSeconds) {
  char buf[160];
  if (anyFeasible) {
    std::snprintf(buf, sizeof buf,
                  "tuning: %ld evaluations, best lowest gain %.2f dBi, constraints met, %.1f s",
                  evaluations, bestLowestGain, elapsedSeconds);
  } else {
    std::snprintf(buf, sizeof buf, "tuning: %ld evaluations, constraints not met yet, %.1f s",
                  evaluations, elapsedSeconds);
  }
  return buf;
}

TuneProgressDisplay::TuneProgressDisplay(std::ostream& terminal, bool enabled,
                                         const TuneProgress& progress)
    : line_(terminal, enabled, [&progress](double elapsed) {
        return TuneProgressLine(progress.Evaluations.load(std::memory_order_relaxed),
                                progress.AnyFeasible.load(std::memory_order_relaxed),
                                progress.BestLowestGain.load(std::memory_order_relaxed), elapsed);
      }) {}

}  // namespace yagi
