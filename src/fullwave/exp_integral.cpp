#include "fullwave/exp_integral.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#if defined(__FMA__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace yagi {

namespace {

constexpr double kEulerGamma = std::numbers::egamma;
constexpr double kHalfPi = std::numbers::pi / 2.0;
// Where Si and Ci themselves hand over from the power series to the
// auxiliary functions, where the Chebyshev fits of the auxiliary functions
// begin, and where the asymptotic series takes over from them.
constexpr double kSeriesEnd = 4.0;
constexpr double kFitsStart = 1.0;
constexpr double kAsymptoticStart = 512.0;

// The fits: from 1 to 512 on eighteen intervals a half octave wide,
// [1, sqrt 2], [sqrt 2, 2], ..., [256 sqrt 2, 512]. In v = 1/x the nearest
// singularity of x f and x^2 g (functions of 1/x^2 analytic off its
// negative axis) is v = 0, the same number of half widths from every
// interval, so each fit converges alike; the lower intervals only start
// from larger coefficients.
constexpr int kIntervals = 18;
constexpr int kChebyshevTerms = 14;  // at most, of each fit
constexpr int kChebyshevNodes = 40;  // samples each fit is taken from
// Terms kept of each interval's fit: where its coefficients fall below
// 1e-16 (the higher intervals are smoother).
constexpr std::array<int, kIntervals> kTermsKept = {14, 14, 13, 13, 13, 11, 11, 11, 10,
                                                    9,  9,  8,  8,  7,  7,  6,  6,  5};
// An interval [lo, r lo], r = sqrt 2, in s = kScale lo / x - kShift, which
// runs from -1 at x = r lo to 1 at x = lo.
constexpr double kRatio = std::numbers::sqrt2;
constexpr double kScale = 2.0 * kRatio / (kRatio - 1.0);
constexpr double kShift = (kRatio + 1.0) / (kRatio - 1.0);
// The significand's bits of a double, and those of sqrt 2.
constexpr std::uint64_t kSignificand = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kSqrt2Significand = std::bit_cast<std::uint64_t>(kRatio) & kSignificand;

// x f(x) and x^2 g(x) on one interval as Chebyshev series in s. Both
// functions tend to 1 as x grows and are smooth in 1/x.
struct Octave {
  double Lo = 0.0;
  double ScaledLo = 0.0;  // kScale lo
  int Terms = kChebyshevTerms;
  std::array<double, kChebyshevTerms> F{};
  std::array<double, kChebyshevTerms> G{};
  // The same coefficients interleaved, F[n] then G[n], so that the two
  // recurrences of one argument run as one two-wide vector.
  alignas(16) std::array<double, 2 * kChebyshevTerms> FG{};
};

struct ChebyshevFits {
  std::array<Octave, kIntervals> Octaves{};
};

ChebyshevFits FitOctaves() {
  ChebyshevFits fits;
  double lo = kFitsStart;
  for (std::size_t o = 0; o < fits.Octaves.size(); ++o) {
    Octave& oct = fits.Octaves[o];
    oct.Lo = lo;
    oct.ScaledLo = kScale * lo;
    oct.Terms = kTermsKept[o];
    std::array<double, kChebyshevNodes> fSample{};
    std::array<double, kChebyshevNodes> gSample{};
    std::array<double, kChebyshevNodes> node{};
    for (int m = 0; m < kChebyshevNodes; ++m) {
      const auto um = static_cast<std::size_t>(m);
      const double s = std::cos(std::numbers::pi * (m + 0.5) / kChebyshevNodes);
      const double x = oct.ScaledLo / (s + kShift);
      // E1(jx) without its factor exp(-jx) is g - j f. Below 4 from the
      // power series, which there keeps more digits than the continued
      // fraction (whose rounding grows with its slower convergence: some
      // 2e-14 at 1 against 1e-16 for the series).
      const std::complex<double> e1 =
          x < kSeriesEnd ? ExpIntegralImaginary(x) : ExpIntegralImaginaryContinuedFraction(x);
      const std::complex<double> gf = e1 * std::polar(1.0, x);
      node[um] = s;
      fSample[um] = -gf.imag() * x;
      gSample[um] = gf.real() * x * x;
    }
    for (int n = 0; n < kChebyshevTerms; ++n) {
      double fSum = 0.0;
      double gSum = 0.0;
      for (int m = 0; m < kChebyshevNodes; ++m) {
        const auto um = static_cast<std::size_t>(m);
        const double t = std::cos(n * std::numbers::pi * (m + 0.5) / kChebyshevNodes);
        fSum += fSample[um] * t;
        gSum += gSample[um] * t;
      }
      // Beyond the terms kept the coefficients are 0, so that two intervals'
      // series can run side by side for as many terms as the longer has.
      const double scale = n < oct.Terms ? (n == 0 ? 1.0 : 2.0) / kChebyshevNodes : 0.0;
      oct.F[static_cast<std::size_t>(n)] = fSum * scale;
      oct.G[static_cast<std::size_t>(n)] = gSum * scale;
      oct.FG[static_cast<std::size_t>(2 * n)] = fSum * scale;
      oct.FG[static_cast<std::size_t>(2 * n + 1)] = gSum * scale;
    }
    lo = o % 2 == 0 ? kFitsStart * kRatio * std::ldexp(1.0, static_cast<int>(o / 2))
                    : kFitsStart * std::ldexp(1.0, static_cast<int>(o / 2) + 1);
  }
  return fits;
}

const ChebyshevFits& Fits() {
  static const ChebyshevFits fits = FitOctaves();
  return fits;
}

// The power series below kSeriesEnd: Si(x) = sum over n >= 0 of
// (-1)^n x^(2n+1) / ((2n+1) (2n+1)!), and gamma + ln x - Ci(x) = sum over
// n >= 1 of (-1)^(n+1) x^(2n) / (2n (2n)!). At x = 4 the 18th terms are
// below 1e-18 and the largest about 3, so some 1e-15 is lost to
// cancellation, as in summing the series term by term.
constexpr int kSeriesTerms = 18;

struct SeriesCoefficients {
  std::array<double, kSeriesTerms> Si{};   // of u^n in Si(x) / x
  std::array<double, kSeriesTerms> Cin{};  // of u^n in (gamma + ln x - Ci(x)) / u
};

const SeriesCoefficients& Series() {
  static const SeriesCoefficients c = [] {
    SeriesCoefficients s;
    double factorial = 1.0;  // (2n+1)! for Si, then (2n+2)! for Cin, built in turn
    for (int n = 0; n < kSeriesTerms; ++n) {
      const double odd = 2.0 * n + 1.0;
      if (n > 0) factorial *= (odd - 1.0) * odd;  // (2n+1)!
      const double sign = n % 2 == 0 ? 1.0 : -1.0;
      s.Si[static_cast<std::size_t>(n)] = sign / (odd * factorial);
      const double even = 2.0 * n + 2.0;
      // (2n+2)! = (2n+1)! (2n+2); the term of u^(n+1) belongs at u^n here.
      s.Cin[static_cast<std::size_t>(n)] = sign / (even * factorial * even);
    }
    return s;
  }();
  return c;
}

// f ~ (1/x) sum (-1)^n (2n)! / x^2n, g ~ (1/x^2) sum (-1)^n (2n+1)! / x^2n,
// summed while the terms fall.
AuxiliaryFunctions Asymptotic(double x) {
  const double inv2 = 1.0 / (x * x);
  double fTerm = 1.0;
  double gTerm = 1.0;
  double fSum = 1.0;
  double gSum = 1.0;
  for (int n = 1; n <= 30; ++n) {
    const double nextF = -fTerm * (2.0 * n - 1.0) * (2.0 * n) * inv2;
    const double nextG = -gTerm * (2.0 * n) * (2.0 * n + 1.0) * inv2;
    if (std::fabs(nextG) >= std::fabs(gTerm)) break;
    fTerm = nextF;
    gTerm = nextG;
    fSum += fTerm;
    gSum += gTerm;
    if (std::fabs(gTerm) < 1e-17) break;
  }
  return {.F = fSum / x, .G = gSum * inv2};
}

}  // namespace

