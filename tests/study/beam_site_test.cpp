// The beam over a ground at a height, as every face resolves it.
#include "study/beam_site.h"

#include <gtest/gtest.h>

#include <cmath>

#include "hallen/test_designs.h"

namespace yagi {
namespace {

TEST(BeamSite, FreeSpaceWithoutAHeight) {
  const YagiDesign d = testing_designs::ThreeElement20m();
  // A ground without a height stands unused: the page keeps its choice of
  // ground while the height is cleared.
  const BeamSite site{std::nullopt, *GroundNamed("sea")};
  const ModelChoice m = ModelAtSite(kFullModel, site, d);
  EXPECT_FALSE(m.Ground.has_value());
}

TEST(BeamSite, HeightsOverTheNamedOrTheDefaultGround) {
  YagiDesign d = testing_designs::ThreeElement20m();
  d.FreqLow = 28.0F;
  d.FreqHigh = 29.0F;
  // Half a wavelength at the band's geometric centre: 5.2725 m, where the
  // low edge would give 5.3534 m and the high 5.1688 m.
  const double halfWave = 0.5 * 299.792458 / std::sqrt(28.0 * 29.0);
  struct Case {
    BeamSite Site;
    double Metres;
    GroundKind Kind;
    double Permittivity;
  };
  const Case cases[] = {
      {{HeightText{0.5, true}, std::nullopt}, halfWave, GroundKind::Real, 13.0},
      {{HeightText{0.5, true}, *GroundNamed("perfect")}, halfWave, GroundKind::Perfect, 1.0},
      {{HeightText{480.0, false}, *GroundNamed("sea")}, 480.0 * 0.0254, GroundKind::Real, 81.0},
  };
  for (const Case& c : cases) {
    ModelChoice asked = kFullModel;
    asked.SegmentsPerHalfWave = 15;
    const ModelChoice m = ModelAtSite(asked, c.Site, d);
    ASSERT_TRUE(m.Ground.has_value());
    // The centre is a 32-bit real: 1e-7 of the height.
    EXPECT_NEAR(m.Ground->HeightM, c.Metres, 1e-7 * c.Metres);
    EXPECT_EQ(m.Ground->Kind, c.Kind);
    if (c.Kind == GroundKind::Real) {
      EXPECT_EQ(m.Ground->Permittivity, c.Permittivity);
    }
    EXPECT_EQ(m.SegmentsPerHalfWave, 15);  // the rest of the choice kept
  }
  EXPECT_TRUE(StandsOverGround(kFullModel));
  EXPECT_FALSE(StandsOverGround(kClassicModel));
}

}  // namespace
}  // namespace yagi
