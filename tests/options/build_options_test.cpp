// The reading of a boom (--boom, boom=) and of a build tolerance (--length,
// length=): every mounting and shape, lengths with their units, and the
// message of each kind of mistake.
#include <gtest/gtest.h>

#include <string>

#include "numbers/option_values.h"
#include "options/boom_options.h"
#include "options/tolerance_options.h"

namespace yagi {
namespace {

TEST(BoomOption, EveryMountingAndShape) {
  const struct {
    const char* Text;
    double DiameterInches;
    BoomMounting Mounting;
    BoomShape Shape;
    double ClearanceInches;
  } cases[] = {
      {"25.4mm,insulated", 1.0, BoomMounting::Insulated, BoomShape::Round, 0.0},
      {"1.5,bonded", 1.5, BoomMounting::Bonded, BoomShape::Round, 0.0},
      {"20mm,bonded,square", 20.0 / 25.4, BoomMounting::Bonded, BoomShape::Square, 0.0},
      {"2in,above:12.7mm,round", 2.0, BoomMounting::Above, BoomShape::Round, 0.5},
      {"3cm,above:0", 3.0 / 2.54, BoomMounting::Above, BoomShape::Round, 0.0},
      {"30mm,none", 30.0 / 25.4, BoomMounting::None, BoomShape::Round, 0.0},
  };
  for (const auto& c : cases) {
    const BoomMount m = ParseBoomOption("--boom", c.Text);
    // Lengths through ParseLengthOption: a few units of the last place.
    EXPECT_NEAR(m.DiameterInches, c.DiameterInches, 1e-12) << c.Text;
    EXPECT_EQ(m.Mounting, c.Mounting) << c.Text;
    EXPECT_EQ(m.Shape, c.Shape) << c.Text;
    EXPECT_NEAR(m.ClearanceInches, c.ClearanceInches, 1e-12) << c.Text;
  }
}

TEST(BoomOption, EachMistakeInItsWords) {
  const struct {
    const char* Text;
    const char* Message;
  } cases[] = {
      {"25mm", "--boom: \"25mm\" is not DIAMETER,MOUNTING[,SHAPE] (25mm,insulated)"},
      {"25mm,bonded,square,x",
       "--boom: \"25mm,bonded,square,x\" is not DIAMETER,MOUNTING[,SHAPE] (25mm,insulated)"},
      {"0,bonded", "--boom: the boom's diameter must be above 0"},
      {"25mm,glued", "--boom: \"glued\" is not bonded, insulated, above:CLEARANCE or none"},
      {"25mm,above:-1mm", "--boom: the clearance above the boom must be 0 or more"},
      {"25mm,bonded,oval", "--boom: \"oval\" is not round or square"},
      {"25parsecs,bonded", nullptr},  // the length reader's own message
  };
  for (const auto& c : cases) {
    try {
      ParseBoomOption("--boom", c.Text);
      ADD_FAILURE() << c.Text << " was taken";
    } catch (const BadOptionValue& e) {
      if (c.Message != nullptr) {
        EXPECT_EQ(std::string(e.what()), c.Message);
      } else {
        EXPECT_EQ(std::string(e.what()).rfind("--boom: ", 0), 0U) << e.what();
      }
    }
  }
}

TEST(ToleranceOption, SignsUnitsAndRefusals) {
  const struct {
    const char* Text;
    double Inches;
  } cases[] = {{"+-1mm", 1.0 / 25.4},
               {"\xC2\xB1"
                "2.54cm",
                1.0},
               {"0.5mm", 0.5 / 25.4},
               {"0.1", 0.1},
               {"+-0", 0.0}};
  for (const auto& c : cases) {
    EXPECT_NEAR(ParseToleranceOption("--length", c.Text), c.Inches, 1e-12) << c.Text;
  }
  try {
    ParseToleranceOption("--length", "-1mm");
    ADD_FAILURE() << "a negative tolerance was taken";
  } catch (const BadOptionValue& e) {
    EXPECT_STREQ(e.what(), "--length: the tolerance must be 0 or more");
  }
  EXPECT_THROW(ParseToleranceOption("--length", "+-"), BadOptionValue);
  EXPECT_THROW(ParseToleranceOption("--length", "1wl"), BadOptionValue);
}

}  // namespace
}  // namespace yagi
