// A literal, unoptimised transcription of the coupling terms and of the
// system solution: one sample at a time, library sines and cosines, Simpson
// panel by panel with running sums of type Sum, Gauss-Jordan in place in
// 32-bit complex arithmetic. The production code shares source work across
// observers, batches its samples for SIMD and eliminates in double; the
// tests hold it to this plain evaluation.
#pragma once

#include <array>
#include <cmath>
#include <complex>
#include <vector>

#include "hallen/pair_terms.h"

namespace yagi::reference {

inline constexpr float kK = 6.2831855F;

template <class Sum>
PairTermsResult PairTerms(float hi, float hj, float d, int n) {
  const float d2 = d * d;
  const float delta = hj / static_cast<float>(n);
  // Integrands: X in {A0, B0, A1, B1, A2, B2}, each plain, times cos kz and
  // times sin kz.
  using Samples = std::array<float, 18>;
  auto sample = [&](float z) {
    const float r0 = std::sqrt(z * z + d2);
    const float r1m = std::sqrt((hi / 2 - z) * (hi / 2 - z) + d2);
    const float r1p = std::sqrt((hi / 2 + z) * (hi / 2 + z) + d2);
    const float r2m = std::sqrt((hi - z) * (hi - z) + d2);
    const float r2p = std::sqrt((hi + z) * (hi + z) + d2);
    const float x[6] = {
        2 * std::cos(kK * r0) / r0,
        -2 * std::sin(kK * r0) / r0,
        std::cos(kK * r1m) / r1m + std::cos(kK * r1p) / r1p,
        -std::sin(kK * r1m) / r1m - std::sin(kK * r1p) / r1p,
        std::cos(kK * r2m) / r2m + std::cos(kK * r2p) / r2p,
        -std::sin(kK * r2m) / r2m - std::sin(kK * r2p) / r2p,
    };
    const float ckz = std::cos(kK * z);
    const float skz = std::sin(kK * z);
    Samples f{};
    for (int k = 0; k < 6; ++k) {
      f[k] = x[k];
      f[6 + k] = x[k] * ckz;
      f[12 + k] = x[k] * skz;
    }
    return f;
  };
  std::array<Sum, 18> sum{};
  Samples f0 = sample(0.0F);
  for (int p = 1; p <= n / 2; ++p) {
    const Samples f1 = sample(static_cast<float>(2 * p - 1) * delta);
    const Samples f2 = sample(static_cast<float>(2 * p) * delta);
    for (int k = 0; k < 18; ++k) sum[k] += static_cast<Sum>(4 * f1[k] + f0[k] + f2[k]);
    f0 = f2;
  }
  float v[18];
  for (int k = 0; k < 18; ++k) v[k] = static_cast<float>(sum[k] * static_cast<Sum>(delta / 3));
  const float* I = v;
  const float* C = v + 6;
  const float* S = v + 12;
  enum { A0, B0, A1, B1, A2, B2 };
  const float sj = std::sin(kK * hj);
  const float cj = std::cos(kK * hj);
  const float P1 = (C[A0] - C[A2]) * sj - (S[A0] - S[A2]) * cj;
  const float Q1 = (C[B0] - C[B2]) * sj - (S[B0] - S[B2]) * cj;
  const float P2 = (C[A1] - C[A2]) * sj - (S[A1] - S[A2]) * cj;
  const float Q2 = (C[B1] - C[B2]) * sj - (S[B1] - S[B2]) * cj;
  const float P3 = C[A0] - (I[A0] - I[A2]) * cj - C[A2];
  const float Q3 = C[B0] - (I[B0] - I[B2]) * cj - C[B2];
  const float P4 = C[A1] - (I[A1] - I[A2]) * cj - C[A2];
  const float Q4 = C[B1] - (I[B1] - I[B2]) * cj - C[B2];
  const float P5 = sj * C[A2] - cj * S[A2];
  const float Q5 = sj * C[B2] - cj * S[B2];
  const float P6 = C[A2] - cj * I[A2];
  const float Q6 = C[B2] - cj * I[B2];
  const float x = kK * hi;
  const float Ci = std::cos(x), ci = std::cos(x / 2), Si = std::sin(x), si = std::sin(x / 2);
  const float e = 1 - Ci, cp = ci - Ci;
  const float det = cp * Si - e * si;
  const float U = (P1 * cp - P2 * e) / det, W = (P2 * Si - P1 * si) / det;
  const float Uq = (Q1 * cp - Q2 * e) / det, Wq = (Q2 * Si - Q1 * si) / det;
  const float U3 = (P3 * cp - P4 * e) / det, W3 = (P4 * Si - P3 * si) / det;
  const float U3q = (Q3 * cp - Q4 * e) / det, W3q = (Q4 * Si - Q3 * si) / det;
  return {{Ci * U, Ci * Uq},
          {Ci * W - P5, Ci * Wq - Q5},
          {Ci * U3, Ci * U3q},
          {Ci * W3 - P6, Ci * W3q - Q6}};
}

// Currents of n elements given half-lengths h, the distance table d (with
// radius on the diagonal, d[j][i] read source first) and the excitation,
// all assembled and eliminated in 32 bits as the model is written.
inline std::vector<std::complex<float>> SolveCurrents(const std::vector<float>& h,
                                                      const std::vector<std::vector<float>>& d,
                                                      const std::vector<std::complex<float>>& vexc,
                                                      int mutualSteps = 30, int selfSteps = 100) {
  using C = std::complex<float>;
  const int n = static_cast<int>(h.size());
  const int m = 2 * n;
  std::vector<std::vector<C>> z(m, std::vector<C>(m));
  std::vector<C> cur(m);
  for (int i = 0; i < n; ++i) {
    const float x = kK * h[i];
    const float xh = 3.1415927F * h[i];
    const float q1 = std::sin(x), q2 = std::sin(xh);
    const float p1 = 1 - std::cos(x), p2 = std::cos(xh) - std::cos(x);
    const C t = vexc[i] * C(0, 0.016666668F);
    cur[i] = q1 * t;
    cur[n + i] = q2 * t;
    for (int j = 0; j < n; ++j) {
      const PairTermsResult pt =
          PairTerms<float>(h[i], h[j], d[j][i], i == j ? selfSteps : mutualSteps);
      z[i][j] = p1 * pt.Zsc + q1 * pt.Zss;
      z[n + i][j] = p2 * pt.Zsc + q2 * pt.Zss;
      z[i][n + j] = p1 * pt.Zcc + q1 * pt.Zcs;
      z[n + i][n + j] = p2 * pt.Zcc + q2 * pt.Zcs;
    }
  }
  for (int p = 0; p < m; ++p) {
    const C piv = z[p][p];
    cur[p] = cur[p] / piv;
    for (int c = p; c < m; ++c) z[p][c] = z[p][c] / piv;
    for (int r = 0; r < m; ++r) {
      if (r == p) continue;
      const C f = z[r][p];
      cur[r] = cur[r] - cur[p] * f;
      for (int c = p; c < m; ++c) z[r][c] = z[r][c] - z[p][c] * f;
    }
  }
  return cur;
}

}  // namespace yagi::reference
