// The four-wide SSE2 part of SinCosArray and the one-at-a-time tail, shared
// by the baseline and the AVX variant (which uses it for what is left after
// its eight-wide steps). SLEEF's variants without fused multiply-add give
// the same bits on every x86-64 processor.
#pragma once

#include <sleef.h>

namespace yagi::sincos_detail {

// Fills elements first .. count-1.
inline void SinCosFourWideFrom(int first, const float* phase, float* sinOut, float* cosOut,
                               int count) {
  int i = first;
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

}  // namespace yagi::sincos_detail
