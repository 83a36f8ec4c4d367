#include "cli/progress_bar.h"

#include <cmath>
#include <cstdio>

namespace yagi {

namespace {

constexpr int kBarCells = 30;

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
    : line_(terminal, enabled, [total, &done](double elapsed) {
        return ProgressLine(done.load(std::memory_order_relaxed), total, elapsed);
      }) {}

}  // namespace yagi
