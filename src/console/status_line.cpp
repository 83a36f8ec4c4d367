#include "console/status_line.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

namespace yagi {

namespace {

constexpr long kLongestQuietMs = 60000;

}  // namespace

std::chrono::milliseconds StatusLine::QuietTimeOf(const char* fromEnvironment) {
  if (fromEnvironment == nullptr) return kQuietTime;
  const char* end = fromEnvironment + std::strlen(fromEnvironment);
  long ms = -1;
  const auto [ptr, ec] = std::from_chars(fromEnvironment, end, ms);
  if (ec != std::errc() || ptr != end || ptr == fromEnvironment || ms < 0 || ms > kLongestQuietMs) {
    return kQuietTime;
  }
  return std::chrono::milliseconds(ms);
}

std::chrono::milliseconds StatusLine::QuietTime() {
  return QuietTimeOf(std::getenv("YAGI_PROGRESS_QUIET_MS"));
}

StatusLine::StatusLine(std::ostream& terminal, bool enabled,
                       std::function<std::string(double)> text, std::chrono::milliseconds quiet)
    : terminal_(terminal),
      text_(std::move(text)),
      quiet_(quiet),
      start_(std::chrono::steady_clock::now()) {
  if (enabled) thread_ = std::thread([this] { Run(); });
}

void StatusLine::Run() {
  std::unique_lock lock(mutex_);
  if (wake_.wait_for(lock, quiet_, [this] { return stop_; })) return;
  for (;;) {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // Erase to the end of the line: a shorter line leaves nothing behind.
    terminal_ << '\r' << text_(elapsed) << "\x1b[K" << std::flush;
    shown_ = true;
    if (wake_.wait_for(lock, kRedraw, [this] { return stop_; })) return;
  }
}

void StatusLine::Finish() {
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
