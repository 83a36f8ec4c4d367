// Coupling of two parallel elements in Hallen's integral equation. The
// current on an element of half-length h is a sum of two shapes, the sine
// shape sin k(h - |z|) and the cosine shape cos kz - cos kh. PairTerms
// integrates the free-space kernel exp(-jkR)/R against both shapes of the
// source element j, seen from three points on the axis of the observer i
// (centre, middle of the half, tip), and combines the integrals into the
// four complex terms that become the observer's two rows of the system.
// Lengths in wavelengths, k = 2 pi per wavelength.
//
// Precision: every sample (distances, kernel values, products) is a 32-bit
// real, and so are the Simpson running sums; each sum is split into eight
// interleaved partial sums (at most 13 terms each for 100 intervals), which
// are added in double. Each integral is rounded to 32 bits before the terms
// are combined.
#pragma once

#include <array>
#include <complex>

namespace yagi {

// Simpson intervals a caller may ask for; the analyzer uses 30 and 100.
inline constexpr int kMaxSteps = 200;
// Samples are evaluated in groups of this many, one SIMD register of floats.
inline constexpr int kKernelLanes = 8;
inline constexpr int kMaxSamples = (kMaxSteps + 1 + kKernelLanes - 1) / kKernelLanes * kKernelLanes;

struct PairTermsResult {
  std::complex<float> Zss;  // sine-shape source, weighted by the observer's sine shape
  std::complex<float> Zsc;  // sine-shape source, observer's cosine shape
  std::complex<float> Zcs;  // cosine-shape source, observer's sine shape
  std::complex<float> Zcc;  // cosine-shape source, observer's cosine shape
};

// Everything of one pair that depends on the source element alone: its
// sample points and the Simpson weights (1, 4, 2, ..., 4, 1) times 1, cos kz
// and sin kz. Shared by all observers of that source. The sample tables are
// public and indexed from 0: sample m lies at z = m Delta from the centre,
// and the kernel reads them whole, a SIMD register at a time.
struct SourceSamples {
  float HalfLen = 0.0F;
  float Delta = 0.0F;  // sample spacing, HalfLen / steps
  float SinKh = 0.0F;
  float CosKh = 0.0F;
  int Count = 0;  // samples, padded with zero weights to a multiple of kKernelLanes
  alignas(32) std::array<float, kMaxSamples> Z{};
  alignas(32) std::array<float, kMaxSamples> Weight{};
  alignas(32) std::array<float, kMaxSamples> WeightCos{};
  alignas(32) std::array<float, kMaxSamples> WeightSin{};
};

// The observer's trigonometry. x = k hi; the tip equation is subtracted from
// the match-point equations, which leaves a 2 x 2 system with determinant
// Det = 2 sin(x/2) cos x (1 - cos(x/2)); it vanishes at hi = 0, 0.25, 0.75
// and 1 wavelength, which the geometry screen refuses.
struct ObserverValues {
  float HalfLen = 0.0F;
  float CosX = 0.0F;      // Ci
  float CosHalfX = 0.0F;  // ci
  float SinX = 0.0F;      // Si
  float SinHalfX = 0.0F;  // si
  float E = 0.0F;         // 1 - Ci
  float CPrime = 0.0F;    // ci - Ci
  float Det = 0.0F;
};

// steps must lie in 2..kMaxSteps; an odd count drops its last interval, as
// the panel rule n/2 implies.
void PrepareSource(float sourceHalfLen, int steps, SourceSamples& src);
ObserverValues PrepareObserver(float observerHalfLen);

// d: distance between the axes, or the equivalent radius when the source is
// the observer itself. Must be positive.
PairTermsResult PairTerms(const SourceSamples& src, const ObserverValues& obs, float d);

// The same for one pair given by its half-lengths and distance.
PairTermsResult PairTerms(float observerHalfLen, float sourceHalfLen, float d, int steps);

}  // namespace yagi
