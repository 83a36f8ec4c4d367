// The analyzer's refusal records, control blank first, character for
// character: one case per kind, with the element tags at one and two digits
// and the singular lengths whole and half.
#include "results/refusal_text.h"

#include <gtest/gtest.h>

#include <string>

#include "model/refusal_printing.h"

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
      {{.kind = K::FrequencyNotPositive}, " FREQUENCY MUST BE ABOVE 0 MHZ"},
      {{.kind = K::NoElements}, " NO ELEMENTS TO ANALYSE"},
      {{.kind = K::TooManyElements, .limit = 50}, " MORE THAN 50 ELEMENTS"},
      {{.kind = K::NoTubeSegments, .element = 3}, " EL 3 HAS NO TUBE SEGMENTS"},
      {{.kind = K::SegmentLengthNotPositive, .element = 2},
       " EL 2 HAS A SEGMENT OF ZERO OR NEGATIVE LENGTH"},
      {{.kind = K::SegmentDiameterNotPositive, .element = 3},
       " EL 3 HAS A SEGMENT OF ZERO OR NEGATIVE DIAMETER"},
      {{.kind = K::TubingTooThick, .element = 1}, " EL 1 TUBING TOO THICK FOR THIS FREQUENCY"},
      {{.kind = K::TubingTooThin, .element = 12}, " EL12 TUBING TOO THIN FOR THIS FREQUENCY"},
      {{.kind = K::ElementTooLong, .element = 2}, " EL 2 IS TOO LONG"},
      {{.kind = K::StepsOutOfRange, .limit = 200}, " INTEGRATION STEPS MUST BE 2 TO 200"},
      {{.kind = K::DrivenOutsideDesign, .element = 4, .limit = 3},
       " DRIVEN ELEMENT MUST BE NUMBERED 1 TO 3"},
      {{.kind = K::SpacingNotPositive, .element = 2, .other = 3},
       " SPACING EL 2 TO EL 3 MUST BE ABOVE 0"},
      {{.kind = K::SpacingNotPositive, .element = 9, .other = 10},
       " SPACING EL 9 TO EL10 MUST BE ABOVE 0"},
      {{.kind = K::HalfWaveElement, .element = 3}, " EL 3 TOO CLOSE TO HALFWAVE"},
      {{.kind = K::HalfWaveElement, .element = 12}, " EL12 TOO CLOSE TO HALFWAVE"},
      {{.kind = K::TooLongForFrequency, .element = 1}, " EL 1 TOO LONG FOR THIS FREQUENCY"},
      {{.kind = K::TooShortForFrequency, .element = 1}, " EL 1 TOO SHORT FOR THIS FREQUENCY"},
      {{.kind = K::NearDeterminantZero, .element = 2, .halfWaves = 3},
       " EL 2 TOO CLOSE TO 1.5 WAVELENGTHS"},
      {{.kind = K::NearDeterminantZero, .element = 1, .halfWaves = 4},
       " EL 1 TOO CLOSE TO 2 WAVELENGTHS"},
      {{.kind = K::NearDeterminantZero, .element = 1, .halfWaves = 5},
       " EL 1 TOO CLOSE TO 2.5 WAVELENGTHS"},
      {{.kind = K::RadiusTooSmall}, " TUBING TOO THIN FOR THIS FREQUENCY"},
      {{.kind = K::AntennaTooLarge}, " ANTENNA TOO LARGE OR SPACINGS TOO SMALL FOR THIS FREQUENCY"},
      {{.kind = K::CurrentsNotSolvable}, " CURRENTS CANNOT BE SOLVED FOR THIS DESIGN"},
      {{.kind = K::PatternNotComputable}, " PATTERN CANNOT BE COMPUTED FOR THIS DESIGN"},
      {{.kind = K::FeedResistanceNotPositive}, " FEED RESISTANCE IS ZERO OR NEGATIVE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.refusal));
    EXPECT_EQ(RefusalRecord(c.refusal), c.record);
  }
}

// The optimizer words its trial model's refusals itself.
TEST(RefusalRecord, NoneForTheOptimizersOwnKinds) {
  for (const K kind : {K::TrialElementCount, K::TrialSegmentCount, K::TrialSegmentNoLength,
                       K::TrialSegmentNoDiameter, K::TrialSamePlace, K::TrialTubingTooThick}) {
    EXPECT_EQ(RefusalRecord(Refusal{.kind = kind, .element = 2, .other = 3, .limit = 7}), "")
        << static_cast<int>(kind);
  }
}

}  // namespace
}  // namespace yagi
