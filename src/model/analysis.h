// One analysis of the electrical model at one frequency: the tapered elements
// become equivalent uniform elements, the antenna is expressed in
// wavelengths and screened, and the 2N x 2N system of Hallen's equation (two
// current shapes per element, matched at the element centre and the middle
// of its half, the tip equation subtracted) is filled from PairTerms and
// solved by Gauss-Jordan elimination without pivoting.
//
// Lengths in the work areas are in wavelengths unless the name says inches;
// the drive is 1 + 0j volt at the centre of the driven element. Every table
// has the size of the largest design and nothing is allocated per analysis.
//
// Precision: the system is assembled in 32-bit reals and eliminated in
// double (no pivoting is done, so rounding in a large system is not
// controlled by row exchanges); the currents are rounded back to 32 bits.
#pragma once

#include <array>
#include <complex>
#include <optional>

#include "design/yagi_design.h"
#include "model/equiv_elements.h"
#include "model/pair_terms.h"
#include "model/refusal.h"

namespace yagi {

inline constexpr int kMaxElements = kAnalyzerCapacity;
inline constexpr int kMaxUnknowns = 2 * kMaxElements;
// Half-lengths within this many wavelengths of a zero of the observer's
// determinant are refused; held as a 64-bit real.
inline constexpr double kHalfWaveTolerance = 0.00005;

// Element i (1-based) lives at index i - 1; unknown r at index r - 1.
struct AnalysisWork {
  float StdDia = 0.0F;                         // inches
  std::array<float, kMaxElements> EquivLen{};  // inches, half-lengths
  float WaveLen = 0.0F;                        // inches
  std::array<float, kMaxElements> HalfLen{};   // wavelengths
  // Dist[r][c]: on the diagonal the equivalent radius, elsewhere the
  // centre-to-centre distance of elements r+1 and c+1; symmetric. Row 0
  // from column 1 on is each element's position along the boom.
  std::array<std::array<float, kMaxElements>, kMaxElements> Dist{};
  std::array<std::complex<float>, kMaxElements> Vexc{};  // volts
  // Sine-shape amplitude of element i at i-1, cosine-shape amplitude at N+i-1.
  std::array<std::complex<float>, kMaxUnknowns> Cur{};
  // Rows 0..N-1: centre match points; N..2N-1: mid-half match points.
  // Columns 0..N-1: sine shapes; N..2N-1: cosine shapes. Holds the system as
  // assembled; the elimination works on its own copy below.
  std::array<std::array<std::complex<float>, kMaxUnknowns>, kMaxUnknowns> ZMat{};

  // Scratch of one solution.
  std::array<std::array<double, kMaxUnknowns>, kMaxUnknowns> SysRe{};
  std::array<std::array<double, kMaxUnknowns>, kMaxUnknowns> SysIm{};
  std::array<double, kMaxUnknowns> RhsRe{};
  std::array<double, kMaxUnknowns> RhsIm{};
  std::array<ObserverValues, kMaxElements> Observer{};
  SourceSamples MutualSource;
  SourceSamples SelfSource;

  // 1-based accessors, the vocabulary of the model.
  float& halfLen(int i) { return HalfLen[static_cast<std::size_t>(i - 1)]; }
  float halfLen(int i) const { return HalfLen[static_cast<std::size_t>(i - 1)]; }
  float& dist(int r, int c) {
    return Dist[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
  }
  float dist(int r, int c) const {
    return Dist[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
  }
  std::complex<float>& vexc(int i) { return Vexc[static_cast<std::size_t>(i - 1)]; }
  std::complex<float> vexc(int i) const { return Vexc[static_cast<std::size_t>(i - 1)]; }
  std::complex<float>& cur(int r) { return Cur[static_cast<std::size_t>(r - 1)]; }
  std::complex<float> cur(int r) const { return Cur[static_cast<std::size_t>(r - 1)]; }
  std::complex<float>& zMat(int r, int c) {
    return ZMat[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
  }
  std::complex<float> zMat(int r, int c) const {
    return ZMat[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
  }
};

// The coupling terms of source j on observer i (1-based, source first) from
// the present geometry: MutualSteps intervals for two different elements,
// SelfSteps for an element with itself.
PairTermsResult PairTerms(int j, int i, const AnalysisWork& w, int mutualSteps, int selfSteps);

// WaveLen, HalfLen, Dist and Vexc of design d at freqMhz from w.StdDia and
// w.EquivLen. Refuses, naming the first offending element, a half-length
// within kHalfWaveTolerance of a quarter wave (the element is a half wave
// long), then one at another zero of the determinant or too short; also a
// driven element outside the design and a spacing that is not positive.
std::optional<Refusal> PrepareGeometry(const YagiDesign& d, float freqMhz, AnalysisWork& w);

// Fills ZMat and the right-hand side for numel elements and solves for Cur.
// Refuses when the elimination meets a zero or non-finite pivot or the
// currents come out non-finite.
std::optional<Refusal> SolveCurrents(int numel, int mutualSteps, int selfSteps, AnalysisWork& w);

// Gauss-Jordan elimination without pivoting of ZMat (unknowns x unknowns)
// with right-hand side Cur; Cur receives the solution, ZMat is unchanged.
std::optional<Refusal> EliminateCurrents(int unknowns, AnalysisWork& w);

// The whole sequence: input screen, equivalent elements, geometry, currents.
// std::nullopt when w holds the solved analysis, else why the model cannot
// take the design there (the first stage's refusal).
std::optional<Refusal> RunAnalysis(const YagiDesign& d, float freqMhz, int mutualSteps,
                                   int selfSteps, AnalysisWork& w);

// Current at the centre of element i: sine amplitude times sin kh plus
// cosine amplitude times (1 - cos kh).
std::complex<float> CentreCurrent(const AnalysisWork& w, int numel, int i);

// The screen of the half-lengths alone: the first element within
// kHalfWaveTolerance of a quarter wave is named; then, over all elements
// again, the first one at another zero of the determinant (0.75, 1, 1.25 ...
// wavelengths) or shorter than the tolerance.
std::optional<Refusal> HalfLengthGuard(int numel, const std::array<float, kMaxElements>& halfLen);

}  // namespace yagi
