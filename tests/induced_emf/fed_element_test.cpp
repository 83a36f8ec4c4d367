// The optimizer feeds the element the design names: its figures, for every
// choice of fed element, are those of a plain evaluation with that element
// excited, and they differ from one choice to the next.
#include <gtest/gtest.h>

#include <cmath>

#include "induced_emf/optimizer_test_designs.h"
#include "induced_emf/plain_trial_evaluation.h"
#include "induced_emf/trial_model.h"
#include "induced_emf/trial_pattern.h"

namespace yagi {
namespace {

using testing::PlainTrialEvaluation;
using testing::UniformDesign;

// Single against double precision over a 3- or 4-element system.
constexpr double kToleranceDb = 0.01;

TEST(FedElement, FiguresAreThoseOfTheElementFed) {
  PatternTables tables;
  SetupPatternTables(tables);
  struct Case {
    const char* what;
    OptimizerDesign design;
  };
  const Case designs[] = {
      {"worked three-element beam", UniformDesign({214, 204, 194}, {96, 96})},
      {"four elements, uneven", UniformDesign({216, 203, 196, 192}, {80, 110, 140})},
  };
  for (const Case& c : designs) {
    SCOPED_TRACE(c.what);
    for (const float freq : {14.0F, 14.174F, 14.35F}) {
      TrialFigures previous;
      for (int fed = 1; fed <= c.design.Numel; ++fed) {
        SCOPED_TRACE(::testing::Message() << freq << " MHz, fed at " << fed);
        OptimizerDesign d = c.design;
        d.Driven = fed;
        ASSERT_EQ(CheckTrialDesign(d), std::nullopt);
        TrialWorkspace w;
        const TrialFigures got = EvaluateTrial(d, freq, tables, w);
        const auto want = PlainTrialEvaluation(d, fed, freq, tables);
        EXPECT_NEAR(got.ForwardGain, want.ForwardGain, kToleranceDb);
        EXPECT_NEAR(got.FrontBack, want.FrontBack, kToleranceDb);
        // Another fed element is another antenna.
        if (fed > 1) {
          EXPECT_GT(std::fabs(got.FrontBack - previous.FrontBack), 0.1F);
        }
        previous = got;
      }
    }
  }
}

// The fed element keeps 73 + 0j whatever its length, wherever it is.
TEST(FedElement, ItsLengthChangesNoCurrent) {
  OptimizerDesign d = UniformDesign({214, 204, 194}, {96, 96});
  d.Driven = 1;
  TrialWorkspace base;
  SolveTrialCurrents(d, 14.0F, base);
  for (const float len : {180.0F, 230.0F}) {
    d.Seg(1, 1).SegLen = len;
    TrialWorkspace w;
    SolveTrialCurrents(d, 14.0F, w);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(w.TrialCur(i), base.TrialCur(i)) << len << " " << i;
  }
}

TEST(FedElement, OutsideTheDesignIsRefused) {
  for (const int fed : {0, 4, -1}) {
    OptimizerDesign d = UniformDesign({214, 204, 194}, {96, 96});
    d.Driven = fed;
    EXPECT_EQ(CheckTrialDesign(d),
              (Refusal{.Kind = RefusalKind::DrivenOutsideDesign, .Element = fed, .Limit = 3}))
        << fed;
  }
}

}  // namespace
}  // namespace yagi
