#include "model/sincos_array.h"

#include <sleef.h>

namespace yagi {

namespace sincos_detail {
// Defined in sincos_array_avx.cpp, compiled for AVX.
void SinCosArrayAvx(const float* phase, float* sinOut, float* cosOut, int count);
}  // namespace sincos_detail

namespace {

// SLEEF's variants without fused multiply-add give the same bits on every
// x86-64 processor, whatever its vector width, so a design's figures do not
// depend on the machine that computes them.
void SinCosArraySse2(const float* phase, float* sinOut, float* cosOut, int count) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= count; i += 4) {
    const Sleef___m128_2 r = Sleef_cinz_sincosf4_u10sse2(_mm_loadu_ps(phase + i));
    _mm_storeu_ps(sinOut + i, r.x);
    _mm_storeu_ps(cosOut + i, r.y);
  }
#endif
  for (; i < count; ++i) {
    const Sleef_float2 r = Sleef_sincosf_u10(phase[i]);
    sinOut[i] = r.x;
    cosOut[i] = r.y;
  }
}

using SinCosFn = void (*)(const float*, float*, float*, int);

SinCosFn Choose() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  if (__builtin_cpu_supports("avx")) return sincos_detail::SinCosArrayAvx;
#endif
  return SinCosArraySse2;
}

}  // namespace

void SinCosArray(const float* phase, float* sinOut, float* cosOut, int count) {
  static const SinCosFn chosen = Choose();
  chosen(phase, sinOut, cosOut, count);
}

void SinCosArrayBaseline(const float* phase, float* sinOut, float* cosOut, int count) {
  SinCosArraySse2(phase, sinOut, cosOut, count);
}

}  // namespace yagi
