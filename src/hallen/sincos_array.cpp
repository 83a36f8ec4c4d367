/*
 * Sends each call to the eight-wide AVX routine or the four-wide baseline, picked once by what the
 * processor supports.
 */
#include "hallen/sincos_array.h"

#include "hallen/sincos_array_sse2.h"

namespace yagi {

namespace sincos_detail {
// Defined in sincos_array_avx.cpp, compiled for AVX.
void SinCosArrayAvx(const float* phase, float* sinOut, float* cosOut, int count);
}  // namespace sincos_detail

namespace {

using SinCosFn = void (*)(const float*, float*, float*, int);

SinCosFn Choose() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  if (__builtin_cpu_supports("avx")) return sincos_detail::SinCosArrayAvx;
#endif
  return SinCosArrayBaseline;
}

}  // namespace

void SinCosArray(const float* phase, float* sinOut, float* cosOut, int count) {
  // Set on the first call only, with concurrent first callers waiting for it, so later calls skip
  // the processor query and cost one indirect call.
  static const SinCosFn chosen = Choose();
  chosen(phase, sinOut, cosOut, count);
}

void SinCosArrayBaseline(const float* phase, float* sinOut, float* cosOut, int count) {
  sincos_detail::SinCosFourWideFrom(0, phase, sinOut, cosOut, count);
}

}  // namespace yagi
