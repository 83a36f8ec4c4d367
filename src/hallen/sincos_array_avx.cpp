// The eight-wide variant of SinCosArray, for processors with AVX; this file
// alone is compiled with AVX enabled, and it is called only after the
// processor has been asked.
#include "hallen/sincos_array_sse2.h"

namespace yagi::sincos_detail {

void SinCosArrayAvx(const float* phase, float* sinOut, float* cosOut, int count) {
  int i = 0;
#if defined(__AVX__)
  for (; i + 8 <= count; i += 8) {
    const Sleef___m256_2 r = Sleef_cinz_sincosf8_u10avx(_mm256_loadu_ps(phase + i));
    _mm256_storeu_ps(sinOut + i, r.x);
    _mm256_storeu_ps(cosOut + i, r.y);
  }
#endif
  SinCosFourWideFrom(i, phase, sinOut, cosOut, count);
}

}  // namespace yagi::sincos_detail
