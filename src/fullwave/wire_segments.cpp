#include "fullwave/wire_segments.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "fullwave/fullwave_model.h"
#include "numbers/light_speed.h"

namespace yagi {

namespace {

// Segments for a tube of lenM at the segmentation wavelength.
int TubeSegments(double lenM, double waveM, int perHalfWave) {
  const double wanted = std::ceil(lenM / (0.5 * waveM) * perHalfWave - 1e-9);
  return wanted < 1.0 ? 1 : static_cast<int>(std::min(wanted, 1e6));
}

// The graded zone at one end of a tube, from that end: pieces of tipM,
// tipM, 3 tipM, 9 tipM, ... each shorter than the tube's equal segments
// segM, taken while they fit in roomM. Returns the count; lenM their sum.
constexpr double kGradingGrowth = 3.0;

int GradedZone(double tipM, double segM, double roomM, std::array<double, 64>& pieces,
               double& lenM) {
  int count = 0;
  lenM = 0.0;
  double next = tipM;
  while (next < segM && lenM + next <= roomM && count < 60) {
    pieces[static_cast<std::size_t>(count++)] = next;
    lenM += next;
    if (count >= 2) next *= kGradingGrowth;
  }
  return count;
}

}  // namespace

bool IsFed(const WireLayout& layout, int wire) {
  return std::any_of(layout.Feeds.begin(), layout.Feeds.end(),
                     [wire](const WireFeed& f) { return f.Wire == wire; });
}

// The graded pieces depend on the tubes only, so doubling the segments per
// half wavelength refines the rest and leaves them.
int LayOutWire(const Wire& w, bool fed, double segWaveM, int perHalfWave, double* y,
               double* radius) {
  int n = 0;
  double at = 0.0;
  if (y != nullptr) y[0] = 0.0;
  const auto emit = [&](double lenM, double radiusM) {
    ++n;
    at += lenM;
    if (y != nullptr) {
      y[n] = at;
      radius[n] = radiusM;
    }
  };
  std::array<double, 64> startPieces{};
  std::array<double, 64> endPieces{};
  const auto tube = [&w](int j) -> const WireTube& {
    return w.Tubes[static_cast<std::size_t>(j - 1)];
  };
  for (int j = 1; j <= w.TubeCount; ++j) {
    const double lenM = tube(j).LengthM;
    const double radiusM = tube(j).RadiusM;
    const double endM = at + lenM;
    const double segM = lenM / TubeSegments(lenM, segWaveM, perHalfWave);
    if (segM < kThinWireSegmentRadii * radiusM) return -j;
    if (radius != nullptr && j == 1) radius[0] = radiusM;
    const double tipM = kTipSegmentRadii * radiusM;
    const bool gradeStart = j > 1 && tube(j - 1).RadiusM != radiusM;
    const bool gradeEnd = j == w.TubeCount || tube(j + 1).RadiusM != radiusM;
    // The feed: a fed wire's centre segment keeps one length whatever the
    // segment count (the automatic length, or half the centre tube), so
    // that the delta gap, whose susceptance grows with the log of the
    // segment length it is spread over, stays the same gap when the rest is
    // refined. (It once took what the graded zone at the tube's far end left
    // over, and so changed with the segment count on short centre tubes.)
    const bool fedTube = fed && j == 1;
    const double feedM =
        fedTube ? std::min(0.5 * segWaveM / kAutoSegmentsPerHalfWave, 0.5 * lenM) : 0.0;
    const double room = gradeStart && gradeEnd ? 0.5 * lenM : lenM - feedM;
    double startLen = 0.0;
    double endLen = 0.0;
    const double stepM = kStepSegmentRadii * radiusM;
    const int starts = gradeStart ? GradedZone(stepM, segM, room, startPieces, startLen) : 0;
    const int ends =
        gradeEnd ? GradedZone(j == w.TubeCount ? tipM : stepM, segM, room, endPieces, endLen) : 0;
    // The rest in equal segments no longer than segM; a rest too short for
    // a segment of its own goes to the last piece of a zone.
    if (fedTube) emit(feedM, radiusM);
    double restM = lenM - startLen - endLen - feedM;
    int middle = static_cast<int>(std::ceil(restM / segM - 1e-9));
    if (restM < tipM && (starts > 0 || ends > 0)) {
      middle = 0;
      (ends > 0 ? endPieces[static_cast<std::size_t>(ends - 1)]
                : startPieces[static_cast<std::size_t>(starts - 1)]) += restM;
      restM = 0.0;
    }
    middle = std::max(middle, restM > 1e-12 * lenM ? 1 : 0);
    for (int q = 0; q < starts; ++q) emit(startPieces[static_cast<std::size_t>(q)], radiusM);
    for (int q = 0; q < middle; ++q) emit(restM / middle, radiusM);
    for (int q = ends - 1; q >= 0; --q) emit(endPieces[static_cast<std::size_t>(q)], radiusM);
    // The tube's end exactly where the layout puts it.
    at = endM;
    if (y != nullptr) y[n] = endM;
  }
  return n;
}

void SegmentLayout(const WireLayout& layout, double freqMhz, int segmentsPerHalfWave,
                   Segmentation& s) {
  s.Refused.reset();
  s.Nodes = s.Unknowns = s.Longest = 0;
  s.PerHalfWave = segmentsPerHalfWave > 0 ? segmentsPerHalfWave : kAutoSegmentsPerHalfWave;
  const double segFreqMhz = std::max(freqMhz, layout.SegmentFreqMhz);
  s.WaveM = kLightSpeedMps / (segFreqMhz * 1e6);
  const auto wires = static_cast<int>(layout.Wires.size());
  s.Segments.resize(layout.Wires.size());
  for (int e = 0; e < wires; ++e) {
    const int n = LayOutWire(layout.Wires[static_cast<std::size_t>(e)], IsFed(layout, e), s.WaveM,
                             s.PerHalfWave, nullptr, nullptr);
    if (n < 0) {
      s.Refused = Refusal{.Kind = RefusalKind::FullWaveTubeTooThick, .Element = e + 1, .Other = -n};
      return;
    }
    s.Segments[static_cast<std::size_t>(e)] = n;
    s.Nodes += n + 1;
    s.Unknowns += n;
    s.Longest = std::max(s.Longest, n);
    if (s.Unknowns > kMaxFullWaveUnknowns) {
      s.Refused =
          Refusal{.Kind = RefusalKind::FullWaveTooManyUnknowns, .Limit = kMaxFullWaveUnknowns};
      return;
    }
  }
}

}  // namespace yagi
