// The optimizer's own electrical model of a trial design at one frequency:
// every tapered element becomes an equivalent uniform element, each element
// carries one unknown current, the self-impedance is that of a dipole off
// resonance and every mutual impedance is that of two resonant half-wave
// dipoles side by side (closed form through Si and Ci). Element 2 is fed
// with 10 V and the currents follow by Gauss-Jordan elimination.
//
// Inches and MHz in; positions in wavelengths, impedances in ohms, currents
// in amperes. All 32-bit; the matrix and tables are fixed for 35 elements and
// reused from one trial to the next.
#pragma once

#include <array>
#include <complex>
#include <optional>

#include "design/yagi_design.h"
#include "model/refusal.h"

namespace yagi {

using Complex = std::complex<float>;

inline constexpr int kTrialCapacity = kOptimizerCapacity;
// The element the optimizer feeds, whatever the design file says.
inline constexpr int kFedElement = 2;

// Z with the excitation beside it: rows 1..N, columns 1..N+1 (1-based in
// the accessors, like the rest of the model).
struct AugmentedMatrix {
  std::array<std::array<Complex, kTrialCapacity + 1>, kTrialCapacity> cells{};
  Complex& at(int row, int col) { return cells[row - 1][col - 1]; }
  const Complex& at(int row, int col) const { return cells[row - 1][col - 1]; }
};

// Everything one solution leaves behind; the pattern step reads ElPos and
// TrialCur.
struct TrialWorkspace {
  float WaveLen = 0.0F;                          // inches
  float StdDia = 0.0F;                           // inches
  std::array<float, kTrialCapacity> EquivLen{};  // half-lengths, inches
  std::array<float, kTrialCapacity> ElPos{};     // wavelengths from element 1
  AugmentedMatrix A;
  std::array<Complex, kTrialCapacity> TrialCur{};  // amperes
  int pivotRows = 0;  // rows the elimination completed (N for a full solution)

  float elPos(int i) const { return ElPos[i - 1]; }
  Complex trialCur(int i) const { return TrialCur[i - 1]; }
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

// Element positions along the boom in wavelengths, element 1 at 0.
void ElementPositions(const OptimizerDesign& design, float waveLenInches,
                      std::array<float, kTrialCapacity>& elPos);

// Equivalent elements, positions, matrix and currents of `design` at
// `freqMhz`. The design must have passed CheckTrialModel at that frequency.
void SolveTrialCurrents(const OptimizerDesign& design, float freqMhz, TrialWorkspace& w);

// Nothing when the model can take the shape of `design`; else why not. The
// model needs a fed element 2, tubing of positive length and diameter on
// every element, and no two elements at one place on the boom (their mutual
// impedance has no meaning there).
std::optional<Refusal> CheckTrialDesign(const OptimizerDesign& design);

// The same for a design that passed CheckTrialDesign, at `freqMhz`: the tube
// equivalence needs tubing well thinner than a wavelength, the self-impedance
// a standard diameter thin enough for a positive resonance factor, and the
// positions must stay apart in wavelengths. The equivalence's own screen,
// CheckModelInput, comes first and its refusals are passed on as they are.
std::optional<Refusal> CheckTrialFrequency(const OptimizerDesign& design, float freqMhz);

}  // namespace yagi
