#include "tuning/tune_progress.h"

#include <cstdio>

namespace yagi {

namespace {
constexpr std::chrono::milliseconds kRedraw{100};
}  // namespace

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
    : terminal_(terminal), progress_(progress), start_(std::chrono::steady_clock::now()) {
  if (enabled) thread_ = std::thread([this] { Run(); });
}

void TuneProgressDisplay::Run() {
  std::unique_lock lock(mutex_);
  if (wake_.wait_for(lock, kQuietTime, [this] { return stop_; })) return;
  for (;;) {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    terminal_ << '\r'
              << TuneProgressLine(progress_.Evaluations.load(std::memory_order_relaxed),
                                  progress_.AnyFeasible.load(std::memory_order_relaxed),
                                  progress_.BestLowestGain.load(std::memory_order_relaxed), elapsed)
              << "\x1b[K" << std::flush;
    shown_ = true;
    if (wake_.wait_for(lock, kRedraw, [this] { return stop_; })) return;
  }
}

void TuneProgressDisplay::Finish() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
  if (shown_) terminal_ << "\r\x1b[K" << std::flush;
}

}  // namespace yagi