std::complex<double> ExpIntegralImaginaryContinuedFraction(double x) {
  // Modified Lentz evaluation of exp(jx) E1(jx) = 1/(1+jx-) 1/(3+jx-) 4/(5+jx-) ...
  constexpr double kTiny = 1e-300;
  constexpr double kEps = 1e-16;
  std::complex<double> b(1.0, x);
  std::complex<double> c = 1.0 / kTiny;
  std::complex<double> d = 1.0 / b;
  std::complex<double> h = d;
  for (int i = 2; i < 100000; ++i) {
    const double a = -static_cast<double>(i - 1) * static_cast<double>(i - 1);
    b += 2.0;
    d = 1.0 / (a * d + b);
    c = b + a / c;
    const std::complex<double> del = c * d;
    h *= del;
    if (std::fabs(del.real() - 1.0) + std::fabs(del.imag()) < kEps) break;
  }
  return h * std::polar(1.0, -x);
}

AuxiliaryFunctions SiCiAuxiliary(double x) {
  AuxiliaryFunctions a;
  const int first = 0;
  SiCiAuxiliaryGather(&x, nullptr, &first, 1, &a);
  return a;
}

void SiCiAuxiliaryPair(double x1, double x2, AuxiliaryFunctions& a1, AuxiliaryFunctions& a2) {
  const std::array<double, 2> x{x1, x2};
  const std::array<int, 2> index{0, 1};
  std::array<AuxiliaryFunctions, 2> out{};
  SiCiAuxiliaryGather(x.data(), nullptr, index.data(), 2, out.data());
  a1 = out[0];
  a2 = out[1];
}

