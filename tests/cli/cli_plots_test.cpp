// The pictures of sweep --plot and pattern --plot, read back: the PNG
// through Cairo (its size, and more than one colour in it), the SVG through
// a real XML parser (well formed, an <svg> root with a size), and a picture
// that cannot be written reported as the command's error.
#include <cairo.h>
#include <expat.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "cli/cli_run.h"
#include "matching/gamma_network.h"
#include "plots/charts.h"
#include "plots/png_image.h"
#include "plots/smith_chart.h"
#include "study/charts.h"
#include "study/model_choice.h"

namespace yagi {
namespace {

namespace fs = std::filesystem;

// Size and number of colours of a PNG file; all 0 when it does not read.
struct Png {
  int Width = 0;
  int Height = 0;
  std::size_t Colours = 0;
};

Png ReadPng(const std::string& path) {
  const PngImage image(path);
  if (!image.ok()) return {};
  return {image.width(), image.height(), image.Colours()};
}

struct Svg {
  bool WellFormed = false;
  std::string Root;
  std::string Width;
  int Polylines = 0;  // paths and polylines: the curves and the axes
};

Svg ReadSvg(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Svg svg;
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUserData(parser, &svg);
  XML_SetStartElementHandler(parser, [](void* user, const XML_Char* name, const XML_Char** atts) {
    auto* s = static_cast<Svg*>(user);
    const std::string n = name;
    if (s->Root.empty()) {
      s->Root = n;
      for (int i = 0; atts[i] != nullptr; i += 2) {
        if (std::string(atts[i]) == "width") s->Width = atts[i + 1];
      }
    }
    if (n == "path" || n == "polyline") ++s->Polylines;
  });
  svg.WellFormed = !doc.empty() && XML_Parse(parser, doc.data(), static_cast<int>(doc.size()),
                                             /*isFinal=*/1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return svg;
}

class CliPlots : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("cli_plots." + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the command with its picture in the scratch folder; its path.
  std::string Plot(CliRequest r, const std::string& name) {
    r.DesignPath = std::string(YAGI_EXAMPLES_DIR) + "/" + r.DesignPath;
    r.PlotPath = (dir_ / name).string();
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCliRequest(r, out, err, false), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_FALSE(out.str().empty());  // the table is written as well
    return r.PlotPath;
  }

  fs::path dir_;
};

CliRequest Sweep() {
  CliRequest r;
  r.Command = CliCommand::Sweep;
  r.DesignPath = "3el-20m.yag";
  r.Gamma = GammaRod{0.5F, 3.0F};
  r.Format = ReportFormat::Csv;
  return r;
}

CliRequest Pattern(PatternView view) {
  CliRequest r;
  r.Command = CliCommand::Pattern;
  r.DesignPath = "8el-2m.yag";
  r.View = view;
  r.Format = ReportFormat::Csv;
  return r;
}

TEST_F(CliPlots, PngPicturesReadBack) {
  for (const auto& [request, name] :
       {std::pair{Sweep(), "sweep.png"}, std::pair{Pattern(PatternView::Polar), "polar.PNG"},
        std::pair{Pattern(PatternView::RectE), "rect-e.png"},
        std::pair{Pattern(PatternView::RectH), "rect-h.png"}}) {
    SCOPED_TRACE(name);
    const Png png = ReadPng(Plot(request, name));
    EXPECT_GE(png.Width, 600);
    EXPECT_GE(png.Height, 400);
    // Curves in colour, text, grid and background: far more than a blank page.
    EXPECT_GT(png.Colours, 16U);
  }
}

TEST_F(CliPlots, SvgPicturesParse) {
  for (const auto& [request, name] :
       {std::pair{Sweep(), "sweep.svg"}, std::pair{Pattern(PatternView::Polar), "polar.svg"}}) {
    SCOPED_TRACE(name);
    const Svg svg = ReadSvg(Plot(request, name));
    EXPECT_TRUE(svg.WellFormed);
    EXPECT_EQ(svg.Root, "svg");
    EXPECT_FALSE(svg.Width.empty());
    EXPECT_GT(svg.Polylines, 4);
  }
}

TEST_F(CliPlots, APictureThatCannotBeWrittenIsAnError) {
  CliRequest r = Sweep();
  r.DesignPath = std::string(YAGI_EXAMPLES_DIR) + "/3el-20m.yag";
  r.PlotPath = (dir_ / "no-such-folder" / "sweep.png").string();
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCliRequest(r, out, err, false), 1);
  const std::string line = err.str();
  EXPECT_EQ(line.rfind("sorvatik sweep: ", 0), 0U) << line;
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
}

TEST(CliPlotCharts, FilledFromTheFigures) {
  YagiDesign d;
  d.Label = FitLabel("TEST");
  d.FreqLow = 14.0F;
  d.FreqHigh = 14.35F;
  PointFigures p;
  p.FreqMhz = 14.1F;
  p.ForwardGain = 7.5F;
  p.FrontBack = 20.0F;
  p.FrontRear = 12.0;
  p.Swr = 1.5;
  p.SwrMatched = 1.1F;
  p.BeamwidthE = 64.0;
  const SweepChart bare = SweepChartOf(d, kFullModel, 75.0F, std::span<const PointFigures>(&p, 1));
  EXPECT_FALSE(bare.Points[0].SwrMatched.has_value());  // no network, no curve through one
  EXPECT_EQ(bare.MatchedLegend, "");
  const StudyMatch match{std::make_shared<GammaNetwork>(GammaMatch{}), 14.1F, 75.0F};
  const SweepChart sweep =
      SweepChartOf(d, kFullModel, 75.0F, std::span<const PointFigures>(&p, 1), &match);
  EXPECT_EQ(sweep.MatchedLegend, "SWR through the gamma match");
  ASSERT_EQ(sweep.Points.size(), 1U);
  EXPECT_EQ(sweep.Title, "TEST");
  EXPECT_EQ(sweep.Z0Ohm, 75.0);
  EXPECT_FLOAT_EQ(static_cast<float>(sweep.Points[0].FreqMhz), 14.1F);
  EXPECT_EQ(sweep.Points[0].Swr, 1.5);
  EXPECT_FLOAT_EQ(static_cast<float>(*sweep.Points[0].SwrMatched), 1.1F);

  RadiationTables r;
  r.EPlaneDb[10] = 3.5F;  // dB below forward becomes -3.5 dB relative
  r.HPlaneDb[179] = 20.0F;
  const PatternChart pattern = PatternChartOf(d, kClassicModel, p, r);
  EXPECT_EQ(pattern.EPlaneDb[10], -3.5);
  EXPECT_EQ(pattern.HPlaneDb[179], -20.0);
  EXPECT_EQ(pattern.FrontRearDb, 12.0);
  EXPECT_EQ(*pattern.BeamwidthEDeg, 64.0);
  EXPECT_FALSE(pattern.BeamwidthHDeg.has_value());

  // Each chart names its model as the text tables do; a chart over ground
  // leaves the ground to its subtitle.
  EXPECT_EQ(sweep.Model, "Model: full-wave, segments chosen for convergence");
  EXPECT_EQ(pattern.Model, "Model: classic (the analyzer's own)");
  ModelChoice over = kFullModel;
  over.SegmentsPerHalfWave = 9;
  over.Ground = GroundNamed("average");
  over.Ground->HeightM = 12.0;
  const GroundPatternChart ground = GroundPatternChartOf(d, over, p, r);
  EXPECT_EQ(ground.Model, "Model: full-wave, 9 segments per half wavelength");
  EXPECT_NE(ground.Ground.find("average ground"), std::string::npos);
  EXPECT_EQ(HeightsChartOf(d, over, 14.1F, 50.0F, {}).Model, ground.Model);
}

// The caption is drawn: ink in the strip at the top right where it stands,
// on every kind of picture, and none there without one.
TEST_F(CliPlots, EveryPictureCarriesItsModelCaption) {
  using Draw = std::function<std::string(const std::string& model, const std::string& path)>;
  SweepChart sweep;
  sweep.Title = "T";
  sweep.BandLowMhz = 14.0;
  sweep.BandHighMhz = 14.35;
  sweep.Points = {{14.0, 7.0, 20.0, 1.5, std::nullopt}, {14.35, 7.5, 15.0, 2.0, std::nullopt}};
  PatternChart pattern;
  pattern.Title = "T";
  GroundPatternChart ground;
  ground.Title = "T";
  ground.Ground = "perfect ground";
  HeightsChart heights;
  heights.Title = "T";
  heights.Points = {{5.0, 10.0, 30.0, 1.5}, {10.0, 11.0, 20.0, 1.6}};
  ToleranceChart tolerance;
  tolerance.Title = "T";
  tolerance.BandLowMhz = 14.0;
  tolerance.BandHighMhz = 14.35;
  tolerance.Points = {{14.0, {7.0, 6.9, 7.1}, {20.0, 19.0, 21.0}, {1.5, 1.4, 1.6}},
                      {14.35, {7.5, 7.4, 7.6}, {15.0, 14.0, 16.0}, {2.0, 1.9, 2.1}}};
  SmithChart smith;
  smith.Title = "T";
  smith.Points = {{14.0, {40.0, -10.0}, std::nullopt}, {14.35, {60.0, 20.0}, std::nullopt}};
  const std::pair<const char*, Draw> pictures[] = {
      {"sweep",
       [&](const std::string& m, const std::string& path) {
         sweep.Model = m;
         return WriteSweepChart(sweep, path);
       }},
      {"polar",
       [&](const std::string& m, const std::string& path) {
         pattern.Model = m;
         return WritePatternChart(pattern, PatternView::Polar, path);
       }},
      {"rect",
       [&](const std::string& m, const std::string& path) {
         pattern.Model = m;
         return WritePatternChart(pattern, PatternView::RectE, path);
       }},
      {"ground",
       [&](const std::string& m, const std::string& path) {
         ground.Model = m;
         return WriteGroundPatternChart(ground, path);
       }},
      {"heights",
       [&](const std::string& m, const std::string& path) {
         heights.Model = m;
         return WriteHeightsChart(heights, path);
       }},
      {"tolerance",
       [&](const std::string& m, const std::string& path) {
         tolerance.Model = m;
         return WriteToleranceChart(tolerance, path);
       }},
      {"smith",
       [&](const std::string& m, const std::string& path) {
         smith.Model = m;
         return WriteSmithChart(smith, path);
       }},
  };
  for (const auto& [name, draw] : pictures) {
    SCOPED_TRACE(name);
    // Dark pixels in the caption's strip: 260 px left of the right edge,
    // rows 3 to 17 (the 11-point caption's baseline at 14, the title's
    // capitals from row 19 down).
    const auto inkInStrip = [&](const std::string& model) {
      const std::string path = (dir_ / (std::string(name) + ".png")).string();
      EXPECT_EQ(draw(model, path), "");
      const PngImage image(path);
      EXPECT_TRUE(image.ok());
      int ink = 0;
      for (int row = 3; row <= 17; ++row) {
        for (int col = image.width() - 272; col < image.width() - 12; ++col) {
          ink += image.Grey(col, row) < 160 ? 1 : 0;
        }
      }
      return ink;
    };
    EXPECT_GT(inkInStrip("Model: full-wave, segments chosen for convergence"), 20);
    EXPECT_EQ(inkInStrip(""), 0);
  }
}

// The tolerance chart read back: the gain's 5-95 % band is shaded around
// its curve (in the column of the middle point the shaded rows centre on
// the curve's, the band being symmetric there), and a figure without
// spread (F/B here) gets no shade. Colours: the shade is the curve's
// colour at 22 % over white, (199, 216, 244) for the gain's and (244, 207,
// 205) for the F/B's, exact away from the grid; 3 levels allow rounding.
TEST_F(CliPlots, ToleranceChartShadesTheSpread) {
  ToleranceChart c;
  c.Title = "TEST";
  c.BandLowMhz = 144.0;
  c.BandHighMhz = 146.0;
  for (int i = 0; i < 3; ++i) {
    const double gain = 11.0 + i;
    c.Points.push_back(
        {144.0 + i, {gain, gain - 0.3, gain + 0.3}, {20.0, 20.0, 20.0}, {1.2, 1.15, 1.25}});
  }
  const std::string path = (dir_ / "tolerance.png").string();
  ASSERT_EQ(WriteToleranceChart(c, path), "");
  const PngImage png(path);
  ASSERT_TRUE(png.ok());
  const auto near = [](Colour a, Colour b, int by) {
    return std::abs(a.R - b.R) <= by && std::abs(a.G - b.G) <= by && std::abs(a.B - b.B) <= by;
  };
  const Colour gainShade{199, 216, 244}, fbShade{244, 207, 205}, gainLine{0, 77, 204};
  double shadeRows = 0, shadeSum = 0, lineRows = 0, lineSum = 0;
  // 144.875 MHz on the 144-146 MHz axis of the 720-pixel panel: between two
  // grid lines (every 0.25 MHz), the gain band symmetric about its curve.
  const int middle = 405;
  for (int row = 90; row < 370; ++row) {
    const Colour px = png.At(middle, row);
    if (near(px, gainShade, 3)) {
      ++shadeRows;
      shadeSum += row;
    }
    if (near(px, gainLine, 40)) {
      ++lineRows;
      lineSum += row;
    }
  }
  ASSERT_GT(shadeRows, 10) << "no shaded band around the gain";
  ASSERT_GT(lineRows, 0) << "no gain curve";
  EXPECT_NEAR(shadeSum / shadeRows, lineSum / lineRows, 2.0);
  // No F/B shade in the column beyond the F/B line's own antialiased edge
  // (3 pixels either side of it, where its colour fades into the white).
  const Colour fbLine{204, 38, 25};
  double fbRows = 0, fbSum = 0;
  for (int row = 90; row < 370; ++row) {
    if (near(png.At(middle, row), fbLine, 40)) {
      ++fbRows;
      fbSum += row;
    }
  }
  ASSERT_GT(fbRows, 0) << "no F/B curve";
  int fbShaded = 0;
  for (int row = 90; row < 370; ++row) {
    if (std::abs(row - fbSum / fbRows) > 3.0) fbShaded += near(png.At(middle, row), fbShade, 3);
  }
  EXPECT_EQ(fbShaded, 0);
}

}  // namespace
}  // namespace yagi
