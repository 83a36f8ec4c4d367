// The solution of the model: the worked single- and two-element results,
// the half-wave guard at its tolerance and the other refusals, the geometry
// tables, the elimination on systems with known answers, and the whole
// sequence on a realistic beam against the plain 32-bit evaluation.
#include "hallen/analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "hallen/reference_model.h"
#include "hallen/refusal_printing.h"
#include "hallen/test_designs.h"

namespace yagi {
namespace {

using Complex = std::complex<float>;
using K = RefusalKind;

// A refusal that names element `element` and nothing else.
Refusal On(K kind, int element) { return Refusal{.Kind = kind, .Element = element}; }

bool Near(float a, float b, float tol) { return std::fabs(a - b) <= tol; }

std::unique_ptr<AnalysisWork> NewWork() { return std::make_unique<AnalysisWork>(); }

// A geometry set directly in wavelengths: half-lengths, the equivalent
// radius, spacings from each element to the next, and the driven element.
void SetGeometry(AnalysisWork& w, const std::vector<float>& h, float radius,
                 const std::vector<float>& spacing, int driven) {
  const int n = static_cast<int>(h.size());
  for (int i = 1; i <= n; ++i) {
    w.HalfLen(i) = h[static_cast<std::size_t>(i - 1)];
    w.Dist(i, i) = radius;
    w.Vexc(i) = Complex(i == driven ? 1.0F : 0.0F, 0.0F);
  }
  for (int i = 1; i <= n; ++i) {
    float x = 0.0F;
    for (int j = i + 1; j <= n; ++j) {
      x += spacing[static_cast<std::size_t>(j - 2)];
      w.Dist(i, j) = w.Dist(j, i) = x;
    }
  }
}

Complex FeedImpedance(const AnalysisWork& w, int n, int driven) {
  return w.Vexc(driven) / CentreCurrent(w, n, driven);
}

// The two-shape model's worked examples: one element of radius 0.001
// wavelength fed at its centre, and a parasitic element 0.15 wavelength
// behind a driven one. Their feed impedances were worked out to 0.1 ohm, so
// each must lie within 0.05 ohm.
TEST(SolveCurrents, WorkedFeedImpedances) {
  struct Case {
    const char* name;
    std::vector<float> h;
    std::vector<float> spacing;
    int driven;
    Complex want;
  };
  const Case cases[] = {
      {"one element, h = 0.23", {0.23F}, {}, 1, {63.9F, -32.4F}},
      {"one element, h = 0.24", {0.24F}, {}, 1, {73.3F, 4.1F}},
      {"one element, h = 0.26", {0.26F}, {}, 1, {96.4F, 79.5F}},
      {"parasitic 0.255 and driven 0.24, 0.15 apart", {0.255F, 0.24F}, {0.15F}, 2, {51.3F, 38.9F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = NewWork();
    SetGeometry(*w, c.h, 0.001F, c.spacing, c.driven);
    const int n = static_cast<int>(c.h.size());
    ASSERT_FALSE(SolveCurrents(n, 30, 100, *w).has_value());
    const Complex z = FeedImpedance(*w, n, c.driven);
    EXPECT_PRED3(Near, z.real(), c.want.real(), 0.05F);
    EXPECT_PRED3(Near, z.imag(), c.want.imag(), 0.05F);
  }
}

// The shape coefficients of the model's worked single element, worked out
// to five decimals (the centre current to six), and the centre current they
// make.
TEST(SolveCurrents, WorkedSingleElementCurrents) {
  auto w = NewWork();
  SetGeometry(*w, {0.24F}, 0.001F, {}, 1);
  ASSERT_FALSE(SolveCurrents(1, 30, 100, *w).has_value());
  EXPECT_PRED3(Near, w->Cur(1).real(), -0.01420F, 0.5e-5F);
  // The exact value (0.0375147 in a 64-bit evaluation of the same model)
  // lies 4.7e-6 from the five-decimal figure, leaving half a unit no room
  // for 32-bit rounding: one unit of the last decimal here.
  EXPECT_PRED3(Near, w->Cur(1).imag(), 0.03751F, 1.0e-5F);
  EXPECT_PRED3(Near, w->Cur(2).real(), 0.02964F, 0.5e-5F);
  EXPECT_PRED3(Near, w->Cur(2).imag(), -0.04075F, 0.5e-5F);
  const Complex centre = CentreCurrent(*w, 1, 1);
  EXPECT_PRED3(Near, centre.real(), 0.013608F, 0.5e-6F);
  EXPECT_PRED3(Near, centre.imag(), -0.000754F, 0.5e-6F);
  // A 2 x 2 system: nothing outside it is written.
  for (int r = 1; r <= kMaxUnknowns; ++r) {
    for (int c = 1; c <= kMaxUnknowns; ++c) {
      if (r > 2 || c > 2) {
        ASSERT_EQ(w->ZMat(r, c), Complex(0.0F, 0.0F)) << r << "," << c;
      }
    }
  }
  for (int r = 3; r <= kMaxUnknowns; ++r) EXPECT_EQ(w->Cur(r), Complex(0.0F, 0.0F));
}

// The parasitic element has no source at its centre, the driven one 1 volt;
// the right-hand side is the drive times j/60 times sin k(h - z_m), and the
// solved currents satisfy the system as it was assembled. That the assembly
// itself is right shows in the worked feed impedance of the same pair above.
TEST(SolveCurrents, SolvedCurrentsSatisfyTheAssembledSystem) {
  auto w = NewWork();
  SetGeometry(*w, {0.255F, 0.24F}, 0.001F, {0.15F}, 2);
  ASSERT_FALSE(SolveCurrents(2, 30, 100, *w).has_value());
  const int n = 2;
  // Residual far below the right-hand side's size (1/60 times a sine).
  const float sx = std::sin(6.2831855F * 0.24F), shx = std::sin(3.1415927F * 0.24F);
  const Complex rhs[4] = {{0, 0}, {0, sx * 0.016666668F}, {0, 0}, {0, shx * 0.016666668F}};
  for (int r = 1; r <= 2 * n; ++r) {
    std::complex<double> sum = 0;
    for (int c = 1; c <= 2 * n; ++c) {
      sum += std::complex<double>(w->ZMat(r, c)) * std::complex<double>(w->Cur(c));
    }
    EXPECT_LE(std::abs(sum - std::complex<double>(rhs[r - 1])), 1e-8) << "row " << r;
  }
}

// Two equal elements see each other alike: exchanging them, each with both
// of its current shapes, leaves the assembled system as it is. Every
// coupling is written, finite and not zero.
TEST(SolveCurrents, EqualElementsGiveASystemUnchangedByTheirExchange) {
  auto w = NewWork();
  SetGeometry(*w, {0.24F, 0.24F}, 0.001F, {0.15F}, 1);
  ASSERT_FALSE(SolveCurrents(2, 30, 100, *w).has_value());
  // Unknowns 1 and 2 are the sine shapes of elements 1 and 2, 3 and 4 their
  // cosine shapes.
  const int exchanged[5] = {0, 2, 1, 4, 3};
  for (int r = 1; r <= 4; ++r) {
    for (int c = 1; c <= 4; ++c) {
      SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
      const Complex z = w->ZMat(r, c);
      EXPECT_TRUE(std::isfinite(z.real()) && std::isfinite(z.imag()));
      EXPECT_NE(z, Complex(0.0F, 0.0F));
      EXPECT_EQ(z, w->ZMat(exchanged[r], exchanged[c]));
    }
  }
}

// Gauss-Jordan without pivoting on small systems with known answers, and
// the refusal of a zero or non-finite pivot.
TEST(EliminateCurrents, KnownSystemsAndSingularOnes) {
  using Row = std::vector<Complex>;
  struct Case {
    const char* name;
    std::vector<Row> a;
    Row x;  // the answer; the right-hand side is a x
    bool solvable;
  };
  const Case cases[] = {
      {"diagonal", {{{2, 0}, {0, 0}}, {{0, 0}, {0, 4}}}, {{1, 1}, {-2, 0.5F}}, true},
      {"full complex 3 x 3",
       {{{4, 1}, {1, -1}, {0.5F, 0}}, {{1, 2}, {3, 0}, {-1, 1}}, {{0, 1}, {2, 2}, {5, -1}}},
       {{1, -1}, {0.25F, 2}, {-3, 0.5F}},
       true},
      {"zero first pivot", {{{0, 0}, {1, 0}}, {{1, 0}, {1, 0}}}, {{1, 0}, {1, 0}}, false},
      {"second pivot cancels to 0", {{{1, 0}, {2, 0}}, {{2, 0}, {4, 0}}}, {{1, 0}, {1, 0}}, false},
      {"not a number", {{{1, 0}, {std::nanf(""), 0}}, {{0, 0}, {1, 0}}}, {{1, 0}, {1, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = NewWork();
    const int m = static_cast<int>(c.a.size());
    for (int r = 1; r <= m; ++r) {
      Complex b(0, 0);
      for (int k = 1; k <= m; ++k) {
        w->ZMat(r, k) = c.a[r - 1][k - 1];
        b += c.a[r - 1][k - 1] * c.x[k - 1];
      }
      w->Cur(r) = b;
    }
    const std::optional<Refusal> refusal = EliminateCurrents(m, *w);
    if (!c.solvable) {
      EXPECT_EQ(refusal, Refusal{.Kind = K::CurrentsNotSolvable});
      continue;
    }
    ASSERT_FALSE(refusal.has_value());
    for (int k = 1; k <= m; ++k) {
      EXPECT_LE(std::abs(w->Cur(k) - c.x[k - 1]), 1e-6F * (1 + std::abs(c.x[k - 1]))) << k;
      for (int r = 1; r <= m; ++r) EXPECT_EQ(w->ZMat(r, k), c.a[r - 1][k - 1]);
    }
  }
}

// |HalfLen - 0.25| <= 0.00005 (in 64 bits) is refused, the lowest-numbered
// offender named; the zeros of the determinant at 0.75 and 1 wavelength and
// a vanishing half-length are refused the same way.
TEST(HalfLengthGuard, RefusesNearZerosOfTheDeterminant) {
  const float justInside = std::nextafter(static_cast<float>(0.25 + 0.00005), 0.0F);
  const float justOutside = static_cast<float>(0.25 + 0.00005);
  ASSERT_LE(static_cast<double>(justInside) - 0.25, 0.00005);
  ASSERT_GT(static_cast<double>(justOutside) - 0.25, 0.00005);
  struct Case {
    const char* name;
    std::vector<float> h;
    std::optional<Refusal> refusal;  // std::nullopt: accepted
  };
  auto halfWave = [](int element) { return On(K::HalfWaveElement, element); };
  // The zero named by its full length in half wavelengths: 3 for 1.5.
  auto zero = [](int element, long halfWaves) {
    return Refusal{.Kind = K::NearDeterminantZero, .Element = element, .HalfWaves = halfWaves};
  };
  const Case cases[] = {
      {"0.00004 above a quarter wave", {0.2F, 0.25004F}, halfWave(2)},
      {"0.00004 below", {0.24996F}, halfWave(1)},
      {"0.00006 above is solved", {0.25006F, 0.2F}, std::nullopt},
      {"0.00006 below is solved", {0.24994F}, std::nullopt},
      {"last float within the tolerance", {justInside}, halfWave(1)},
      {"first float beyond it", {justOutside}, std::nullopt},
      {"exactly a quarter wave", {0.25F}, halfWave(1)},
      {"two offenders: the first named", {0.2F, 0.23F, 0.25002F, 0.2F, 0.24999F}, halfWave(3)},
      {"the half wave before any other zero", {0.75F, 0.25F}, halfWave(2)},
      {"element 12 named",
       {0.2F, 0.2F, 0.2F, 0.2F, 0.2F, 0.2F, 0.2F, 0.2F, 0.2F, 0.2F, 0.2F, 0.25F},
       halfWave(12)},
      {"three quarters", {0.2F, 0.75004F}, zero(2, 3)},
      {"three quarters, 0.00006 off", {0.74994F}, std::nullopt},
      {"one wavelength", {0.99996F}, zero(1, 4)},
      {"five quarters", {1.25F}, zero(1, 5)},
      {"half a wavelength is no zero", {0.5F}, std::nullopt},
      {"practically no length", {0.00005F}, On(K::TooShortForFrequency, 1)},
      {"short but long enough", {0.00006F}, std::nullopt},
      {"infinite", {std::numeric_limits<float>::infinity()}, On(K::TooLongForFrequency, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<float, kMaxElements> h{};
    for (std::size_t i = 0; i < c.h.size(); ++i) h[i] = c.h[i];
    EXPECT_EQ(HalfLengthGuard(static_cast<int>(c.h.size()), h), c.refusal);
  }
}

// Solved just outside the tolerance, the currents are finite; the worked
// guard values hold through the solution too.
TEST(HalfLengthGuard, SolvedJustOutsideTheTolerance) {
  for (float h : {0.25006F, 0.24994F}) {
    auto w = NewWork();
    SetGeometry(*w, {h}, 0.001F, {}, 1);
    ASSERT_FALSE(HalfLengthGuard(1, w->HalfLenTable()).has_value());
    ASSERT_FALSE(SolveCurrents(1, 30, 100, *w).has_value());
    const Complex z = FeedImpedance(*w, 1, 1);
    EXPECT_TRUE(std::isfinite(z.real()) && std::isfinite(z.imag()));
  }
}

TEST(PrepareGeometry, TablesInWavelengths) {
  YagiDesign d = testing_designs::ThreeElement20m();
  d.Numel = 4;
  d.Driven = 2;
  testing_designs::SetElement(d, 4, {{0.75F, 200.0F}});
  d.ElSpace(3) = 120.0F;
  auto w = NewWork();
  w->StdDia = 0.9F;
  for (int i = 1; i <= kMaxElements; ++i) w->EquivLen(i) = 0.0F;
  w->EquivLen(1) = 200.0F;
  w->EquivLen(2) = 195.0F;
  w->EquivLen(3) = 190.0F;
  w->EquivLen(4) = 185.0F;
  for (int i = 1; i <= kMaxElements; ++i) w->Vexc(i) = Complex(5, 5);
  ASSERT_FALSE(PrepareGeometry(d, 14.2F, *w).has_value());
  const float wave = 11802.85F / 14.2F;
  EXPECT_EQ(w->WaveLen, wave);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(w->HalfLen(i), w->EquivLen(i) / wave);
    EXPECT_EQ(w->Dist(i, i), 0.9F / 2.0F / wave);
    EXPECT_EQ(w->Vexc(i), Complex(i == 2 ? 1.0F : 0.0F, 0.0F));
  }
  const float s1 = 96.0F / wave, s2 = 96.0F / wave, s3 = 120.0F / wave;
  EXPECT_EQ(w->Dist(1, 2), s1);
  EXPECT_EQ(w->Dist(1, 3), s1 + s2);
  EXPECT_EQ(w->Dist(1, 4), s1 + s2 + s3);
  EXPECT_EQ(w->Dist(2, 4), s2 + s3);
  for (int r = 1; r <= 4; ++r) {
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(w->Dist(r, c), w->Dist(c, r));
  }
  // Beyond the design nothing is written.
  EXPECT_EQ(w->Dist(1, 5), 0.0F);
  EXPECT_EQ(w->Vexc(5), Complex(5, 5));
}

// One element: the radius on the diagonal and no distance at all.
TEST(PrepareGeometry, OneElementHasNoDistances) {
  YagiDesign d;
  d.Numel = 1;
  d.Driven = 1;
  testing_designs::SetElement(d, 1, {{0.9F, 200.0F}});
  auto w = NewWork();
  for (auto& row : w->DistTable()) row.fill(-1.0F);
  w->StdDia = 0.9F;
  w->EquivLen(1) = 200.0F;
  ASSERT_FALSE(PrepareGeometry(d, 14.2F, *w).has_value());
  EXPECT_EQ(w->Dist(1, 1), 0.9F / 2.0F / (11802.85F / 14.2F));
  for (int r = 1; r <= kMaxElements; ++r) {
    for (int c = 1; c <= kMaxElements; ++c) {
      if (r != 1 || c != 1) {
        ASSERT_EQ(w->Dist(r, c), -1.0F) << r << "," << c;
      }
    }
  }
}

TEST(PrepareGeometry, RefusesWhatTheModelCannotTake) {
  struct Case {
    const char* name;
    void (*edit)(YagiDesign&, AnalysisWork&);
    Refusal refusal;
  };
  const Case cases[] = {
      {"driven element beyond the design", [](YagiDesign& d, AnalysisWork&) { d.Driven = 4; },
       Refusal{.Kind = K::DrivenOutsideDesign, .Element = 4, .Limit = 3}},
      {"driven element 0", [](YagiDesign& d, AnalysisWork&) { d.Driven = 0; },
       Refusal{.Kind = K::DrivenOutsideDesign, .Element = 0, .Limit = 3}},
      {"spacing 0", [](YagiDesign& d, AnalysisWork&) { d.ElSpace(2) = 0.0F; },
       Refusal{.Kind = K::SpacingNotPositive, .Element = 2, .Other = 3}},
      {"negative spacing", [](YagiDesign& d, AnalysisWork&) { d.ElSpace(1) = -10.0F; },
       Refusal{.Kind = K::SpacingNotPositive, .Element = 1, .Other = 2}},
      {"element a half wave long",
       [](YagiDesign&, AnalysisWork& w) { w.EquivLen(3) = 0.25F * w.WaveLen; },
       On(K::HalfWaveElement, 3)},
      {"a radius that vanishes in wavelengths", [](YagiDesign&, AnalysisWork& w) { w.StdDia = 0; },
       Refusal{.Kind = K::RadiusTooSmall}},
      // The 1.25-inch tubes at the boom: centres 1.25 inches apart touch.
      {"tubes a ten-thousandth of an inch apart",
       [](YagiDesign& d, AnalysisWork&) { d.ElSpace(1) = 0.0001F; },
       Refusal{.Kind = K::TubesTouch, .Element = 1, .Other = 2}},
      {"tubes that touch", [](YagiDesign& d, AnalysisWork&) { d.ElSpace(2) = 1.25F; },
       Refusal{.Kind = K::TubesTouch, .Element = 2, .Other = 3}},
      // A spacing that would vanish in wavelengths is far inside the tubes.
      {"the smallest positive spacing",
       [](YagiDesign& d, AnalysisWork&) {
         d.ElSpace(2) = std::numeric_limits<float>::denorm_min();
       },
       Refusal{.Kind = K::TubesTouch, .Element = 2, .Other = 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YagiDesign d = testing_designs::ThreeElement20m();
    auto w = NewWork();
    w->StdDia = 0.9F;
    w->WaveLen = 11802.85F / 14.2F;
    w->EquivLen(1) = 210.0F;
    w->EquivLen(2) = 200.0F;
    w->EquivLen(3) = 190.0F;
    c.edit(d, *w);
    EXPECT_EQ(PrepareGeometry(d, 14.2F, *w), c.refusal);
  }
}

// The whole sequence refuses with the message of the stage that cannot go
// on, and otherwise solves.
TEST(RunAnalysis, RefusalsAndSuccess) {
  struct Case {
    const char* name;
    void (*edit)(YagiDesign&);
    float freq;
    int mutualSteps, selfSteps;
    std::optional<Refusal> refusal;  // std::nullopt: solved
  };
  const Refusal badSteps{.Kind = K::StepsOutOfRange, .Limit = 200};
  const Case cases[] = {
      {"the 20 m beam", [](YagiDesign&) {}, 14.15F, 30, 100, std::nullopt},
      {"no tubes on element 2", [](YagiDesign& d) { d.MaxSeg(2) = 0; }, 14.15F, 30, 100,
       On(K::NoTubeSegments, 2)},
      {"zero length", [](YagiDesign& d) { d.Seg(1, 4).SegLen = 0.0F; }, 14.15F, 30, 100,
       On(K::SegmentLengthNotPositive, 1)},
      {"zero diameter", [](YagiDesign& d) { d.Seg(3, 2).SegDia = 0.0F; }, 14.15F, 30, 100,
       On(K::SegmentDiameterNotPositive, 3)},
      {"frequency 0", [](YagiDesign&) {}, 0.0F, 30, 100, Refusal{.Kind = K::FrequencyNotPositive}},
      {"negative frequency", [](YagiDesign&) {}, -7.0F, 30, 100,
       Refusal{.Kind = K::FrequencyNotPositive}},
      {"a frequency that makes an element tiny", [](YagiDesign&) {}, 0.001F, 30, 100,
       On(K::TooShortForFrequency, 1)},
      {"driven element beyond the design", [](YagiDesign& d) { d.Driven = 5; }, 14.15F, 30, 100,
       Refusal{.Kind = K::DrivenOutsideDesign, .Element = 5, .Limit = 3}},
      {"elements whose tubes cross", [](YagiDesign& d) { d.ElSpace(1) = 0.0001F; }, 14.15F, 30, 100,
       Refusal{.Kind = K::TubesTouch, .Element = 1, .Other = 2}},
      {"odd but usable step counts", [](YagiDesign&) {}, 14.15F, 31, 101, std::nullopt},
      {"no intervals", [](YagiDesign&) {}, 14.15F, 0, 100, badSteps},
      {"too many intervals", [](YagiDesign&) {}, 14.15F, 30, 201, badSteps},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YagiDesign d = testing_designs::ThreeElement20m();
    c.edit(d);
    auto w = NewWork();
    EXPECT_EQ(RunAnalysis(d, c.freq, c.mutualSteps, c.selfSteps, *w), c.refusal);
  }
}

// The half-wave warning through the whole sequence: a single uniform
// element whose length puts it 0.00004 wavelength from a quarter wave at
// the analysis frequency, and one 0.00006 away.
TEST(RunAnalysis, HalfWaveWarningNamesTheElement) {
  const float freq = 14.2F;
  const float wave = 11802.85F / freq;
  for (const auto& [offset, refused] : {std::pair{0.00004F, true}, std::pair{0.00006F, false}}) {
    YagiDesign d = testing_designs::ThreeElement20m();
    // Uniform element 3 (the standard diameter's element): EquivLen is its
    // length.
    testing_designs::SetElement(d, 3, {{0.9F, (0.25F + offset) * wave}});
    auto w = NewWork();
    std::ranges::fill(w->VexcTable(), Complex(7, 7));
    std::ranges::fill(w->CurTable(), Complex(8, 8));
    const std::optional<Refusal> refusal = RunAnalysis(d, freq, 30, 100, *w);
    SCOPED_TRACE(offset);
    ASSERT_NEAR(static_cast<double>(w->HalfLen(3)) - 0.25, offset, 2e-7);
    if (refused) {
      EXPECT_EQ(refusal, On(K::HalfWaveElement, 3));
      // Nothing is computed after the guard: the drive and the currents of
      // the last solved analysis stay.
      EXPECT_EQ(w->Vexc(2), Complex(7, 7));
      EXPECT_EQ(w->Cur(1), Complex(8, 8));
    } else {
      EXPECT_FALSE(refusal.has_value()) << *refusal;
    }
  }
}

// The whole analysis of the 20 m beam against the plain transcription
// assembled and eliminated in 32 bits. Near a quarter-wave half-length (the
// reflector at the top of the band) the two shape amplitudes of an element
// grow large and nearly cancel, and the plain 32-bit elimination loses a
// few digits of them; the currents that matter, at the element centres,
// and the feed impedance agree far inside what is displayed.
TEST(RunAnalysis, AgreesWithPlainEvaluationOnARealBeam) {
  const YagiDesign d = testing_designs::ThreeElement20m();
  for (float freq : {14.0F, 14.15F, 14.35F}) {
    SCOPED_TRACE(freq);
    auto w = NewWork();
    ASSERT_FALSE(RunAnalysis(d, freq, 30, 100, *w).has_value());
    const int n = d.Numel;
    std::vector<float> h(n);
    std::vector<std::vector<float>> dist(n, std::vector<float>(n));
    std::vector<Complex> vexc(n);
    for (int i = 0; i < n; ++i) {
      h[i] = w->HalfLen(i + 1);
      vexc[i] = w->Vexc(i + 1);
      for (int j = 0; j < n; ++j) dist[i][j] = w->Dist(i + 1, j + 1);
    }
    const std::vector<Complex> cur = reference::SolveCurrents(h, dist, vexc);
    auto plainCentre = [&](int i) {
      const float kh = 6.2831855F * h[i];
      return cur[i] * std::sin(kh) + cur[n + i] * (1 - std::cos(kh));
    };
    const float driven = std::abs(plainCentre(1));
    for (int i = 0; i < n; ++i) {
      EXPECT_LE(std::abs(CentreCurrent(*w, n, i + 1) - plainCentre(i)), 1e-4F * driven) << i;
    }
    const Complex zPlain = 1.0F / plainCentre(1);
    EXPECT_LE(std::abs(FeedImpedance(*w, n, 2) - zPlain), 0.002F);
  }
}

// A fixed work area: a second analysis of another design overwrites the
// first completely; the result does not depend on what was there before.
TEST(RunAnalysis, RepeatableInOneWorkArea) {
  const YagiDesign beam = testing_designs::ThreeElement20m();
  const YagiDesign longBeam = testing_designs::LongBeam(12, 14.15F);
  auto fresh = NewWork();
  ASSERT_FALSE(RunAnalysis(beam, 14.15F, 30, 100, *fresh).has_value());
  auto reused = NewWork();
  ASSERT_FALSE(RunAnalysis(longBeam, 14.15F, 30, 100, *reused).has_value());
  ASSERT_FALSE(RunAnalysis(beam, 14.15F, 30, 100, *reused).has_value());
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(fresh->Cur(r), reused->Cur(r)) << r;
}

}  // namespace
}  // namespace yagi
