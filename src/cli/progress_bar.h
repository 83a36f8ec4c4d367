// A progress bar on a terminal for work that takes a while: points done of
// all, the time elapsed and an estimate of the time left, redrawn in place on
// one line. It appears only when its stream is a terminal and the work has
// run longer than half a second, and it leaves the line empty when done.
// (YAGI_PROGRESS_QUIET_MS replaces the half second for the tests: see
// console/status_line.h.)
#pragma once

#include <atomic>
#include <chrono>
#include <ostream>
#include <string>

#include "console/status_line.h"

namespace yagi {

// The bar's line for `done` of `total` after `elapsed` seconds, 0 <= done <= total.
std::string ProgressLine(int done, int total, double elapsedSeconds);

class ProgressBar {
 public:
  static constexpr std::chrono::milliseconds kQuietTime = StatusLine::kQuietTime;

  // `enabled` false (the stream is no terminal) makes it do nothing at all.
  ProgressBar(std::ostream& terminal, bool enabled, int total, const std::atomic<int>& done);

  // Stops redrawing and clears the bar's line if it was shown.
  void Finish() { line_.Finish(); }

 private:
  StatusLine line_;
};

}  // namespace yagi
