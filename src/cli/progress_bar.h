// A progress bar on a terminal for work that takes a while: points done of
// all, the time elapsed and an estimate of the time left, redrawn in place on
// one line. It appears only when its stream is a terminal and the work has
// run longer than half a second, and it leaves the line empty when done.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace yagi {

// The bar's line for `done` of `total` after `elapsed` seconds, 0 <= done <= total.
std::string ProgressLine(int done, int total, double elapsedSeconds);

class ProgressBar {
 public:
  static constexpr std::chrono::milliseconds kQuietTime{500};

  // `enabled` false (the stream is no terminal) makes it do nothing at all.
  ProgressBar(std::ostream& terminal, bool enabled, int total, const std::atomic<int>& done);
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;
  ~ProgressBar() { Finish(); }

  // Stops redrawing and clears the bar's line if it was shown.
  void Finish();

 private:
  void Run();

  std::ostream& terminal_;
  int total_;
  const std::atomic<int>& done_;
  std::chrono::steady_clock::time_point start_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool shown_ = false;
  std::thread thread_;
};

}  // namespace yagi
