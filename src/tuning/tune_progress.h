// The progress of a tuning run on a terminal: evaluations so far, the best
// lowest gain of a design meeting every constraint, whether one has been
// found, and the time elapsed, redrawn in place on one line. Shown only when
// the stream is a terminal and the run has taken longer than half a second;
// the line is left empty when the run ends.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

#include "tuning/tuner.h"

namespace yagi {

std::string TuneProgressLine(long evaluations, bool anyFeasible, double bestLowestGain,
                             double elapsedSeconds);

class TuneProgressDisplay {
 public:
  static constexpr std::chrono::milliseconds kQuietTime{500};

  TuneProgressDisplay(std::ostream& terminal, bool enabled, const TuneProgress& progress);
  TuneProgressDisplay(const TuneProgressDisplay&) = delete;
  TuneProgressDisplay& operator=(const TuneProgressDisplay&) = delete;
  ~TuneProgressDisplay() { Finish(); }

  void Finish();

 private:
  void Run();

  std::ostream& terminal_;
  const TuneProgress& progress_;
  std::chrono::steady_clock::time_point start_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool shown_ = false;
  std::thread thread_;
};

}  // namespace yagi
