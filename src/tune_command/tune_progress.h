// The progress of a tuning run on a terminal: evaluations so far, the best
// lowest gain of a design meeting every constraint, whether one has been
// found, and the time elapsed, redrawn in place on one line. Shown only when
// the stream is a terminal and the run has taken longer than half a second;
// the line is left empty when the run ends.
#pragma once

#include <ostream>
#include <string>

#include "autotune/tuner.h"
#include "console/status_line.h"

namespace yagi {

std::string TuneProgressLine(long evaluations, bool anyFeasible, double bestLowestGain,
                             double elapsedSeconds);

class TuneProgressDisplay {
 public:
  static constexpr std::chrono::milliseconds kQuietTime = StatusLine::kQuietTime;

  TuneProgressDisplay(std::ostream& terminal, bool enabled, const TuneProgress& progress);

  void Finish() { line_.Finish(); }

 private:
  StatusLine line_;
};

}  // namespace yagi
