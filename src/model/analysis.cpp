// Geometry in wavelengths, the assembly of Hallen's system from PairTerms and
// its Gauss-Jordan solution. The assembly runs source by source so that the
// sample points and weights of a source are prepared once and shared by all
// observers; the observers' trigonometry is prepared once per analysis.
#include "model/analysis.h"

#include <cmath>

#include "model/model_constants.h"
#include "model/simd_clones.h"

namespace yagi {

namespace {

using Complex = std::complex<float>;

constexpr std::size_t Ix(int oneBased) { return static_cast<std::size_t>(oneBased - 1); }

// Full element length, in wavelengths, of the determinant zero nearest to
// half-length h when h lies within the tolerance of one (other than the
// quarter wave, which has its own refusal); 0 when there is none. The zeros
// are the odd multiples of a quarter wavelength and the whole wavelengths.
double OtherDeterminantZero(double h) {
  const double quarter = 0.25 + 0.5 * std::nearbyint((h - 0.25) / 0.5);
  const double whole = std::nearbyint(h);
  if (quarter != 0.25 && std::fabs(h - quarter) <= kHalfWaveTolerance) return 2.0 * quarter;
  if (whole >= 1.0 && std::fabs(h - whole) <= kHalfWaveTolerance) return 2.0 * whole;
  return 0.0;
}

constexpr Refusal kNoSolution{.kind = RefusalKind::CurrentsNotSolvable};

// Rows r and s minus their multiples f and g of the pivot row, from column p
// to the end; the pivot row is read once for both. No two rows overlap.
[[gnu::always_inline]] inline void SubtractScaledRows(
    double* __restrict rRe, double* __restrict rIm, double* __restrict sRe, double* __restrict sIm,
    const double* __restrict pRe, const double* __restrict pIm, int count, double fRe, double fIm,
    double gRe, double gIm) {
  for (int c = 0; c < count; ++c) {
    const double aRe = pRe[c];
    const double aIm = pIm[c];
    rRe[c] -= aRe * fRe - aIm * fIm;
    rIm[c] -= aRe * fIm + aIm * fRe;
    sRe[c] -= aRe * gRe - aIm * gIm;
    sIm[c] -= aRe * gIm + aIm * gRe;
  }
}

[[gnu::always_inline]] inline void SubtractScaledRow(double* __restrict rRe, double* __restrict rIm,
                                                     const double* __restrict pRe,
                                                     const double* __restrict pIm, int count,
                                                     double fRe, double fIm) {
  for (int c = 0; c < count; ++c) {
    const double aRe = pRe[c];
    const double aIm = pIm[c];
    rRe[c] -= aRe * fRe - aIm * fIm;
    rIm[c] -= aRe * fIm + aIm * fRe;
  }
}

// One pivot step on the rows of one side of p: row r loses f times row p
// from column p on, f being row r's entry in column p (taken before the
// row changes). Rows are independent of each other, so two go at a time.
YAGI_SIMD_CLONES
void EliminateRows(int p, int rowBegin, int rowEnd, int unknowns, AnalysisWork& w) {
  const auto up = static_cast<std::size_t>(p);
  const double* const pRe = w.SysRe[up].data() + p;
  const double* const pIm = w.SysIm[up].data() + p;
  const double curRe = w.RhsRe[up];
  const double curIm = w.RhsIm[up];
  const int count = unknowns - p;
  auto rhs = [&](std::size_t ur, double fRe, double fIm) {
    w.RhsRe[ur] -= curRe * fRe - curIm * fIm;
    w.RhsIm[ur] -= curRe * fIm + curIm * fRe;
  };
  int r = rowBegin;
  for (; r + 1 < rowEnd; r += 2) {
    const auto ur = static_cast<std::size_t>(r);
    double* const rRe = w.SysRe[ur].data() + p;
    double* const rIm = w.SysIm[ur].data() + p;
    double* const sRe = w.SysRe[ur + 1].data() + p;
    double* const sIm = w.SysIm[ur + 1].data() + p;
    const double fRe = rRe[0], fIm = rIm[0], gRe = sRe[0], gIm = sIm[0];
    rhs(ur, fRe, fIm);
    rhs(ur + 1, gRe, gIm);
    SubtractScaledRows(rRe, rIm, sRe, sIm, pRe, pIm, count, fRe, fIm, gRe, gIm);
  }
  if (r < rowEnd) {
    const auto ur = static_cast<std::size_t>(r);
    double* const rRe = w.SysRe[ur].data() + p;
    double* const rIm = w.SysIm[ur].data() + p;
    const double fRe = rRe[0], fIm = rIm[0];
    rhs(ur, fRe, fIm);
    SubtractScaledRow(rRe, rIm, pRe, pIm, count, fRe, fIm);
  }
}

}  // namespace

PairTermsResult PairTerms(int j, int i, const AnalysisWork& w, int mutualSteps, int selfSteps) {
  return PairTerms(w.halfLen(i), w.halfLen(j), w.dist(j, i), i == j ? selfSteps : mutualSteps);
}

std::optional<Refusal> HalfLengthGuard(int numel, const std::array<float, kMaxElements>& halfLen) {
  for (int i = 1; i <= numel; ++i) {
    const double h = halfLen[Ix(i)];
    if (std::fabs(h - 0.25) <= kHalfWaveTolerance) {
      return Refusal{.kind = RefusalKind::HalfWaveElement, .element = i};
    }
  }
  for (int i = 1; i <= numel; ++i) {
    const double h = halfLen[Ix(i)];
    if (!std::isfinite(h)) return Refusal{.kind = RefusalKind::TooLongForFrequency, .element = i};
    if (h <= kHalfWaveTolerance) {
      return Refusal{.kind = RefusalKind::TooShortForFrequency, .element = i};
    }
    if (const double zero = OtherDeterminantZero(h); zero != 0.0) {
      // The zeros are multiples of a half wavelength.
      return Refusal{.kind = RefusalKind::NearDeterminantZero,
                     .element = i,
                     .halfWaves = std::lround(2.0 * zero)};
    }
  }
  return std::nullopt;
}

std::optional<Refusal> PrepareGeometry(const YagiDesign& d, float freqMhz, AnalysisWork& w) {
  const int n = d.Numel;
  if (d.Driven < 1 || d.Driven > n) {
    return Refusal{.kind = RefusalKind::DrivenOutsideDesign, .element = d.Driven, .limit = n};
  }
  for (int i = 1; i < n; ++i) {
    // A spacing of 0 puts two elements on one axis, where the kernel is
    // infinite.
    if (!(d.elSpace(i) > 0.0F) || !std::isfinite(d.elSpace(i))) {
      return Refusal{.kind = RefusalKind::SpacingNotPositive, .element = i, .other = i + 1};
    }
  }

  w.WaveLen = kWaveLenInchMhz / freqMhz;
  for (int i = 1; i <= n; ++i) {
    w.dist(i, i) = w.StdDia / 2.0F / w.WaveLen;
    if (i < n) w.dist(i, i + 1) = d.elSpace(i) / w.WaveLen;
    w.halfLen(i) = w.EquivLen[Ix(i)] / w.WaveLen;
  }
  if (auto refusal = HalfLengthGuard(n, w.HalfLen)) return refusal;
  if (!(w.dist(1, 1) > 0.0F) || !std::isfinite(w.dist(1, 1))) {
    return Refusal{.kind = RefusalKind::RadiusTooSmall};
  }

  for (int i = 1; i <= n; ++i) w.vexc(i) = Complex(i == d.Driven ? 1.0F : 0.0F, 0.0F);
  // Beyond the neighbours: the spacings in between, added in element order
  // from 0, which is what extending the previous sum by one spacing does.
  for (int k = 1; k <= n - 2; ++k) {
    for (int j = k + 2; j <= n; ++j) w.dist(k, j) = w.dist(k, j - 1) + w.dist(j - 1, j);
  }
  for (int k = 2; k <= n; ++k) {
    for (int j = 1; j < k; ++j) w.dist(k, j) = w.dist(j, k);
  }
  for (int j = 2; j <= n; ++j) {
    if (!std::isfinite(w.dist(1, j)) || !(w.dist(j - 1, j) > 0.0F)) {
      return Refusal{.kind = RefusalKind::AntennaTooLarge};
    }
  }
  return std::nullopt;
}

std::optional<Refusal> SolveCurrents(int numel, int mutualSteps, int selfSteps, AnalysisWork& w) {
  const int n = numel;
  const Complex rhsFactor(0.0F, kOneSixtieth32);
  for (int i = 1; i <= n; ++i) {
    const ObserverValues& o = w.Observer[Ix(i)] = PrepareObserver(w.halfLen(i));
    // Hallen's right-hand side at the two match points: the drive times
    // sin k(h - z_m), which is the observer's sine shape there.
    const Complex t = w.vexc(i) * rhsFactor;
    w.cur(i) = o.SinX * t;
    w.cur(n + i) = o.SinHalfX * t;
  }
  for (int j = 1; j <= n; ++j) {
    if (n > 1) PrepareSource(w.halfLen(j), mutualSteps, w.MutualSource);
    PrepareSource(w.halfLen(j), selfSteps, w.SelfSource);
    for (int i = 1; i <= n; ++i) {
      const ObserverValues& o = w.Observer[Ix(i)];
      const PairTermsResult t = PairTerms(i == j ? w.SelfSource : w.MutualSource, o, w.dist(j, i));
      // Observer weights: the sine shape is sin x and sin(x/2) at the two
      // match points, the cosine shape 1 - cos x and cos(x/2) - cos x.
      const float q1 = o.SinX;
      const float q2 = o.SinHalfX;
      const float p1 = o.E;
      const float p2 = o.CPrime;
      w.zMat(i, j) = p1 * t.Zsc + q1 * t.Zss;
      w.zMat(n + i, j) = p2 * t.Zsc + q2 * t.Zss;
      w.zMat(i, n + j) = p1 * t.Zcc + q1 * t.Zcs;
      w.zMat(n + i, n + j) = p2 * t.Zcc + q2 * t.Zcs;
    }
  }
  return EliminateCurrents(2 * n, w);
}

std::optional<Refusal> EliminateCurrents(int unknowns, AnalysisWork& w) {
  const int m = unknowns;
  for (int r = 0; r < m; ++r) {
    const auto ur = static_cast<std::size_t>(r);
    for (int c = 0; c < m; ++c) {
      const auto uc = static_cast<std::size_t>(c);
      w.SysRe[ur][uc] = w.ZMat[ur][uc].real();
      w.SysIm[ur][uc] = w.ZMat[ur][uc].imag();
    }
    w.RhsRe[ur] = w.Cur[ur].real();
    w.RhsIm[ur] = w.Cur[ur].imag();
  }
  for (int p = 0; p < m; ++p) {
    const auto up = static_cast<std::size_t>(p);
    const double pivRe = w.SysRe[up][up];
    const double pivIm = w.SysIm[up][up];
    const double norm = pivRe * pivRe + pivIm * pivIm;
    if (!(norm > 0.0) || !std::isfinite(norm)) return kNoSolution;
    // Dividing by the pivot is multiplying by its reciprocal.
    const double invRe = pivRe / norm;
    const double invIm = -pivIm / norm;
    double* const pRe = w.SysRe[up].data();
    double* const pIm = w.SysIm[up].data();
    const double rhsRe = w.RhsRe[up];
    const double rhsIm = w.RhsIm[up];
    w.RhsRe[up] = rhsRe * invRe - rhsIm * invIm;
    w.RhsIm[up] = rhsRe * invIm + rhsIm * invRe;
    for (int c = p; c < m; ++c) {
      const double aRe = pRe[c];
      const double aIm = pIm[c];
      pRe[c] = aRe * invRe - aIm * invIm;
      pIm[c] = aRe * invIm + aIm * invRe;
    }
    EliminateRows(p, 0, p, m, w);
    EliminateRows(p, p + 1, m, m, w);
  }
  for (int r = 0; r < m; ++r) {
    const auto ur = static_cast<std::size_t>(r);
    w.Cur[ur] = Complex(static_cast<float>(w.RhsRe[ur]), static_cast<float>(w.RhsIm[ur]));
    if (!std::isfinite(w.Cur[ur].real()) || !std::isfinite(w.Cur[ur].imag())) {
      return kNoSolution;
    }
  }
  return std::nullopt;
}

std::optional<Refusal> RunAnalysis(const YagiDesign& d, float freqMhz, int mutualSteps,
                                   int selfSteps, AnalysisWork& w) {
  if (mutualSteps < 2 || mutualSteps > kMaxSteps || selfSteps < 2 || selfSteps > kMaxSteps) {
    return Refusal{.kind = RefusalKind::StepsOutOfRange, .limit = kMaxSteps};
  }
  if (auto refusal = CheckModelInput(d, freqMhz)) return refusal;
  EquivElements(d, freqMhz, w.StdDia, w.EquivLen);
  if (auto refusal = PrepareGeometry(d, freqMhz, w)) return refusal;
  return SolveCurrents(d.Numel, mutualSteps, selfSteps, w);
}

Complex CentreCurrent(const AnalysisWork& w, int numel, int i) {
  const float kh = kTwoPi32 * w.halfLen(i);
  return w.cur(i) * std::sin(kh) + w.cur(numel + i) * (1.0F - std::cos(kh));
}

}  // namespace yagi
