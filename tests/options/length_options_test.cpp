// The reading of typed lengths and of --units.
#include "options/length_options.h"

#include <gtest/gtest.h>

#include "numbers/option_values.h"

namespace yagi {
namespace {

TEST(LengthOptions, UnitsOption) {
  EXPECT_EQ(ParseUnitsOption("--units", "in"), LengthUnit::Inches);
  EXPECT_EQ(ParseUnitsOption("--units", "mm"), LengthUnit::Millimetres);
  EXPECT_EQ(ParseUnitsOption("--units", "cm"), LengthUnit::Centimetres);
  EXPECT_EQ(ParseUnitsOption("--units", "m"), LengthUnit::Metres);
  for (const char* bad : {"ft", "wl", "MM", "", "inch"}) {
    EXPECT_THROW(ParseUnitsOption("--units", bad), BadOptionValue) << bad;
  }
  try {
    ParseUnitsOption("--units", "ft");
  } catch (const BadOptionValue& e) {
    EXPECT_STREQ(e.what(), "--units: \"ft\" is not in, mm, cm or m");
  }
}

TEST(LengthOptions, LengthOptions) {
  struct Case {
    const char* text;
    double inches;
  };
  const Case cases[] = {
      {"3", 3.0},    {"0.5", 0.5}, {"12.7mm", 0.5},  {"100 mm", 100.0 / 25.4}, {"2.54cm", 1.0},
      {"1ft", 12.0}, {"3in", 3.0}, {"0.0254m", 1.0}, {"75mm", 75.0 / 25.4},    {"1e1", 10.0},
  };
  for (const Case& c : cases) {
    // Within a few units of the last place: 2.54cm is 2.54 * (1/2.54) in doubles.
    EXPECT_NEAR(ParseLengthOption("--overlap", c.text), c.inches, 1e-12) << c.text;
  }
  struct Bad {
    const char* text;
    const char* message;
  };
  const Bad bad[] = {
      {"x", "--overlap: \"x\" is not a number"},
      {"", "--overlap: \"\" is not a number"},
      {"3q", "--overlap: not a length: \"3q\" (the unit must be one of in, ft, mm, cm, m, wl)"},
      {"0.1wl", "--overlap: \"0.1wl\": a length here is in in, ft, mm, cm or m, not wavelengths"},
  };
  for (const Bad& b : bad) {
    try {
      ParseLengthOption("--overlap", b.text);
      ADD_FAILURE() << b.text << " was taken";
    } catch (const BadOptionValue& e) {
      EXPECT_STREQ(e.what(), b.message);
    }
  }
}

TEST(LengthOptions, GammaPairs) {
  const LengthPair metric =
      ParsePositiveLengthPair("--gamma", "12.7mm,76.2mm", "ROD_DIA,ROD_SPACING",
                              "the rod diameter must be", "the rod spacing must be");
  EXPECT_NEAR(metric.FirstInches, 0.5, 1e-12);
  EXPECT_NEAR(metric.SecondInches, 3.0, 1e-12);
  const LengthPair mixed =
      ParsePositiveLengthPair("--gamma", "0.5,7.62cm", "ROD_DIA,ROD_SPACING",
                              "the rod diameter must be", "the rod spacing must be");
  EXPECT_DOUBLE_EQ(mixed.FirstInches, 0.5);
  EXPECT_NEAR(mixed.SecondInches, 3.0, 1e-12);
  struct Bad {
    const char* text;
    const char* message;
  };
  const Bad bad[] = {
      {"12.7mm", "--gamma: \"12.7mm\" is not ROD_DIA,ROD_SPACING"},
      {"0mm,3", "--gamma: the rod diameter must be above 0"},
      {"0.5,-3cm", "--gamma: the rod spacing must be above 0"},
      {"x,3", "--gamma: \"x\" is not a number"},
  };
  for (const Bad& b : bad) {
    try {
      ParsePositiveLengthPair("--gamma", b.text, "ROD_DIA,ROD_SPACING", "the rod diameter must be",
                              "the rod spacing must be");
      ADD_FAILURE() << b.text << " was taken";
    } catch (const BadOptionValue& e) {
      EXPECT_STREQ(e.what(), b.message);
    }
  }
}

}  // namespace
}  // namespace yagi
