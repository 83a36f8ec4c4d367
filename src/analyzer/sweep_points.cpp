#include "analyzer/sweep_points.h"

#include <cmath>

namespace yagi {

float SweepPoint(float start, float step, int p) {
  return start + static_cast<float>(p - 1) * step;
}

std::optional<int> SweepPointCount(float start, float stop, float step) {
  // Written so that a NaN fails every test.
  if (!(start >= kLowestSweepFreq) || !(stop >= kLowestSweepFreq)) return std::nullopt;
  if (step == 0.0F) return std::nullopt;
  const float steps = std::round((stop - start) / step);
  if (!std::isfinite(steps) || steps + 1.0F > static_cast<float>(kMaxSweepPoints)) {
    return std::nullopt;
  }
  // A step away from the stop frequency: no point, the heading alone.
  if (steps < 0.0F) return 0;
  const int count = static_cast<int>(steps) + 1;
  // The points run one way from the start, so the last is the lowest or the
  // highest of them.
  const float last = SweepPoint(start, step, count);
  if (!(last >= kLowestSweepFreq) || !std::isfinite(last)) return std::nullopt;
  return count;
}

}  // namespace yagi
