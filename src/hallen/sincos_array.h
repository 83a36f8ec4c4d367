// Sines and cosines of a whole array of 32-bit phases at once. The model's
// coupling integrals and field sums need tens of thousands of them per
// analysis; SLEEF's vector functions evaluate four at a time with an error
// of at most one float step over the whole float range.
#pragma once

namespace yagi {

void SinCosArray(const float* phase, float* sinOut, float* cosOut, int count);

// The four-wide variant every x86-64 processor runs; SinCosArray gives the
// same bits whichever variant it chose.
void SinCosArrayBaseline(const float* phase, float* sinOut, float* cosOut, int count);

}  // namespace yagi