namespace {

#if defined(__AVX2__) && defined(__FMA__)
// Clenshaw's recurrence for eight arguments, two to a 256-bit register:
// register r holds f and g of arguments 2r and 2r + 1, each pair with the
// coefficients of its own interval oct[2r], oct[2r + 1], and s[r] their
// series variables (s, s, s', s'). fg[r] gets x f and x^2 g of both.
// Four registers side by side hide the fused multiply-add's latency.
void ClenshawEight(const std::array<const Octave*, 8>& oct, int terms, const __m256d (&s)[4],
                   __m256d (&fg)[4]) {
  constexpr std::size_t kRegisters = 4;
  __m256d v1[kRegisters];
  __m256d v2[kRegisters];
  __m256d t[kRegisters];
  for (std::size_t r = 0; r < kRegisters; ++r) {
    v1[r] = _mm256_setzero_pd();
    v2[r] = _mm256_setzero_pd();
    t[r] = _mm256_add_pd(s[r], s[r]);
  }
  const auto coefficients = [&oct](std::size_t r, int n) {
    const __m128d lo = _mm_load_pd(oct[2 * r]->FG.data() + 2 * n);
    const __m128d hi = _mm_load_pd(oct[2 * r + 1]->FG.data() + 2 * n);
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(lo), hi, 1);
  };
  for (int n = terms - 1; n >= 1; --n) {
    for (std::size_t r = 0; r < kRegisters; ++r) {
      // c - b(n+2) waits on nothing in this step, so the chain from one
      // step to the next is one fused multiply-add.
      const __m256d v0 = _mm256_fmadd_pd(t[r], v1[r], _mm256_sub_pd(coefficients(r, n), v2[r]));
      v2[r] = v1[r];
      v1[r] = v0;
    }
  }
  for (std::size_t r = 0; r < kRegisters; ++r) {
    fg[r] = _mm256_fmadd_pd(s[r], v1[r], _mm256_sub_pd(coefficients(r, 0), v2[r]));
  }
}
#endif

