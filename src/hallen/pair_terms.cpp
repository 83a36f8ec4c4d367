// Simpson integration of the two-half kernel along the source element and
// the elimination of the integration constant with the observer's tip
// equation. The samples of one pair are evaluated in whole-array loops so
// that the distances, sines, cosines and divisions compile to SIMD
// instructions; every one of kKernelLanes lanes keeps its own running sums
// and the lanes are added at the end, which only reorders the additions.
#include "hallen/pair_terms.h"

#include <algorithm>
#include <cmath>

#include "hallen/model_constants.h"
#include "hallen/simd_clones.h"
#include "hallen/sincos_array.h"

namespace yagi {

namespace {

// Kernel values at one sample, both source halves summed: real and
// imaginary parts of exp(-jkR)/R seen from the observer centre (A0, B0), the
// middle of its half (A1, B1) and its tip (A2, B2).
enum Kernel { kA0, kB0, kA1, kB1, kA2, kB2, kKernels };

// For every kernel value X: the integrals of X, X cos kz and X sin kz.
struct Integrals {
  std::array<float, kKernels> I{};
  std::array<float, kKernels> C{};
  std::array<float, kKernels> S{};
};

// The samples of one pair pass through four simple loops over all sample
// points, each of which compiles to SIMD code: the five distances, the
// sines and cosines of k R, the six kernel values, and the weighted sums.
// Forced inline so that each instruction-set clone of the caller compiles
// its own copy of the loops.
[[gnu::always_inline]] inline Integrals IntegrateKernel(const SourceSamples& src, float hi,
                                                        float d) {
  enum Distance { kR0, kR1m, kR1p, kR2m, kR2p, kDistances };
  const int count = src.Count;
  const float d2 = d * d;
  const float hiHalf = hi / 2.0F;
  // One row per distance or kernel value, so that the compiler sees the
  // rows cannot overlap.
  alignas(32) float r[kDistances][kMaxSamples];
  alignas(32) float sinKr[kDistances][kMaxSamples];
  alignas(32) float cosKr[kDistances][kMaxSamples];
  alignas(32) float x[kKernels][kMaxSamples];
  const float* const zs = src.Z.data();
  for (int m = 0; m < count; ++m) {
    const float z = zs[m];
    const float u1 = hiHalf - z;
    const float v1 = hiHalf + z;
    const float u2 = hi - z;
    const float v2 = hi + z;
    r[kR0][m] = std::sqrt(z * z + d2);
    r[kR1m][m] = std::sqrt(u1 * u1 + d2);
    r[kR1p][m] = std::sqrt(v1 * v1 + d2);
    r[kR2m][m] = std::sqrt(u2 * u2 + d2);
    r[kR2p][m] = std::sqrt(v2 * v2 + d2);
  }
  alignas(32) float phase[kMaxSamples];
  for (int q = 0; q < kDistances; ++q) {
    for (int m = 0; m < count; ++m) phase[m] = kTwoPi32 * r[q][m];
    SinCosArray(phase, sinKr[q], cosKr[q], count);
  }
  for (int m = 0; m < count; ++m) {
    x[kA0][m] = 2.0F * cosKr[kR0][m] / r[kR0][m];
    x[kB0][m] = -2.0F * sinKr[kR0][m] / r[kR0][m];
    x[kA1][m] = cosKr[kR1m][m] / r[kR1m][m] + cosKr[kR1p][m] / r[kR1p][m];
    x[kB1][m] = -sinKr[kR1m][m] / r[kR1m][m] - sinKr[kR1p][m] / r[kR1p][m];
    x[kA2][m] = cosKr[kR2m][m] / r[kR2m][m] + cosKr[kR2p][m] / r[kR2p][m];
    x[kB2][m] = -sinKr[kR2m][m] / r[kR2m][m] - sinKr[kR2p][m] / r[kR2p][m];
  }
  // The weights are 1, 2 or 4 times the plain, cos- or sin-weighted
  // factor, so each product equals the unweighted float product exactly
  // scaled; only the order of the additions differs from panel-by-panel.
  const double scale = static_cast<double>(src.Delta) / 3.0;
  const float* const weights[3] = {src.Weight.data(), src.WeightCos.data(), src.WeightSin.data()};
  // Sum kind * kKernels + k: kernel value k, plain, cos- or sin-weighted.
  // Each keeps eight 32-bit lanes over the samples, added pairwise in
  // double at the end: shorter chains of float additions than one running
  // sum over the panels, at the cost of 32-bit accumulation.
  constexpr int kSums = 3 * kKernels;
  double total[kSums];
  for (int kind = 0; kind < 3; ++kind) {
    const float* const wk = weights[kind];
    for (int k = 0; k < kKernels; ++k) {
      const float* const xk = x[k];
      float a[kKernelLanes] = {};
      for (int b = 0; b < count; b += kKernelLanes) {
        for (int l = 0; l < kKernelLanes; ++l) {
          a[l] += xk[b + l] * wk[b + l];
        }
      }
      double half[kKernelLanes / 2];
      for (int l = 0; l < kKernelLanes / 2; ++l) {
        half[l] = static_cast<double>(a[l]) + static_cast<double>(a[l + kKernelLanes / 2]);
      }
      total[kind * kKernels + k] = (half[0] + half[2]) + (half[1] + half[3]);
    }
  }
  Integrals out;
  for (int k = 0; k < kKernels; ++k) {
    out.I[static_cast<std::size_t>(k)] = static_cast<float>(total[k] * scale);
    out.C[static_cast<std::size_t>(k)] = static_cast<float>(total[kKernels + k] * scale);
    out.S[static_cast<std::size_t>(k)] = static_cast<float>(total[2 * kKernels + k] * scale);
  }
  return out;
}

YAGI_SIMD_CLONES
Integrals Integrate(const SourceSamples& src, float hi, float d) {
  return IntegrateKernel(src, hi, d);
}

}  // namespace

void PrepareSource(float sourceHalfLen, int steps, SourceSamples& src) {
  const int panels = steps / 2;
  const int samples = 2 * panels + 1;
  src.HalfLen = sourceHalfLen;
  src.Delta = sourceHalfLen / static_cast<float>(steps);
  const float khj = kTwoPi32 * sourceHalfLen;
  src.SinKh = std::sin(khj);
  src.CosKh = std::cos(khj);
  src.Count = (samples + kKernelLanes - 1) / kKernelLanes * kKernelLanes;
  for (int m = 0; m < src.Count; ++m) {
    const auto um = static_cast<std::size_t>(m);
    if (m >= samples) {
      // Padding: a harmless point with no weight.
      src.Z[um] = src.Z[um - 1];
      src.Weight[um] = src.WeightCos[um] = src.WeightSin[um] = 0.0F;
      continue;
    }
    const float z = static_cast<float>(m) * src.Delta;
    const float kz = kTwoPi32 * z;
    // Every interior sample closes one panel and opens the next (2); the
    // middle of a panel counts 4; the two ends of the half count once.
    const float w = (m == 0 || m == samples - 1) ? 1.0F : (m % 2 == 1 ? 4.0F : 2.0F);
    src.Z[um] = z;
    src.Weight[um] = w;
    src.WeightCos[um] = w * std::cos(kz);
    src.WeightSin[um] = w * std::sin(kz);
  }
}

ObserverValues PrepareObserver(float observerHalfLen) {
  ObserverValues o;
  o.HalfLen = observerHalfLen;
  const float x = kTwoPi32 * observerHalfLen;
  o.CosX = std::cos(x);
  o.CosHalfX = std::cos(x / 2.0F);
  o.SinX = std::sin(x);
  o.SinHalfX = std::sin(x / 2.0F);
  o.E = 1.0F - o.CosX;
  o.CPrime = o.CosHalfX - o.CosX;
  o.Det = o.CPrime * o.SinX - o.E * o.SinHalfX;
  return o;
}

PairTermsResult PairTerms(const SourceSamples& src, const ObserverValues& obs, float d) {
  const Integrals in = Integrate(src, obs.HalfLen, d);
  const float sj = src.SinKh;
  const float cj = src.CosKh;
  // The integrals of each kernel value X, of X cos kz and of X sin kz.
  const auto& plain = in.I;
  const auto& withCos = in.C;
  const auto& withSin = in.S;

  // Against the source's sine shape: kernel at the centre (1) or the middle
  // of the half (2), minus the kernel at the tip.
  const float p1 = (withCos[kA0] - withCos[kA2]) * sj - (withSin[kA0] - withSin[kA2]) * cj;
  const float q1 = (withCos[kB0] - withCos[kB2]) * sj - (withSin[kB0] - withSin[kB2]) * cj;
  const float p2 = (withCos[kA1] - withCos[kA2]) * sj - (withSin[kA1] - withSin[kA2]) * cj;
  const float q2 = (withCos[kB1] - withCos[kB2]) * sj - (withSin[kB1] - withSin[kB2]) * cj;
  // Against the cosine shape.
  const float p3 = withCos[kA0] - (plain[kA0] - plain[kA2]) * cj - withCos[kA2];
  const float q3 = withCos[kB0] - (plain[kB0] - plain[kB2]) * cj - withCos[kB2];
  const float p4 = withCos[kA1] - (plain[kA1] - plain[kA2]) * cj - withCos[kA2];
  const float q4 = withCos[kB1] - (plain[kB1] - plain[kB2]) * cj - withCos[kB2];
  // The tip kernel alone, against the sine and the cosine shape.
  const float p5 = sj * withCos[kA2] - cj * withSin[kA2];
  const float q5 = sj * withCos[kB2] - cj * withSin[kB2];
  const float p6 = withCos[kA2] - cj * plain[kA2];
  const float q6 = withCos[kB2] - cj * plain[kB2];

  const float ci = obs.CosX;
  const float e = obs.E;
  const float cp = obs.CPrime;
  const float si = obs.SinX;
  const float sh = obs.SinHalfX;
  const float det = obs.Det;
  const float u = (p1 * cp - p2 * e) / det;
  const float w = (p2 * si - p1 * sh) / det;
  const float uq = (q1 * cp - q2 * e) / det;
  const float wq = (q2 * si - q1 * sh) / det;
  const float u3 = (p3 * cp - p4 * e) / det;
  const float w3 = (p4 * si - p3 * sh) / det;
  const float u3q = (q3 * cp - q4 * e) / det;
  const float w3q = (q4 * si - q3 * sh) / det;

  PairTermsResult t;
  t.Zss = {ci * u, ci * uq};
  t.Zsc = {ci * w - p5, ci * wq - q5};
  t.Zcs = {ci * u3, ci * u3q};
  t.Zcc = {ci * w3 - p6, ci * w3q - q6};
  return t;
}

PairTermsResult PairTerms(float observerHalfLen, float sourceHalfLen, float d, int steps) {
  SourceSamples src;
  PrepareSource(sourceHalfLen, steps, src);
  return PairTerms(src, PrepareObserver(observerHalfLen), d);
}

}  // namespace yagi
