#include "fullwave/sincos_row.h"

#include <cmath>

#if defined(__AVX2__)
#include <immintrin.h>
#include <sleef.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#include <sleef.h>
#endif

namespace yagi {

namespace sincos_row_detail {
// Defined in sincos_row_avx.cpp, compiled for AVX.
int SinCosRowAvx(const double* angle, double* sine, double* cosine, int count);
}  // namespace sincos_row_detail

#if !(defined(__AVX2__) && defined(__FMA__))
namespace {

bool HasAvx() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  return __builtin_cpu_supports("avx");
#else
  return false;
#endif
}

}  // namespace
#endif

void SinCosRow(const double* angle, double* sine, double* cosine, int count) {
#if defined(__AVX2__) && defined(__FMA__)
  // Compiled for this machine's AVX2 and FMA: SLEEF's four-wide functions
  // that use them.
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const Sleef___m256d_2 r = Sleef_finz_sincosd4_u10avx2(_mm256_loadu_pd(angle + i));
    _mm256_storeu_pd(sine + i, r.x);
    _mm256_storeu_pd(cosine + i, r.y);
  }
#else
  static const bool avx = HasAvx();
  int i = avx ? sincos_row_detail::SinCosRowAvx(angle, sine, cosine, count) : 0;
#endif
#if defined(__SSE2__)
  for (; i + 2 <= count; i += 2) {
    const Sleef___m128d_2 r = Sleef_cinz_sincosd2_u10sse2(_mm_loadu_pd(angle + i));
    _mm_storeu_pd(sine + i, r.x);
    _mm_storeu_pd(cosine + i, r.y);
  }
#endif
  for (; i < count; ++i) {
    sine[i] = std::sin(angle[i]);
    cosine[i] = std::cos(angle[i]);
  }
}

void CosRow(const double* angle, double* cosine, int count) {
  int i = 0;
#if defined(__AVX2__) && defined(__FMA__)
  for (; i + 4 <= count; i += 4) {
    _mm256_storeu_pd(cosine + i, Sleef_finz_cosd4_u10avx2(_mm256_loadu_pd(angle + i)));
  }
#endif
#if defined(__SSE2__)
  for (; i + 2 <= count; i += 2) {
    _mm_storeu_pd(cosine + i, Sleef_cinz_cosd2_u10sse2(_mm_loadu_pd(angle + i)));
  }
#endif
  for (; i < count; ++i) cosine[i] = std::cos(angle[i]);
}

}  // namespace yagi
