// Principal-plane patterns as sums over the elements of each element's far
// field times the phase of its position along the boom. Both current shapes
// have closed-form far fields; broadside (every H-plane direction) they are
// 1 - cos kh and sin kh - kh cos kh. The loops run over all directions for
// one element at a time, so that the sines and cosines of a batch of
// directions compile to SIMD code.
#include "results/radiation.h"

#include <algorithm>
#include <cmath>

#include "hallen/model_constants.h"
#include "hallen/sincos_array.h"

namespace yagi {

namespace {

using Complex = std::complex<float>;

// Directions padded to a whole number of SIMD groups.
constexpr int kPadded = (kPatternDirections + 7) / 8 * 8;

constexpr Refusal kNoPattern{.Kind = RefusalKind::PatternNotComputable};

// Per direction: 2 pi cos of the H-plane angle from forward, and the sine
// and cosine of the E-plane angle theta from the element axis (90 degrees
// at J = 1 down to -89 at J = 180).
struct Directions {
  alignas(32) std::array<float, kPadded> HPhase{};
  alignas(32) std::array<float, kPadded> SinTheta{};
  alignas(32) std::array<float, kPadded> CosTheta{};
};

struct DirectionSums {
  alignas(32) std::array<double, kPadded> Re{};
  alignas(32) std::array<double, kPadded> Im{};
};

bool Finite(Complex z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }

void FormDirections(Directions& dir) {
  alignas(32) std::array<float, kPadded> angle{};
  alignas(32) std::array<float, kPadded> sinPhi{};
  alignas(32) std::array<float, kPadded> cosPhi{};
  for (int k = 0; k < kPadded; ++k)
    angle[static_cast<std::size_t>(k)] = static_cast<float>(k) * kDegree32;
  SinCosArray(angle.data(), sinPhi.data(), cosPhi.data(), kPadded);
  for (std::size_t k = 0; k < kPadded; ++k) {
    dir.HPhase[k] = kTwoPi32 * cosPhi[k];
    angle[k] = kTwoPi32 / 4.0F - angle[k];
  }
  SinCosArray(angle.data(), dir.SinTheta.data(), dir.CosTheta.data(), kPadded);
}

// Adds element i's field, amplitudes a (sine shape) and b (cosine shape),
// half-length kh in radians, boom position x, to every direction's sum.
void AddElement(Complex a, Complex b, float kh, float x, const Directions& dir, DirectionSums& hSum,
                DirectionSums& eSum) {
  const float sinKh = std::sin(kh);
  const float cosKh = std::cos(kh);
  // H-plane: every direction sees the element broadside.
  const float f1 = 1.0F - cosKh;
  const float f2 = sinKh - kh * cosKh;
  const Complex broadside = a * f1 + b * f2;
  const float hRe = broadside.real();
  const float hIm = broadside.imag();
  alignas(32) std::array<float, kPadded> arg{};
  alignas(32) std::array<float, kPadded> sinArg{};
  alignas(32) std::array<float, kPadded> cosArg{};
  for (std::size_t k = 0; k < kPadded; ++k) arg[k] = dir.HPhase[k] * x;
  SinCosArray(arg.data(), sinArg.data(), cosArg.data(), kPadded);
  for (std::size_t k = 0; k < kPadded; ++k) {
    const float s = sinArg[k];
    const float c = cosArg[k];
    hSum.Re[k] += static_cast<double>(hRe * c - hIm * s);
    hSum.Im[k] += static_cast<double>(hRe * s + hIm * c);
  }
  // E-plane: the element factors depend on theta.
  const float phase = kTwoPi32 * x;
  alignas(32) std::array<float, kPadded> sinKhcs{};
  alignas(32) std::array<float, kPadded> cosKhcs{};
  alignas(32) std::array<float, kPadded> sinPhase{};
  alignas(32) std::array<float, kPadded> cosPhase{};
  for (std::size_t k = 0; k < kPadded; ++k) arg[k] = kh * dir.CosTheta[k];
  SinCosArray(arg.data(), sinKhcs.data(), cosKhcs.data(), kPadded);
  for (std::size_t k = 0; k < kPadded; ++k) arg[k] = phase * dir.SinTheta[k];
  SinCosArray(arg.data(), sinPhase.data(), cosPhase.data(), kPadded);
  for (int k = 0; k < kPadded; ++k) {
    const auto uk = static_cast<std::size_t>(k);
    const float s = dir.SinTheta[uk];
    const float c = dir.CosTheta[uk];
    const float sinKhc = sinKhcs[uk];
    const float cosKhc = cosKhcs[uk];
    const float g1 = (cosKhc - cosKh) / s;
    const float g2 = (c * sinKh * cosKhc - cosKh * sinKhc) / (s * c);
    const float vRe = a.real() * g1 + b.real() * g2;
    const float vIm = a.imag() * g1 + b.imag() * g2;
    const float sp = sinPhase[uk];
    const float cp = cosPhase[uk];
    eSum.Re[uk] += static_cast<double>(vRe * cp - vIm * sp);
    eSum.Im[uk] += static_cast<double>(vRe * sp + vIm * cp);
  }
}

void SumFields(const AnalysisWork& w, int n, DirectionSums& hSum, DirectionSums& eSum) {
  // The directions are the same for every analysis: formed once.
  static const Directions dir = [] {
    Directions d;
    FormDirections(d);
    return d;
  }();
  for (int i = 1; i <= n; ++i) {
    const float x = i == 1 ? 0.0F : w.Dist(1, i);
    AddElement(w.Cur(i), w.Cur(n + i), kTwoPi32 * w.HalfLen(i), x, dir, hSum, eSum);
  }
}

}  // namespace

std::optional<Refusal> RadiationResults(const AnalysisWork& w, int numel, int driven,
                                        RadiationTables& r) {
  const int n = numel;
  if (n < 1 || n > kMaxElements || driven < 1 || driven > n) return kNoPattern;
  for (int i = 1; i <= n; ++i) {
    if (!std::isfinite(w.HalfLen(i)) || !Finite(w.Cur(i)) || !Finite(w.Cur(n + i))) {
      return kNoPattern;
    }
    if (i > 1 && !std::isfinite(w.Dist(1, i))) return kNoPattern;
  }

  RadiationTables t;
  t.FeedCur = CentreCurrent(w, n, driven);
  if (!Finite(t.FeedCur)) return kNoPattern;
  // With the drive of 1 volt the real part of the feed current is the input
  // power; none means no radiation resistance.
  if (!(t.FeedCur.real() > 0.0F)) return Refusal{.Kind = RefusalKind::FeedResistanceNotPositive};
  const Complex zin = w.Vexc(driven) / t.FeedCur;
  t.FeedR = zin.real();
  t.FeedX = zin.imag();

  DirectionSums hSum;
  DirectionSums eSum;
  SumFields(w, n, hSum, eSum);

  auto field = [](const DirectionSums& sums, std::size_t k) {
    const auto f = static_cast<float>(kFieldFactor *
                                      std::sqrt(sums.Re[k] * sums.Re[k] + sums.Im[k] * sums.Im[k]));
    // A direction of exact cancellation (or one below the smallest float)
    // gets the tiny field, as the direction along the elements does, so
    // that its level stays finite.
    return f == 0.0F ? kTinyField : f;
  };
  for (std::size_t k = 0; k < kPatternDirections; ++k) {
    t.HField[k] = field(hSum, k);
    t.EField[k] = field(eSum, k);
  }
  // Forward belongs to both planes and is taken from the H-plane.
  t.EField[0] = t.HField[0];
  t.EField[kAlongElementsJ - 1] = kTinyField;

  const double forward = t.EField[0];
  for (std::size_t k = 0; k < kPatternDirections; ++k) {
    t.EPlaneDb[k] = static_cast<float>(20.0 * std::log10(forward / t.EField[k]));
    t.HPlaneDb[k] = static_cast<float>(20.0 * std::log10(forward / t.HField[k]));
  }
  t.ForwardGain = static_cast<float>(
      20.0 * std::log10(forward) -
      10.0 * std::log10(static_cast<double>(kIsotropicFactor) * t.FeedCur.real()));
  // The last computed H-plane direction, 179 degrees, stands for the back.
  t.FrontBack = static_cast<float>(20.0 * std::log10(forward / t.HField[kPatternDirections - 1]));

  bool finite = std::isfinite(t.ForwardGain) && std::isfinite(t.FrontBack) &&
                std::isfinite(t.FeedR) && std::isfinite(t.FeedX);
  for (std::size_t k = 0; k < kPatternDirections; ++k) {
    finite = finite && std::isfinite(t.HField[k]) && std::isfinite(t.EField[k]) &&
             std::isfinite(t.HPlaneDb[k]) && std::isfinite(t.EPlaneDb[k]);
  }
  if (!finite) return kNoPattern;
  r = t;
  return std::nullopt;
}

}  // namespace yagi
