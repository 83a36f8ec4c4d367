// A progress bar on a terminal for work that takes a while: points done of
// all, the time elapsed and an estimate of the time left, redrawn in place on
// one line. It appears only when its stream is a terminal and the work has
// run longer than half a second, and it leaves the line empty when done.
//
// For the tests only: YAGI_PROGRESS_QUIET_MS in the environment, a whole
// number of milliseconds up to a minute, replaces the half second, so that a
// test sees the bar drawn and cleared over a short sweep, or not drawn at all
// within a delay longer than its sweep, without half a second's work made
// long enough for every machine. Anything else there is ignored.
#pragma once

#include <atomic>
#include <chrono>
#include <ostream>
#include <string>

#include "console/status_line.h"

namespace yagi {

// The bar's line for `done` of `total` after `elapsed` seconds, 0 <= done <= total.
std::string ProgressLine(int done, int total, double elapsedSeconds);

// How long the work runs before the bar appears: kQuietTime, or the tests'
// YAGI_PROGRESS_QUIET_MS when it is set to a whole number within bounds.
std::chrono::milliseconds ProgressQuietTime(const char* fromEnvironment);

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
