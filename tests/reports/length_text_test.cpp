// Lengths as the reports show them in a unit of the user's. Every expected
// figure below is worked by hand from the exact 25.4 mm to the inch.
#include "reports/length_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace yagi {
namespace {

TEST(LengthText, FiguresInEachUnit) {
  struct Case {
    double inches;
    LengthUnit unit;
    int inchDecimals;
    const char* text;
  };
  const Case cases[] = {
      // The gamma rod of the README's example: 0.5 in, 3 in, 45.628 in.
      {0.5, LengthUnit::Inches, 3, "0.500"},
      {0.5, LengthUnit::Millimetres, 3, "12.70"},
      {0.5, LengthUnit::Centimetres, 3, "1.270"},
      {0.5, LengthUnit::Metres, 3, "0.01270"},
      {45.628, LengthUnit::Millimetres, 3, "1158.95"},  // 1158.9512 mm
      {45.628, LengthUnit::Metres, 3, "1.15895"},
      {45.628, LengthUnit::Centimetres, 4, "115.8951"},
      {45.628, LengthUnit::Millimetres, 4, "1158.951"},
      // A change of a tip, negative, keeps its sign.
      {-3.572, LengthUnit::Millimetres, 3, "-90.73"},  // -90.7288 mm
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LengthFigure(c.inches, c.unit, c.inchDecimals), c.text)
        << c.inches << " in as " << UnitName(c.unit);
  }
}

// A thousandth of an inch, the data file's last digit, survives the trip
// through every unit's figure: 0.01 mm is 0.00039 in, so rounding a shown
// figure back to 3 decimals of an inch gives the file's value.
TEST(LengthText, ShownFiguresCarryTheFilesThousandth) {
  for (const LengthUnit unit :
       {LengthUnit::Millimetres, LengthUnit::Centimetres, LengthUnit::Metres}) {
    for (double inches = 0.001; inches < 3.0; inches += 0.0137) {
      const double fileValue = std::round(inches * 1000.0) / 1000.0;
      const double shown = std::stod(LengthFigure(fileValue, unit));
      const double back = std::round(ToInches(shown, unit) * 1000.0) / 1000.0;
      EXPECT_DOUBLE_EQ(back, fileValue) << fileValue << " in as " << UnitName(unit);
    }
  }
}

TEST(LengthText, KeysAndWordsNameTheUnit) {
  EXPECT_EQ(LengthKey("rod_dia_", LengthUnit::Inches), "rod_dia_in");
  EXPECT_EQ(LengthKey("rod_dia_", LengthUnit::Millimetres), "rod_dia_mm");
  EXPECT_EQ(LengthKey("old_", LengthUnit::Metres), "old_m");
  EXPECT_EQ(UnitWords(LengthUnit::Centimetres), "centimetres");
  EXPECT_EQ(UnitWords(LengthUnit::Inches), "inches");
}

}  // namespace
}  // namespace yagi
