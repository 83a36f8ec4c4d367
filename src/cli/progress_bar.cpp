#include "cli/progress_bar.h"

#include <cmath>
#include <cstdio>

namespace yagi {

namespace {

constexpr int kBarCells = 30;
constexpr std::chrono::milliseconds kRedraw{100};

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", s);
  return buf;
}

}  // namespace

std::string ProgressLine(int done, int total, double elapsedSeconds) {
  const double part = total > 0 ? static_cast<double>(done) / total : 1.0;
  const int filled = static_cast<int>(std::floor(part * kBarCells));
  // Built by appending: GCC 12's optimizer mistakes a short literal plus a
  // temporary string for an overlapping copy.
  std::string line = "[";
  line.append(static_cast<std::size_t>(filled), '#');
  line.append(static_cast<std::size_t>(kBarCells - filled), '.');
  line += "] ";
  line += std::to_string(done);
  line += '/';
  line += std::to_string(total);
  line += " points, ";
  line += Seconds(elapsedSeconds);
  line += " elapsed";
  if (done > 0) line += ", " + Seconds(elapsedSeconds * (total - done) / done) + " left";
  return line;
}

ProgressBar::ProgressBar(std::ostream& terminal, bool enabled, int total,
                         const std::atomic<int>& done)
    : terminal_(terminal), total_(total), done_(done), start_(std::chrono::steady_clock::now()) {
  if (enabled) thread_ = std::thread([this] { Run(); });
}

void ProgressBar::Run() {
  std::unique_lock lock(mutex_);
  if (wake_.wait_for(lock, kQuietTime, [this] { return stop_; })) return;
  for (;;) {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // Erase to the end of the line: a shorter line leaves nothing behind.
    terminal_ << '\r' << ProgressLine(done_.load(std::memory_order_relaxed), total_, elapsed)
              << "\x1b[K" << std::flush;
    shown_ = true;
    if (wake_.wait_for(lock, kRedraw, [this] { return stop_; })) return;
  }
}

void ProgressBar::Finish() {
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
