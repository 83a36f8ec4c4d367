#include "induced_emf/trial_model.h"

#include <cmath>

#include "hallen/equiv_elements.h"
#include "hallen/model_constants.h"
#include "hallen/tube_clearance.h"
#include "induced_emf/sine_cosine_integrals.h"

namespace yagi {

namespace {

// Radiation resistance of a half-wave dipole; every element gets it.
constexpr float kDipoleR = 73.0F;
// The fed element's excitation, volts.
constexpr float kFeedVolts = 10.0F;
// Entries an update leaves at or below this modulus become exactly 0, so
// that a used column is clean below its pivot.
constexpr float kCleanModulus = 0.00001F;

void Clean(Complex& z) {
  const float re = z.real();
  const float im = z.imag();
  if (std::sqrt(re * re + im * im) <= kCleanModulus) z = Complex(0.0F, 0.0F);
}

// Ci of an argument of exactly 0 is taken at 0.0001; the Si of the same
// pair must see that same argument.
void AvoidCiPole(float& u) {
  if (u == 0.0F) u = kCiZeroArgument;
}

}  // namespace

Complex MutualZ(float distWl) {
  // 0.25 is the square of the dipole length, half a wavelength.
  const float s = std::sqrt(distWl * distWl + 0.25F);
  float u0 = kTwoPi32 * distWl;
  float u1 = kTwoPi32 * (s + 0.5F);
  float u2 = kTwoPi32 * (s - 0.5F);
  // u1 is at least 2 pi; u0 and u2 vanish together, for elements at one place.
  AvoidCiPole(u0);
  AvoidCiPole(u2);
  const float r = 30.0F * (2.0F * CosineIntegral(u0) - CosineIntegral(u1) - CosineIntegral(u2));
  const float x = -30.0F * (2.0F * SineIntegral(u0) - SineIntegral(u1) - SineIntegral(u2));
  return {r, x};
}

Complex SelfZ(float fullLenInches, float stdDiaInches, float waveLenInches) {
  // A dipole of this thickness resonates when it is K half-wavelengths long;
  // 215.15 and 160 are 20 times 10.7575 and 8.
  const float l10 = std::log10(2.0F * waveLenInches / stdDiaInches);
  const float m = 10.7575F * l10 - 8.0F;
  const float k = 1.0F - 1.0F / m;
  const float t = k / (2.0F * fullLenInches / waveLenInches);
  const float x = (1.0F / t - t) * (215.15F * l10 - 160.0F);
  return {kDipoleR, x};
}

int GaussJordan(AugmentedMatrix& a, int n) {
  const int cols = n + 1;
  for (int p = 1; p <= n; ++p) {
    int c = 1;
    for (; c <= cols; ++c) {
      if (a.At(p, c).real() != 0.0F) break;
      int r = p + 1;
      while (r <= n && a.At(r, c).real() == 0.0F) ++r;
      if (r <= n) {
        a.SwapRows(p, r);
        break;
      }
    }
    if (c > cols) return p - 1;

    const Complex q = Complex(1.0F, 0.0F) / a.At(p, c);
    for (int col = 1; col <= cols; ++col) {
      a.At(p, col) *= q;
      Clean(a.At(p, col));
    }
    for (int i = 1; i <= n; ++i) {
      if (i == p) continue;
      const Complex m = a.At(i, c);
      for (int col = c; col <= cols; ++col) {
        a.At(i, col) -= m * a.At(p, col);
        Clean(a.At(i, col));
      }
    }
  }
  return n;
}

void ElementPositions(const OptimizerDesign& design, float waveLenInches,
                      std::span<float, kTrialCapacity> elPos) {
  elPos[0] = 0.0F;
  for (int i = 2; i <= design.Numel; ++i) {
    elPos[i - 1] = elPos[i - 2] + design.ElSpace(i - 1) / waveLenInches;
  }
}

void SolveTrialCurrents(const OptimizerDesign& design, float freqMhz, TrialWorkspace& w) {
  const int n = design.Numel;
  const int fed = design.Driven;
  EquivElements(design, freqMhz, w.StdDia, w.EquivLenTable());
  w.WaveLen = kWaveLenInchMhz / freqMhz;
  ElementPositions(design, w.WaveLen, w.ElPosTable());

  AugmentedMatrix& a = w.A;
  for (int i = 1; i <= n; ++i) {
    for (int j = i; j <= n; ++j) {
      if (j == i) {
        // The fed element's reactance is tuned out at the feed point.
        a.At(i, i) =
            i == fed ? Complex(kDipoleR, 0.0F) : SelfZ(2.0F * w.EquivLen(i), w.StdDia, w.WaveLen);
      } else {
        a.At(i, j) = MutualZ(std::fabs(w.ElPos(i) - w.ElPos(j)));
        a.At(j, i) = a.At(i, j);
      }
    }
    a.At(i, n + 1) = Complex(i == fed ? kFeedVolts : 0.0F, 0.0F);
  }
  w.PivotRows = GaussJordan(a, n);
  for (int i = 1; i <= n; ++i) w.TrialCur(i) = a.At(i, n + 1);
}

namespace {

// The first two elements at one place, in positions computed like the model's.
std::optional<Refusal> SamePlace(const std::array<float, kTrialCapacity>& pos, int numel) {
  for (int i = 1; i <= numel; ++i) {
    for (int j = 1; j < i; ++j) {
      if (pos[i - 1] == pos[j - 1]) {
        return Refusal{.Kind = RefusalKind::TrialSamePlace, .Element = j, .Other = i};
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Refusal> CheckTrialDesign(const OptimizerDesign& design) {
  if (design.Numel < kTrialMinElements || design.Numel > kTrialCapacity) {
    return Refusal{.Kind = RefusalKind::TrialElementCount, .Limit = kTrialCapacity};
  }
  if (design.Driven < 1 || design.Driven > design.Numel) {
    return Refusal{
        .Kind = RefusalKind::DrivenOutsideDesign, .Element = design.Driven, .Limit = design.Numel};
  }
  for (int k = 1; k <= design.Numel; ++k) {
    if (design.MaxSeg(k) < 1 || design.MaxSeg(k) > kMaxSegments) {
      return Refusal{.Kind = RefusalKind::TrialSegmentCount, .Element = k, .Limit = kMaxSegments};
    }
    for (int j = 1; j <= design.MaxSeg(k); ++j) {
      const TaperSegment& sg = design.Seg(k, j);
      if (!(sg.SegLen > 0.0F))
        return Refusal{.Kind = RefusalKind::TrialSegmentNoLength, .Element = k};
      if (!(sg.SegDia > 0.0F)) {
        return Refusal{.Kind = RefusalKind::TrialSegmentNoDiameter, .Element = k};
      }
    }
  }
  // Positions in inches (a "wavelength" of one inch).
  std::array<float, kTrialCapacity> posInches{};
  ElementPositions(design, 1.0F, posInches);
  if (auto refusal = SamePlace(posInches, design.Numel)) return refusal;
  return CheckTubeClearance(design);
}

std::optional<Refusal> CheckTrialFrequency(const OptimizerDesign& design, float freqMhz) {
  if (auto refusal = CheckModelInput(design, freqMhz)) return refusal;
  const float waveLen = kWaveLenInchMhz / freqMhz;
  std::array<float, kTrialCapacity> elPos{};
  ElementPositions(design, waveLen, elPos);
  if (auto refusal = SamePlace(elPos, design.Numel)) return refusal;

  float stdDia = 0.0F;
  std::array<float, kTrialCapacity> equivLen{};
  EquivElements(design, freqMhz, stdDia, equivLen);
  const float m = 10.7575F * std::log10(2.0F * waveLen / stdDia) - 8.0F;
  if (!(m > 1.0F)) return Refusal{.Kind = RefusalKind::TrialTubingTooThick};
  return std::nullopt;
}

}  // namespace yagi
