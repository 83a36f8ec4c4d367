#include "results/beam_figures.h"

#include <algorithm>
#include <complex>
#include <limits>

namespace yagi {

namespace {

// The rows of the pattern file: odd whole degrees from forward.
constexpr int kFirstRow = 1;
constexpr int kRowStep = 2;
constexpr int kRearStart = 91;  // the first row beyond 90 degrees
constexpr double kHalfPowerDb = 3.0;

}  // namespace

double FrontRear(const RadiationTables& r) {
  // The tables hold dB below forward; the strongest rear row is the smallest.
  // Straight back is not a row of the tables: F/B is the level there (the
  // row at 179 degrees in free space, the azimuth 180 over ground).
  double weakest = r.FrontBack;
  for (int a = kRearStart; a < kPatternDirections; a += kRowStep) {
    weakest = std::min(weakest, static_cast<double>(r.EPlaneDb[static_cast<std::size_t>(a)]));
  }
  return weakest;
}

std::optional<double> Beamwidth(const std::array<float, kPatternDirections>& belowForwardDb) {
  double prevAngle = 0.0;
  double prevDb = 0.0;  // the forward direction
  for (int a = kFirstRow; a < kPatternDirections; a += kRowStep) {
    const double db = belowForwardDb[static_cast<std::size_t>(a)];
    if (db >= kHalfPowerDb) {
      const double half = prevAngle + (a - prevAngle) * (kHalfPowerDb - prevDb) / (db - prevDb);
      return 2.0 * half;
    }
    prevAngle = a;
    prevDb = db;
  }
  return std::nullopt;
}

std::optional<double> StrongestSidelobe(
    const std::array<float, kPatternDirections>& belowForwardDb) {
  // The level relative to forward, dB (0 forward, negative elsewhere).
  const auto level = [&](int a) {
    return -static_cast<double>(belowForwardDb[static_cast<std::size_t>(a)]);
  };
  constexpr int kLast = kPatternDirections - 1;
  int firstNull = 0;
  while (firstNull < kLast && level(firstNull + 1) <= level(firstNull)) ++firstNull;
  // From straight back (the last row, 179 degrees) up to the rear lobe's top,
  // then down to its null.
  int rearNull = kLast;
  while (rearNull > 0 && level(rearNull - 1) >= level(rearNull)) --rearNull;
  while (rearNull > 0 && level(rearNull - 1) <= level(rearNull)) --rearNull;
  std::optional<double> strongest;
  for (int a = firstNull + 1; a < rearNull; ++a) {
    if (level(a) >= level(a - 1) && level(a) >= level(a + 1)) {
      if (!strongest || level(a) > *strongest) strongest = level(a);
    }
  }
  if (!strongest) return std::nullopt;
  return -*strongest;
}

double BareSwr(double feedR, double feedX, double z0) {
  const std::complex<double> z(feedR, feedX);
  const double g = std::abs((z - z0) / (z + z0));
  if (!(g < 1.0)) return std::numeric_limits<double>::infinity();
  return (1.0 + g) / (1.0 - g);
}

}  // namespace yagi
