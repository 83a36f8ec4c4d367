// Geometry in wavelengths, the assembly of Hallen's system from PairTerms and
// its Gauss-Jordan solution. The assembly runs source by source so that the
// sample points and weights of a source are prepared once and shared by all
// observers; the observers' trigonometry is prepared once per analysis.
#include "hallen/analysis.h"

#include <cmath>

#include "hallen/model_constants.h"
#include "hallen/simd_clones.h"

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

constexpr Refusal kNoSolution{.Kind = RefusalKind::CurrentsNotSolvable};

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
// Rows and columns are counted from 0, on the scratch tables' views.
YAGI_SIMD_CLONES
void EliminateRows(int p, int rowBegin, int rowEnd, int unknowns, AnalysisWork& w) {
  const auto sysRe = w.SysReTable();
  const auto sysIm = w.SysImTable();
  const auto rhsRe = w.RhsReTable();
  const auto rhsIm = w.RhsImTable();
  const auto up = static_cast<std::size_t>(p);
  const double* const pRe = sysRe[up].data() + p;
  const double* const pIm = sysIm[up].data() + p;
  const double curRe = rhsRe[up];
  const double curIm = rhsIm[up];
  const int count = unknowns - p;
  auto rhs = [&](std::size_t ur, double fRe, double fIm) {
    rhsRe[ur] -= curRe * fRe - curIm * fIm;
    rhsIm[ur] -= curRe * fIm + curIm * fRe;
  };
  int r = rowBegin;
  for (; r + 1 < rowEnd; r += 2) {
    const auto ur = static_cast<std::size_t>(r);
    double* const rRe = sysRe[ur].data() + p;
    double* const rIm = sysIm[ur].data() + p;
    double* const sRe = sysRe[ur + 1].data() + p;
    double* const sIm = sysIm[ur + 1].data() + p;
    const double fRe = rRe[0], fIm = rIm[0], gRe = sRe[0], gIm = sIm[0];
    rhs(ur, fRe, fIm);
    rhs(ur + 1, gRe, gIm);
    SubtractScaledRows(rRe, rIm, sRe, sIm, pRe, pIm, count, fRe, fIm, gRe, gIm);
  }
  if (r < rowEnd) {
    const auto ur = static_cast<std::size_t>(r);
    double* const rRe = sysRe[ur].data() + p;
    double* const rIm = sysIm[ur].data() + p;
    const double fRe = rRe[0], fIm = rIm[0];
    rhs(ur, fRe, fIm);
    SubtractScaledRow(rRe, rIm, pRe, pIm, count, fRe, fIm);
  }
}

}  // namespace

PairTermsResult PairTerms(int j, int i, const AnalysisWork& w, int mutualSteps, int selfSteps) {
  return PairTerms(w.HalfLen(i), w.HalfLen(j), w.Dist(j, i), i == j ? selfSteps : mutualSteps);
}

std::optional<Refusal> HalfLengthGuard(int numel, std::span<const float, kMaxElements> halfLen) {
  for (int i = 1; i <= numel; ++i) {
    const double h = halfLen[Ix(i)];
    if (std::fabs(h - 0.25) <= kHalfWaveTolerance) {
      return Refusal{.Kind = RefusalKind::HalfWaveElement, .Element = i};
    }
  }
  for (int i = 1; i <= numel; ++i) {
    const double h = halfLen[Ix(i)];
    if (!std::isfinite(h)) return Refusal{.Kind = RefusalKind::TooLongForFrequency, .Element = i};
    if (h <= kHalfWaveTolerance) {
      return Refusal{.Kind = RefusalKind::TooShortForFrequency, .Element = i};
    }
    if (const double zero = OtherDeterminantZero(h); zero != 0.0) {
      // The zeros are multiples of a half wavelength.
      return Refusal{.Kind = RefusalKind::NearDeterminantZero,
                     .Element = i,
                     .HalfWaves = std::lround(2.0 * zero)};
    }
  }
  return std::nullopt;
}

std::optional<Refusal> CheckLayout(const YagiDesign& d) {
  const int n = d.Numel;
  if (d.Driven < 1 || d.Driven > n) {
    return Refusal{.Kind = RefusalKind::DrivenOutsideDesign, .Element = d.Driven, .Limit = n};
  }
  for (int i = 1; i < n; ++i) {
    // A spacing of 0 puts two elements on one axis, where the kernel is
    // infinite.
    if (!(d.ElSpace(i) > 0.0F) || !std::isfinite(d.ElSpace(i))) {
      return Refusal{.Kind = RefusalKind::SpacingNotPositive, .Element = i, .Other = i + 1};
    }
  }
  return CheckTubeClearance(d);
}

std::optional<Refusal> PrepareGeometry(const YagiDesign& d, float freqMhz, AnalysisWork& w) {
  const int n = d.Numel;
  if (auto refusal = CheckLayout(d)) return refusal;

  w.WaveLen = kWaveLenInchMhz / freqMhz;
  for (int i = 1; i <= n; ++i) {
    w.Dist(i, i) = w.StdDia / 2.0F / w.WaveLen;
    if (i < n) w.Dist(i, i + 1) = d.ElSpace(i) / w.WaveLen;
    w.HalfLen(i) = w.EquivLen(i) / w.WaveLen;
  }
  if (auto refusal = HalfLengthGuard(n, w.HalfLenTable())) return refusal;
  if (!(w.Dist(1, 1) > 0.0F) || !std::isfinite(w.Dist(1, 1))) {
    return Refusal{.Kind = RefusalKind::RadiusTooSmall};
  }

  for (int i = 1; i <= n; ++i) w.Vexc(i) = Complex(i == d.Driven ? 1.0F : 0.0F, 0.0F);
  // Beyond the neighbours: the spacings in between, added in element order
  // from 0, which is what extending the previous sum by one spacing does.
  for (int k = 1; k <= n - 2; ++k) {
    for (int j = k + 2; j <= n; ++j) w.Dist(k, j) = w.Dist(k, j - 1) + w.Dist(j - 1, j);
  }
  for (int k = 2; k <= n; ++k) {
    for (int j = 1; j < k; ++j) w.Dist(k, j) = w.Dist(j, k);
  }
  for (int j = 2; j <= n; ++j) {
    if (!std::isfinite(w.Dist(1, j)) || !(w.Dist(j - 1, j) > 0.0F)) {
      return Refusal{.Kind = RefusalKind::AntennaTooLarge};
    }
  }
  return std::nullopt;
}