// SiCiAuxiliaryGather for any arguments, in any order.
void GatherLanes(const ChebyshevFits& fits, const double* x, const double* inverse,
                 const int* index, int count, AuxiliaryFunctions* out) {
  // Four arguments at a time: the Clenshaw recurrence is a chain of
  // dependent multiply-adds, so one argument alone waits on its latency;
  // four side by side keep the floating-point units busy. The octave comes
  // from the exponent's bits (x >= 1, so no subnormal), and 1/x, which
  // gives the series variable too, from `inverse` where the caller has
  // formed a row of them at once.
#if defined(__AVX2__) && defined(__FMA__)
  // With fused multiply-adds in 256-bit registers, eight: two arguments to
  // a register, four registers side by side.
  constexpr int kLanes = 8;
#else
  constexpr int kLanes = 4;
#endif
  int p = 0;
  while (p < count) {
    std::array<int, kLanes> slot{};
    std::array<const Octave*, kLanes> oct{};
    std::array<double, kLanes> inv{};
    std::array<double, kLanes> s{};
    int lanes = 0;
    int terms = 0;
    while (lanes < kLanes && p < count) {
      const int q = index != nullptr ? index[p] : p;
      ++p;
      const double v = x[q];
      if (v >= kAsymptoticStart) {
        out[q] = Asymptotic(v);
        continue;
      }
      const auto l = static_cast<std::size_t>(lanes++);
      slot[l] = q;
      // The binary exponent gives the octave [2^o, 2^(o + 1)) of v < 512,
      // and its upper half begins at sqrt 2 times its start: where the
      // significand reaches sqrt 2's (the start is sqrt 2 scaled by a power
      // of two, exactly), from the bits alone, without a load to wait on.
      const auto bits = std::bit_cast<std::uint64_t>(v);
      const auto exponent = static_cast<int>((bits >> 52) & 0x7ff);
      const int octave = std::clamp(exponent - 1023, 0, kIntervals / 2 - 1);
      const int half = 2 * octave + ((bits & kSignificand) >= kSqrt2Significand ? 1 : 0);
      oct[l] = &fits.Octaves[static_cast<std::size_t>(half)];
      inv[l] = inverse != nullptr ? inverse[q] : 1.0 / v;
      s[l] = oct[l]->ScaledLo * inv[l] - kShift;
      terms = std::max(terms, oct[l]->Terms);
    }
    if (lanes == 0) break;
    // Unused lanes run on the first one's octave and are dropped.
    for (int l = lanes; l < kLanes; ++l) {
      oct[static_cast<std::size_t>(l)] = oct[0];
      s[static_cast<std::size_t>(l)] = s[0];
    }
#if defined(__AVX2__) && defined(__FMA__)
    __m256d pairs[4];
    for (std::size_t r = 0; r < 4; ++r) {
      pairs[r] = _mm256_setr_pd(s[2 * r], s[2 * r], s[2 * r + 1], s[2 * r + 1]);
    }
    __m256d results[4];
    ClenshawEight(oct, terms, pairs, results);
    for (std::size_t r = 0; 2 * r < static_cast<std::size_t>(lanes); ++r) {
      const __m256d fg = results[r];
      alignas(32) std::array<double, 4> v{};
      _mm256_store_pd(v.data(), fg);
      for (std::size_t h = 0; h < 2 && 2 * r + h < static_cast<std::size_t>(lanes); ++h) {
        const std::size_t l = 2 * r + h;
        out[slot[l]] = {.F = v[2 * h] * inv[l], .G = v[2 * h + 1] * inv[l] * inv[l]};
      }
    }
#elif defined(__SSE2__)
    // Plain arrays: std::array would drop the vector type's attributes.
    __m128d v1[kLanes];
    __m128d v2[kLanes];
    __m128d t[kLanes];
    for (std::size_t l = 0; l < kLanes; ++l) {
      v1[l] = _mm_setzero_pd();
      v2[l] = _mm_setzero_pd();
      t[l] = _mm_set1_pd(2.0 * s[l]);
    }
    for (int n = terms - 1; n >= 1; --n) {
      for (std::size_t l = 0; l < kLanes; ++l) {
        const __m128d c = _mm_load_pd(oct[l]->FG.data() + 2 * n);
        // c - b(n+2) waits on nothing in this step, so the chain from one
        // step to the next is one product and one sum.
#if defined(__FMA__)
        const __m128d v0 = _mm_fmadd_pd(t[l], v1[l], _mm_sub_pd(c, v2[l]));
#else
        const __m128d v0 = _mm_add_pd(_mm_mul_pd(t[l], v1[l]), _mm_sub_pd(c, v2[l]));
#endif
        v2[l] = v1[l];
        v1[l] = v0;
      }
    }
    for (std::size_t l = 0; l < static_cast<std::size_t>(lanes); ++l) {
      const __m128d c = _mm_load_pd(oct[l]->FG.data());
#if defined(__FMA__)
      const __m128d r = _mm_fmadd_pd(_mm_set1_pd(s[l]), v1[l], _mm_sub_pd(c, v2[l]));
#else
      const __m128d r = _mm_add_pd(_mm_mul_pd(_mm_set1_pd(s[l]), v1[l]), _mm_sub_pd(c, v2[l]));
#endif
      alignas(16) std::array<double, 2> fg{};
      _mm_store_pd(fg.data(), r);
      out[slot[l]] = {.F = fg[0] * inv[l], .G = fg[1] * inv[l] * inv[l]};
    }
#else
    for (std::size_t l = 0; l < static_cast<std::size_t>(lanes); ++l) {
      const Octave& o = *oct[l];
      double f1 = 0.0, f2 = 0.0, g1 = 0.0, g2 = 0.0;
      const double tl = 2.0 * s[l];
      for (int n = terms - 1; n >= 1; --n) {
        const auto un = static_cast<std::size_t>(n);
        const double f0 = tl * f1 + (o.F[un] - f2);
        const double g0 = tl * g1 + (o.G[un] - g2);
        f2 = f1;
        f1 = f0;
        g2 = g1;
        g1 = g0;
      }
      out[slot[l]] = {.F = (s[l] * f1 + (o.F[0] - f2)) * inv[l],
                      .G = (s[l] * g1 + (o.G[0] - g2)) * inv[l] * inv[l]};
    }
#endif
  }
}

