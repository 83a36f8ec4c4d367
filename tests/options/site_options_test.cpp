// The reading of --height and --ground, and the names of the grounds.
#include "options/site_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "design/yagi_design.h"
#include "numbers/option_values.h"
#include "study/model_choice.h"

namespace yagi {
namespace {

TEST(SiteOptions, HeightsWithUnitsAndWavelengths) {
  struct Case {
    const char* Text;
    double Metres;
  };
  // A band of 14.0 to 14.35 MHz: wavelengths are taken at its geometric
  // centre, not at an edge (the edges are 1.2 % from it, far beyond the
  // tolerance below).
  YagiDesign d;
  d.FreqLow = 14.0F;
  d.FreqHigh = 14.35F;
  const double wave = 299.792458 / std::sqrt(14.0 * 14.35);
  const Case cases[] = {
      {"12m", 12.0},         {"40ft", 40.0 * 0.3048}, {"0.75wl", 0.75 * wave},
      {"0.5WL", 0.5 * wave}, {"1200cm", 12.0},        {"120", 120.0 * 0.0254},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const HeightText h = ParseHeightOption("--height", c.Text);
    // The band centre is a 32-bit real (as every frequency of a study is):
    // 1e-7 of the wavelength; lengths are exact but for rounding.
    EXPECT_NEAR(HeightMetres(h, d), c.Metres, 1e-7 * std::max(1.0, c.Metres));
  }
  for (const char* bad : {"", "wl", "tall", "12 parsecs", "1e999m"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ParseHeightOption("--height", bad), BadOptionValue);
  }
}

TEST(SiteOptions, NamedGroundsAndPairs) {
  struct Case {
    const char* Text;
    GroundKind Kind;
    double Permittivity;
    double ConductivitySm;
    const char* Name;
  };
  const Case cases[] = {
      {"perfect", GroundKind::Perfect, 1.0, 0.0, "perfect"},
      {"sea", GroundKind::Real, 81.0, 5.0, "sea"},
      {"fresh-water", GroundKind::Real, 80.0, 0.001, "fresh-water"},
      {"very-good", GroundKind::Real, 20.0, 0.0303, "very-good"},
      {"Average", GroundKind::Real, 13.0, 0.005, "average"},
      {"poor", GroundKind::Real, 5.0, 0.001, "poor"},
      {"city", GroundKind::Real, 3.0, 0.001, "city"},
      {"13,0.005", GroundKind::Real, 13.0, 0.005, "average"},
      {"15,0.01", GroundKind::Real, 15.0, 0.01, "15,0.01"},
      // Read, and left to the model to refuse (a typed refusal, exit 4).
      {"-4,0.005", GroundKind::Real, -4.0, 0.005, "-4,0.005"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const GroundPlane g = ParseGroundOption("--ground", c.Text);
    EXPECT_EQ(g.Kind, c.Kind);
    if (c.Kind == GroundKind::Real) {
      EXPECT_EQ(g.Permittivity, c.Permittivity);
      EXPECT_EQ(g.ConductivitySm, c.ConductivitySm);
    }
    EXPECT_EQ(GroundName(g), c.Name);
  }
  for (const char* bad : {"mud", "", "13", "13,", ",5", "13,lots", "a,b"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ParseGroundOption("--ground", bad), BadOptionValue);
  }
}

}  // namespace
}  // namespace yagi
