// The analyzer's refusal records, control blank first, character for
// character: one case per kind, with the element tags at one and two digits
// and the singular lengths whole and half.
#include "results/refusal_text.h"

#include <gtest/gtest.h>

#include <string>

#include "hallen/refusal_printing.h"

namespace yagi {
namespace {

using K = RefusalKind;

TEST(ElementTag, TwoColumnsWide) {
  EXPECT_EQ(ElementTag(3), " EL 3");
  EXPECT_EQ(ElementTag(12), " EL12");
  EXPECT_EQ(ElementTag(50), " EL50");
}

TEST(RefusalRecord, EveryKindOfTheAnalysis) {
  struct Case {
    Refusal refusal;
    const char* record;
  };
  const Case cases[] = {
      {{.Kind = K::FrequencyNotPositive}, " FREQUENCY MUST BE ABOVE 0 MHZ"},
      {{.Kind = K::NoElements}, " NO ELEMENTS TO ANALYSE"},
      {{.Kind = K::TooManyElements, .Limit = 50}, " MORE THAN 50 ELEMENTS"},
      {{.Kind = K::NoTubeSegments, .Element = 3}, " EL 3 HAS NO TUBE SEGMENTS"},
      {{.Kind = K::SegmentLengthNotPositive, .Element = 2},
       " EL 2 HAS A SEGMENT OF ZERO OR NEGATIVE LENGTH"},
      {{.Kind = K::SegmentDiameterNotPositive, .Element = 3},
       " EL 3 HAS A SEGMENT OF ZERO OR NEGATIVE DIAMETER"},
      {{.Kind = K::TubingTooThick, .Element = 1}, " EL 1 TUBING TOO THICK FOR THIS FREQUENCY"},
      {{.Kind = K::TubingTooThin, .Element = 12}, " EL12 TUBING TOO THIN FOR THIS FREQUENCY"},
      {{.Kind = K::ElementTooLong, .Element = 2}, " EL 2 IS TOO LONG"},
      {{.Kind = K::StepsOutOfRange, .Limit = 200}, " INTEGRATION STEPS MUST BE 2 TO 200"},
      {{.Kind = K::DrivenOutsideDesign, .Element = 4, .Limit = 3},
       " DRIVEN ELEMENT MUST BE NUMBERED 1 TO 3"},
      {{.Kind = K::SpacingNotPositive, .Element = 2, .Other = 3},
       " SPACING EL 2 TO EL 3 MUST BE ABOVE 0"},
      {{.Kind = K::SpacingNotPositive, .Element = 9, .Other = 10},
       " SPACING EL 9 TO EL10 MUST BE ABOVE 0"},
      {{.Kind = K::TubesTouch, .Element = 1, .Other = 2}, " TUBES OF EL 1 AND EL 2 TOUCH OR CROSS"},
      {{.Kind = K::TubesTouch, .Element = 9, .Other = 10},
       " TUBES OF EL 9 AND EL10 TOUCH OR CROSS"},
      {{.Kind = K::HalfWaveElement, .Element = 3}, " EL 3 TOO CLOSE TO HALFWAVE"},
      {{.Kind = K::HalfWaveElement, .Element = 12}, " EL12 TOO CLOSE TO HALFWAVE"},
      {{.Kind = K::TooLongForFrequency, .Element = 1}, " EL 1 TOO LONG FOR THIS FREQUENCY"},
      {{.Kind = K::TooShortForFrequency, .Element = 1}, " EL 1 TOO SHORT FOR THIS FREQUENCY"},
      {{.Kind = K::NearDeterminantZero, .Element = 2, .HalfWaves = 3},
       " EL 2 TOO CLOSE TO 1.5 WAVELENGTHS"},
      {{.Kind = K::NearDeterminantZero, .Element = 1, .HalfWaves = 4},
       " EL 1 TOO CLOSE TO 2 WAVELENGTHS"},
      {{.Kind = K::NearDeterminantZero, .Element = 1, .HalfWaves = 5},
       " EL 1 TOO CLOSE TO 2.5 WAVELENGTHS"},
      {{.Kind = K::RadiusTooSmall}, " TUBING TOO THIN FOR THIS FREQUENCY"},
      {{.Kind = K::AntennaTooLarge}, " ANTENNA TOO LARGE OR SPACINGS TOO SMALL FOR THIS FREQUENCY"},
      {{.Kind = K::CurrentsNotSolvable}, " CURRENTS CANNOT BE SOLVED FOR THIS DESIGN"},
      {{.Kind = K::PatternNotComputable}, " PATTERN CANNOT BE COMPUTED FOR THIS DESIGN"},
      {{.Kind = K::FeedResistanceNotPositive}, " FEED RESISTANCE IS ZERO OR NEGATIVE"},
      {{.Kind = K::FullWaveSegmentsOutOfRange, .Limit = 200},
       " SEGMENTS PER HALF WAVELENGTH MUST BE 0 TO 200"},
      {{.Kind = K::FullWaveTubeTooThick, .Element = 3, .Other = 2},
       " EL 3 TUBE 2 TOO THICK FOR ITS SEGMENTS"},
      {{.Kind = K::FullWaveTooManyUnknowns, .Limit = 4000},
       " MORE THAN 4000 SEGMENT CURRENTS NEEDED"},
      {{.Kind = K::FullWaveOverBudget, .Other = 1024, .Limit = 512},
       " ONE ANALYSIS NEEDS 1024 MB, MORE THAN THE 512 MB WORK BUDGET"},
      {{.Kind = K::Stopped}, " ANALYSIS STOPPED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.refusal));
    EXPECT_EQ(RefusalRecord(c.refusal), c.record);
  }
}

// The optimizer words its trial model's refusals itself.
TEST(RefusalRecord, NoneForTheOptimizersOwnKinds) {
  for (const K kind : {K::TrialElementCount, K::TrialSegmentCount, K::TrialSegmentNoLength,
                       K::TrialSegmentNoDiameter, K::TrialSamePlace, K::TrialTubingTooThick,
                       K::TrialFiguresNotFinite}) {
    EXPECT_EQ(RefusalRecord(Refusal{.Kind = kind, .Element = 2, .Other = 3, .Limit = 7}), "")
        << static_cast<int>(kind);
  }
}

}  // namespace
}  // namespace yagi