#if defined(__AVX2__) && defined(__FMA__)
// Eight consecutive arguments at once, the interval of each and its series
// variable found side by side too and the results stored as they come:
// false, with nothing written, when one of them is for the asymptotic
// series. The same operations as GatherLanes, so the same bits.
bool EightInARow(const ChebyshevFits& fits, const double* x, const double* inverse,
                 AuxiliaryFunctions* out) {
  // A plain array: std::array would drop the vector type's attributes.
  const __m256d v[2] = {_mm256_loadu_pd(x), _mm256_loadu_pd(x + 4)};
  const __m256d limit = _mm256_set1_pd(kAsymptoticStart);
  if (_mm256_movemask_pd(_mm256_or_pd(_mm256_cmp_pd(v[0], limit, _CMP_GE_OQ),
                                      _mm256_cmp_pd(v[1], limit, _CMP_GE_OQ))) != 0) {
    return false;
  }
  alignas(32) std::array<std::int64_t, 8> half{};
  alignas(32) std::array<double, 8> sv{};
  alignas(32) std::array<double, 8> iv{};
  for (std::size_t h = 0; h < 2; ++h) {
    const __m256i bits = _mm256_castpd_si256(v[h]);
    // The biased exponent, held to the octaves of the fits (as GatherLanes
    // clamps), and whether the significand reaches sqrt 2's.
    __m256i exponent = _mm256_srli_epi64(bits, 52);
    exponent = _mm256_max_epi32(exponent, _mm256_set1_epi64x(1023));
    exponent = _mm256_min_epi32(exponent, _mm256_set1_epi64x(1023 + kIntervals / 2 - 1));
    const __m256i upper =
        _mm256_cmpgt_epi64(_mm256_and_si256(bits, _mm256_set1_epi64x(kSignificand)),
                           _mm256_set1_epi64x(static_cast<std::int64_t>(kSqrt2Significand) - 1));
    const __m256i index = _mm256_sub_epi64(
        _mm256_slli_epi64(_mm256_sub_epi64(exponent, _mm256_set1_epi64x(1023)), 1), upper);
    _mm256_store_si256(reinterpret_cast<__m256i*>(half.data() + 4 * h), index);
    // The interval's start, 2^octave or sqrt 2 times it, and its series
    // variable kScale lo / x - kShift.
    const __m256d octave = _mm256_castsi256_pd(_mm256_slli_epi64(exponent, 52));
    const __m256d lo = _mm256_blendv_pd(octave, _mm256_mul_pd(octave, _mm256_set1_pd(kRatio)),
                                        _mm256_castsi256_pd(upper));
    const __m256d inv = inverse != nullptr ? _mm256_loadu_pd(inverse + 4 * h)
                                           : _mm256_div_pd(_mm256_set1_pd(1.0), v[h]);
    const __m256d scaledLo = _mm256_mul_pd(_mm256_set1_pd(kScale), lo);
    _mm256_store_pd(sv.data() + 4 * h, _mm256_fmsub_pd(scaledLo, inv, _mm256_set1_pd(kShift)));
    _mm256_store_pd(iv.data() + 4 * h, inv);
  }
  std::array<const Octave*, 8> oct{};
  int terms = 0;
  for (std::size_t l = 0; l < 8; ++l) {
    oct[l] = &fits.Octaves[static_cast<std::size_t>(half[l])];
    terms = std::max(terms, oct[l]->Terms);
  }
  // Register r holds f and g of arguments 2r and 2r + 1, as in GatherLanes.
  constexpr std::size_t kRegisters = 4;
  __m256d sPair[kRegisters];
  __m256d invPair[kRegisters];
  for (std::size_t r = 0; r < kRegisters; ++r) {
    const __m256d s4 = _mm256_load_pd(sv.data() + 4 * (r / 2));
    const __m256d i4 = _mm256_load_pd(iv.data() + 4 * (r / 2));
    // Lanes (0, 0, 1, 1) or (2, 2, 3, 3) of the four.
    if (r % 2 == 0) {
      sPair[r] = _mm256_permute4x64_pd(s4, 0x50);
      invPair[r] = _mm256_permute4x64_pd(i4, 0x50);
    } else {
      sPair[r] = _mm256_permute4x64_pd(s4, 0xfa);
      invPair[r] = _mm256_permute4x64_pd(i4, 0xfa);
    }
  }
  __m256d results[kRegisters];
  ClenshawEight(oct, terms, sPair, results);
  for (std::size_t r = 0; r < kRegisters; ++r) {
    const __m256d fg = results[r];
    // f = (x f) / x and g = ((x^2 g) / x) / x, as GatherLanes forms them.
    const __m256d once = _mm256_mul_pd(fg, invPair[r]);
    const __m256d twice =
        _mm256_mul_pd(once, _mm256_blend_pd(_mm256_set1_pd(1.0), invPair[r], 0xa));
    _mm256_storeu_pd(&out[2 * r].F, twice);
  }
  return true;
}
#endif

}  // namespace