std::optional<Refusal> SolveCurrents(int numel, int mutualSteps, int selfSteps, AnalysisWork& w) {
  const int n = numel;
  const Complex rhsFactor(0.0F, kOneSixtieth32);
  for (int i = 1; i <= n; ++i) {
    const ObserverValues& o = w.Observer(i) = PrepareObserver(w.HalfLen(i));
    // Hallen's right-hand side at the two match points: the drive times
    // sin k(h - z_m), which is the observer's sine shape there.
    const Complex t = w.Vexc(i) * rhsFactor;
    w.Cur(i) = o.SinX * t;
    w.Cur(n + i) = o.SinHalfX * t;
  }
  for (int j = 1; j <= n; ++j) {
    if (n > 1) PrepareSource(w.HalfLen(j), mutualSteps, w.MutualSource);
    PrepareSource(w.HalfLen(j), selfSteps, w.SelfSource);
    for (int i = 1; i <= n; ++i) {
      const ObserverValues& o = w.Observer(i);
      const PairTermsResult t = PairTerms(i == j ? w.SelfSource : w.MutualSource, o, w.Dist(j, i));
      // Observer weights: the sine shape is sin x and sin(x/2) at the two
      // match points, the cosine shape 1 - cos x and cos(x/2) - cos x.
      const float q1 = o.SinX;
      const float q2 = o.SinHalfX;
      const float p1 = o.E;
      const float p2 = o.CPrime;
      w.ZMat(i, j) = p1 * t.Zsc + q1 * t.Zss;
      w.ZMat(n + i, j) = p2 * t.Zsc + q2 * t.Zss;
      w.ZMat(i, n + j) = p1 * t.Zcc + q1 * t.Zcs;
      w.ZMat(n + i, n + j) = p2 * t.Zcc + q2 * t.Zcs;
    }
  }
  return EliminateCurrents(2 * n, w);
}

std::optional<Refusal> EliminateCurrents(int unknowns, AnalysisWork& w) {
  // The elimination sweeps whole rows: it works on the tables' views, rows
  // and columns counted from 0.
  const auto zMat = w.ZMatTable();
  const auto cur = w.CurTable();
  const auto sysRe = w.SysReTable();
  const auto sysIm = w.SysImTable();
  const auto rhsRe = w.RhsReTable();
  const auto rhsIm = w.RhsImTable();
  const int m = unknowns;
  for (int r = 0; r < m; ++r) {
    const auto ur = static_cast<std::size_t>(r);
    for (int c = 0; c < m; ++c) {
      const auto uc = static_cast<std::size_t>(c);
      sysRe[ur][uc] = zMat[ur][uc].real();
      sysIm[ur][uc] = zMat[ur][uc].imag();
    }
    rhsRe[ur] = cur[ur].real();
    rhsIm[ur] = cur[ur].imag();
  }
  for (int p = 0; p < m; ++p) {
    const auto up = static_cast<std::size_t>(p);
    const double pivRe = sysRe[up][up];
    const double pivIm = sysIm[up][up];
    const double norm = pivRe * pivRe + pivIm * pivIm;
    if (!(norm > 0.0) || !std::isfinite(norm)) return kNoSolution;
    // Dividing by the pivot is multiplying by its reciprocal.
    const double invRe = pivRe / norm;
    const double invIm = -pivIm / norm;
    double* const pRe = sysRe[up].data();
    double* const pIm = sysIm[up].data();
    const double bRe = rhsRe[up];
    const double bIm = rhsIm[up];
    rhsRe[up] = bRe * invRe - bIm * invIm;
    rhsIm[up] = bRe * invIm + bIm * invRe;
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
    cur[ur] = Complex(static_cast<float>(rhsRe[ur]), static_cast<float>(rhsIm[ur]));
    if (!std::isfinite(cur[ur].real()) || !std::isfinite(cur[ur].imag())) {
      return kNoSolution;
    }
  }
  return std::nullopt;
}

std::optional<Refusal> RunAnalysis(const YagiDesign& d, float freqMhz, int mutualSteps,
                                   int selfSteps, AnalysisWork& w) {
  if (mutualSteps < 2 || mutualSteps > kMaxSteps || selfSteps < 2 || selfSteps > kMaxSteps) {
    return Refusal{.Kind = RefusalKind::StepsOutOfRange, .Limit = kMaxSteps};
  }
  if (auto refusal = CheckModelInput(d, freqMhz)) return refusal;
  EquivElements(d, freqMhz, w.StdDia, w.EquivLenTable());
  if (auto refusal = PrepareGeometry(d, freqMhz, w)) return refusal;
  return SolveCurrents(d.Numel, mutualSteps, selfSteps, w);
}

Complex CentreCurrent(const AnalysisWork& w, int numel, int i) {
  const float kh = kTwoPi32 * w.HalfLen(i);
  return w.Cur(i) * std::sin(kh) + w.Cur(numel + i) * (1.0F - std::cos(kh));
}

}  // namespace yagi
