# The full-wave model's fill and factorisation run about a fifth faster with
# the vector instructions of processors since 2013-2015 (AVX2 and fused
# multiply-add: Eigen's matrix kernels use them, and so do the fill's own
# loops). The tools are built on the machine that runs them (make run, make
# test), so by default the full-wave library is compiled for them when this
# compiler can and this machine has them; YAGI_HOST_SIMD=OFF builds it for
# any x86-64 (or another processor) instead, for a build that is to run
# elsewhere. Only that one library: it holds every use of Eigen, so no
# template is compiled two ways.
option(YAGI_HOST_SIMD "Compile the full-wave model for this machine's AVX2 and FMA if it has them"
       ON)
set(YAGI_HOST_SIMD_FLAGS "")
if(YAGI_HOST_SIMD AND CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64" AND NOT CMAKE_CROSSCOMPILING)
  include(CheckCXXCompilerFlag)
  check_cxx_compiler_flag(-march=x86-64-v3 YAGI_COMPILER_HAS_X86_64_V3)
  if(YAGI_COMPILER_HAS_X86_64_V3)
    # Asks the processor, then runs one fused multiply-add of four lanes (so
    # that the system saves the wide registers too).
    file(WRITE ${CMAKE_BINARY_DIR}/host_simd_check.cpp [=[
#include <immintrin.h>
int main() {
  if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) return 1;
  volatile double in = 1.5;
  __m256d a = _mm256_set1_pd(in);
  __m256d r = _mm256_fmadd_pd(a, a, a);
  double out[4];
  _mm256_storeu_pd(out, r);
  return out[3] == 3.75 ? 0 : 1;
}
]=])
    try_run(YAGI_HOST_SIMD_RUNS YAGI_HOST_SIMD_COMPILES ${CMAKE_BINARY_DIR}
            ${CMAKE_BINARY_DIR}/host_simd_check.cpp
            COMPILE_DEFINITIONS -march=x86-64-v3)
    if(YAGI_HOST_SIMD_COMPILES AND YAGI_HOST_SIMD_RUNS EQUAL 0)
      set(YAGI_HOST_SIMD_FLAGS -march=x86-64-v3)
    endif()
  endif()
endif()
if(YAGI_HOST_SIMD_FLAGS)
  message(STATUS "Full-wave model: compiled for this machine's AVX2 and FMA")
else()
  message(STATUS "Full-wave model: compiled for any processor of its kind")
endif()
