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
#include <cstddef>
#include <optional>
#include <span>

#include "design/yagi_design.h"
#include "hallen/equiv_elements.h"
#include "hallen/pair_terms.h"
#include "hallen/refusal.h"
#include "hallen/tube_clearance.h"

namespace yagi {

inline constexpr int kMaxElements = kAnalyzerCapacity;
inline constexpr int kMaxUnknowns = 2 * kMaxElements;
// Half-lengths within this many wavelengths of a zero of the observer's
// determinant are refused; held as a 64-bit real.
inline constexpr double kHalfWaveTolerance = 0.00005;

// The work areas of one analysis. Every table is reached in two forms:
//   EquivLen(i), HalfLen(i), Dist(r, c), Vexc(i), Observer(i), Cur(r),
//   ZMat(r, c)     element i and unknown r counted from 1, the vocabulary of
//                  the model;
//   EquivLenTable(), HalfLenTable(), ... ZMatTable()
//                  the whole table as a span indexed from 0 (element i at
//                  [i - 1]; a two-index table is a span of rows), for the
//                  kernels that sweep a table at once.
// The elimination's scratch (SysRe, SysIm, RhsRe, RhsIm) has only the second
// form: nothing outside the elimination reads it, and the elimination works
// on whole rows from 0.
struct AnalysisWork {
  using ElementRow = std::array<float, kMaxElements>;
  using UnknownRow = std::array<std::complex<float>, kMaxUnknowns>;
  using ScratchRow = std::array<double, kMaxUnknowns>;

  float StdDia = 0.0F;   // inches
  float WaveLen = 0.0F;  // inches
  SourceSamples MutualSource;
  SourceSamples SelfSource;

  // Inches, half-lengths of the equivalent elements.
  float& EquivLen(int i) { return equivLen_[Index(i)]; }
  const float& EquivLen(int i) const { return equivLen_[Index(i)]; }
  // Wavelengths.
  float& HalfLen(int i) { return halfLen_[Index(i)]; }
  const float& HalfLen(int i) const { return halfLen_[Index(i)]; }
  // On the diagonal the equivalent radius, elsewhere the centre-to-centre
  // distance of elements r and c, wavelengths; symmetric. Row 1 from column
  // 2 on is each element's position along the boom.
  float& Dist(int r, int c) { return dist_[Index(r)][Index(c)]; }
  const float& Dist(int r, int c) const { return dist_[Index(r)][Index(c)]; }
  // Volts.
  std::complex<float>& Vexc(int i) { return vexc_[Index(i)]; }
  const std::complex<float>& Vexc(int i) const { return vexc_[Index(i)]; }
  ObserverValues& Observer(int i) { return observer_[Index(i)]; }
  const ObserverValues& Observer(int i) const { return observer_[Index(i)]; }
  // Sine-shape amplitude of element i at unknown i, cosine-shape amplitude at
  // unknown N + i.
  std::complex<float>& Cur(int r) { return cur_[Index(r)]; }
  const std::complex<float>& Cur(int r) const { return cur_[Index(r)]; }
  // Rows 1..N: centre match points; N+1..2N: mid-half match points. Columns
  // 1..N: sine shapes; N+1..2N: cosine shapes. Holds the system as
  // assembled; the elimination works on its own copy.
  std::complex<float>& ZMat(int r, int c) { return zMat_[Index(r)][Index(c)]; }
  const std::complex<float>& ZMat(int r, int c) const { return zMat_[Index(r)][Index(c)]; }

  std::span<float, kMaxElements> EquivLenTable() { return equivLen_; }
  std::span<const float, kMaxElements> EquivLenTable() const { return equivLen_; }
  std::span<float, kMaxElements> HalfLenTable() { return halfLen_; }
  std::span<const float, kMaxElements> HalfLenTable() const { return halfLen_; }
  std::span<ElementRow, kMaxElements> DistTable() { return dist_; }
  std::span<const ElementRow, kMaxElements> DistTable() const { return dist_; }
  std::span<std::complex<float>, kMaxElements> VexcTable() { return vexc_; }
  std::span<const std::complex<float>, kMaxElements> VexcTable() const { return vexc_; }
  std::span<ObserverValues, kMaxElements> ObserverTable() { return observer_; }
  std::span<const ObserverValues, kMaxElements> ObserverTable() const { return observer_; }
  std::span<std::complex<float>, kMaxUnknowns> CurTable() { return cur_; }
  std::span<const std::complex<float>, kMaxUnknowns> CurTable() const { return cur_; }
  std::span<UnknownRow, kMaxUnknowns> ZMatTable() { return zMat_; }
  std::span<const UnknownRow, kMaxUnknowns> ZMatTable() const { return zMat_; }

  // Scratch of one solution.
  std::span<ScratchRow, kMaxUnknowns> SysReTable() { return sysRe_; }
  std::span<ScratchRow, kMaxUnknowns> SysImTable() { return sysIm_; }
  std::span<double, kMaxUnknowns> RhsReTable() { return rhsRe_; }
  std::span<double, kMaxUnknowns> RhsImTable() { return rhsIm_; }

 private:
  static constexpr std::size_t Index(int oneBased) {
    return static_cast<std::size_t>(oneBased - 1);
  }

  std::array<float, kMaxElements> equivLen_{};
  std::array<float, kMaxElements> halfLen_{};
  std::array<ElementRow, kMaxElements> dist_{};
  std::array<std::complex<float>, kMaxElements> vexc_{};
  std::array<ObserverValues, kMaxElements> observer_{};
  std::array<std::complex<float>, kMaxUnknowns> cur_{};
  std::array<UnknownRow, kMaxUnknowns> zMat_{};
  std::array<ScratchRow, kMaxUnknowns> sysRe_{};
  std::array<ScratchRow, kMaxUnknowns> sysIm_{};
  std::array<double, kMaxUnknowns> rhsRe_{};
  std::array<double, kMaxUnknowns> rhsIm_{};
};

// The coupling terms of source j on observer i (1-based, source first) from
// the present geometry: MutualSteps intervals for two different elements,
// SelfSteps for an element with itself.
PairTermsResult PairTerms(int j, int i, const AnalysisWork& w, int mutualSteps, int selfSteps);

// The screen of the design's layout, which no frequency changes: a driven
// element inside the design, positive spacings, and tubes that clear each
// other (CheckTubeClearance). The report runs it before its heading.
std::optional<Refusal> CheckLayout(const YagiDesign& d);

// WaveLen, HalfLen, Dist and Vexc of design d at freqMhz from w.StdDia and
// w.EquivLen, once CheckLayout has passed. Refuses, naming the first offending element, a
// half-length within kHalfWaveTolerance of a quarter wave (the element is a half wave long), then
// one at another zero of the determinant or too short.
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
// halfLen is indexed from 0 (element i at [i - 1]), as HalfLenTable() gives it.
std::optional<Refusal> HalfLengthGuard(int numel, std::span<const float, kMaxElements> halfLen);

}  // namespace yagi
