// The optimizer's impedance model and its elimination: worked values of the
// mutual and self impedances, the pivot and cleaning rules on small systems
// whose outcome follows by hand, and the screening of designs.
#include "induced_emf/trial_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "hallen/refusal_printing.h"
#include "induced_emf/optimizer_test_designs.h"

namespace yagi {
namespace {

using testing::ThreeElementBeam;
using testing::UniformDesign;

constexpr float kWaveLen14 = 11802.85F / 14.0F;

struct MutualCase {
  float distWl;
  float r;
  float x;
};

// The optimizer model's worked mutual impedances of two half-wave dipoles,
// worked out to 0.01 ohm.
TEST(MutualZ, HalfWaveDipolesSideBySide) {
  const MutualCase table[] = {
      {0.1F, 67.33F, 7.54F},
      {0.25F, 40.79F, -28.35F},
      {0.5F, -12.53F, -29.93F},
  };
  for (const MutualCase& c : table) {
    SCOPED_TRACE(c.distWl);
    const Complex z = MutualZ(c.distWl);
    EXPECT_NEAR(z.real(), c.r, 0.01);
    EXPECT_NEAR(z.imag(), c.x, 0.01);
  }
}

// Far apart the coupling falls off like 1/d; at zero distance it stays
// finite (Ci's pole is avoided), approaching the self resistance of a
// dipole at a radius of 0.0001 / 2 pi wavelength.
TEST(MutualZ, FarAndNearLimits) {
  EXPECT_LT(std::abs(MutualZ(100.0F)), 0.2F);
  const Complex atZero = MutualZ(0.0F);
  EXPECT_TRUE(std::isfinite(atZero.real()) && std::isfinite(atZero.imag()));
  EXPECT_GT(std::abs(atZero), 100.0F);
}

// The optimizer model's worked self-impedance: F = 14 MHz, StdDia = 1.0
// inch: L10 = 3.2269, K = 0.96257; a 428-inch element gets 73 + j57.07 ohms
// (worked out to 0.01 ohm).
TEST(SelfZ, WorkedElementAtFourteenMegahertz) {
  const Complex z = SelfZ(428.0F, 1.0F, kWaveLen14);
  EXPECT_EQ(z.real(), 73.0F);
  EXPECT_NEAR(z.imag(), 57.07F, 0.01);
}

// An element K half-wavelengths long is resonant; shorter is capacitive.
TEST(SelfZ, ResonanceAtKHalfWavelengths) {
  const float l10 = std::log10(2.0F * kWaveLen14 / 1.0F);
  const float k = 1.0F - 1.0F / (10.7575F * l10 - 8.0F);
  EXPECT_NEAR(k, 0.96257F, 0.00001F);
  EXPECT_NEAR(SelfZ(k * kWaveLen14 / 2.0F, 1.0F, kWaveLen14).imag(), 0.0F, 0.01F);
  EXPECT_LT(SelfZ(388.0F, 1.0F, kWaveLen14).imag(), 0.0F);
}

AugmentedMatrix MatrixOf(std::initializer_list<std::initializer_list<Complex>> rows) {
  AugmentedMatrix a;
  int r = 1;
  for (const auto& row : rows) {
    int c = 1;
    for (const Complex& v : row) a.At(r, c++) = v;
    ++r;
  }
  return a;
}

void ExpectNear(Complex got, Complex want, float tol) {
  EXPECT_NEAR(got.real(), want.real(), tol);
  EXPECT_NEAR(got.imag(), want.imag(), tol);
}

// A full complex system with a known solution x = (1 + j, -2, 0.5j).
TEST(GaussJordan, SolvesAComplexSystem) {
  const Complex j(0.0F, 1.0F);
  const Complex m[3][3] = {
      {4.0F + j, 1.0F, 2.0F * j}, {1.0F, 3.0F - j, 1.0F}, {2.0F * j, 1.0F, 5.0F}};
  const Complex x[3] = {1.0F + j, -2.0F, 0.5F * j};
  AugmentedMatrix a;
  for (int r = 1; r <= 3; ++r) {
    Complex b = 0.0F;
    for (int c = 1; c <= 3; ++c) {
      a.At(r, c) = m[r - 1][c - 1];
      b += m[r - 1][c - 1] * x[c - 1];
    }
    a.At(r, 4) = b;
  }
  EXPECT_EQ(GaussJordan(a, 3), 3);
  for (int r = 1; r <= 3; ++r) {
    ExpectNear(a.At(r, 4), x[r - 1], 1e-5F);
    // The used columns are cleaned to exact zeros off the diagonal.
    for (int c = 1; c <= 3; ++c) {
      if (c == r) {
        ExpectNear(a.At(r, c), 1.0F, 1e-6F);
      } else {
        EXPECT_EQ(a.At(r, c), Complex(0.0F)) << r << c;
      }
    }
  }
}

// A pivot needs a nonzero real part: j in the corner does not serve, so the
// rows are exchanged and the solution still comes out in order.
TEST(GaussJordan, ExchangesRowsForAPivotWithARealPart) {
  const Complex j(0.0F, 1.0F);
  AugmentedMatrix a = MatrixOf({{j, 1.0F, 3.0F}, {1.0F, 0.0F, 2.0F}});
  EXPECT_EQ(GaussJordan(a, 2), 2);
  ExpectNear(a.At(1, 3), 2.0F, 1e-6F);             // x1 = b2
  ExpectNear(a.At(2, 3), 3.0F - 2.0F * j, 1e-6F);  // x2 = b1 - j b2
}

// Row 1 holds only an imaginary entry and no row below has a real part in
// that column: the scan moves on, the exchange brings row 2 up for column 2,
// and the old row 1 finds its only real part in the excitation column. The
// rule, followed to the letter, leaves 0 and 1 where the true solution is
// -j and 1.
TEST(GaussJordan, ScanSkipsPurelyImaginaryColumns) {
  const Complex j(0.0F, 1.0F);
  AugmentedMatrix a = MatrixOf({{j, 0.0F, 1.0F}, {0.0F, 1.0F, 1.0F}});
  EXPECT_EQ(GaussJordan(a, 2), 2);
  EXPECT_EQ(a.At(1, 2), Complex(1.0F));
  EXPECT_EQ(a.At(1, 3), Complex(0.0F));
  EXPECT_EQ(a.At(2, 1), j);
  EXPECT_EQ(a.At(2, 3), Complex(1.0F));
}

// A singular system: row 2 cancels to exact zeros, no column serves, and the
// elimination ends after one pivot row.
TEST(GaussJordan, EndsEarlyWhenNoPivotIsLeft) {
  AugmentedMatrix a = MatrixOf({{2.0F, 4.0F, 6.0F}, {1.0F, 2.0F, 3.0F}});
  EXPECT_EQ(GaussJordan(a, 2), 1);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(a.At(2, c), Complex(0.0F)) << c;
  EXPECT_EQ(a.At(1, 3), Complex(3.0F));
}

// Entries whose modulus an update leaves at 0.00001 or less become exactly 0.
TEST(GaussJordan, CleansTinyEntries) {
  AugmentedMatrix a = MatrixOf({{1.0F, 0.0F, 0.00001F}, {0.0F, 1.0F, 0.000011F}});
  EXPECT_EQ(GaussJordan(a, 2), 2);
  EXPECT_EQ(a.At(1, 3), Complex(0.0F));
  EXPECT_EQ(a.At(2, 3), Complex(0.000011F));
}

TEST(SolveTrialCurrents, PositionsInWavelengthsFromElementOne) {
  TrialWorkspace w;
  SolveTrialCurrents(ThreeElementBeam(), 14.0F, w);
  EXPECT_FLOAT_EQ(w.WaveLen, kWaveLen14);
  EXPECT_EQ(w.ElPos(1), 0.0F);
  EXPECT_FLOAT_EQ(w.ElPos(2), 96.0F / kWaveLen14);
  EXPECT_FLOAT_EQ(w.ElPos(3), 192.0F / kWaveLen14);
  EXPECT_EQ(w.PivotRows, 3);
  // Uniform tubing of the standard diameter: equivalent lengths are real.
  EXPECT_FLOAT_EQ(w.EquivLen(1), 214.0F);
  EXPECT_FLOAT_EQ(w.StdDia, 1.0F);
}

// The currents solve Z I = V for the matrix the model describes: rebuild Z
// from its parts and multiply back.
TEST(SolveTrialCurrents, CurrentsSatisfyTheImpedanceSystem) {
  const OptimizerDesign d = ThreeElementBeam();
  TrialWorkspace w;
  SolveTrialCurrents(d, 14.174F, w);
  const float wl = 11802.85F / 14.174F;
  Complex z[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k) {
      if (i == k) {
        z[i][k] = i == 1 ? Complex(73.0F) : SelfZ(2.0F * d.Seg(i + 1, 1).SegLen, 1.0F, wl);
      } else {
        z[i][k] = MutualZ(std::fabs(w.ElPos(i + 1) - w.ElPos(k + 1)));
      }
    }
  }
  for (int i = 0; i < 3; ++i) {
    Complex v = 0.0F;
    for (int k = 0; k < 3; ++k) v += z[i][k] * w.TrialCur(k + 1);
    ExpectNear(v, Complex(i == 1 ? 10.0F : 0.0F), 2e-4F);
  }
}

// The fed element's impedance is 73 + j0 whatever its length.
TEST(SolveTrialCurrents, FedElementLengthChangesNoCurrent) {
  OptimizerDesign d = ThreeElementBeam();
  TrialWorkspace base;
  SolveTrialCurrents(d, 14.0F, base);
  for (const float len : {150.0F, 204.0F * 1.02F, 260.0F}) {
    d.Seg(2, 1).SegLen = len;
    TrialWorkspace w;
    SolveTrialCurrents(d, 14.0F, w);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(w.TrialCur(i), base.TrialCur(i)) << len << " " << i;
  }
}

using K = RefusalKind;

struct RefusalCase {
  const char* what;
  OptimizerDesign design;
  std::optional<Refusal> refusal;  // std::nullopt: accepted
};

Refusal On(K kind, int element) { return Refusal{.Kind = kind, .Element = element}; }

Refusal SamePlace(int first, int second) {
  return Refusal{.Kind = K::TrialSamePlace, .Element = first, .Other = second};
}

Refusal Touch(int first, int second) {
  return Refusal{.Kind = K::TubesTouch, .Element = first, .Other = second};
}

TEST(CheckTrialDesign, RefusesShapesTheModelCannotTake) {
  auto noSegments = ThreeElementBeam();
  noSegments.MaxSeg(3) = 0;
  auto zeroLength = ThreeElementBeam();
  zeroLength.Seg(1, 1).SegLen = 0.0F;
  auto negativeLength = ThreeElementBeam();
  negativeLength.Seg(3, 1).SegLen = -194.0F;
  auto zeroDia = ThreeElementBeam();
  zeroDia.Seg(2, 1).SegDia = 0.0F;
  auto tooMany = ThreeElementBeam();
  tooMany.Numel = 36;
  const Refusal elementCount{.Kind = K::TrialElementCount, .Limit = 35};
  const RefusalCase table[] = {
      {"worked beam", ThreeElementBeam(), std::nullopt},
      {"two elements", UniformDesign({214, 204}, {60}), std::nullopt},
      {"backwards spacing", UniformDesign({214, 204, 194}, {96, -50}), std::nullopt},
      {"one element", UniformDesign({204}, {}), elementCount},
      {"more elements than the model holds", tooMany, elementCount},
      {"no segments", noSegments, Refusal{.Kind = K::TrialSegmentCount, .Element = 3, .Limit = 7}},
      {"zero length", zeroLength, On(K::TrialSegmentNoLength, 1)},
      {"negative length", negativeLength, On(K::TrialSegmentNoLength, 3)},
      {"zero diameter", zeroDia, On(K::TrialSegmentNoDiameter, 2)},
      {"zero spacing", UniformDesign({214, 204, 194}, {96, 0}), SamePlace(2, 3)},
      {"folded back", UniformDesign({214, 204, 194}, {96, -96}), SamePlace(1, 3)},
      // 1.0-inch tubes: centres one inch apart touch, a ten-thousandth cross.
      {"tubes that cross", UniformDesign({214, 204, 194}, {0.0001F, 96}), Touch(1, 2)},
      {"tubes that touch", UniformDesign({214, 204, 194}, {96, 1.0F}), Touch(2, 3)},
      {"tubes just clear", UniformDesign({214, 204, 194}, {96, 1.001F}), std::nullopt},
      {"folded back onto a tube", UniformDesign({214, 204, 194}, {96, -95.5F}), Touch(1, 3)},
  };
  for (const RefusalCase& c : table) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CheckTrialDesign(c.design), c.refusal);
  }
}

