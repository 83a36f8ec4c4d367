// The closed-form reactions of PWS bases against the classical closed forms
// of the induced-EMF method (a single sinusoidal basis on a half-wave
// dipole is exactly the current that method assumes), and the reciprocity
// of the blocks.
#include "fullwave/pws_reaction.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "fullwave/exp_integral.h"

namespace yagi {
namespace {

using Complex = std::complex<double>;
constexpr double kPi = std::numbers::pi;
// The induced-EMF formulas are written with eta = 120 pi (30 = eta / 4 pi);
// this model uses mu0 c.
constexpr double kEtaScale = kEtaOver4Pi / 30.0;

// A wire's half with its trigonometric tables, owning its storage.
struct TestWire {
  std::vector<double> Y, Radius, SinKd, CotKd;
  std::vector<Complex> Phase;
  TestWire(std::vector<double> y, std::vector<double> radius, double k)
      : Y(std::move(y)), Radius(std::move(radius)) {
    SinKd.resize(Y.size() - 1);
    CotKd.resize(Y.size() - 1);
    Phase.resize(Y.size());
    WireTrig(Y, k, SinKd, CotKd, Phase);
  }
  HalfWire Half() const { return {Y, Radius, SinKd, CotKd, Phase}; }
  int N() const { return static_cast<int>(Y.size()) - 1; }
};

struct Block {
  int Rows, Cols;
  std::vector<Complex> Data;
  Block(int rows, int cols) : Rows(rows), Cols(cols), Data(static_cast<std::size_t>(rows * cols)) {}
  BlockRef Ref() { return {Data.data(), Rows}; }
  Complex operator()(int i, int j) const { return Data[static_cast<std::size_t>(i + j * Rows)]; }
};

constexpr double kWave = 1.0;  // metres; everything below in wavelengths
constexpr double kK = 2.0 * kPi / kWave;

TEST(PwsReaction, HalfWaveDipoleOfOneBasisIsCartersSelfImpedance) {
  // Induced EMF, exact half wave: R = 30 (gamma + ln 2 pi - Ci 2 pi),
  // X = 30 Si 2 pi, the classical 73.13 + j42.54 ohm (Kraus, Balanis
  // 8-60). The textbook form drops the terms of order 60 ka ohm that the
  // exact reduced kernel keeps (Si(ka) and the like; 0.004 ohm at a = 1e-5
  // wavelength): at a = 1e-8 wavelength they are 4e-6 ohm, so 1e-4 holds.
  const double a = 1e-8 * kWave;
  const TestWire w({0.0, 0.25 * kWave}, {a, a}, kK);
  ReactionScratch scratch;
  Block z(1, 1);
  SelfBlock(w.Half(), kK, z.Ref(), scratch);
  const SineCosineIntegrals twoPi = SiCi(2.0 * kPi);
  const double r = 30.0 * (std::numbers::egamma + std::log(2.0 * kPi) - twoPi.Ci) * kEtaScale;
  const double x = 30.0 * twoPi.Si * kEtaScale;
  EXPECT_NEAR(z(0, 0).real(), r, 1e-4);
  EXPECT_NEAR(z(0, 0).imag(), x, 1e-4);
  // And the published rounded figures (eta = 120 pi), to their last digit.
  EXPECT_NEAR(z(0, 0).real() / kEtaScale, 73.13, 0.005);
  EXPECT_NEAR(z(0, 0).imag() / kEtaScale, 42.54, 0.005);
}

TEST(PwsReaction, SideBySideHalfWaveDipolesHaveCartersMutualImpedance) {
  // Balanis 8-71 for two parallel half-wave dipoles side by side at d:
  // R21 = 30 [2 Ci(kd) - Ci(u1) - Ci(u2)], X21 = -30 [2 Si(kd) - Si(u1) - Si(u2)],
  // u1,2 = k (sqrt(d^2 + L^2) +- L). Both sides are closed forms in double:
  // 1e-9 ohm.
  const double l = 0.5 * kWave;
  const TestWire w({0.0, 0.5 * l}, {1e-5, 1e-5}, kK);
  ReactionScratch scratch;
  for (const double d : {0.02, 0.1, 0.25, 0.5, 1.0, 3.7}) {
    SCOPED_TRACE(d);
    Block z(1, 1);
    MutualBlock(w.Half(), w.Half(), d, kK, 1.0, z.Ref(), scratch);
    const double root = std::sqrt(d * d + l * l);
    const SineCosineIntegrals v0 = SiCi(kK * d);
    const SineCosineIntegrals v1 = SiCi(kK * (root + l));
    const SineCosineIntegrals v2 = SiCi(kK * (root - l));
    EXPECT_NEAR(z(0, 0).real(), 30.0 * (2.0 * v0.Ci - v1.Ci - v2.Ci) * kEtaScale, 1e-9);
    EXPECT_NEAR(z(0, 0).imag(), -30.0 * (2.0 * v0.Si - v1.Si - v2.Si) * kEtaScale, 1e-9);
  }
  // The published curve (Balanis fig. 8.20) passes through -12.5 - j29.9 ohm
  // at half a wavelength; the figure is read to about 0.1 ohm.
  Block z(1, 1);
  MutualBlock(w.Half(), w.Half(), 0.5, kK, 1.0, z.Ref(), scratch);
  EXPECT_NEAR(z(0, 0).real() / kEtaScale, -12.5, 0.15);
  EXPECT_NEAR(z(0, 0).imag() / kEtaScale, -29.9, 0.15);
}

// Two stepped wires of unequal segments, as the model cuts telescoping tubes.
TestWire SteppedWire(double tip) {
  std::vector<double> y = {0.0, 0.03, 0.06, 0.09, 0.13, 0.17, tip};
  std::vector<double> radius = {0.004, 0.004, 0.004, 0.0035, 0.003, 0.0025, 0.0025};
  return TestWire(y, radius, kK);
}

TEST(PwsReaction, BlocksAreReciprocal) {
  // Reaction is reciprocal: the block of wire p tested against q is the
  // transpose of q against p. The two are computed along different paths
  // (test nodes and source waves exchange roles), so agreement to 1e-10
  // relative checks the closed forms, not an assignment.
  const TestWire p = SteppedWire(0.245);
  const TestWire q({0.0, 0.05, 0.1, 0.15, 0.2, 0.225}, std::vector<double>(6, 0.002), kK);
  ReactionScratch scratch;
  for (const double rho : {0.02, 0.2, 1.3, 11.0}) {
    SCOPED_TRACE(rho);
    Block pq(p.N(), q.N());
    Block qp(q.N(), p.N());
    MutualBlock(p.Half(), q.Half(), rho, kK, 1.0, pq.Ref(), scratch);
    MutualBlock(q.Half(), p.Half(), rho, kK, 1.0, qp.Ref(), scratch);
    for (int i = 0; i < p.N(); ++i) {
      for (int j = 0; j < q.N(); ++j) {
        EXPECT_LE(std::abs(pq(i, j) - qp(j, i)), 1e-10 * std::abs(pq(i, j))) << i << "," << j;
      }
    }
  }
  Block self(p.N(), p.N());
  SelfBlock(p.Half(), kK, self.Ref(), scratch);
  for (int i = 0; i < p.N(); ++i) {
    for (int j = 0; j < i; ++j) {
      EXPECT_LE(std::abs(self(i, j) - self(j, i)), 1e-10 * std::abs(self(i, j))) << i << "," << j;
    }
    // Every basis radiates: a positive radiation resistance on the diagonal.
    EXPECT_GT(self(i, i).real(), 0.0) << i;
  }
}

// The same reactions by quadrature, sharing nothing with the closed forms
// but Schelkunoff's field: the field of basis j is its three spherical
// waves from each end point and peak (weights -1/sin kd at the ends,
// cot kd1 + cot kd2 at the peak, mirrored for j >= 1), and each wave is
// integrated against the test sinusoid with y - s = rho sinh u, which turns
// exp(-jkR)/R dy into the smooth exp(-jk rho cosh u) du; 24-point
// Gauss-Legendre on 64 panels in u.
Complex WaveIntegral(double ya, double yb, bool rising, double s, double rho, double k) {
  static constexpr std::array<double, 12> kX = {
      0.0640568928626056, 0.1911188674736163, 0.3150426796961634, 0.4337935076260451,
      0.5454214713888396, 0.6480936519369755, 0.7401241915785544, 0.8200019859739029,
      0.8864155270044011, 0.9382745520027328, 0.9747285559713095, 0.9951872199970214};
  static constexpr std::array<double, 12> kW = {
      0.1279381953467522, 0.1258374563468283, 0.1216704729278034, 0.1155056680537256,
      0.1074442701159656, 0.0976186521041139, 0.0861901615319533, 0.0733464814110803,
      0.0592985849154368, 0.0442774388174198, 0.0285313886289337, 0.0123412297999872};
  const double ua = std::asinh((ya - s) / rho);
  const double ub = std::asinh((yb - s) / rho);
  const int panels = 64;
  const double h = (ub - ua) / panels;
  Complex sum = 0.0;
  for (int p = 0; p < panels; ++p) {
    const double mid = ua + (p + 0.5) * h;
    for (std::size_t q = 0; q < kX.size(); ++q) {
      for (const double u : {mid - 0.5 * h * kX[q], mid + 0.5 * h * kX[q]}) {
        const double y = s + rho * std::sinh(u);
        const double f = rising ? std::sin(k * (y - ya)) : std::sin(k * (yb - y));
        sum += kW[q] * f * std::polar(1.0, -k * rho * std::cosh(u));
      }
    }
  }
  return 0.5 * h * sum / std::sin(k * (yb - ya));
}

Complex ReactionByQuadrature(const TestWire& test, int i, const TestWire& source, int j, double rho,
                             double k) {
  const auto y = [&](const TestWire& w, int n) {
    return n >= 0 ? w.Y[static_cast<std::size_t>(n)] : -w.Y[static_cast<std::size_t>(-n)];
  };
  const auto lenOf = [&](const TestWire& w, int from, int to) { return y(w, to) - y(w, from); };
  // Peak and end weights of f_j (and of its mirror for j >= 1).
  std::vector<std::pair<double, double>> waves;  // position, weight
  for (const int side : j == 0 ? std::vector<int>{1} : std::vector<int>{1, -1}) {
    const int lo = side * j - 1;
    const int hi = side * j + 1;
    const double d1 = lenOf(source, lo, side * j);
    const double d2 = lenOf(source, side * j, hi);
    waves.emplace_back(y(source, lo), -1.0 / std::sin(k * d1));
    waves.emplace_back(y(source, side * j), 1.0 / std::tan(k * d1) + 1.0 / std::tan(k * d2));
    waves.emplace_back(y(source, hi), -1.0 / std::sin(k * d2));
  }
  Complex sum = 0.0;
  for (const auto& [s, weight] : waves) {
    Complex t = WaveIntegral(y(test, i), y(test, i + 1), false, s, rho, k);
    if (i >= 1) t += WaveIntegral(y(test, i - 1), y(test, i), true, s, rho, k);
    sum += weight * t;
  }
  return Complex(0.0, -2.0 * kEtaOver4Pi) * sum;
}

TEST(PwsReaction, ClosedFormsMatchQuadrature) {
  // Wires of unequal segments and a radius step, near each other and far
  // apart, and one wire with itself (its pairs on the centre tube, at that
  // tube's radius; the rest below): 1e-9 relative, what 24-point panels of
  // the smooth integrand give.
  const TestWire p = SteppedWire(0.245);
  const TestWire q({0.0, 0.05, 0.1, 0.15, 0.2, 0.225}, std::vector<double>(6, 0.002), kK);
  ReactionScratch scratch;
  for (const double rho : {0.01, 0.15, 2.5}) {
    SCOPED_TRACE(rho);
    Block pq(p.N(), q.N());
    MutualBlock(p.Half(), q.Half(), rho, kK, 1.0, pq.Ref(), scratch);
    for (int i = 0; i < p.N(); ++i) {
      for (int j = 0; j < q.N(); ++j) {
        const Complex ref = ReactionByQuadrature(p, i, q, j, rho, kK);
        EXPECT_LE(std::abs(pq(i, j) - ref), 1e-9 * std::abs(ref)) << i << "," << j;
      }
    }
  }
  // In the self block, a pair of bases whose four segments lie on the
  // centre tube comes from the node tables: the same quadrature at the
  // centre tube's radius, 1e-9.
  Block self(p.N(), p.N());
  SelfBlock(p.Half(), kK, self.Ref(), scratch);
  for (int i = 0; i <= 1; ++i) {
    for (int j = 0; j <= 1; ++j) {
      SCOPED_TRACE(testing::Message() << i << "," << j);
      const Complex ref = ReactionByQuadrature(p, i, p, j, p.Radius[0], kK);
      EXPECT_LE(std::abs(self(i, j) - ref), 1e-9 * std::abs(ref));
    }
  }
}

// The mixed-potential reaction of two bases of one wire by quadrature:
// -<F_i, E_j> = (j eta / 4 pi k) int int (k^2 f g - f' g') G dz dy, the test
// basis over y >= 0 (doubled for its mirror half), the source over both
// halves, each pair of segments at the larger of their radii. The inner
// integral in z - y = rho sinh u (dz / R = du, smooth), 12-point
// Gauss-Legendre on 16 panels in u; the outer on panels that halve towards
// both ends of each segment, where the inner integral bends on the scale of
// the radius. Shares nothing with the closed forms but the kernel.
struct SineSegment {
  double Lo, Hi, Radius;
  bool Rising;
  double Value(double y, double k) const {
    return (Rising ? std::sin(k * (y - Lo)) : std::sin(k * (Hi - y))) / std::sin(k * (Hi - Lo));
  }
  double Slope(double y, double k) const {
    return (Rising ? k * std::cos(k * (y - Lo)) : -k * std::cos(k * (Hi - y))) /
           std::sin(k * (Hi - Lo));
  }
};

std::vector<SineSegment> SegmentsOf(const TestWire& w, int j, bool mirror) {
  const auto y = [&](int n) { return w.Y[static_cast<std::size_t>(n)]; };
  const auto r = [&](int s) { return w.Radius[static_cast<std::size_t>(s)]; };
  std::vector<SineSegment> out;
  if (j >= 1) out.push_back({y(j - 1), y(j), r(j), true});
  out.push_back({y(j), y(j + 1), r(j + 1), false});
  if (mirror && j == 0) out.push_back({-y(1), 0.0, r(1), true});
  if (mirror && j >= 1) {
    out.push_back({-y(j + 1), -y(j), r(j + 1), true});
    out.push_back({-y(j), -y(j - 1), r(j), false});
  }
  return out;
}

template <typename F>
Complex GaussPanels(double a, double b, int panels, F f) {
  static constexpr std::array<double, 6> kX = {0.1252334085114689, 0.3678314989981802,
                                               0.5873179542866175, 0.7699026741943047,
                                               0.9041172563704749, 0.9815606342467192};
  static constexpr std::array<double, 6> kW = {0.2491470458134028, 0.2334925365383548,
                                               0.2031674267230659, 0.1600783285433462,
                                               0.1069393259953184, 0.0471753363865118};
  const double h = (b - a) / panels;
  Complex sum = 0.0;
  for (int p = 0; p < panels; ++p) {
    const double mid = a + (p + 0.5) * h;
    for (std::size_t q = 0; q < kX.size(); ++q) {
      sum += kW[q] * (f(mid - 0.5 * h * kX[q]) + f(mid + 0.5 * h * kX[q]));
    }
  }
  return 0.5 * h * sum;
}

Complex MixedPotentialByQuadrature(const TestWire& w, int i, int j, double k) {
  Complex sum = 0.0;
  for (const SineSegment& t : SegmentsOf(w, i, false)) {
    for (const SineSegment& s : SegmentsOf(w, j, true)) {
      const double rho = std::max(t.Radius, s.Radius);
      const auto inner = [&](double y) {
        const double ua = std::asinh((s.Lo - y) / rho);
        const double ub = std::asinh((s.Hi - y) / rho);
        const auto fz = [&](double u) {
          const double z = y + rho * std::sinh(u);
          const double r = rho * std::cosh(u);
          return (k * k * t.Value(y, k) * s.Value(z, k) - t.Slope(y, k) * s.Slope(z, k)) *
                 std::polar(1.0, -k * r);
        };
        return GaussPanels(ua, ub, 16, fz);
      };
      // Panels from each end of the test segment halving towards it, down
      // to a tenth of the radius, and four in the middle.
      const double half = 0.5 * (t.Hi - t.Lo);
      double edge = 0.25 * half;
      while (edge > 0.1 * rho) edge *= 0.5;
      Complex outer = GaussPanels(t.Lo + 0.25 * half, t.Hi - 0.25 * half, 4, inner);
      for (double from = 0.0, to = edge; to <= 0.25 * half * (1.0 + 1e-12); from = to, to *= 2.0) {
        outer += GaussPanels(t.Lo + from, t.Lo + to, 1, inner);
        outer += GaussPanels(t.Hi - to, t.Hi - from, 1, inner);
      }
      sum += outer;
    }
  }
  return Complex(0.0, 2.0 * kEtaOver4Pi / k) * sum;
}

TEST(PwsReaction, SelfBlockAcrossStepsIsTheMixedPotentialReaction) {
  // Two tubes of three segments each, 4 and 2.5 mm, and one wire of a
  // single radius: every pair of bases against the quadrature of the
  // mixed-potential form, the bases straddling the step and their
  // neighbours included. 1e-9 relative, as the three-wave quadrature above
  // (both agree to some 4e-13; the mean of two radii at a step instead of
  // the larger moves pairs near it by 1e-4 to 1e-3 of themselves).
  const TestWire stepped({0.0, 0.03, 0.06, 0.09, 0.12, 0.15, 0.2},
                         {0.004, 0.004, 0.004, 0.004, 0.0025, 0.0025, 0.0025}, kK);
  const TestWire uniform({0.0, 0.03, 0.06, 0.09, 0.12, 0.15, 0.2}, std::vector<double>(7, 0.003),
                         kK);
  ReactionScratch scratch;
  for (const TestWire* w : {&uniform, &stepped}) {
    SCOPED_TRACE(w == &uniform ? "uniform" : "stepped");
    Block self(w->N(), w->N());
    SelfBlock(w->Half(), kK, self.Ref(), scratch);
    for (int i = 0; i < w->N(); ++i) {
      for (int j = 0; j < w->N(); ++j) {
        SCOPED_TRACE(testing::Message() << i << "," << j);
        const Complex ref = MixedPotentialByQuadrature(*w, i, j, kK);
        EXPECT_LE(std::abs(self(i, j) - ref), 1e-9 * std::abs(ref));
      }
    }
  }
}

TEST(PwsReaction, ScaleMultipliesTheBlock) {
  // An image wire enters with its own sign: the block is linear in it.
  const TestWire p = SteppedWire(0.24);
  ReactionScratch scratch;
  Block plus(p.N(), p.N());
  Block minus(p.N(), p.N());
  MutualBlock(p.Half(), p.Half(), 0.3, kK, 1.0, plus.Ref(), scratch);
  MutualBlock(p.Half(), p.Half(), 0.3, kK, -1.0, minus.Ref(), scratch);
  for (std::size_t q = 0; q < plus.Data.size(); ++q) EXPECT_EQ(minus.Data[q], -plus.Data[q]);
}

TEST(PwsReaction, ImageSharesTheTablesOfItsWire) {
  // A pair and its image from one set of tables is the pair's block plus
  // the coefficient times the image's, each computed alone: the same sums
  // in another order, so equal to rounding (1e-12 of the block's largest
  // entry; the entries of the far image are some 1e-2 of it). Cases: a near
  // and a far pair, a perfect ground's -1 and a complex coefficient.
  const TestWire p = SteppedWire(0.245);
  const TestWire q({0.0, 0.05, 0.1, 0.15, 0.2, 0.225}, std::vector<double>(6, 0.002), kK);
  ReactionScratch scratch;
  struct Case {
    double Rho, ImageRho;
    Complex Gamma;
  };
  for (const Case& c : {Case{0.2, 1.02, -1.0}, Case{0.2, 1.02, Complex(-0.62, 0.11)},
                        Case{3.5, 3.64, Complex(-0.9, -0.04)}}) {
    SCOPED_TRACE(c.Rho);
    Block both(p.N(), q.N());
    Block direct(p.N(), q.N());
    Block image(p.N(), q.N());
    MutualBlockWithImage(p.Half(), q.Half(), c.Rho, c.ImageRho, c.Gamma, kK, both.Ref(), scratch);
    MutualBlock(p.Half(), q.Half(), c.Rho, kK, 1.0, direct.Ref(), scratch);
    MutualBlock(p.Half(), q.Half(), c.ImageRho, kK, 1.0, image.Ref(), scratch);
    double largest = 0.0;
    for (const Complex z : direct.Data) largest = std::max(largest, std::abs(z));
    for (std::size_t e = 0; e < both.Data.size(); ++e) {
      EXPECT_LE(std::abs(both.Data[e] - (direct.Data[e] + c.Gamma * image.Data[e])),
                1e-12 * largest)
          << e;
    }
  }
}

}  // namespace
}  // namespace yagi
