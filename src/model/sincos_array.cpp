#include "model/sincos_array.h"

#include <sleef.h>

namespace yagi {

void SinCosArray(const float* phase, float* sinOut, float* cosOut, int count) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= count; i += 4) {
    const Sleef___m128_2 r = Sleef_sincosf4_u10(_mm_loadu_ps(phase + i));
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

}  // namespace yagi
