// Coupling terms of two elements: the worked self and mutual terms, the
// asymmetry of source and observer, the zero-length source, and agreement of
// the batched evaluation with a plain one-sample-at-a-time transcription.
#include "hallen/pair_terms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

#include "hallen/analysis.h"
#include "hallen/reference_model.h"

namespace yagi {
namespace {

using Complex = std::complex<float>;

bool Near(float a, float b, float tol) { return std::fabs(a - b) <= tol; }

struct Terms {
  Complex zss, zsc, zcs, zcc;
};

void ExpectTerms(const PairTermsResult& got, const Terms& want, float tol, float zccRealTol) {
  const Complex g[4] = {got.Zss, got.Zsc, got.Zcs, got.Zcc};
  const Complex w[4] = {want.zss, want.zsc, want.zcs, want.zcc};
  const char* names[4] = {"Zss", "Zsc", "Zcs", "Zcc"};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(names[k]);
    EXPECT_PRED3(Near, g[k].real(), w[k].real(), k == 3 ? zccRealTol : tol);
    EXPECT_PRED3(Near, g[k].imag(), w[k].imag(), tol);
  }
}

// The coupling terms' worked self and mutual examples, worked out to four
// decimals: the computed term must round to them, so the tolerance is half
// a unit of the fourth decimal. The real part of the self term's Zcc
// evaluates to -0.56785, on the rounding edge of the worked -0.5679, and is
// held to 1.5e-4.
TEST(PairTerms, WorkedSelfAndMutualTerms) {
  struct Case {
    const char* name;
    float hi, hj, d;
    int steps;
    Terms want;
  };
  const Case cases[] = {
      {"self, h = 0.24, radius 0.001",
       0.24F,
       0.24F,
       0.001F,
       100,
       {{0.9036F, 0.0247F}, {-1.0472F, 1.1248F}, {0.4315F, 0.0237F}, {-0.5679F, 1.0835F}}},
      {"mutual, observer 0.24, source 0.255, 0.15 apart",
       0.24F,
       0.255F,
       0.15F,
       30,
       {{0.0721F, 0.0234F}, {0.0504F, 1.0159F}, {0.0760F, 0.0238F}, {0.0501F, 1.0345F}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectTerms(PairTerms(c.hi, c.hj, c.d, c.steps), c.want, 0.5e-4F, 1.5e-4F);
    // The plain transcription, in 32 and 64-bit sums, agrees to the same.
    ExpectTerms(reference::PairTerms<float>(c.hi, c.hj, c.d, c.steps), c.want, 0.5e-4F, 1.5e-4F);
    ExpectTerms(reference::PairTerms<double>(c.hi, c.hj, c.d, c.steps), c.want, 0.5e-4F, 1.5e-4F);
  }
}

// Source first, observer second: swapping them changes the terms unless the
// two elements are alike.
TEST(PairTerms, SourceAndObserverDoNotCommute) {
  const PairTermsResult ij = PairTerms(0.24F, 0.255F, 0.15F, 30);
  const PairTermsResult ji = PairTerms(0.255F, 0.24F, 0.15F, 30);
  EXPECT_GT(std::abs(ij.Zss - ji.Zss), 1e-3F);
  EXPECT_GT(std::abs(ij.Zcc - ji.Zcc), 1e-3F);
  const PairTermsResult a = PairTerms(0.245F, 0.245F, 0.2F, 30);
  const PairTermsResult b = PairTerms(0.245F, 0.245F, 0.2F, 30);
  EXPECT_EQ(a.Zss, b.Zss);
  EXPECT_EQ(a.Zcc, b.Zcc);
}

TEST(PairTerms, ZeroLengthSourceGivesNothing) {
  for (float hi : {0.2F, 0.24F, 0.3F}) {
    const PairTermsResult t = PairTerms(hi, 0.0F, 0.1F, 30);
    EXPECT_EQ(t.Zss, Complex(0.0F, 0.0F));
    EXPECT_EQ(t.Zsc, Complex(0.0F, 0.0F));
    EXPECT_EQ(t.Zcs, Complex(0.0F, 0.0F));
    EXPECT_EQ(t.Zcc, Complex(0.0F, 0.0F));
  }
}

// The index form takes the observer's and source's half-lengths and the
// distance with the source first, and 100 intervals for an element with
// itself, 30 for two elements, whatever their sizes.
TEST(PairTerms, IndexFormPicksDistanceAndStepCount) {
  auto w = std::make_unique<AnalysisWork>();
  w->HalfLen(1) = 0.255F;
  w->HalfLen(2) = 0.24F;
  w->Dist(1, 1) = w->Dist(2, 2) = 0.001F;
  w->Dist(1, 2) = 0.15F;
  w->Dist(2, 1) = 0.15F;
  auto same = [](const PairTermsResult& a, const PairTermsResult& b) {
    return a.Zss == b.Zss && a.Zsc == b.Zsc && a.Zcs == b.Zcs && a.Zcc == b.Zcc;
  };
  EXPECT_TRUE(same(PairTerms(1, 2, *w, 30, 100), PairTerms(0.24F, 0.255F, 0.15F, 30)));
  EXPECT_TRUE(same(PairTerms(2, 1, *w, 30, 100), PairTerms(0.255F, 0.24F, 0.15F, 30)));
  EXPECT_TRUE(same(PairTerms(2, 2, *w, 30, 100), PairTerms(0.24F, 0.24F, 0.001F, 100)));
  EXPECT_FALSE(same(PairTerms(2, 2, *w, 30, 100), PairTerms(0.24F, 0.24F, 0.001F, 30)));
  // A mutual pair very close together still uses the mutual count.
  w->Dist(1, 2) = w->Dist(2, 1) = 0.002F;
  EXPECT_TRUE(same(PairTerms(1, 2, *w, 30, 100), PairTerms(0.24F, 0.255F, 0.002F, 30)));
}

// The batched, lane-summed evaluation against the plain one with 64-bit
// running sums, over pairs a Yagi meets: self terms of thin and thick
// elements, near and far neighbours, short and long elements. The terms
// agree to a few float steps of their size.
TEST(PairTerms, AgreesWithPlainEvaluation) {
  struct Case {
    float hi, hj, d;
    int steps;
  };
  const Case cases[] = {
      {0.24F, 0.24F, 0.001F, 100}, {0.2F, 0.2F, 0.0002F, 100}, {0.27F, 0.27F, 0.004F, 100},
      {0.24F, 0.255F, 0.15F, 30},  {0.255F, 0.24F, 0.15F, 30}, {0.21F, 0.23F, 0.05F, 30},
      {0.22F, 0.215F, 12.0F, 30},  {0.22F, 0.25F, 0.9F, 30},   {0.6F, 0.4F, 0.3F, 30},
      {0.1F, 0.3F, 0.2F, 30},      {0.235F, 0.23F, 0.02F, 31}, {0.245F, 0.24F, 0.3F, 2},
      {0.24F, 0.26F, 1000.0F, 30},  // phases near the batch reduction's limit
      {0.24F, 0.26F, 2.5e5F, 30},   // far beyond it: the library takes over
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("hi " + std::to_string(c.hi) + " hj " + std::to_string(c.hj) + " d " +
                 std::to_string(c.d) + " n " + std::to_string(c.steps));
    const PairTermsResult got = PairTerms(c.hi, c.hj, c.d, c.steps);
    const PairTermsResult want = reference::PairTerms<double>(c.hi, c.hj, c.d, c.steps);
    const Complex g[4] = {got.Zss, got.Zsc, got.Zcs, got.Zcc};
    const Complex w[4] = {want.Zss, want.Zsc, want.Zcs, want.Zcc};
    float scale = 0.0F;
    for (const Complex& z : w) scale = std::max(scale, std::abs(z));
    for (int k = 0; k < 4; ++k) {
      EXPECT_LE(std::abs(g[k] - w[k]), 5e-6F * scale)
          << "term " << k << " got " << g[k] << " want " << w[k];
    }
  }
}

// Every Simpson weight: 1 at the ends, 4 in each panel's middle, 2 where two
// panels meet, and nothing in the padding; an odd count drops its last
// interval.
TEST(PairTerms, SourceSamplesCarrySimpsonWeights) {
  SourceSamples src;
  for (int steps : {30, 100, 7}) {
    SCOPED_TRACE(steps);
    PrepareSource(0.25F, steps, src);
    const int used = steps / 2 * 2 + 1;
    EXPECT_EQ(src.Count % kKernelLanes, 0);
    EXPECT_GE(src.Count, used);
    float total = 0.0F;
    for (int m = 0; m < src.Count; ++m) {
      const float want = m >= used                   ? 0.0F
                         : (m == 0 || m == used - 1) ? 1.0F
                                                     : (m % 2 == 1 ? 4.0F : 2.0F);
      EXPECT_EQ(src.Weight[m], want) << m;
      total += src.Weight[m];
    }
    // The weights of n intervals add up to 3n (the integral of 1 is h).
    EXPECT_EQ(total, 3.0F * static_cast<float>(used - 1));
    EXPECT_EQ(src.Delta, 0.25F / static_cast<float>(steps));
  }
}

// Det = 2 sin(x/2) cos x (1 - cos(x/2)) vanishes at the half-lengths the
// geometry screen refuses.
TEST(PairTerms, ObserverDeterminantZeros) {
  for (float h : {0.25F, 0.75F, 1.0F}) {
    EXPECT_LT(std::fabs(PrepareObserver(h).Det), 1e-5F) << h;
  }
  for (float h : {0.1F, 0.24F, 0.26F, 0.5F, 0.9F}) {
    const float x = 6.2831855F * h;
    const float closed = 2.0F * std::sin(x / 2) * std::cos(x) * (1.0F - std::cos(x / 2));
    EXPECT_PRED3(Near, PrepareObserver(h).Det, closed, 1e-6F) << h;
  }
}

}  // namespace
}  // namespace yagi
