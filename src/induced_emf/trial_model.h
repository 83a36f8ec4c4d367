// The optimizer's own electrical model of a trial design at one frequency:
// every tapered element becomes an equivalent uniform element, each element
// carries one unknown current, the self-impedance is that of a dipole off
// resonance and every mutual impedance is that of two resonant half-wave
// dipoles side by side (closed form through Si and Ci). The design's own fed
// element (`Driven`) gets 10 V and the currents follow by Gauss-Jordan
// elimination.
//
// Inches and MHz in; positions in wavelengths, impedances in ohms, currents
// in amperes. All 32-bit; the matrix and tables are fixed for 35 elements and
// reused from one trial to the next.
#pragma once

#include <array>
#include <complex>
#include <cstddef>
#include <optional>
#include <span>
#include <utility>

#include "design/yagi_design.h"
#include "hallen/refusal.h"

namespace yagi {

using Complex = std::complex<float>;

inline constexpr int kTrialCapacity = kOptimizerCapacity;
// The fewest elements worth optimizing: the fed one and one to vary.
inline constexpr int kTrialMinElements = 2;

// Z with the excitation beside it: rows 1..N, columns 1..N+1, reached as
// At(row, col) counted from 1 like the rest of the model.
class AugmentedMatrix {
 public:
  Complex& At(int row, int col) { return cells_[Index(row)][Index(col)]; }
  const Complex& At(int row, int col) const { return cells_[Index(row)][Index(col)]; }
  // Exchanges two whole rows (the elimination's row exchange).
  void SwapRows(int row1, int row2) { std::swap(cells_[Index(row1)], cells_[Index(row2)]); }

 private:
  static constexpr std::size_t Index(int oneBased) {
    return static_cast<std::size_t>(oneBased - 1);
  }

  std::array<std::array<Complex, kTrialCapacity + 1>, kTrialCapacity> cells_{};
};

// Everything one solution leaves behind; the pattern step reads ElPos and
// TrialCur. Every table is reached in two forms: EquivLen(i), ElPos(i) and
// TrialCur(i), element i counted from 1; and EquivLenTable(), ElPosTable()
// and TrialCurTable(), the whole table as a span indexed from 0 (element i at
// [i - 1]), for the steps that fill a table at once.
struct TrialWorkspace {
  float WaveLen = 0.0F;  // inches
  float StdDia = 0.0F;   // inches
  AugmentedMatrix A;
  int PivotRows = 0;  // rows the elimination completed (N for a full solution)

  // Half-lengths, inches.
  float& EquivLen(int i) { return equivLen_[Index(i)]; }
  const float& EquivLen(int i) const { return equivLen_[Index(i)]; }
  // Wavelengths from element 1.
  float& ElPos(int i) { return elPos_[Index(i)]; }
  const float& ElPos(int i) const { return elPos_[Index(i)]; }
  // Amperes.
  Complex& TrialCur(int i) { return trialCur_[Index(i)]; }
  const Complex& TrialCur(int i) const { return trialCur_[Index(i)]; }

  std::span<float, kTrialCapacity> EquivLenTable() { return equivLen_; }
  std::span<const float, kTrialCapacity> EquivLenTable() const { return equivLen_; }
  std::span<float, kTrialCapacity> ElPosTable() { return elPos_; }
  std::span<const float, kTrialCapacity> ElPosTable() const { return elPos_; }
  std::span<Complex, kTrialCapacity> TrialCurTable() { return trialCur_; }
  std::span<const Complex, kTrialCapacity> TrialCurTable() const { return trialCur_; }

 private:
  static constexpr std::size_t Index(int oneBased) {
    return static_cast<std::size_t>(oneBased - 1);
  }

  std::array<float, kTrialCapacity> equivLen_{};
  std::array<float, kTrialCapacity> elPos_{};
  std::array<Complex, kTrialCapacity> trialCur_{};
};

// Mutual impedance of two parallel half-wave dipoles side by side, centre
// distance d wavelengths.
Complex MutualZ(float distWl);

// Self-impedance of an element of full equivalent length `fullLenInches`,
// standard diameter `stdDiaInches`, at wavelength `waveLenInches`: 73 ohms
// with the reactance of a dipole off its (shortened) resonance.
Complex SelfZ(float fullLenInches, float stdDiaInches, float waveLenInches);

// Gauss-Jordan elimination of an n x (n + 1) augmented matrix in place. A
// pivot is any entry with a nonzero real part, found by scanning the columns
// of the pivot row from the left, exchanging with the first lower row that
// has one when the pivot row has not; every entry an update leaves with a
// modulus of 0.00001 or less becomes exactly 0. Returns the number of pivot
// rows done: less than n when some row found no pivot at all and the
// elimination stopped there.
int GaussJordan(AugmentedMatrix& a, int n);

// Element positions along the boom in wavelengths, element 1 at 0; the
// table is indexed from 0 (element i at [i - 1]), as ElPosTable() gives it.
void ElementPositions(const OptimizerDesign& design, float waveLenInches,
                      std::span<float, kTrialCapacity> elPos);

// Equivalent elements, positions, matrix and currents of `design` at
// `freqMhz`. The design must have passed CheckTrialModel at that frequency.
void SolveTrialCurrents(const OptimizerDesign& design, float freqMhz, TrialWorkspace& w);

// Nothing when the model can take the shape of `design`; else why not. The
// model needs 2 to 35 elements, a fed element among them, tubing of positive
// length and diameter on every element, no two elements at one place on the
// boom (their mutual impedance has no meaning there) and no two whose tubes
// touch or cross (CheckTubeClearance).
std::optional<Refusal> CheckTrialDesign(const OptimizerDesign& design);

// The same for a design that passed CheckTrialDesign, at `freqMhz`: the tube
// equivalence needs tubing well thinner than a wavelength, the self-impedance
// a standard diameter thin enough for a positive resonance factor, and the
// positions must stay apart in wavelengths. The equivalence's own screen,
// CheckModelInput, comes first and its refusals are passed on as they are.
std::optional<Refusal> CheckTrialFrequency(const OptimizerDesign& design, float freqMhz);

}  // namespace yagi
