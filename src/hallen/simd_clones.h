// Hot numerical loops are compiled twice where the toolchain supports
// function multi-versioning: once for the baseline instruction set and once
// for AVX2, chosen when the program starts by what the processor offers. The
// arithmetic is the same in both (the build keeps multiply-add contraction
// off), so the figures do not depend on the machine.
#pragma once

#if defined(__x86_64__) && defined(__linux__) && (defined(__GNUC__) || defined(__clang__)) && \
    !defined(YAGI_NO_SIMD_CLONES)
#define YAGI_SIMD_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define YAGI_SIMD_CLONES
#endif
