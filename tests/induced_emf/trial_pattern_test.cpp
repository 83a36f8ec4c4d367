// Gain and F/B of the optimizer: the ring-weight table, the figures of
// simple fields, and the worked designs.
#include "induced_emf/trial_pattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>
#include <optional>

#include "hallen/refusal_printing.h"
#include "induced_emf/optimizer_test_designs.h"

namespace yagi {
namespace {

using testing::ThreeElementBeam;
using testing::UniformDesign;

PatternTables Tables() {
  PatternTables t;
  SetupPatternTables(t);
  return t;
}

TEST(SetupPatternTables, RingWeightsTrimmedAndMirrored) {
  const PatternTables t = Tables();
  EXPECT_EQ(t.RingWeight[0], 0.013706851F * 0.997F);
  EXPECT_EQ(t.RingWeight[89], 0.7093734F * 0.997F);
  for (int k = 1; k <= 90; ++k) EXPECT_EQ(t.RingWeight[180 - k], t.RingWeight[k - 1]) << k;
  // The 180 weights add up to 109.97 (to the two decimals given).
  const double sum = std::accumulate(t.RingWeight.begin(), t.RingWeight.end(), 0.0);
  EXPECT_NEAR(sum, 109.97, 0.005);
}

// Each stored weight is, within about one percent, sin(theta)/4 times the
// azimuthal integral of a half-wave dipole's power pattern across the boom.
TEST(SetupPatternTables, StoredWeightsFollowTheDipolePattern) {
  const double pi = 3.14159265358979;
  for (int k = 1; k <= 90; ++k) {
    const double theta = (k - 0.5) * pi / 180.0;
    // Angle psi from the dipole axis: cos psi = sin theta cos phi.
    double integral = 0.0;
    const int steps = 3600;
    for (int s = 0; s < steps; ++s) {
      const double phi = (s + 0.5) * 2.0 * pi / steps;
      const double c = std::sin(theta) * std::cos(phi);
      const double sinPsi2 = 1.0 - c * c;
      const double f = std::cos(pi / 2.0 * c);
      integral += f * f / sinPsi2 * 2.0 * pi / steps;
    }
    const double w = std::sin(theta) / 4.0 * integral;
    EXPECT_NEAR(kStoredRingWeight[k - 1], w, 0.012 * w) << k;
  }
}

// The weights sample a smooth function of the ring angle: their third
// differences stay near 1e-4, so a mistyped digit down to the fifth decimal
// stands out (an error e in one weight makes third differences of up to 3e).
TEST(SetupPatternTables, StoredWeightsAreSmooth) {
  const auto& w = kStoredRingWeight;
  for (int k = 0; k + 3 < kStoredRingWeights; ++k) {
    const double third = w[k + 3] - 3.0 * w[k + 2] + 3.0 * w[k + 1] - w[k];
    EXPECT_LT(std::fabs(third), 2e-4) << "rings " << k + 1 << " to " << k + 4;
  }
}

TEST(SetupPatternTables, AngleTables) {
  const PatternTables t = Tables();
  EXPECT_FLOAT_EQ(t.CosTheta[0], std::cos(0.5F / 57.29578F));
  EXPECT_FLOAT_EQ(t.CosTheta[179], -t.CosTheta[0]);
  // Forward and back factors are equal, so they cancel in the F/B.
  EXPECT_NEAR(t.DipoleFactor[0], t.DipoleFactor[179], 1e-6F);
  // (cos(pi/2 sin 0.5 deg) / cos 0.5 deg)^2
  EXPECT_NEAR(t.DipoleFactor[0], 0.99988826, 1e-6);
  // Next to the plane across the boom the factor all but vanishes.
  EXPECT_NEAR(t.DipoleFactor[89], 0.0F, 1e-4F);
}

// A field the same in every direction is a single dipole: 10 log10(180 /
// 109.97) = 2.14 dBi, and no front-to-back difference.
TEST(FiguresOfField, UniformFieldIsADipole) {
  std::array<Complex, kPatternRings> field;
  field.fill(Complex(0.3F, -0.4F));
  const TrialFigures f = FiguresOfField(field, Tables());
  EXPECT_NEAR(f.ForwardGain, 2.14F, 0.005F);
  EXPECT_NEAR(f.FrontBack, 0.0F, 1e-5F);
}

TEST(FiguresOfField, VanishingBackFieldIsCapped) {
  std::array<Complex, kPatternRings> field;
  field.fill(Complex(1.0F, 0.0F));
  field.back() = Complex(0.0F, 0.0F);
  const TrialFigures f = FiguresOfField(field, Tables());
  EXPECT_EQ(f.FrontBack, kFrontBackCapDb);
  EXPECT_TRUE(std::isfinite(f.ForwardGain));
  // With no forward field either there is no ratio: 0 dB, not NaN.
  field.front() = Complex(0.0F, 0.0F);
  EXPECT_EQ(FiguresOfField(field, Tables()).FrontBack, 0.0F);
}

struct WorkedCase {
  float freqMhz;
  float gainDbi;
  float frontBackDb;
};

// The optimizer's worked three-element beam: uniform 1.0-inch elements of
// 428, 408 and 388 inches spaced 96 and 96 inches. Its gain and F/B were
// worked out to 0.01 dB; the model must agree within 0.02.
TEST(EvaluateTrial, WorkedThreeElementBeam) {
  const PatternTables tables = Tables();
  const OptimizerDesign d = ThreeElementBeam();
  const WorkedCase table[] = {
      {14.000F, 7.34F, 23.00F},
      {14.174F, 7.53F, 20.11F},
      {14.350F, 7.83F, 13.25F},
  };
  TrialWorkspace w;
  for (const WorkedCase& c : table) {
    SCOPED_TRACE(c.freqMhz);
    const TrialFigures f = EvaluateTrial(d, c.freqMhz, tables, w);
    EXPECT_NEAR(f.ForwardGain, c.gainDbi, 0.02);
    EXPECT_NEAR(f.FrontBack, c.frontBackDb, 0.02);
  }
}

// The optimizer's worked two-element beam: 428 and 408 inches, spaced 60
// inches, element 2 fed.
TEST(EvaluateTrial, WorkedTwoElementBeam) {
  TrialWorkspace w;
  const TrialFigures f = EvaluateTrial(UniformDesign({214, 204}, {60}), 14.0F, Tables(), w);
  EXPECT_NEAR(f.ForwardGain, 6.06F, 0.02);
  EXPECT_NEAR(f.FrontBack, 10.91F, 0.02);
}

// A director 2 percent longer moves both figures; the fed element's length
// moves neither, to the last bit.
TEST(EvaluateTrial, OnlyParasiticLengthsMatter) {
  const PatternTables tables = Tables();
  TrialWorkspace w;
  OptimizerDesign d = ThreeElementBeam();
  const TrialFigures base = EvaluateTrial(d, 14.0F, tables, w);

  d.Seg(3, 1).SegLen = 194.0F * 1.02F;
  const TrialFigures director = EvaluateTrial(d, 14.0F, tables, w);
  EXPECT_GT(std::fabs(director.ForwardGain - base.ForwardGain), 0.1F);
  EXPECT_GT(std::fabs(director.FrontBack - base.FrontBack), 1.0F);

  d = ThreeElementBeam();
  d.Seg(2, 1).SegLen = 204.0F * 1.02F;
  const TrialFigures fed = EvaluateTrial(d, 14.0F, tables, w);
  EXPECT_EQ(fed.ForwardGain, base.ForwardGain);
  EXPECT_EQ(fed.FrontBack, base.FrontBack);
}

// A stub reflector a fifth of an inch long has a reactance of about a
// megohm; its current falls below the cleaning threshold and comes out
// exactly 0, which shows as 0 dBi and 0 dB.
TEST(EvaluateTrial, ZeroCurrentGivesZeroFigures) {
  TrialWorkspace w;
  const OptimizerDesign d = UniformDesign({0.1F, 204, 194}, {96, 96});
  const TrialFigures f = EvaluateTrial(d, 14.0F, Tables(), w);
  EXPECT_EQ(w.TrialCur(1), Complex(0.0F));
  EXPECT_NE(w.TrialCur(2), Complex(0.0F));
  EXPECT_EQ(f.ForwardGain, 0.0F);
  EXPECT_EQ(f.FrontBack, 0.0F);
}

// With all 35 elements the model stays finite and the yagi still beams.
TEST(EvaluateTrial, FullCapacityDesign) {
  OptimizerDesign d = UniformDesign({214, 204}, {96});
  d.Numel = kOptimizerCapacity;
  for (int k = 3; k <= d.Numel; ++k) {
    d.MaxSeg(k) = 1;
    d.Seg(k, 1) = {1.0F, 194.0F - 0.5F * static_cast<float>(k - 3)};
    d.ElSpace(k - 1) = 96.0F;
  }
  TrialWorkspace w;
  const TrialFigures f = EvaluateTrial(d, 14.174F, Tables(), w);
  EXPECT_EQ(w.PivotRows, kOptimizerCapacity);
  EXPECT_TRUE(std::isfinite(f.ForwardGain));
  EXPECT_GT(f.ForwardGain, 10.0F);
}

// What the optimizer asks of every design it tabulates, loaded or a trial
// step: a table of designs it must refuse, each with the refusal that names
// why, and the worked beam, whose figures are those of EvaluateTrial.
TEST(ScreenAndEvaluate, RefusesWhatHasNoFigures) {
  const PatternTables tables = Tables();
  const TableFrequencies band = {14.0F, 14.174F, 14.35F};
  struct Case {
    const char* what;
    OptimizerDesign design;
    std::optional<Refusal> refusal;
  };
  const Refusal notFinite{.Kind = RefusalKind::TrialFiguresNotFinite};
  const Case table[] = {
      {"the worked beam", ThreeElementBeam(), std::nullopt},
      // Far apart, the closed-form coupling's rational terms overflow.
      {"a spacing of 1e18 inches", UniformDesign({214, 204, 194}, {96, 1e18F}), notFinite},
      {"a spacing of 1e8 inches", UniformDesign({214, 204, 194}, {1e8F, 96}), notFinite},
      {"tubes that cross", UniformDesign({214, 204, 194}, {96, 0.0001F}),
       Refusal{.Kind = RefusalKind::TubesTouch, .Element = 2, .Other = 3}},
      {"tubing too thick for the band", UniformDesign({214, 204, 194}, {960, 960}, 300.0F),
       Refusal{.Kind = RefusalKind::TrialTubingTooThick}},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.what);
    TrialWorkspace w;
    TableFigures figures{};
    figures.fill({1.0F, 1.0F});
    EXPECT_EQ(ScreenAndEvaluate(c.design, band, tables, w, figures), c.refusal);
    for (std::size_t f = 0; f < band.size(); ++f) {
      if (c.refusal) {
        // Nothing is left to show.
        EXPECT_EQ(figures[f].ForwardGain, 0.0F);
        EXPECT_EQ(figures[f].FrontBack, 0.0F);
      } else {
        TrialWorkspace alone;
        const TrialFigures expected = EvaluateTrial(c.design, band[f], tables, alone);
        EXPECT_EQ(figures[f].ForwardGain, expected.ForwardGain);
        EXPECT_EQ(figures[f].FrontBack, expected.FrontBack);
      }
    }
  }
}

TEST(CheckFigures, OnlyFiniteNumbersPass) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(CheckFigures({7.34F, 23.0F}), std::nullopt);
  EXPECT_EQ(CheckFigures({0.0F, kFrontBackCapDb}), std::nullopt);
  for (const TrialFigures f : {TrialFigures{nan, 1.0F}, TrialFigures{1.0F, nan},
                               TrialFigures{inf, 1.0F}, TrialFigures{1.0F, -inf}}) {
    EXPECT_EQ(CheckFigures(f), Refusal{.Kind = RefusalKind::TrialFiguresNotFinite});
  }
}

}  // namespace
}  // namespace yagi
