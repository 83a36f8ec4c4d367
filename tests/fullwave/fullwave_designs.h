// Designs for the full-wave model's tests and benchmark: the example files,
// and uniform-tube beams built in code from published dimensions.
#pragma once

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "design/yagi_design.h"
#include "design/yagi_file.h"

namespace yagi::fullwave_designs {

inline YagiDesign Example(const std::string& name) {
  std::ifstream in(std::string(YAGI_EXAMPLES_DIR) + "/" + name + ".yag", std::ios::binary);
  YagiDesign d;
  if (!in || ReadDesign(in, d)) d.Numel = 0;  // refused by every analysis, so a test fails
  return d;
}

// The band centre as the command line takes it: the geometric mean of the
// band edges.
inline double BandCentre(const YagiDesign& d) {
  return std::sqrt(static_cast<double>(d.FreqLow) * static_cast<double>(d.FreqHigh));
}

inline constexpr double kWaveLenInchMhzExact = 299.792458 / 0.0254;

// A beam of one tube per element half, dimensions in wavelengths at freqMhz:
// full element lengths and the spacings from each element to the next.
inline YagiDesign UniformBeam(const std::string& label, double freqMhz, double diaWl,
                              const std::vector<double>& lengthsWl,
                              const std::vector<double>& spacingsWl, int driven) {
  YagiDesign d;
  d.Label = FitLabel(label);
  const double wave = kWaveLenInchMhzExact / freqMhz;
  d.Numel = static_cast<int>(lengthsWl.size());
  d.Driven = driven;
  d.FreqLow = static_cast<float>(freqMhz * 0.99);
  d.FreqHigh = static_cast<float>(freqMhz * 1.01);
  for (int k = 1; k <= d.Numel; ++k) {
    d.MaxSeg(k) = 1;
    d.Seg(k, 1).SegDia = static_cast<float>(diaWl * wave);
    d.Seg(k, 1).SegLen =
        static_cast<float>(0.5 * lengthsWl[static_cast<std::size_t>(k - 1)] * wave);
    if (k < d.Numel)
      d.ElSpace(k) = static_cast<float>(spacingsWl[static_cast<std::size_t>(k - 1)] * wave);
  }
  return d;
}

// The designs of NBS Technical Note 688 (Viezbicke, 1976), element diameter
// 0.0085 wavelength, reflector 0.2 wavelength behind the driven element;
// the note leaves the driven element to be trimmed, taken here as 0.47.
inline YagiDesign Nbs688(int elements, double freqMhz) {
  if (elements == 3) {  // boom 0.4
    return UniformBeam("NBS 688 3 el", freqMhz, 0.0085, {0.482, 0.47, 0.424}, {0.2, 0.2}, 2);
  }
  if (elements == 6) {  // boom 1.2
    return UniformBeam("NBS 688 6 el", freqMhz, 0.0085, {0.482, 0.47, 0.428, 0.420, 0.420, 0.428},
                       {0.2, 0.25, 0.25, 0.25, 0.25}, 2);
  }
  // 12 elements, boom 2.2
  return UniformBeam(
      "NBS 688 12 el", freqMhz, 0.0085,
      {0.482, 0.47, 0.428, 0.420, 0.407, 0.398, 0.390, 0.390, 0.390, 0.390, 0.398, 0.407},
      std::vector<double>(11, 0.2), 2);
}

// A two-element beam: driven element and reflector 0.15 wavelength behind.
inline YagiDesign TwoElement(double freqMhz) {
  return UniformBeam("2 el", freqMhz, 0.0085, {0.49, 0.47}, {0.15}, 2);
}

// A long beam in the manner of DL6WU's design method: reflector, driven
// element, spacings widening from 0.075 to 0.4 wavelength, directors
// shortening logarithmically along the boom; rods of 0.0047 wavelength.
inline YagiDesign LongBeam(int elements, double freqMhz) {
  std::vector<double> lengths = {0.482, 0.464};
  std::vector<double> spacings = {0.2, 0.075};
  const double widen[] = {0.18, 0.215, 0.25, 0.28, 0.30, 0.315, 0.33, 0.345, 0.36, 0.375, 0.39};
  for (int n = 1; n <= elements - 2; ++n) {
    lengths.push_back(0.443 - 0.022 * std::log(static_cast<double>(n)));
    if (n < elements - 2) spacings.push_back(n - 1 < 11 ? widen[n - 1] : 0.4);
  }
  return UniformBeam("long beam", freqMhz, 0.0047, lengths, spacings, 2);
}

// Design d with every element one tube of diameter diaIn and the
// element's own length: a beam of uniform tubes of the same proportions,
// where NEC-2 converges.
inline YagiDesign UniformTubes(YagiDesign d, double diaIn) {
  for (int k = 1; k <= d.Numel; ++k) {
    double half = 0.0;
    for (int j = 1; j <= d.MaxSeg(k); ++j) half += static_cast<double>(d.Seg(k, j).SegLen);
    d.MaxSeg(k) = 1;
    d.Seg(k, 1).SegDia = static_cast<float>(diaIn);
    d.Seg(k, 1).SegLen = static_cast<float>(half);
  }
  return d;
}

// A single element of telescoping tubes, fed at its centre: each tube's
// diameter and length from the centre out (inches), the band around
// freqMhz by a percent each way.
struct TubeSpec {
  double DiaIn = 0.0, LenIn = 0.0;
};

inline YagiDesign SteppedElement(const std::string& label, double freqMhz,
                                 const std::vector<TubeSpec>& tubes) {
  YagiDesign d;
  d.Label = FitLabel(label);
  d.Numel = 1;
  d.Driven = 1;
  d.FreqLow = static_cast<float>(freqMhz * 0.99);
  d.FreqHigh = static_cast<float>(freqMhz * 1.01);
  d.MaxSeg(1) = static_cast<int>(tubes.size());
  for (std::size_t j = 0; j < tubes.size(); ++j) {
    d.Seg(1, static_cast<int>(j) + 1).SegDia = static_cast<float>(tubes[j].DiaIn);
    d.Seg(1, static_cast<int>(j) + 1).SegLen = static_cast<float>(tubes[j].LenIn);
  }
  return d;
}

// Single elements for the step tests, HF and VHF proportions: a uniform
// tube, a gentle taper (steps of 1/8 in), the 20 m dipole of four tubes
// of 1.25 to 0.75 in, and a steep taper (2 in to 0.5 in in two steps).
struct NamedElement {
  std::string Name;
  YagiDesign Design;
};

inline std::vector<NamedElement> SteppedElements() {
  return {
      {"uniform_20m", SteppedElement("uniform 20 m", 14.0, {{1.0, 200.667}})},
      {"gentle_20m", SteppedElement("gentle 20 m", 14.0,
                                    {{1.25, 48.0}, {1.125, 48.0}, {1.0, 48.0}, {0.875, 60.0}})},
      {"dipole_20m", SteppedElement("stepped 20 m", 14.0,
                                    {{1.25, 36.0}, {1.0, 48.0}, {0.875, 48.0}, {0.75, 68.667}})},
      {"steep_10m", SteppedElement("steep 10 m", 28.5, {{2.0, 30.0}, {1.0, 30.0}, {0.5, 38.0}})},
      {"stepped_2m", SteppedElement("stepped 2 m", 145.0, {{0.5, 8.0}, {0.375, 11.5}})},
  };
}

}  // namespace yagi::fullwave_designs
