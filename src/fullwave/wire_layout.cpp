#include "fullwave/wire_layout.h"

#include <algorithm>

namespace yagi {

namespace {

constexpr double kMetresPerInch = 0.0254;

}  // namespace

void LayOutDesign(const YagiDesign& d, WireLayout& out) {
  const int numel = std::max(d.Numel, 0);
  out.Wires.resize(static_cast<std::size_t>(numel));
  double xInches = 0.0;
  for (int e = 0; e < numel; ++e) {
    Wire& w = out.Wires[static_cast<std::size_t>(e)];
    if (e > 0) xInches += d.ElSpace(e);
    w.XM = xInches * kMetresPerInch;
    w.ZM = 0.0;
    w.TubeCount = std::clamp(d.MaxSeg(e + 1), 0, kMaxSegments);
    for (int j = 1; j <= w.TubeCount; ++j) {
      const TaperSegment& s = d.Seg(e + 1, j);
      w.Tubes[static_cast<std::size_t>(j - 1)] = {.LengthM = s.SegLen * kMetresPerInch,
                                                  .RadiusM = 0.5 * s.SegDia * kMetresPerInch};
    }
  }
  out.Feeds.resize(1);
  out.Feeds[0] = WireFeed{.Wire = d.Driven - 1, .Volts = 1.0};
  out.SegmentFreqMhz = static_cast<double>(d.FreqHigh);
}

WireLayout LayoutOf(const YagiDesign& d) {
  WireLayout out;
  LayOutDesign(d, out);
  return out;
}

Wire UniformWire(double xM, double zM, double lengthM, double radiusM) {
  Wire w;
  w.XM = xM;
  w.ZM = zM;
  w.TubeCount = 1;
  w.Tubes[0] = {.LengthM = 0.5 * lengthM, .RadiusM = radiusM};
  return w;
}

}  // namespace yagi
