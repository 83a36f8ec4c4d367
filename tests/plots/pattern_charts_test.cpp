// The command line's pattern charts written to files and read back: the
// polar and rectangular views and the elevation half circle (where the
// lobes, rings, labels and legends fall), the floor and the reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "plots/chart_checks.h"
#include "plots/charts.h"

namespace yagi {
namespace {

using namespace testing_charts;

TEST_F(ChartsTest, PolarChartPutsForwardUpAndMirrorsEachPlane) {
  const PatternChart chart = SyntheticPattern();
  const std::string path = Path("polar.png");
  ASSERT_EQ(WritePatternChart(chart, PatternView::Polar, path), "");
  Png png(path);
  ASSERT_TRUE(png.ok());
  EXPECT_EQ(png.width(), 900);
  EXPECT_EQ(png.height(), 700);
  const PolarLayout l = PatternPolarLayout();
  const int cx = static_cast<int>(l.CentreX);
  const int cy = static_cast<int>(l.CentreY);
  const int half = static_cast<int>(l.OuterRadius / 2);
  // The forward lobe of E reaches the top of the outer ring; nothing of E
  // lies in the outer half of the plot below the centre.
  EXPECT_LT(PolarChartPoint(0, 0, chart.FloorDb).Y, l.CentreY);
  EXPECT_TRUE(png.Near(l.CentreX, l.CentreY - l.OuterRadius, 2, Bluish));
  EXPECT_EQ(png.Count(cx - 300, cy + half, cx + 300, cy + 300, Bluish), 0);
  EXPECT_GT(png.Count(cx - 300, cy - 300, cx + 300, cy - half, Bluish), 100);
  // The H lobe at 60 degrees appears on both sides of the boom, and not at
  // 120 degrees where a mirror through the wrong axis would put it.
  for (const double a : {60.0, -60.0}) {
    const ChartPixel p = PolarChartPoint(a, 0.0, chart.FloorDb);
    EXPECT_TRUE(png.Near(p.X, p.Y, 2, Reddish)) << a;
  }
  for (const double a : {120.0, -120.0}) {
    const ChartPixel p = PolarChartPoint(a, -1.0, chart.FloorDb);
    EXPECT_FALSE(png.Near(p.X, p.Y, 6, Reddish)) << a;
  }
  // Left and right halves hold the same amount of each curve.
  const int eLeft = png.Count(cx - 300, cy - 300, cx - 3, cy + 300, Bluish);
  const int eRight = png.Count(cx + 3, cy - 300, cx + 300, cy + 300, Bluish);
  EXPECT_NEAR(eLeft, eRight, eRight / 10 + 5);
}

// Over ground the elevation cut is a half circle on the ground line: a lobe
// at elevation E is drawn E degrees counter-clockwise from the forward
// horizon on the right, so 0 lies on the ground line to the right, 90
// straight up, 180 on the ground line to the left, and nothing below it.
TEST_F(ChartsTest, TheElevationHalfCircleHasItsHorizonAtZeroAndItsZenithAtNinety) {
  const PolarLayout l = GroundElevationLayout();
  for (const int lobe : {0, 30, 90, 150, 180}) {
    GroundPatternChart chart;
    chart.Title = "synthetic lobe";
    chart.Ground = "perfect ground, 10.000 m up";
    chart.FreqMhz = 14.0;
    chart.TakeOffDeg = lobe;
    std::fill(chart.ElevationDb.begin(), chart.ElevationDb.end(), -60.0);
    chart.AzimuthDb.fill(-60.0);
    for (int a = lobe - 2; a <= lobe + 2; ++a) {
      if (a >= 0 && a <= 180)
        chart.ElevationDb[static_cast<std::size_t>(a)] = a == lobe ? 0.0 : -1.0;
    }
    const std::string path = Path("ground-" + std::to_string(lobe) + ".png");
    ASSERT_EQ(WriteGroundPatternChart(chart, path), "");
    Png png(path);
    ASSERT_TRUE(png.ok());
    const double t = lobe * 3.14159265358979323846 / 180.0;
    const double x = l.CentreX + l.OuterRadius * std::cos(t);
    const double y = l.CentreY - l.OuterRadius * std::sin(t);
    EXPECT_TRUE(png.Near(x, y, 3, Reddish)) << "the lobe at " << lobe << " degrees";
    // Not where a plot turned the other way, or measured from the zenith,
    // would put it.
    for (const int other : {0, 90, 180}) {
      if (std::abs(other - lobe) < 30) continue;
      const double u = other * 3.14159265358979323846 / 180.0;
      EXPECT_FALSE(png.Near(l.CentreX + l.OuterRadius * std::cos(u),
                            l.CentreY - l.OuterRadius * std::sin(u), 6, Reddish))
          << "a lobe at " << lobe << " degrees drawn at " << other;
    }
    const int cx = static_cast<int>(l.CentreX);
    const int cy = static_cast<int>(l.CentreY);
    const int r = static_cast<int>(l.OuterRadius);
    EXPECT_EQ(png.Count(cx - r - 5, cy + 3, cx + r + 5, cy + r, Reddish), 0)
        << "the elevation cut reaches below the ground line, lobe at " << lobe;
  }
}

TEST_F(ChartsTest, PolarChartOfABeamHasItsLobeUpAndItsBackWhereFbSays) {
  PatternChart chart = SamplePattern();
  ASSERT_FALSE(chart.Title.empty());
  ASSERT_GT(chart.FrontBackDb, 10.0);  // a real beam: a small back lobe
  // Deep enough that the back lobe stands clear of the centre.
  chart.FloorDb = -40.0;
  ASSERT_GT(-chart.FrontBackDb, chart.FloorDb + 5.0);
  ASSERT_EQ(WritePatternChart(chart, PatternView::Polar, Path("beam.png")), "");
  Png both(Path("beam.png"));
  ASSERT_TRUE(both.ok());
  const PolarLayout l = PatternPolarLayout();
  EXPECT_TRUE(both.Near(l.CentreX, l.CentreY - l.OuterRadius, 2, Bluish));
  // The E plane drawn over the H plane hides it where they meet: the H
  // plane alone (E at the floor, drawn at the centre) for its checks.
  chart.EPlaneDb.fill(chart.FloorDb);
  const std::string path = Path("beam-h.png");
  ASSERT_EQ(WritePatternChart(chart, PatternView::Polar, path), "");
  Png png(path);
  ASSERT_TRUE(png.ok());
  // Forward (0 dB) at the top of the outer ring, and straight back F/B
  // below forward, under the centre.
  EXPECT_TRUE(png.Near(l.CentreX, l.CentreY - l.OuterRadius, 2, Reddish));
  const double back = PolarRadius(-chart.FrontBackDb, l.OuterRadius, chart.FloorDb);
  EXPECT_TRUE(png.Near(l.CentreX, l.CentreY + back, 2, Reddish));
  EXPECT_FALSE(png.Near(l.CentreX, l.CentreY + back + 10, 2, Reddish));
}

TEST_F(ChartsTest, PolarRingsAreRoundAndAtTheirLevels) {
  const std::string path = Path("rings.png");
  ASSERT_EQ(WritePatternChart(SyntheticPattern(), PatternView::Polar, path), "");
  Png png(path);
  ASSERT_TRUE(png.ok());
  const PolarLayout l = PatternPolarLayout();
  const int cx = static_cast<int>(l.CentreX);
  const int cy = static_cast<int>(l.CentreY);
  // Ring crossings along three rays from the centre (right, left, down),
  // where the curves of the synthetic pattern stay at the centre.
  auto crossings = [&](int dc, int dr, auto test) {
    std::vector<double> at;
    int runStart = -1;
    for (int s = 5; s < static_cast<int>(l.OuterRadius) + 8; ++s) {
      const bool hit = test(png.At(cx + dc * s, cy + dr * s));
      if (hit && runStart < 0) runStart = s;
      if (!hit && runStart >= 0) {
        at.push_back((runStart + s - 1) / 2.0);
        runStart = -1;
      }
    }
    return at;
  };
  // The 0 dB ring is black; the others grey at 3/40, 10/40 ... inside it.
  const std::vector<double> outerRight = crossings(1, 0, Black);
  const std::vector<double> outerLeft = crossings(-1, 0, Black);
  const std::vector<double> outerDown = crossings(0, 1, Black);
  ASSERT_EQ(outerRight.size(), 1U);
  ASSERT_EQ(outerLeft.size(), 1U);
  ASSERT_EQ(outerDown.size(), 1U);
  const double r0 = outerRight[0];
  // Round: as far down as across, within a pixel.
  EXPECT_NEAR(outerLeft[0], r0, 1.0);
  EXPECT_NEAR(outerDown[0], r0, 1.0);
  const std::vector<double> inner = crossings(0, 1, RingGrey);
  ASSERT_EQ(inner.size(), 4U);
  const double expected[] = {-30.0, -20.0, -10.0, -3.0};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(inner[i], r0 * (40.0 + expected[i]) / 40.0, 1.0) << expected[i] << " dB";
  }
  const std::vector<double> innerRight = crossings(1, 0, RingGrey);
  ASSERT_EQ(innerRight.size(), 4U);
  EXPECT_NEAR(innerRight[3], inner[3], 1.0);  // the -3 dB ring is round too
}

TEST_F(ChartsTest, RectangularViewsShowOnePlaneSymmetricAboutForward) {
  const PatternChart chart = SyntheticPattern();
  for (const auto& [view, e] : {std::pair{PatternView::RectE, true}, {PatternView::RectH, false}}) {
    SCOPED_TRACE(e ? "E" : "H");
    const std::string path = Path(e ? "rect-e.png" : "rect-h.png");
    ASSERT_EQ(WritePatternChart(chart, view, path), "");
    Png png(path);
    ASSERT_TRUE(png.ok());
    auto mine = [e](Colour c) { return e ? Bluish(c) : Reddish(c); };
    auto other = [e](Colour c) { return e ? Reddish(c) : Bluish(c); };
    // The other plane's colour appears nowhere, not even in the legend:
    // it names just the plane shown.
    EXPECT_EQ(png.Count(0, 0, png.width() - 1, png.height() - 1, other), 0);
    // The frame's left and right edges: the columns of black pixels.
    std::vector<int> frameCols;
    for (int c = 0; c < png.width(); ++c) {
      if (png.Count(c, 0, c, png.height() - 1, Black) > 400) frameCols.push_back(c);
    }
    ASSERT_EQ(frameCols.size(), 2U);
    const int left = frameCols[0], right = frameCols[1];
    const int middle = (left + right) / 2;
    // 0 dB is only reached forward (E) or at +-60 degrees (H): the curve's
    // top row is reached at the middle column for E, a sixth of the width
    // either side of it for H.
    int topRow = png.height();
    for (int r = 0; r < png.height() && topRow == png.height(); ++r) {
      if (png.Count(left + 2, r, right - 2, r, mine) > 0) topRow = r;
    }
    const int sixth = (right - left) / 6;
    if (e) {
      EXPECT_TRUE(png.Near(middle, topRow, 3, mine));
      EXPECT_FALSE(png.Near(middle - sixth, topRow + 2, 3, mine));
    } else {
      EXPECT_FALSE(png.Near(middle, topRow + 2, 3, mine));
      EXPECT_TRUE(png.Near(middle - sixth, topRow + 1, 4, mine));
      EXPECT_TRUE(png.Near(middle + sixth, topRow + 1, 4, mine));
    }
    const int l = png.Count(left + 2, 0, middle - 3, png.height() - 1, mine);
    const int r = png.Count(middle + 3, 0, right - 2, png.height() - 1, mine);
    EXPECT_NEAR(l, r, r / 10 + 5);
  }
}

// The rings' labels are read against the curves only where they hide none
// of them: for real beams (the 3-element one has its rear lobes about the
// boom, the 8-element one more side lobes), for the synthetic pattern, at
// several floors and with a reference drawn beside: no stroke of any curve
// passes through a label's plate, the plates do not overlap, each sits
// just inside its own ring, and all lie inside the 0 dB ring, clear of the
// degree numbers.
TEST_F(ChartsTest, RingLabelsStayClearOfTheCurves) {
  const PatternChart three = PatternOfExample("3el-20m.yag", 14.175F);
  const PatternChart eight = PatternOfExample("8el-2m.yag", 145.0F);
  ASSERT_FALSE(three.Title.empty());
  ASSERT_FALSE(eight.Title.empty());
  PatternChart compared = three;
  compared.Reference =
      PatternReference{"8el-2m.yag", eight.GainDbi, eight.EPlaneDb, eight.HPlaneDb};
  const PolarLayout l = PatternPolarLayout();
  struct Case {
    const char* Name;
    const PatternChart& Chart;
  };
  const Case cases[] = {{"3-element", three},
                        {"8-element", eight},
                        {"synthetic", SyntheticPattern()},
                        {"3-element beside the 8-element", compared}};
  for (const Case& c : cases) {
    for (const double floorDb : {-30.0, -40.0, -20.0, -60.0, -10.0}) {
      SCOPED_TRACE(testing::Message() << c.Name << ", floor " << floorDb);
      PatternChart chart = c.Chart;
      chart.FloorDb = floorDb;
      std::string svg;
      ASSERT_EQ(PatternChartSvg(chart, PatternView::Polar, svg), "");
      const std::vector<SvgPath> paths = SvgPaths(svg);
      std::vector<const SvgPath*> curves;
      for (const SvgPath& p : paths) {
        if (IsCurve(p, kEStroke) || IsCurve(p, kHStroke)) curves.push_back(&p);
      }
      ASSERT_EQ(curves.size(), chart.Reference ? 4U : 2U);
      const std::vector<Box> plates = LabelPlates(paths);
      // Every ring is labelled, but -3 dB where it crowds 0 dB.
      const std::vector<double> rings = PolarRingsDb(floorDb);
      ASSERT_GE(plates.size() + 1, rings.size());
      ASSERT_LE(plates.size(), rings.size());
      for (std::size_t i = 0; i < plates.size(); ++i) {
        const Box& b = plates[i];
        EXPECT_GT(b.Right - b.Left, 20.0);  // a real plate: "0 dB" and more
        for (const SvgPath* curve : curves) {
          EXPECT_EQ(PointsIn(curve->Points, b, 2.0), 0) << "plate " << i;
        }
        for (std::size_t j = i + 1; j < plates.size(); ++j) {
          const Box& o = plates[j];
          EXPECT_FALSE(b.Left < o.Right && o.Left < b.Right && b.Top < o.Bottom && o.Top < b.Bottom)
              << "plates " << i << " and " << j;
        }
        // Its corner farthest from the centre a pixel or two inside a ring.
        double far = 0.0;
        for (const double x : {b.Left, b.Right}) {
          for (const double y : {b.Top, b.Bottom}) {
            far = std::max(far, std::hypot(x - l.CentreX, y - l.CentreY));
          }
        }
        const bool atARing = std::any_of(rings.begin(), rings.end(), [&](double level) {
          const double ring = PolarRadius(level, l.OuterRadius, floorDb);
          return far < ring && far > ring - 3.0;
        });
        EXPECT_TRUE(atARing) << "plate " << i << " reaches " << far;
        EXPECT_LT(far, l.OuterRadius);
      }
    }
  }
  // The check sees a plate that lies on a curve: the forward lobe's tip.
  std::string svg;
  ASSERT_EQ(PatternChartSvg(three, PatternView::Polar, svg), "");
  for (const SvgPath& p : SvgPaths(svg)) {
    if (!IsCurve(p, kEStroke)) continue;
    const ChartPixel tip = PolarChartPoint(0.0, 0.0, three.FloorDb);
    EXPECT_GT(PointsIn(p.Points, Box{tip.X - 15, tip.Y - 6, tip.X + 15, tip.Y + 6}, 2.0), 0);
  }
}

// The legend says which plane is horizontal: a horizontal beam's E plane is
// the azimuth plane, its H plane the vertical one; a reference is named with
// its title. Each name is drawn: text beside each legend sample.
TEST_F(ChartsTest, TheLegendNamesThePlanesAndTheReference) {
  PatternChart chart = SyntheticPattern();
  const std::string e = "Azimuth (horizontal, E plane)";
  const std::string h = "Elevation (vertical, H plane)";
  EXPECT_EQ(PatternLegendNames(chart, PatternView::Polar), (std::vector<std::string>{e, h}));
  EXPECT_EQ(PatternLegendNames(chart, PatternView::RectE), std::vector<std::string>{e});
  EXPECT_EQ(PatternLegendNames(chart, PatternView::RectH), std::vector<std::string>{h});
  const PatternChart old = SamplePattern();
  chart.Reference = PatternReference{"the old design", old.GainDbi, old.EPlaneDb, old.HPlaneDb};
  EXPECT_EQ(PatternLegendNames(chart, PatternView::Polar),
            (std::vector<std::string>{e, h, "reference: the old design"}));
  EXPECT_EQ(PatternLegendNames(chart, PatternView::RectH),
            (std::vector<std::string>{h, "reference: the old design"}));

  const std::string path = Path("legend.png");
  ASSERT_EQ(WritePatternChart(chart, PatternView::Polar, path), "");
  Png png(path);
  ASSERT_TRUE(png.ok());
  // The samples: a blue and a red stroke, then the reference's black dashes,
  // one row apart, each followed by at least a hundred pixels' width of text.
  int row = -1;
  for (int r = 60; r < 200 && row < 0; ++r) {
    if (png.Count(600, r, 700, r, Bluish) > 15) row = r;
  }
  ASSERT_GT(row, 0);
  for (int k = 0; k < 3; ++k) {
    const int y = row + 22 * k;
    SCOPED_TRACE(k);
    const auto sample = k == 0 ? Bluish : k == 1 ? Reddish : Black;
    EXPECT_GT(png.Count(600, y - 1, 700, y + 1, sample), 8);
    int left = png.width();
    int right = 0;
    for (int c = 700; c < png.width(); ++c) {
      if (png.Count(c, y - 7, c, y + 7, [](Colour x) { return x.R < 128; }) > 0) {
        left = std::min(left, c);
        right = std::max(right, c);
      }
    }
    EXPECT_GT(right - left, 100);
  }
  // A title longer than the column is made to fit: nothing runs to the
  // picture's right edge.
  chart.Reference->Title =
      "A VERY LONG LABEL OF FIFTY CHARACTERS, \u00c9T\u00c9 \u00c0 PEU PR\u00c8S";
  ASSERT_EQ(WritePatternChart(chart, PatternView::Polar, path), "");
  Png longer(path);
  ASSERT_TRUE(longer.ok());
  EXPECT_EQ(longer.Count(longer.width() - 4, 0, longer.width() - 1, longer.height() - 1,
                         [](Colour x) { return x.R < 200; }),
            0);
}

// The floor sets the scale: the centre of the polar chart and its rings,
// read across the centre, right and left, where only rings are drawn (the
// labels go down the spoke at 150 degrees, the innermost close to the
// centre). The innermost ring is one step above the floor.
TEST_F(ChartsTest, TheFloorSetsTheRings) {
  struct Case {
    double Floor;
    std::vector<double> Rings;  // 0 dB first
  };
  const Case cases[] = {
      {-30.0, {0.0, -3.0, -10.0, -20.0}},        {-40.0, {0.0, -3.0, -10.0, -20.0, -30.0}},
      {-35.0, {0.0, -3.0, -10.0, -20.0, -30.0}}, {-50.0, {0.0, -3.0, -10.0, -20.0, -30.0, -40.0}},
      {-60.0, {0.0, -3.0, -20.0, -40.0}},        {-20.0, {0.0, -3.0, -5.0, -10.0, -15.0}},
      {-10.0, {0.0, -2.0, -4.0, -6.0, -8.0}},    {-100.0, {0.0, -3.0, -20.0, -40.0, -60.0, -80.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Floor);
    EXPECT_EQ(PolarRingsDb(c.Floor), c.Rings);
    PatternChart chart = LobeAheadOnly();
    chart.FloorDb = c.Floor;
    const std::string path = Path("floor.png");
    ASSERT_EQ(WritePatternChart(chart, PatternView::Polar, path), "");
    Png png(path);
    ASSERT_TRUE(png.ok());
    const double outer = PatternPolarLayout().OuterRadius;
    for (const int dc : {1, -1}) {
      const int dr = 0;
      SCOPED_TRACE(dc);
      const std::vector<double> black = RingCrossings(png, dc, dr, Black);
      ASSERT_EQ(black.size(), 1U);
      EXPECT_NEAR(black[0], outer, 1.0);
      // Outward from the centre: the deepest ring first.
      const std::vector<double> grey = RingCrossings(png, dc, dr, RingGrey);
      ASSERT_EQ(grey.size(), c.Rings.size() - 1);
      for (std::size_t i = 0; i < grey.size(); ++i) {
        const double level = c.Rings[c.Rings.size() - 1 - i];
        EXPECT_NEAR(grey[i], outer * (level - c.Floor) / -c.Floor, 1.0) << level << " dB";
      }
    }
  }
}

// A reference design is drawn dashed over the present one, in each plane's
// colour: two curves a plane when it is set, one when not; the rectangular
// views likewise for their plane.
TEST_F(ChartsTest, AReferenceIsDrawnDashedInThePlanesColours) {
  const PatternChart present = PatternOfExample("3el-20m.yag", 14.175F);
  const PatternChart other = PatternOfExample("8el-2m.yag", 145.0F);
  ASSERT_FALSE(present.Title.empty());
  PatternChart compared = present;
  compared.Reference = PatternReference{"8el", other.GainDbi, other.EPlaneDb, other.HPlaneDb};
  struct Count {
    int Solid = 0;
    int Dashed = 0;
  };
  const auto curves = [](const PatternChart& chart, PatternView view, const char* stroke) {
    std::string svg;
    EXPECT_EQ(PatternChartSvg(chart, view, svg), "");
    Count n;
    for (const SvgPath& p : SvgPaths(svg)) {
      if (!IsCurve(p, stroke)) continue;
      (Has(p.Style, "stroke-dasharray") ? n.Dashed : n.Solid) += 1;
    }
    return n;
  };
  struct Case {
    PatternView View;
    const char* Stroke;
    int WithReference;  // dashed curves of that colour when set
  };
  const Case cases[] = {
      {PatternView::Polar, kEStroke, 1}, {PatternView::Polar, kHStroke, 1},
      {PatternView::RectE, kEStroke, 1}, {PatternView::RectE, kHStroke, 0},
      {PatternView::RectH, kHStroke, 1}, {PatternView::RectH, kEStroke, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.View) << " " << c.Stroke);
    const Count alone = curves(present, c.View, c.Stroke);
    const Count beside = curves(compared, c.View, c.Stroke);
    const int shown = c.WithReference;  // the view shows the plane when it has a reference curve
    EXPECT_EQ(alone.Solid, shown);
    EXPECT_EQ(alone.Dashed, 0);
    EXPECT_EQ(beside.Solid, shown);
    EXPECT_EQ(beside.Dashed, c.WithReference);
  }
}

// Over ground a reference is drawn as in free space: each cut dashed in its
// own colour under the present design's solid one; without one, no dashes
// in the cuts' colours (the take-off line's dash is of another colour).
TEST_F(ChartsTest, AReferenceOverGroundIsDrawnDashedInEachCutsColour) {
  GroundPatternChart chart;
  chart.Title = "synthetic";
  chart.Ground = "perfect ground, 10.000 m up";
  chart.FreqMhz = 14.0;
  chart.TakeOffDeg = 20.0;
  for (int a = 0; a <= 180; ++a) {
    chart.ElevationDb[static_cast<std::size_t>(a)] = -std::abs(a - 20) * 0.2;
    chart.AzimuthDb[static_cast<std::size_t>(a)] = -a * 0.15;
  }
  GroundPatternChart compared = chart;
  GroundPatternReference ref{"other", 40.0, 9.5};  // whole degrees, 181 of each
  for (int a = 0; a <= 180; ++a) {
    ref.ElevationDb[static_cast<std::size_t>(a)] = -std::abs(a - 40) * 0.2;
    ref.AzimuthDb[static_cast<std::size_t>(a)] = -a * 0.1;
  }
  compared.Reference = ref;
  const auto dashes = [](const GroundPatternChart& c, const char* stroke) {
    std::string svg;
    EXPECT_EQ(GroundPatternChartSvg(c, svg), "");
    std::pair<int, int> n{0, 0};  // solid, dashed
    for (const SvgPath& p : SvgPaths(svg)) {
      if (!IsCurve(p, stroke)) continue;
      (Has(p.Style, "stroke-dasharray") ? n.second : n.first) += 1;
    }
    return n;
  };
  for (const char* stroke : {kEStroke, kHStroke}) {
    SCOPED_TRACE(stroke);
    EXPECT_EQ(dashes(chart, stroke), std::make_pair(1, 0));
    EXPECT_EQ(dashes(compared, stroke), std::make_pair(1, 1));
  }
}

}  // namespace
}  // namespace yagi
