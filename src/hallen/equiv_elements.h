// Tapered element equivalence: every element of telescoping tubing is replaced
// by a uniform element of one antenna-wide standard diameter `StdDia` whose
// half-length `EquivLen` behaves like the tapered half at the analysis
// frequency. Each segment counts with the weight R near the boom and 1/R near
// the tip, where R compares the segment's thickness function with the
// standard's (the current is largest at the boom of a half-wave element).
// Inches and MHz in, inches out; 32-bit arithmetic throughout.
#pragma once

#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <type_traits>

#include "design/yagi_design.h"
#include "hallen/refusal.h"

namespace yagi {

// 23606, not 2 x 11802.85: the ratio of wavelength to radius is formed with
// this rounded constant.
inline constexpr float kWaveToRadius = 23606.0F;
// pi/2 written to six decimals, not the exact value; the segment angles run
// from 0 at the boom to this value at the tip.
inline constexpr float kTipAngle = 1.570796F;

// Thickness function W(d) = 43.03 ln(23606 / (d F)) - 32.
inline float ThicknessFunction(float diaInches, float freqMhz) {
  const float x = kWaveToRadius / (diaInches * freqMhz);
  return 43.03F * std::log(x) - 32.0F;
}

// Standard diameter: from element 3 when the design has one with segments,
// else from element 1; the geometric mean of that element's boom-side and tip
// diameters when it has more than one segment.
template <int C>
float StandardDiameter(const YagiDesignOf<C>& d) {
  const int e = (d.Numel >= 3 && d.MaxSeg(3) != 0) ? 3 : 1;
  const int n = d.MaxSeg(e);
  if (n > 1) return std::sqrt(d.Seg(e, n).SegDia * d.Seg(e, 1).SegDia);
  return d.Seg(e, 1).SegDia;
}

// How one segment counts: its thickness ratio R against the standard, the
// angles at its ends (0 at the boom, kTipAngle at the tip, in proportion to
// the distance along the half), S, the mean of cos 2 theta over it, and the
// factor G = (R + 1/R)/2 + S (R - 1/R)/2, the mean of R cos^2 + sin^2 / R.
struct SegmentEquivalence {
  float R = 0.0F;
  float ThetaStart = 0.0F;
  float ThetaEnd = 0.0F;
  float S = 0.0F;
  float G = 0.0F;
};

// EquivLen of element i, given the thickness function of the standard
// diameter; the segments' details go to `segments` when it is not null.
template <int C>
float EquivElementLength(const YagiDesignOf<C>& d, int i, float stdThickness, float freqMhz,
                         SegmentEquivalence* segments = nullptr) {
  float equiv = 0.0F;
  const int nSeg = d.MaxSeg(i);
  float total = 0.0F;
  for (int j = 1; j <= nSeg; ++j) total += d.Seg(i, j).SegLen;
  float s = 0.0F;
  float thetaStart = 0.0F;
  for (int j = 1; j <= nSeg; ++j) {
    const TaperSegment& sg = d.Seg(i, j);
    SegmentEquivalence e;
    e.R = ThicknessFunction(sg.SegDia, freqMhz) / stdThickness;
    e.ThetaStart = thetaStart;
    s += sg.SegLen;
    e.ThetaEnd = kTipAngle * s / total;
    e.S = (std::sin(2.0F * e.ThetaEnd) - std::sin(2.0F * e.ThetaStart)) /
          (2.0F * e.ThetaEnd - 2.0F * e.ThetaStart);
    e.G = (e.R + 1.0F / e.R) / 2.0F + e.S * (e.R - 1.0F / e.R) / 2.0F;
    equiv += sg.SegLen * e.G;
    thetaStart = e.ThetaEnd;
    if (segments != nullptr) segments[j - 1] = e;
  }
  return equiv;
}

// Fills stdDia and the EquivLen table, indexed from 0 (element i at
// [i - 1], elements 1 .. Numel); nothing else is touched. The caller has
// screened the design with CheckModelInput. The capacity is deduced from the
// design alone (a span's extent is a size_t).
template <int C>
void EquivElements(const YagiDesignOf<C>& d, float freqMhz, float& stdDia,
                   std::type_identity_t<std::span<float, C>> equivLen) {
  stdDia = StandardDiameter(d);
  const float wStd = ThicknessFunction(stdDia, freqMhz);
  for (int i = 1; i <= d.Numel; ++i) {
    equivLen[static_cast<std::size_t>(i - 1)] = EquivElementLength(d, i, wStd, freqMhz);
  }
}

// The equivalence divides by segment lengths, by each element's total length
// and by the thickness function of the standard diameter. A design that would
// make any of these vanish, go negative or overflow is refused before
// anything is computed; the refusal names the first offending element.
template <int C>
std::optional<Refusal> CheckModelInput(const YagiDesignOf<C>& d, float freqMhz) {
  if (!(freqMhz > 0.0F) || !std::isfinite(freqMhz)) {
    return Refusal{.Kind = RefusalKind::FrequencyNotPositive};
  }
  if (d.Numel < 1) return Refusal{.Kind = RefusalKind::NoElements};
  if (d.Numel > C) return Refusal{.Kind = RefusalKind::TooManyElements, .Limit = C};
  for (int i = 1; i <= d.Numel; ++i) {
    auto refuse = [i](RefusalKind kind) { return Refusal{.Kind = kind, .Element = i}; };
    const int nSeg = d.MaxSeg(i);
    if (nSeg < 1 || nSeg > kMaxSegments) return refuse(RefusalKind::NoTubeSegments);
    for (int j = 1; j <= nSeg; ++j) {
      const TaperSegment& sg = d.Seg(i, j);
      if (!(sg.SegLen > 0.0F) || !std::isfinite(sg.SegLen)) {
        return refuse(RefusalKind::SegmentLengthNotPositive);
      }
      if (!(sg.SegDia > 0.0F) || !std::isfinite(sg.SegDia)) {
        return refuse(RefusalKind::SegmentDiameterNotPositive);
      }
      // A tube as thick as a sizeable fraction of a wavelength has no
      // positive thickness function; the equivalence has no meaning there.
      const float w = ThicknessFunction(sg.SegDia, freqMhz);
      if (!(w > 0.0F)) return refuse(RefusalKind::TubingTooThick);
      // Only a diameter-frequency product below 1e-34 gets here.
      if (!std::isfinite(w)) return refuse(RefusalKind::TubingTooThin);
    }
    // Seven finite lengths can still add up beyond the largest float.
    float total = 0.0F;
    for (int j = 1; j <= nSeg; ++j) total += d.Seg(i, j).SegLen;
    if (!std::isfinite(total)) return refuse(RefusalKind::ElementTooLong);
  }
  return std::nullopt;
}

}  // namespace yagi
