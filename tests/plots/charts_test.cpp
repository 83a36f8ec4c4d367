// The command line's sweep and height charts written to files and read
// back (size, colours, where the curves fall), SVG documents through an XML
// parser, and the reasons given when a chart cannot be written.
#include "plots/charts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "plots/chart_checks.h"

namespace yagi {
namespace {

using namespace testing_charts;

TEST_F(ChartsTest, SweepPngHasBothPanelsTheirCurvesAndTheBandEdges) {
  for (const bool gamma : {false, true}) {
    SCOPED_TRACE(gamma ? "with gamma" : "bare");
    const SweepChart chart = SampleSweep(gamma);
    ASSERT_EQ(chart.Points.size(), 21U);
    const std::string path = Path(gamma ? "sweep-gamma.png" : "sweep.png");
    ASSERT_EQ(WriteSweepChart(chart, path), "");
    Png png(path);
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), 900);
    EXPECT_EQ(png.height(), 700);
    EXPECT_GT(Colours(png).size(), 20U);
    // The frames: black rows bound each panel. Find the panels from them.
    std::vector<int> frameRows;
    for (int r = 0; r < png.height(); ++r) {
      if (png.Count(0, r, png.width() - 1, r, Black) > 500) frameRows.push_back(r);
    }
    ASSERT_EQ(frameRows.size(), 4U);  // top and bottom edge of two panels
    const int top0 = frameRows[0], top1 = frameRows[1];
    const int bottom0 = frameRows[2], bottom1 = frameRows[3];
    EXPECT_GT(top1 - top0, bottom1 - bottom0);  // the dB panel is the larger
    // Gain (blue) and F/B (red) above, SWR (green, and purple through the
    // match) below, and none of them in the other panel.
    EXPECT_GT(png.Count(0, top0, 899, top1, Bluish), 300);
    EXPECT_GT(png.Count(0, top0, 899, top1, Reddish), 300);
    EXPECT_EQ(png.Count(0, bottom0, 899, bottom1, Reddish), 0);
    EXPECT_GT(png.Count(0, bottom0, 899, bottom1, Greenish), 300);
    EXPECT_EQ(png.Count(0, top0, 899, top1, Greenish), 0);
    if (gamma) {
      EXPECT_GT(png.Count(0, bottom0, 899, bottom1, Purplish), 300);
    } else {
      EXPECT_EQ(png.Count(0, 0, 899, 699, Purplish), 0);
    }
    // Band edges: exactly two columns of dashes through the whole SWR panel,
    // the lower edge left of the upper and both inside the sweep's span.
    std::vector<int> edgeColumns;
    for (int c = 0; c < png.width(); ++c) {
      if (png.Count(c, bottom0 + 40, c, bottom1 - 1, EdgeGrey) > (bottom1 - bottom0 - 40) / 3) {
        if (edgeColumns.empty() || c > edgeColumns.back() + 2) edgeColumns.push_back(c);
      }
    }
    ASSERT_EQ(edgeColumns.size(), 2U);
    EXPECT_LT(edgeColumns[0], edgeColumns[1]);
  }
}

TEST_F(ChartsTest, SweepOfOnePointStillDraws) {
  SweepChart chart;
  chart.Title = "one point";
  chart.BandLowMhz = 14.175;
  chart.BandHighMhz = 14.175;
  chart.Points.push_back({14.175, 7.0, 20.0, 1.2, std::nullopt});
  const std::string path = Path("one.png");
  ASSERT_EQ(WriteSweepChart(chart, path), "");
  Png png(path);
  ASSERT_TRUE(png.ok());
  EXPECT_GT(png.Count(0, 0, 899, 699, Bluish), 10);  // its marker
}

TEST_F(ChartsTest, SvgFilesAreWellFormedAtTheImageSize) {
  const SweepChart sweep = SampleSweep(true);
  const PatternChart pattern = SyntheticPattern();
  struct Case {
    std::string Name;
    std::string Reason;
  };
  const Case cases[] = {
      {"sweep.svg", WriteSweepChart(sweep, Path("sweep.svg"))},
      {"polar.SVG", WritePatternChart(pattern, PatternView::Polar, Path("polar.SVG"))},
      {"rect-e.svg", WritePatternChart(pattern, PatternView::RectE, Path("rect-e.svg"))},
      {"rect-h.svg", WritePatternChart(pattern, PatternView::RectH, Path("rect-h.svg"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_EQ(c.Reason, "");
    const SvgFacts facts = ParseSvg(Path(c.Name));
    EXPECT_TRUE(facts.WellFormed);
    EXPECT_EQ(facts.Root, "svg");
    EXPECT_EQ(facts.Width, "900px");
    EXPECT_EQ(facts.Height, "700px");
    EXPECT_GT(facts.Elements, 50);  // grid, curves, glyphs: a real drawing
  }
  // The temporary files they went through are gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 4);
}

TEST_F(ChartsTest, AChartThatCannotBeWrittenSaysWhyAndLeavesNothing) {
  fs::create_directory(dir_ / "folder.png");  // a folder in the way of the rename
  const PatternChart pattern = SyntheticPattern();
  SweepChart empty;
  struct Case {
    std::string Path;
    std::string Reason;
    std::string Says;
  };
  const std::string missing = Path("no-such-folder/x.png");
  const Case cases[] = {
      {Path("chart.jpg"), WritePatternChart(pattern, PatternView::Polar, Path("chart.jpg")),
       ".png or .svg"},
      {Path("chart"), WriteSweepChart(SampleSweep(false), Path("chart")), ".png or .svg"},
      {missing, WritePatternChart(pattern, PatternView::RectE, missing),
       "No such file or directory"},
      {Path("folder.png"), WritePatternChart(pattern, PatternView::Polar, Path("folder.png")),
       "directory"},
      {Path("empty.svg"), WriteSweepChart(empty, Path("empty.svg")), "no points"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    EXPECT_NE(c.Reason.find(c.Path), std::string::npos) << c.Reason;
    EXPECT_NE(c.Reason.find(c.Says), std::string::npos) << c.Reason;
  }
  // Only the folder that was in the way is left.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"folder.png"});
}

}  // namespace
}  // namespace yagi
