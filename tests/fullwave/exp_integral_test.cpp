// Si, Ci and E1(jx) against two independent truths: composite Gauss-Legendre
// quadrature of their defining integrals, and the 15-digit values of
// Abramowitz and Stegun's table 5.1.
#include "fullwave/exp_integral.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace yagi {
namespace {

// 16-point Gauss-Legendre on panels no wider than 0.25: for these smooth
// integrands the quadrature error is far below 1e-15 per panel.
template <typename F>
double Quadrature(F f, double a, double b) {
  static constexpr std::array<double, 8> kX = {
      0.0950125098376374, 0.2816035507792589, 0.4580167776572274, 0.6178762444026438,
      0.7554044083550030, 0.8656312023878318, 0.9445750230732326, 0.9894009349916499};
  static constexpr std::array<double, 8> kW = {
      0.1894506104550685, 0.1826034150449236, 0.1691565193950025, 0.1495959888165767,
      0.1246289712555339, 0.0951585116824928, 0.0622535239386479, 0.0271524594117541};
  const int panels = std::max(1, static_cast<int>(std::ceil((b - a) / 0.25)));
  const double h = (b - a) / panels;
  double sum = 0.0;
  for (int p = 0; p < panels; ++p) {
    const double mid = a + (p + 0.5) * h;
    for (std::size_t q = 0; q < kX.size(); ++q) {
      sum += kW[q] * (f(mid - 0.5 * h * kX[q]) + f(mid + 0.5 * h * kX[q]));
    }
  }
  return 0.5 * h * sum;
}

double SiByQuadrature(double x) {
  return Quadrature([](double t) { return t == 0.0 ? 1.0 : std::sin(t) / t; }, 0.0, x);
}

double CiByQuadrature(double x) {
  // (cos t - 1)/t, with its series near 0 where the difference cancels.
  const auto f = [](double t) {
    if (t < 1e-4) return -t / 2.0 + t * t * t / 24.0;
    return (std::cos(t) - 1.0) / t;
  };
  return std::numbers::egamma + std::log(x) + Quadrature(f, 0.0, x);
}

TEST(SineCosineIntegrals, MatchQuadratureOfTheirIntegrals) {
  // Both sides are double; the quadrature sums up to 800 panels, so the
  // agreement expected is some 1e-13 absolute.
  for (const double x : {1e-6, 0.01, 0.3,  1.0,  2.5,  3.999, 4.0,  5.5,  7.9,   8.0,  12.0,
                         16.0, 23.0, 31.9, 32.0, 47.0, 63.9,  64.0, 90.0, 150.0, 200.0}) {
    SCOPED_TRACE(x);
    const SineCosineIntegrals v = SiCi(x);
    EXPECT_NEAR(v.Si, SiByQuadrature(x), 2e-13);
    EXPECT_NEAR(v.Ci, CiByQuadrature(x), 2e-13);
  }
}

TEST(SineCosineIntegrals, MatchTheirPublishedTable) {
  // Abramowitz and Stegun, table 5.1, printed to 15 significant digits.
  struct Case {
    double X, Si, Ci;
  };
  for (const Case c : {Case{1.0, 0.946083070367183, 0.337403922900968},
                       Case{10.0, 1.658347594218874, -0.045456433004455}}) {
    SCOPED_TRACE(c.X);
    const SineCosineIntegrals v = SiCi(c.X);
    EXPECT_NEAR(v.Si, c.Si, 2e-15);
    EXPECT_NEAR(v.Ci, c.Ci, 2e-15);
  }
}

TEST(SineCosineIntegrals, FastFormsMatchTheContinuedFraction) {
  // The Chebyshev octaves are fitted to the continued fraction and the
  // asymptotic series must agree with it: relative 1e-14 of |E1|.
  for (double x = 4.0; x < 3000.0; x *= 1.03) {
    SCOPED_TRACE(x);
    const std::complex<double> fast = ExpIntegralImaginary(x);
    const std::complex<double> reference = ExpIntegralImaginaryContinuedFraction(x);
    EXPECT_LE(std::abs(fast - reference), 1e-14 * std::abs(reference));
  }
}

TEST(SineCosineIntegrals, PairsAreTheSingleValues) {
  // Two arguments at once, from any two octaves (or beyond them): the same
  // bits as one at a time would be too strict across an interleaved
  // recurrence, so 1e-15 relative.
  for (const double x1 : {4.0, 7.3, 19.0, 100.0, 600.0}) {
    for (const double x2 : {4.5, 33.0, 255.0, 511.9, 2000.0}) {
      AuxiliaryFunctions a1;
      AuxiliaryFunctions a2;
      SiCiAuxiliaryPair(x1, x2, a1, a2);
      EXPECT_NEAR(a1.F, SiCiAuxiliary(x1).F, 1e-15 * a1.F);
      EXPECT_NEAR(a1.G, SiCiAuxiliary(x1).G, 1e-15 * a1.G);
      EXPECT_NEAR(a2.F, SiCiAuxiliary(x2).F, 1e-15 * a2.F);
      EXPECT_NEAR(a2.G, SiCiAuxiliary(x2).G, 1e-15 * a2.G);
    }
  }
}

TEST(SineCosineIntegrals, RowsMatchTheContinuedFraction) {
  // A row as the fill hands it over: arguments in scattered order, from
  // every half octave, both sides of each of their boundaries (sqrt 2,
  // 2, ...), and beyond 512 where the asymptotic series takes over, some
  // with 1/x given and some without. g - j f, which the fill multiplies by
  // exp(-jx) to make E1(jx), to 1e-14 of its size against E1 with that
  // factor taken off: from the continued fraction from 4 on, below 4 from
  // the power series (held to quadrature and to the table above; the
  // continued fraction's own rounding there reaches 2e-14). The bound the
  // single values are held to, which the row must not loosen (g alone is
  // some x times smaller than f, below the reference's own rounding
  // relative to itself).
  std::vector<double> x;
  for (double lo = 1.0; lo < 1000.0; lo *= std::numbers::sqrt2) {
    for (const double f : {1.0, 1.0 + 1e-15, 1.07, 1.2, 1.41421356}) x.push_back(lo * f);
  }
  x.push_back(511.999999);
  x.push_back(2000.0);
  std::vector<double> inverse(x.size());
  for (std::size_t q = 0; q < x.size(); ++q) inverse[q] = 1.0 / x[q];
  // Every third argument left out of the row: its slot must stay untouched.
  std::vector<int> index;
  for (int q = static_cast<int>(x.size()) - 1; q >= 0; --q) {
    if (q % 3 != 1) index.push_back(q);
  }
  // And the whole row in its order, without an index (eight in a row at a
  // time where the library is built for AVX2, the groups that reach the
  // asymptotic series and the last few one by one).
  for (const bool whole : {false, true}) {
    for (const bool given : {false, true}) {
      SCOPED_TRACE(whole ? "whole row" : "every third left out");
      std::vector<AuxiliaryFunctions> out(x.size(), AuxiliaryFunctions{.F = -1.0, .G = -1.0});
      SiCiAuxiliaryGather(x.data(), given ? inverse.data() : nullptr,
                          whole ? nullptr : index.data(),
                          static_cast<int>(whole ? x.size() : index.size()), out.data());
      for (std::size_t q = 0; q < x.size(); ++q) {
        SCOPED_TRACE(x[q]);
        if (!whole && q % 3 == 1) {
          EXPECT_EQ(out[q].F, -1.0);
          continue;
        }
        const std::complex<double> e1 =
            x[q] < 4.0 ? ExpIntegralImaginary(x[q]) : ExpIntegralImaginaryContinuedFraction(x[q]);
        const std::complex<double> gf = e1 * std::polar(1.0, x[q]);
        EXPECT_LE(std::abs(std::complex<double>(out[q].G, -out[q].F) - gf), 1e-14 * std::abs(gf));
        // The same as one at a time, as for pairs.
        EXPECT_NEAR(out[q].F, SiCiAuxiliary(x[q]).F, 1e-15 * out[q].F);
        EXPECT_NEAR(out[q].G, SiCiAuxiliary(x[q]).G, 1e-15 * out[q].G);
      }
    }
  }
}

TEST(SineCosineIntegrals, AuxiliaryFunctionsBelowFourMatchTheSeries) {
  // From 1 to 4 the fill takes E1(jx) from the auxiliary functions, whose
  // fits there are taken from the power series; the series is held to
  // quadrature and to the published table above. This holds the fits and
  // their evaluation to it: the series loses up to 3 digits to
  // cancellation near 4 (terms up to about 3 for a value of about 0.3), so
  // 1e-14 of |E1|.
  for (double x = 1.0; x <= 4.0; x += 0.0137) {
    SCOPED_TRACE(x);
    const AuxiliaryFunctions a = SiCiAuxiliary(x);
    const std::complex<double> fast = std::polar(1.0, -x) * std::complex<double>(a.G, -a.F);
    const std::complex<double> series = ExpIntegralImaginary(x);
    EXPECT_LE(std::abs(fast - series), 1e-14 * std::abs(series));
  }
}

TEST(SineCosineIntegrals, ExponentialIntegralIsMinusCiPlusJSiMinusHalfPi) {
  for (const double x : {0.5, 3.0, 6.0, 40.0, 100.0}) {
    SCOPED_TRACE(x);
    const SineCosineIntegrals v = SiCi(x);
    const std::complex<double> e = ExpIntegralImaginary(x);
    EXPECT_NEAR(e.real(), -v.Ci, 1e-15);
    EXPECT_NEAR(e.imag(), v.Si - std::numbers::pi / 2.0, 1e-15);
  }
}

}  // namespace
}  // namespace yagi
