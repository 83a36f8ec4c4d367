// The Smith chart's geometry, the mapping and the drawn file: the
// reflection plane G = (z - 1) / (z + 1) of z = Z / Z0 laid on the disc,
// the line's own impedance at the centre, a short at the left of the rim,
// an open at the right, inductance above; then a chart of exactly those
// three feeds drawn and read back at the pixels the mapping names.
#include "plots/smith_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plots/chart_checks.h"

namespace yagi {
namespace {

using namespace testing_charts;

struct Case {
  const char* What;
  double R, X;    // ohms, on a 50 ohm line
  double Re, Im;  // the reflection worked by hand
};

// G for z = Z / 50: 0 -> -1, 1 -> 0, infinite -> +1, j -> j, -j -> -j,
// 2 -> 1/3, 1 + j -> j / (2 + j) = (1 + 2j) / 5, 1.5 -> 0.2 (the SWR 1.5
// circle), 3 -> 0.5.
const Case kCases[] = {
    {"the line's impedance", 50.0, 0.0, 0.0, 0.0},
    {"a short", 0.0, 0.0, -1.0, 0.0},
    {"an open", std::numeric_limits<double>::infinity(), 0.0, 1.0, 0.0},
    {"+j50", 0.0, 50.0, 0.0, 1.0},
    {"-j50", 0.0, -50.0, 0.0, -1.0},
    {"100 ohm", 100.0, 0.0, 1.0 / 3.0, 0.0},
    {"50 + j50", 50.0, 50.0, 0.2, 0.4},
    {"75 ohm, SWR 1.5", 75.0, 0.0, 0.2, 0.0},
    {"150 ohm", 150.0, 0.0, 0.5, 0.0},
};

TEST(SmithMapping, TheReflectionPlaneOnTheDisc) {
  const PolarLayout l = SmithLayout();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.What);
    const Reflection g = SmithReflection({c.R, c.X}, 50.0);
    // Closed forms in double precision: 1e-12.
    EXPECT_NEAR(g.Re, c.Re, 1e-12);
    EXPECT_NEAR(g.Im, c.Im, 1e-12);
    const ChartPixel p = SmithPixel({c.R, c.X}, 50.0);
    // Image y runs down: a positive (inductive) reflection is above.
    EXPECT_NEAR(p.X, l.CentreX + l.OuterRadius * c.Re, 1e-9);
    EXPECT_NEAR(p.Y, l.CentreY - l.OuterRadius * c.Im, 1e-9);
  }
  // Normalised to the line: the same feed on 75 ohm is at the centre.
  const ChartPixel at75 = SmithPixel({75.0, 0.0}, 75.0);
  EXPECT_NEAR(at75.X, l.CentreX, 1e-9);
  EXPECT_NEAR(at75.Y, l.CentreY, 1e-9);
  // The SWR circles: |G| = (s - 1) / (s + 1) of a resistance s Z0.
  for (const double s : kSmithSwrCircles) {
    const Reflection g = SmithReflection({50.0 * s, 0.0}, 50.0);
    EXPECT_NEAR(std::hypot(g.Re, g.Im), (s - 1.0) / (s + 1.0), 1e-12);
  }
}

// A short at the low band edge, the line's impedance at the centre, an
// open at the high edge: each mark where the mapping says, in the bare
// curve's green; through a network that presents 50 ohm at every point,
// all three of its marks at the centre in purple.
SmithChart ThreeFeeds(bool matched) {
  SmithChart c;
  c.Title = "TEST";
  c.Z0Ohm = 50.0;
  c.BandLowMhz = 144.0;
  c.BandCentreMhz = 145.0;
  c.BandHighMhz = 146.0;
  const SmithImpedance feeds[] = {{0.0, 0.0}, {50.0, 0.0}, {1e12, 0.0}};
  for (int i = 0; i < 3; ++i) {
    SmithChartPoint p;
    p.FreqMhz = 144.0 + i;
    p.Feed = feeds[i];
    if (matched) p.Matched = SmithImpedance{50.0, 0.0};
    c.Points.push_back(p);
  }
  if (matched) c.MatchedLegend = "through the perfect match";
  return c;
}

TEST_F(ChartsTest, SmithPngHasItsMarksWhereTheMappingSays) {
  for (const bool matched : {false, true}) {
    SCOPED_TRACE(matched ? "matched" : "bare");
    const std::string path = Path(matched ? "smith-matched.png" : "smith.png");
    ASSERT_EQ(WriteSmithChart(ThreeFeeds(matched), path), "");
    Png png(path);
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), 800);
    EXPECT_EQ(png.height(), 860);
    const PolarLayout l = SmithLayout();
    // The marks are 12 pixels across: within 3 of the mapped pixel.
    const ChartPixel shortAt = SmithPixel({0.0, 0.0}, 50.0);
    const ChartPixel openAt = SmithPixel({1e12, 0.0}, 50.0);
    EXPECT_NEAR(shortAt.X, l.CentreX - l.OuterRadius, 1e-9);
    EXPECT_NEAR(openAt.X, l.CentreX + l.OuterRadius, 1e-6);
    EXPECT_TRUE(png.Near(shortAt.X, shortAt.Y, 3, Greenish));
    EXPECT_TRUE(png.Near(openAt.X, openAt.Y, 3, Greenish));
    if (matched) {
      EXPECT_TRUE(png.Near(l.CentreX, l.CentreY, 3, Purplish));
    } else {
      EXPECT_TRUE(png.Near(l.CentreX, l.CentreY, 3, Greenish));
      EXPECT_EQ(png.Count(0, 0, png.width() - 1, png.height() - 1, Purplish), 0);
    }
    // The rim is drawn in ink through the top and the bottom.
    EXPECT_TRUE(png.Near(l.CentreX, l.CentreY - l.OuterRadius, 2, Black));
    EXPECT_TRUE(png.Near(l.CentreX, l.CentreY + l.OuterRadius, 2, Black));
    // The SWR circles, dashed: most of sixteen points round each in the
    // dashes' grey.
    for (const double s : kSmithSwrCircles) {
      const double radius = l.OuterRadius * (s - 1.0) / (s + 1.0);
      int grey = 0;
      for (int k = 0; k < 16; ++k) {
        const double a = (k + 0.5) * 2.0 * 3.14159265358979 / 16.0;
        grey += png.Near(l.CentreX + radius * std::cos(a), l.CentreY + radius * std::sin(a), 1,
                         EdgeGrey)
                    ? 1
                    : 0;
      }
      EXPECT_GE(grey, 8) << "SWR " << s;
    }
  }
}

TEST_F(ChartsTest, SmithSvgIsWellFormedAtTheImageSize) {
  const std::string path = Path("smith.svg");
  ASSERT_EQ(WriteSmithChart(ThreeFeeds(true), path), "");
  const SvgFacts svg = ParseSvg(path);
  EXPECT_TRUE(svg.WellFormed);
  EXPECT_EQ(svg.Root, "svg");
  EXPECT_EQ(svg.Width, "800px");
  EXPECT_EQ(svg.Height, "860px");
  std::string text;
  EXPECT_EQ(SmithChartSvg(ThreeFeeds(true), text), "");
  EXPECT_NE(text.find("<svg"), std::string::npos);
  SmithChart none;
  EXPECT_EQ(SmithChartSvg(none, text), "no points to plot");
}

}  // namespace
}  // namespace yagi
