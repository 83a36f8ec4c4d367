// The boom correction against the published figures: I0JXX's 2 m table for
// elements insulated through the boom and GM3SEK's worked 6 m figure for
// bonded ones (two bands, both mountings of the published curve), the two
// published forms of the curve against each other, the range it holds in
// (a refusal beyond it), the mountings without a correction and their
// warnings, and the sheet built with a correction: where the extra length
// goes, the lengths to cut, the CSV columns.
#include "exchange/boom_correction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "design_checks.h"
#include "exchange/build_sheet.h"

namespace yagi {
namespace {

constexpr double kMmPerInch = 25.4;

BoomMount Mount(double diaMm, BoomMounting m, BoomShape shape = BoomShape::Round,
                double clearanceMm = 0.0) {
  BoomMount b;
  b.DiameterInches = diaMm / kMmPerInch;
  b.Mounting = m;
  b.Shape = shape;
  b.ClearanceInches = clearanceMm / kMmPerInch;
  return b;
}

// I0JXX, "Correction for 2 meters G3SEK", elements through the boom and
// insulated, at 144 MHz (www.i0jxx.it/Tabelle/boomcor.htm): boom diameter
// in mm and the length added to the whole element in mm. The table prints
// 0.01 mm; 0.01 mm allows its last digit and its rounding (its 19.05 mm
// row gives 2.02 where its own percentage, 10.56 %, gives 2.012).
TEST(BoomCorrection, InsulatedThroughTheBoomMatchesThePublishedTwoMetreTable) {
  const struct {
    double BoomMm, AddMm;
  } table[] = {{19.050, 2.02}, {22.225, 2.70}, {25.400, 3.47}, {28.575, 4.32},
               {31.750, 5.25}, {34.925, 6.25}, {38.100, 7.32}, {44.450, 9.63}};
  for (const auto& row : table) {
    const BoomCorrection c = CorrectionFor(Mount(row.BoomMm, BoomMounting::Insulated), 144.0);
    EXPECT_NEAR(c.PerElementInches * kMmPerInch, row.AddMm, 0.01) << row.BoomMm << " mm";
    EXPECT_FALSE(c.OutOfRange);
  }
}

// GM3SEK (TowerTalk): a 1.5 in boom on 6 m, elements through it and bonded
// on both sides: "about 0.15x the boom cross-section = about 0.225in". His
// two figures are given to two and three digits: 0.005 of the diameter.
TEST(BoomCorrection, BondedThroughTheBoomMatchesTheWorkedSixMetreFigure) {
  const BoomCorrection c = CorrectionFor(Mount(1.5 * kMmPerInch, BoomMounting::Bonded), 50.0);
  EXPECT_NEAR(c.PerElementInches / 1.5, 0.15, 0.005);
  EXPECT_NEAR(c.PerElementInches, 0.225, 0.0075);
}

// GM3SEK's form for bonded elements, 733 B (0.055 - B) - 504 B (0.03 - B)
// of the diameter for the whole element, is the BOOMCOR curve on each of
// the two halves: equal to rounding over the range it holds in.
TEST(BoomCorrection, BondedIsThePublishedCurveOnEachHalf) {
  for (double b = 0.001; b < kBoomRuleMaxWavelengths; b += 0.002) {
    const double gm3sek = 733.0 * b * (0.055 - b) - 504.0 * b * (0.03 - b);
    EXPECT_NEAR(2.0 * PublishedBoomFraction(b), gm3sek, 1e-12) << b;
    const double diaMm = 20.0;
    const double freqMhz = 299.792458 * b / (diaMm / 1000.0);
    const BoomCorrection bonded = CorrectionFor(Mount(diaMm, BoomMounting::Bonded), freqMhz);
    const BoomCorrection insulated = CorrectionFor(Mount(diaMm, BoomMounting::Insulated), freqMhz);
    EXPECT_NEAR(bonded.BoomWavelengths, b, 1e-12);
    EXPECT_NEAR(bonded.PerElementInches, gm3sek * diaMm / kMmPerInch, 1e-9);
    EXPECT_NEAR(bonded.PerElementInches, 2.0 * insulated.PerElementInches, 1e-12);
  }
}

// The curve holds below 0.055 wavelength: a 30 mm boom is 0.0549 wavelength
// at 548.6 MHz and 0.0551 at 550.6 MHz. Through the boom the sheet is
// refused beyond it; above the boom no curve is used and nothing refused.
TEST(BoomCorrection, RefusedWhereTheCurveDoesNotHold) {
  for (BoomMounting m : {BoomMounting::Bonded, BoomMounting::Insulated}) {
    EXPECT_FALSE(CorrectionFor(Mount(30.0, m), 548.6).OutOfRange);
    const BoomCorrection beyond = CorrectionFor(Mount(30.0, m), 550.6);
    EXPECT_TRUE(beyond.OutOfRange);
    const BoomWords w = BoomWordsOf(Mount(30.0, m), beyond, LengthUnit::Millimetres);
    ASSERT_TRUE(w.Refused.has_value());
    EXPECT_NE(w.Refused->find("0.0551 wavelength"), std::string::npos) << *w.Refused;
    EXPECT_NE(w.Refused->find("below 0.0550"), std::string::npos) << *w.Refused;
  }
  for (BoomMounting m : {BoomMounting::Above, BoomMounting::None}) {
    EXPECT_FALSE(CorrectionFor(Mount(30.0, m, BoomShape::Round, 40.0), 550.6).OutOfRange);
  }
}

// Above the boom: no correction, its bound (half the bonded figure) named,
// a warning only where the clearance is under the boom's diameter; a boom
// of no metal: nothing; a square boom: a warning whatever the clearance.
TEST(BoomCorrection, MountingsWithoutACorrectionAndTheirWarnings) {
  const struct {
    BoomMount Mount;
    std::size_t Warnings;
  } cases[] = {
      {Mount(25.0, BoomMounting::Above, BoomShape::Round, 10.0), 1},
      {Mount(25.0, BoomMounting::Above, BoomShape::Round, 25.0), 0},
      {Mount(25.0, BoomMounting::Above, BoomShape::Square, 30.0), 1},
      {Mount(25.0, BoomMounting::None), 0},
      {Mount(25.0, BoomMounting::None, BoomShape::Square), 0},
      {Mount(25.0, BoomMounting::Insulated, BoomShape::Square), 1},
  };
  for (const auto& c : cases) {
    const BoomCorrection got = CorrectionFor(c.Mount, 145.0);
    const BoomWords w = BoomWordsOf(c.Mount, got, LengthUnit::Millimetres);
    EXPECT_EQ(w.Warnings.size(), c.Warnings) << w.Rule;
    EXPECT_FALSE(w.Refused.has_value());
    if (c.Mount.Mounting == BoomMounting::Insulated) continue;
    EXPECT_EQ(got.PerElementInches, 0.0) << w.Rule;
    if (c.Mount.Mounting == BoomMounting::Above) {
      const BoomCorrection bonded = CorrectionFor(Mount(25.0, BoomMounting::Bonded), 145.0);
      EXPECT_NEAR(got.BoundInches, bonded.PerElementInches / 2.0, 1e-12);
    }
  }
}

// The 3-element 20 m sample through a 2 in bonded boom (at its band centre
// sqrt(14 * 14.35) MHz the boom is 0.00120 wavelength, the correction
// 2 * (12.5975 B - 114.5 B^2) * 2 in): each tip tube of 0.875 in grows by
// half of it, tube 1 stays as it was, the cut tip-to-tip length is the
// free-space one plus the correction.
TEST(BoomCorrection, TheSheetPutsTheCorrectionOnTheTips) {
  const auto d = test::LoadDesign(test::kExamplesDir + "/3el-20m.yag");
  ASSERT_TRUE(d.has_value());
  BuildOptions options;
  options.Boom = Mount(2.0 * kMmPerInch, BoomMounting::Bonded);
  const BuildSheetOutcome got = MakeBuildSheet(*d, options);
  ASSERT_FALSE(got.Refused.has_value()) << *got.Refused;
  const double f = std::sqrt(14.0 * 14.35);
  const double b = 2.0 / (299.792458 / f / 0.0254);
  const double want = 2.0 * (12.5975 * b - 114.5 * b * b) * 2.0;
  const double tips[] = {70.0, 60.0, 45.0};
  for (std::size_t k = 0; k < 3; ++k) {
    const ElementBuild& e = got.Sheet.Elements[k];
    // The band edges are floats (14.35 is 14.3500004): 1e-7 of the figure.
    EXPECT_NEAR(e.CorrectionInches, want, 1e-7 * want);
    EXPECT_NEAR(e.CutTipToTipInches, 2.0 * (144.0 + tips[k]) + want, 1e-6);
    EXPECT_NEAR(e.Tubes[0].CutInches, 96.0, 1e-6);
    EXPECT_NEAR(e.Tubes[3].ExposedInches, tips[k] + want / 2.0, 1e-6);
    EXPECT_NEAR(e.Tubes[3].CutInches, tips[k] + 3.0 + want / 2.0, 1e-6);
  }
  const std::string csv = BuildSheetCsv(got.Sheet);
  EXPECT_EQ(csv.substr(0, csv.find('\n') + 1),
            "element,position_in,tip_to_tip_in,tube,dia_in,pieces,exposed_in,cut_in,"
            "correction_in,cut_tip_to_tip_in\n");
  const std::string text = BuildSheetText(got.Sheet);
  EXPECT_NE(text.find("elements in free space"), std::string::npos);
  EXPECT_NE(text.find("bonded to it"), std::string::npos);
  // The drawing: the rule's line, and each element scaled to its cut length.
  const std::string svg = BuildSheetSvg(got.Sheet);
  EXPECT_NE(svg.find("class=\"boom-rule\">Free-space lengths, cut for elements bonded"),
            std::string::npos);
  EXPECT_NE(
      svg.find("cut " + FormatLength(got.Sheet.Elements[0].CutTipToTipInches, LengthUnit::Inches)),
      std::string::npos);
}

// A lone tube 1 takes the whole correction (a rod element, as on 2 m).
TEST(BoomCorrection, AnElementOfOneTubeTakesItAll) {
  YagiDesign d;
  d.Numel = 1;
  d.Driven = 1;
  d.FreqLow = 144.0F;
  d.FreqHigh = 144.0F;
  d.MaxSeg(1) = 1;
  d.Seg(1, 1) = {0.375F, 19.0F};
  BuildOptions options;
  options.Boom = Mount(25.4, BoomMounting::Insulated);
  const BuildSheetOutcome got = MakeBuildSheet(d, options);
  ASSERT_FALSE(got.Refused.has_value()) << *got.Refused;
  const ElementBuild& e = got.Sheet.Elements.front();
  EXPECT_NEAR(e.Tubes[0].CutInches * kMmPerInch, 38.0 * kMmPerInch + 3.47, 0.01);  // the table's
}

}  // namespace
}  // namespace yagi
