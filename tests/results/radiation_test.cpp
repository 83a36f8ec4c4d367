// Pattern, gain, front-to-back ratio and feed impedance: the identities every
// design satisfies, the fields against a direct numerical integration of the
// element currents, power balance of a dipole, a physicist's checks on a
// real beam, and the refusals of results that would not be numbers.
#include "results/radiation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "hallen/refusal_printing.h"
#include "hallen/test_designs.h"

namespace yagi {
namespace {

using Complex = std::complex<float>;
constexpr double kPi = 3.14159265358979323846;

struct Analysed {
  std::unique_ptr<AnalysisWork> work = std::make_unique<AnalysisWork>();
  RadiationTables tables;
  int numel = 0;
  int driven = 0;
};

Analysed AnalyseDesign(const YagiDesign& d, float freq) {
  Analysed a;
  a.numel = d.Numel;
  a.driven = d.Driven;
  const auto refusal = RunAnalysis(d, freq, 30, 100, *a.work);
  EXPECT_FALSE(refusal.has_value()) << *refusal;
  const auto none = RadiationResults(*a.work, a.numel, a.driven, a.tables);
  EXPECT_FALSE(none.has_value()) << *none;
  return a;
}

// An element geometry set directly in wavelengths, solved.
Analysed AnalyseGeometry(const std::vector<float>& h, float radius, float spacing, int driven) {
  Analysed a;
  AnalysisWork& w = *a.work;
  a.numel = static_cast<int>(h.size());
  a.driven = driven;
  for (int i = 1; i <= a.numel; ++i) {
    w.HalfLen(i) = h[static_cast<std::size_t>(i - 1)];
    w.Dist(i, i) = radius;
    w.Vexc(i) = Complex(i == driven ? 1.0F : 0.0F, 0.0F);
    for (int j = i + 1; j <= a.numel; ++j) {
      w.Dist(i, j) = w.Dist(j, i) = spacing * static_cast<float>(j - i);
    }
  }
  EXPECT_FALSE(SolveCurrents(a.numel, 30, 100, w).has_value());
  EXPECT_FALSE(RadiationResults(w, a.numel, a.driven, a.tables).has_value());
  return a;
}

std::vector<Analysed> AssortedDesigns() {
  std::vector<Analysed> all;
  all.push_back(AnalyseGeometry({0.24F}, 0.001F, 0.0F, 1));
  all.push_back(AnalyseGeometry({0.255F, 0.24F}, 0.001F, 0.15F, 2));
  for (float f : {14.0F, 14.2F, 14.35F}) {
    all.push_back(AnalyseDesign(testing_designs::ThreeElement20m(), f));
  }
  all.push_back(AnalyseDesign(testing_designs::LongBeam(12, 144.2F), 144.2F));
  // Phases beyond the batched sine's range: the library evaluates them.
  all.push_back(AnalyseGeometry({0.24F, 0.245F}, 0.001F, 1400.0F, 1));
  return all;
}

// The identities of the tables, for every design.
TEST(RadiationResults, IdentitiesOfEveryDesign) {
  for (const Analysed& a : AssortedDesigns()) {
    SCOPED_TRACE(a.numel);
    const RadiationTables& r = a.tables;
    EXPECT_EQ(r.EPlaneDb[0], 0.0F);
    EXPECT_EQ(r.HPlaneDb[0], 0.0F);
    EXPECT_EQ(r.EField[0], r.HField[0]);
    // Along the elements the tiny field stands in: 120 dB below 1.
    EXPECT_EQ(r.EField[kAlongElementsJ - 1], 1e-6F);
    EXPECT_NEAR(r.EPlaneDb[kAlongElementsJ - 1], 20.0 * std::log10(r.EField[0]) + 120.0, 1e-4);
    // Both compare forward with the H-plane at 179 degrees.
    EXPECT_EQ(r.FrontBack, r.HPlaneDb[kPatternDirections - 1]);
    // The feed impedance is the drive over the centre current.
    const Complex centre = CentreCurrent(*a.work, a.numel, a.driven);
    EXPECT_EQ(r.FeedCur, centre);
    const Complex z = Complex(1.0F, 0.0F) / centre;
    EXPECT_EQ(r.FeedR, z.real());
    EXPECT_EQ(r.FeedX, z.imag());
    EXPECT_NEAR(r.ForwardGain,
                20.0 * std::log10(r.EField[0]) - 10.0 * std::log10(30.0 * centre.real()), 1e-4);
    for (int k = 0; k < kPatternDirections; ++k) {
      ASSERT_TRUE(std::isfinite(r.HField[k]) && std::isfinite(r.EField[k]) &&
                  std::isfinite(r.HPlaneDb[k]) && std::isfinite(r.EPlaneDb[k]))
          << "J = " << k + 1;
      EXPECT_NEAR(r.HPlaneDb[k], 20.0 * std::log10(r.HField[0] / double{r.HField[k]}), 1e-4);
    }
  }
}

// The far field computed independently: each element's current
// A sin k(h - |z|) + B (cos kz - cos kh) integrated numerically against
// exp(jkz cos theta), times sin theta, k/2 and 60, with the phase of the
// element's boom position. This checks the closed-form element factors, the
// direction of every table entry and the phase convention.
double DirectField(const AnalysisWork& w, int n, double posCos, double axisCos) {
  const double k = 2.0 * kPi;
  const double s = std::sqrt(1.0 - axisCos * axisCos);
  std::complex<double> total = 0.0;
  for (int i = 1; i <= n; ++i) {
    const double h = w.HalfLen(i);
    const std::complex<double> a = w.Cur(i), b = w.Cur(n + i);
    const int steps = 4000;
    const double dz = 2.0 * h / steps;
    std::complex<double> integral = 0.0;
    for (int m = 0; m <= steps; ++m) {
      const double z = -h + m * dz;
      const double weight = (m == 0 || m == steps) ? 1.0 : (m % 2 == 1 ? 4.0 : 2.0);
      const std::complex<double> current =
          a * std::sin(k * (h - std::fabs(z))) + b * (std::cos(k * z) - std::cos(k * h));
      integral += weight * current * std::polar(1.0, k * z * axisCos);
    }
    integral *= dz / 3.0;
    const double x = i == 1 ? 0.0 : w.Dist(1, i);
    total += integral * std::polar(1.0, k * x * posCos);
  }
  return 60.0 * (k / 2.0) * s * std::abs(total);
}

// The tolerance: float rounding of the terms, plus that of the 32-bit phase
// 2 pi x cos(phi), which grows with the boom length x.
TEST(RadiationResults, FieldsMatchDirectIntegrationOfTheCurrents) {
  for (const Analysed& a : AssortedDesigns()) {
    SCOPED_TRACE(a.numel);
    const RadiationTables& r = a.tables;
    const double boom = a.numel > 1 ? a.work->Dist(1, a.numel) : 0.0;
    const double tol = (2e-4 + 2.0 * kPi * boom * 1.2e-7) * r.HField[0];
    for (int j = 1; j <= kPatternDirections; j += 7) {
      const double phi = (j - 1) * kPi / 180.0;
      const double h = DirectField(*a.work, a.numel, std::cos(phi), 0.0);
      EXPECT_NEAR(r.HField[j - 1], h, tol) << "H, J = " << j;
      if (j == 1 || j == kAlongElementsJ) continue;
      const double theta = (90.0 - (j - 1)) * kPi / 180.0;
      const double e = DirectField(*a.work, a.numel, std::sin(theta), std::cos(theta));
      EXPECT_NEAR(r.EField[j - 1], e, tol) << "E, J = " << j;
    }
  }
}

// One element: the H-plane is a circle, the E-plane the dipole's figure
// eight, symmetric about the broadside direction and falling towards the
// direction along the element. Near the element axis the 32-bit element
// factor is a difference of nearly equal cosines, so the mirrored
// directions agree to 1e-3 dB there, not to the last bit.
TEST(RadiationResults, SingleElement) {
  const Analysed a = AnalyseGeometry({0.24F}, 0.001F, 0.0F, 1);
  const RadiationTables& r = a.tables;
  for (int k = 0; k < kPatternDirections; ++k) EXPECT_EQ(r.HPlaneDb[k], 0.0F) << k;
  EXPECT_EQ(r.FrontBack, 0.0F);
  for (int j = 2; j <= kAlongElementsJ; ++j) {
    EXPECT_GT(r.EPlaneDb[j - 1], r.EPlaneDb[j - 2]) << "J = " << j;
  }
  for (int j = 2; j < kAlongElementsJ; ++j) {
    EXPECT_NEAR(r.EPlaneDb[j - 1], r.EPlaneDb[182 - j - 1], j < 60 ? 1e-5 : 1e-3) << "J = " << j;
  }
}

// Power balance: the gain, from the input power at the feed, agrees with
// the directivity of the computed pattern (the E-plane cut of a single
// element is its whole pattern, by symmetry about the element axis). The
// two-shape current satisfies the integral equation only at the match
// points, so the two differ by a few hundredths of a dB; a thin half-wave
// dipole gives about 2.15 dBi.
TEST(RadiationResults, DipoleGainBalancesItsRadiatedPower) {
  for (float h : {0.2F, 0.23F, 0.24F, 0.26F, 0.3F}) {
    for (float radius : {0.001F, 0.0001F}) {
      SCOPED_TRACE(std::to_string(h) + " " + std::to_string(radius));
      const Analysed a = AnalyseGeometry({h}, radius, 0.0F, 1);
      const RadiationTables& r = a.tables;
      double sum = 0.0;  // integral of E^2 sin(theta) over theta from 0 to pi/2
      for (int j = 1; j <= kAlongElementsJ; ++j) {
        const double theta = (90.0 - (j - 1)) * kPi / 180.0;
        const double e = j == kAlongElementsJ ? 0.0 : r.EField[j - 1];
        sum += (j == 1 || j == kAlongElementsJ ? 0.5 : 1.0) * e * e * std::sin(theta);
      }
      const double radiated = 2.0 * 2.0 * kPi * sum * kPi / 180.0;
      const double directivityDb =
          10.0 * std::log10(4.0 * kPi * double{r.EField[0]} * r.EField[0] / radiated);
      EXPECT_NEAR(r.ForwardGain, directivityDb, 0.06);
    }
  }
  const Analysed halfWave = AnalyseGeometry({0.245F}, 0.0001F, 0.0F, 1);
  EXPECT_NEAR(halfWave.tables.ForwardGain, 2.15, 0.05);
}

// A physicist's look at a real three-element beam across the band: the
// main lobe points forward in both planes, the back is well down, the gain
// of three elements on a quarter-wave boom lies between 7 and 9 dBi, the
// feed resistance is that of a Yagi (well below a dipole's).
TEST(RadiationResults, ThreeElementBeamPointsForward) {
  for (float f : {14.0F, 14.1F, 14.2F, 14.35F}) {
    SCOPED_TRACE(f);
    const Analysed a = AnalyseDesign(testing_designs::ThreeElement20m(), f);
    const RadiationTables& r = a.tables;
    for (int k = 0; k < kPatternDirections; ++k) {
      EXPECT_GE(r.HPlaneDb[k], 0.0F) << "J = " << k + 1;
      EXPECT_GE(r.EPlaneDb[k], 0.0F) << "J = " << k + 1;
    }
    EXPECT_GT(r.ForwardGain, 7.0F);
    EXPECT_LT(r.ForwardGain, 9.0F);
    EXPECT_GT(r.FrontBack, 15.0F);
    EXPECT_GT(r.FeedR, 15.0F);
    EXPECT_LT(r.FeedR, 50.0F);
    EXPECT_LT(std::fabs(r.FeedX), 30.0F);
  }
}

// A long beam has more gain than a short one, and it grows with length.
TEST(RadiationResults, GainGrowsWithBoomLength) {
  float previous = 0.0F;
  for (int n : {3, 6, 12, 24}) {
    SCOPED_TRACE(n);
    const Analysed a = AnalyseDesign(testing_designs::LongBeam(n, 50.1F), 50.1F);
    EXPECT_GT(a.tables.ForwardGain, previous + 0.5F);
    previous = a.tables.ForwardGain;
  }
  EXPECT_GT(previous, 14.0F);
  EXPECT_LT(previous, 20.0F);
}

// Currents set by hand for the cases no physical solution produces.
TEST(RadiationResults, RefusesWhatWouldNotBeANumber) {
  struct Case {
    const char* name;
    Complex a, b;  // the shape amplitudes of the single element, h = 0.24
    std::optional<RefusalKind> refusal;
  };
  const RefusalKind noFeedR = RefusalKind::FeedResistanceNotPositive;
  const RefusalKind noPattern = RefusalKind::PatternNotComputable;
  const float kh = 6.2831855F * 0.24F;
  const float f1 = 1.0F - std::cos(kh);
  const float f2 = std::sin(kh) - kh * std::cos(kh);
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"no current at all", {0, 0}, {0, 0}, noFeedR},
      {"negative feed resistance", {-0.01F, 0.0F}, {0, 0}, noFeedR},
      {"purely reactive feed", {0.0F, 0.02F}, {0.0F, 0.01F}, noFeedR},
      {"current not a number", {std::nanf(""), 0}, {0, 0}, noPattern},
      {"infinite current", {inf, 0}, {0, 0}, noPattern},
      {"field beyond the largest float", {3e37F, 0}, {0, 0}, noPattern},
      {"sound", {f2, 0}, {-0.5F * f1, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = std::make_unique<AnalysisWork>();
    w->HalfLen(1) = 0.24F;
    w->Dist(1, 1) = 0.001F;
    w->Vexc(1) = Complex(1, 0);
    w->Cur(1) = c.a;
    w->Cur(2) = c.b;
    RadiationTables r;
    r.ForwardGain = 123.0F;
    r.HPlaneDb.fill(-5.0F);
    const std::optional<Refusal> refusal = RadiationResults(*w, 1, 1, r);
    if (!c.refusal) {
      EXPECT_FALSE(refusal.has_value()) << *refusal;
      continue;
    }
    EXPECT_EQ(refusal, Refusal{.Kind = *c.refusal});
    // A refusal leaves the last results as they were.
    EXPECT_EQ(r.ForwardGain, 123.0F);
    EXPECT_EQ(r.HPlaneDb[7], -5.0F);
  }
  auto w = std::make_unique<AnalysisWork>();
  RadiationTables r;
  EXPECT_EQ(RadiationResults(*w, 0, 1, r), Refusal{.Kind = noPattern});
  EXPECT_EQ(RadiationResults(*w, 2, 3, r), Refusal{.Kind = noPattern});
}

// A field of exactly 0: amplitudes A = F2, B = -F1 cancel in every broadside
// direction to the last bit, while the feed current F2 sin kh - F1^2 stays
// positive. The H-plane is raised to the tiny field and stays finite.
TEST(RadiationResults, ExactlyCancellingFieldIsRaisedToTheTinyField) {
  auto w = std::make_unique<AnalysisWork>();
  const float h = 0.24F;
  const float kh = 6.2831855F * h;
  const float f1 = 1.0F - std::cos(kh);
  const float f2 = std::sin(kh) - kh * std::cos(kh);
  w->HalfLen(1) = h;
  w->Dist(1, 1) = 0.001F;
  w->Vexc(1) = Complex(1, 0);
  w->Cur(1) = Complex(f2, 0.0F);
  w->Cur(2) = Complex(-f1, 0.0F);
  ASSERT_EQ(f2 * f1 + -f1 * f2, 0.0F);
  RadiationTables r;
  ASSERT_FALSE(RadiationResults(*w, 1, 1, r).has_value());
  for (int k = 0; k < kPatternDirections; ++k) {
    EXPECT_EQ(r.HField[k], 1e-6F);
    EXPECT_EQ(r.HPlaneDb[k], 0.0F);
    EXPECT_TRUE(std::isfinite(r.EPlaneDb[k]));
  }
  EXPECT_EQ(r.FrontBack, 0.0F);
  EXPECT_TRUE(std::isfinite(r.ForwardGain));
}

}  // namespace
}  // namespace yagi
