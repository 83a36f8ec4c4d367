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
#include <string>

#include "design/yagi_design.h"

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
  const int e = (d.Numel >= 3 && d.maxSeg(3) != 0) ? 3 : 1;
  const int n = d.maxSeg(e);
  if (n > 1) return std::sqrt(d.seg(e, n).SegDia * d.seg(e, 1).SegDia);
  return d.seg(e, 1).SegDia;
}

// Fills stdDia and equivLen[0 .. Numel-1]; nothing else is touched.
// The caller has screened the design with CheckModelInput.
template <int C>
void EquivElements(const YagiDesignOf<C>& d, float freqMhz, float& stdDia,
                   std::array<float, C>& equivLen) {
  stdDia = StandardDiameter(d);
  const float wStd = ThicknessFunction(stdDia, freqMhz);
  for (int i = 1; i <= d.Numel; ++i) {
    float equiv = 0.0F;
    const int nSeg = d.maxSeg(i);
    float total = 0.0F;
    for (int j = 1; j <= nSeg; ++j) total += d.seg(i, j).SegLen;
    float s = 0.0F;
    float thetaStart = 0.0F;
    for (int j = 1; j <= nSeg; ++j) {
      const TaperSegment& sg = d.seg(i, j);
      const float r = ThicknessFunction(sg.SegDia, freqMhz) / wStd;
      s += sg.SegLen;
      const float thetaEnd = kTipAngle * s / total;
      // Mean of cos 2theta over the segment.
      const float meanCos2 = (std::sin(2.0F * thetaEnd) - std::sin(2.0F * thetaStart)) /
                             (2.0F * thetaEnd - 2.0F * thetaStart);
      const float g = (r + 1.0F / r) / 2.0F + meanCos2 * (r - 1.0F / r) / 2.0F;
      equiv += sg.SegLen * g;
      thetaStart = thetaEnd;
    }
    equivLen[static_cast<std::size_t>(i - 1)] = equiv;
  }
}

// The equivalence divides by segment lengths, by each element's total length
// and by the logarithm of the wavelength-to-radius ratio. A design that would
// make any of these vanish or go negative is refused before anything is
// computed; the text names the first offending element and is ready to print.
template <int C>
std::optional<std::string> CheckModelInput(const YagiDesignOf<C>& d, float freqMhz) {
  if (!(freqMhz > 0.0F) || !std::isfinite(freqMhz)) return std::string(" FREQUENCY MUST BE ABOVE 0 MHZ");
  if (d.Numel < 1 || d.Numel > C) return std::string(" NO ELEMENTS TO ANALYSE");
  for (int i = 1; i <= d.Numel; ++i) {
    const std::string el = " EL" + std::string(i < 10 ? " " : "") + std::to_string(i);
    const int nSeg = d.maxSeg(i);
    if (nSeg < 1 || nSeg > kMaxSegments) return el + " HAS NO TUBE SEGMENTS";
    for (int j = 1; j <= nSeg; ++j) {
      const TaperSegment& sg = d.seg(i, j);
      if (!(sg.SegLen > 0.0F) || !std::isfinite(sg.SegLen)) return el + " HAS A SEGMENT OF ZERO OR NEGATIVE LENGTH";
      if (!(sg.SegDia > 0.0F) || !std::isfinite(sg.SegDia)) return el + " HAS A SEGMENT OF ZERO OR NEGATIVE DIAMETER";
      // A tube as thick as a sizeable fraction of a wavelength has no
      // positive thickness function; the equivalence has no meaning there.
      if (!(ThicknessFunction(sg.SegDia, freqMhz) > 0.0F)) return el + " TUBING TOO THICK FOR THIS FREQUENCY";
    }
  }
  return std::nullopt;
}

}  // namespace yagi
