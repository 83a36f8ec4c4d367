// The variation table's records, control column included, character for
// character.
#include "optimizer/optimizer_screens.h"

#include <gtest/gtest.h>

namespace yagi {
namespace {

const std::string kLabel = "THREE ELEMENT 20 M TEST" + std::string(27, ' ');

TEST(TableHeading, SpacingByNameOrAnythingElse) {
  EXPECT_EQ(TableHeading(KindOfAnswer('S'), 3, "THREE ELEMENT 20 M TEST"),
            " Element( 3) to ( 4)   " + kLabel);
  EXPECT_EQ(TableHeading(KindOfAnswer('L'), 12, "THREE ELEMENT 20 M TEST"),
            " Element(12)   " + kLabel);
  EXPECT_EQ(TableHeading(KindOfAnswer('x'), 3, "THREE ELEMENT 20 M TEST"),
            " Element( 3)   " + kLabel);
}

TEST(ColumnHeads, FrequenciesSixWide) {
  const std::array<float, 3> band = {14.0F, 14.173920F, 14.35F};
  EXPECT_EQ(ColumnHeads(VariedQuantity::Length, band),
            " End Segment (in.)    14.00 MHz      14.17 MHz      14.35 MHz");
  EXPECT_EQ(ColumnHeads(VariedQuantity::Spacing, band),
            " Spacing (in.)        14.00 MHz      14.17 MHz      14.35 MHz");
  // A frequency of 1000 MHz or more does not fit its field.
  EXPECT_EQ(ColumnHeads(VariedQuantity::Spacing, {144.0F, 999.99F, 1296.0F}),
            " Spacing (in.)       144.00 MHz     999.99 MHz     ****** MHz");
  EXPECT_EQ(HyphenRule(), " " + std::string(60, '-'));
}

TEST(StepRows, GainAndFrontBackColumns) {
  const std::array<TrialFigures, 3> figures = {
      TrialFigures{7.34F, 23.0F}, TrialFigures{7.53F, 20.11F}, TrialFigures{7.83F, 13.25F}};
  EXPECT_EQ(GainRow(5, 194.0F, figures),
            " 5  194.000   GAIN     7.34  dBi      7.53  dBi      7.83dBi");
  EXPECT_EQ(FrontBackRow(figures), "                FB    23.00  dB      20.11  dB      13.25dB");
  // Zero currents, negative ratios, values beyond the field.
  const std::array<TrialFigures, 3> odd = {TrialFigures{0.0F, 0.0F}, TrialFigures{-1.97F, -9.876F},
                                           TrialFigures{12.0F, -12.345F}};
  EXPECT_EQ(GainRow(9, 0.5F, odd), " 9    0.500   GAIN     0.00  dBi     -1.97  dBi     12.00dBi");
  EXPECT_EQ(FrontBackRow(odd), "                FB     0.00  dB      -9.88  dB      *****dB");
  // The capped F/B of a vanishing back field fits its field.
  EXPECT_EQ(FrontBackRow({TrialFigures{}, TrialFigures{}, TrialFigures{0.0F, kFrontBackCapDb}}),
            "                FB     0.00  dB       0.00  dB      99.99dB");
  EXPECT_EQ(GainRow(1, 1234.5F, odd).substr(0, 14), " 1  *******   ");
}

TEST(Footers, BoomAndFileName) {
  EXPECT_EQ(LengthTableFooter(16.0F, "three.yag"),
            " Overall boom length =  16.0ft.    Filename: three.yag                ");
  EXPECT_EQ(SpacingTableFooter("three.yag"), "          Filename: three.yag                ");
  EXPECT_EQ(AskAfterSpacing(16.4F),
            " Now, boom =  16.4 ft.  Continue, save to Disk, or Quit ([C]/D/Q)? ");
}

// The trial model's own refusals in the optimizer's words; those of the
// equivalence it passes on keep the analyzer's capitals.
TEST(TrialRefusalRecord, EveryKindTheOptimizerMeets) {
  using K = RefusalKind;
  struct Case {
    Refusal refusal;
    const char* record;
  };
  const Case cases[] = {
      {{.Kind = K::TrialElementCount, .Limit = 35},
       " A design for the optimizer has 2 to 35 elements."},
      {{.Kind = K::TrialSegmentCount, .Element = 3, .Limit = 7},
       " Element 3 needs 1 to 7 tube segments."},
      {{.Kind = K::TrialSegmentNoLength, .Element = 1},
       " Element 1 has a tube segment of no length."},
      {{.Kind = K::TrialSegmentNoDiameter, .Element = 12},
       " Element 12 has a tube segment of no diameter."},
      {{.Kind = K::TrialSamePlace, .Element = 2, .Other = 3},
       " Elements 2 and 3 are at the same place on the boom."},
      {{.Kind = K::TrialTubingTooThick},
       " The tubing is too thick for the model at this frequency."},
      {{.Kind = K::TubesTouch, .Element = 1, .Other = 2},
       " The tubes of elements 1 and 2 touch or pass through each other."},
      {{.Kind = K::TrialFiguresNotFinite}, " The gain or F/B would not be a finite number."},
      {{.Kind = K::FrequencyNotPositive}, " FREQUENCY MUST BE ABOVE 0 MHZ"},
      {{.Kind = K::SegmentLengthNotPositive, .Element = 2},
       " EL 2 HAS A SEGMENT OF ZERO OR NEGATIVE LENGTH"},
      {{.Kind = K::TubingTooThick, .Element = 1}, " EL 1 TUBING TOO THICK FOR THIS FREQUENCY"},
      {{.Kind = K::TubingTooThin, .Element = 3}, " EL 3 TUBING TOO THIN FOR THIS FREQUENCY"},
      {{.Kind = K::ElementTooLong, .Element = 2}, " EL 2 IS TOO LONG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.refusal.Kind));
    EXPECT_EQ(TrialRefusalRecord(c.refusal), c.record);
  }
}

}  // namespace
}  // namespace yagi
