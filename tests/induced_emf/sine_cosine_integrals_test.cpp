// Si and Ci against the handbook values the model was worked with, and
// against an independent double-precision evaluation over the whole range
// the mutual impedances use.
#include "induced_emf/sine_cosine_integrals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace yagi {
namespace {

// Reference Si and Ci by their power series in double precision, summed to
// convergence. Below x = 20 the largest term is under 1e8, so cancellation
// costs less than 1e-8: far below the single-precision errors under test.
double SeriesSi(double x) {
  double term = x;  // (-1)^n x^(2n+1) / (2n+1)!
  double sum = 0.0;
  for (int n = 0; n < 200; ++n) {
    sum += term / (2 * n + 1);
    term *= -x * x / ((2.0 * n + 2) * (2.0 * n + 3));
  }
  return sum;
}

double SeriesCi(double x) {
  double term = -x * x / 2.0;  // (-1)^n x^(2n) / (2n)!
  double sum = 0.5772156649015329 + std::log(x);
  for (int n = 1; n < 200; ++n) {
    sum += term / (2 * n);
    term *= -x * x / ((2.0 * n + 1) * (2.0 * n + 2));
  }
  return sum;
}

struct HandbookValue {
  float x;
  double si;
  double ci;
};

// Tabulated values of Si and Ci at four decimals, the ones the optimizer's
// mutual impedances were worked out with: the rounding of the values
// themselves (5e-5) plus the series' stopping rule below 1 (terms up to 5e-5
// dropped).
TEST(SineCosineIntegrals, HandbookValuesToFourDecimals) {
  const HandbookValue table[] = {
      {0.5F, 0.4931, -0.1778},
      {1.0F, 0.9461, 0.3374},
      {2.0F, 1.6054, 0.4230},
  };
  for (const HandbookValue& v : table) {
    SCOPED_TRACE(v.x);
    EXPECT_NEAR(SineIntegral(v.x), v.si, 1e-4);
    EXPECT_NEAR(CosineIntegral(v.x), v.ci, 1e-4);
  }
}

// From 1 on the rational forms are good to 5e-7 in f and 3e-7 in g; in
// single precision the sums of order 1.6 carry a few units of 1e-7 more.
// A wrong coefficient shows here by orders of magnitude more.
TEST(SineCosineIntegrals, RationalFormsMatchReferenceFromOneToTwenty) {
  for (int i = 0; i <= 380; ++i) {
    const float x = 1.0F + 0.05F * static_cast<float>(i);
    SCOPED_TRACE(x);
    EXPECT_NEAR(SineIntegral(x), SeriesSi(x), 2e-6);
    EXPECT_NEAR(CosineIntegral(x), SeriesCi(x), 2e-6);
  }
}

// The auxiliary functions themselves, by their definitions in Si and Ci.
TEST(SineCosineIntegrals, AuxiliaryFunctionsMatchTheirDefinitions) {
  const double halfPi = 1.5707963267948966;
  for (const float x : {1.0F, 1.5F, 3.0F, 7.25F, 15.0F}) {
    SCOPED_TRACE(x);
    const double si = SeriesSi(x);
    const double ci = SeriesCi(x);
    const double f = ci * std::sin(x) + (halfPi - si) * std::cos(x);
    const double g = -ci * std::cos(x) + (halfPi - si) * std::sin(x);
    EXPECT_NEAR(AuxiliaryF(x), f, 6e-7);
    EXPECT_NEAR(AuxiliaryG(x), g, 4e-7);
  }
}

// Below 1 the series stop at the first term not above 5e-5; the terms fall
// so fast that the error stays below that term.
TEST(SineCosineIntegrals, SeriesBelowOneWithinTheirStoppingRule) {
  for (int i = 1; i < 100; ++i) {
    const float x = 0.01F * static_cast<float>(i);
    SCOPED_TRACE(x);
    EXPECT_NEAR(SineIntegral(x), SeriesSi(x), 5e-5);
    EXPECT_NEAR(CosineIntegral(x), SeriesCi(x), 5e-5);
  }
}

// x = 1 belongs to the rational forms, the branch is x - 1 >= 0.
TEST(SineCosineIntegrals, ArgumentOneTakesTheRationalForms) {
  const float x = 1.0F;
  EXPECT_EQ(SineIntegral(x), 1.570796F - AuxiliaryF(x) * std::cos(x) - AuxiliaryG(x) * std::sin(x));
  EXPECT_EQ(CosineIntegral(x), AuxiliaryF(x) * std::sin(x) - AuxiliaryG(x) * std::cos(x));
  const float below = std::nextafter(1.0F, 0.0F);
  EXPECT_NE(SineIntegral(below),
            1.570796F - AuxiliaryF(below) * std::cos(below) - AuxiliaryG(below) * std::sin(below));
}

TEST(SineCosineIntegrals, ZeroArgument) {
  EXPECT_EQ(SineIntegral(0.0F), 0.0F);
  // Ci has its pole at 0: it is taken at 0.0001, about -8.63.
  EXPECT_EQ(CosineIntegral(0.0F), CosineIntegral(kCiZeroArgument));
  EXPECT_NEAR(CosineIntegral(0.0F), SeriesCi(1e-4), 1e-5);
}

}  // namespace
}  // namespace yagi