TEST(CheckTrialFrequency, RefusesTubingTooThickForTheBand) {
  struct Case {
    const char* what;
    float dia;
    float freqMhz;
    std::optional<Refusal> refusal;
  };
  const Case table[] = {
      {"worked beam, top of band", 1.0F, 14.35F, std::nullopt},
      {"thin wire at 1 GHz", 0.01F, 999.0F, std::nullopt},
      // 300-inch tubes at 14 MHz, a third of a wavelength thick, leave the
      // resonance factor below 0; 1000-inch ones no thickness function,
      // which the equivalence's own screen refuses first.
      {"thick", 300.0F, 14.0F, Refusal{.Kind = K::TrialTubingTooThick}},
      {"thicker", 1000.0F, 14.0F, On(K::TubingTooThick, 1)},
      {"no frequency", 1.0F, 0.0F, Refusal{.Kind = K::FrequencyNotPositive}},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CheckTrialFrequency(UniformDesign({214, 204, 194}, {96, 96}, c.dia), c.freqMhz),
              c.refusal);
  }
  // Wires a thousandth of an inch thick, three thousandths apart, clear
  // each other, and 65000 inches down the boom they are apart in single
  // precision inches (a float step there is 0.004 inch); at 23.33 MHz that
  // is 128.5 wavelengths, where a float step is 0.008 inch, and they merge.
  const OptimizerDesign close = UniformDesign({214, 204, 194}, {65000.0F, 0.003F}, 0.001F);
  EXPECT_EQ(CheckTrialDesign(close), std::nullopt);
  EXPECT_EQ(CheckTrialFrequency(close, 23.33F), SamePlace(2, 3));
}

}  // namespace
}  // namespace yagi