void SiCiAuxiliaryGather(const double* x, const double* inverse, const int* index, int count,
                         AuxiliaryFunctions* out) {
  const ChebyshevFits& fits = Fits();
#if defined(__AVX2__) && defined(__FMA__)
  if (index == nullptr) {
    int p = 0;
    for (; p + 8 <= count; p += 8) {
      if (!EightInARow(fits, x + p, inverse != nullptr ? inverse + p : nullptr, out + p)) {
        GatherLanes(fits, x + p, inverse != nullptr ? inverse + p : nullptr, nullptr, 8, out + p);
      }
    }
    if (p < count) {
      GatherLanes(fits, x + p, inverse != nullptr ? inverse + p : nullptr, nullptr, count - p,
                  out + p);
    }
    return;
  }
  // Through an index: eight at a time gathered into a row of their own.
  int p = 0;
  for (; p + 8 <= count; p += 8) {
    std::array<double, 8> row{};
    std::array<double, 8> rowInverse{};
    std::array<AuxiliaryFunctions, 8> rowOut{};
    for (std::size_t l = 0; l < 8; ++l) {
      const auto q = static_cast<std::size_t>(index[p + static_cast<int>(l)]);
      row[l] = x[q];
      rowInverse[l] = inverse != nullptr ? inverse[q] : 1.0 / x[q];
    }
    if (EightInARow(fits, row.data(), rowInverse.data(), rowOut.data())) {
      for (std::size_t l = 0; l < 8; ++l) {
        out[static_cast<std::size_t>(index[p + static_cast<int>(l)])] = rowOut[l];
      }
    } else {
      GatherLanes(fits, x, inverse, index + p, 8, out);
    }
  }
  if (p < count) GatherLanes(fits, x, inverse, index + p, count - p, out);
#else
  GatherLanes(fits, x, inverse, index, count, out);
#endif
}

SineCosineIntegrals SiCi(double x) {
  if (x < kSeriesEnd) {
    // Si(x) / x and (gamma + ln x - Ci(x)) / x^2 are power series in u = x^2
    // with fixed coefficients: Horner's rule, both at once.
    const SeriesCoefficients& c = Series();
    const double u = x * x;
    // Terms needed: the last one kept below 1e-18 of the first.
    const int terms = x < 0.5 ? 8 : (x < 1.0 ? 10 : (x < 2.0 ? 13 : kSeriesTerms));
    double si = c.Si[static_cast<std::size_t>(terms - 1)];
    double cin = c.Cin[static_cast<std::size_t>(terms - 1)];
    for (int n = terms - 2; n >= 0; --n) {
      si = si * u + c.Si[static_cast<std::size_t>(n)];
      cin = cin * u + c.Cin[static_cast<std::size_t>(n)];
    }
    return {.Si = si * x, .Ci = kEulerGamma + std::log(x) - cin * u};
  }
  const AuxiliaryFunctions a = SiCiAuxiliary(x);
  const double s = std::sin(x);
  const double c = std::cos(x);
  return {.Si = kHalfPi - a.F * c - a.G * s, .Ci = a.F * s - a.G * c};
}

std::complex<double> ExpIntegralImaginary(double x) {
  if (x < kSeriesEnd) {
    const SineCosineIntegrals v = SiCi(x);
    return {-v.Ci, v.Si - kHalfPi};
  }
  const AuxiliaryFunctions a = SiCiAuxiliary(x);
  return std::polar(1.0, -x) * std::complex<double>(a.G, -a.F);
}

}  // namespace yagi
