// Both plots of a sample design rendered to PNG and SVG, the PNG read back
// with Cairo:
// its size, a white ground, the curves' dark pixels where the plot windows
// put them, and the polar plot's rings round.
#include "plots/picture_files.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "design/yagi_file.h"
#include "hallen/analysis.h"
#include "plots/pattern_plots.h"
#include "plots/png_image.h"
#include "results/radiation.h"

namespace yagi {
namespace {

namespace fs = std::filesystem;

// The pattern of a sample design as the analyzer computes it: the 3-element
// 20 m beam at the middle of its band, with the analyzer's integration steps.
struct Beam {
  PatternTable h{};
  PatternTable e{};
  float gain = 0.0F;
  float frontBack = 0.0F;
  float freq = 0.0F;
  bool ok = false;
};

Beam SampleBeam() {
  Beam b;
  std::ifstream file(std::string(YAGI_EXAMPLES_DIR) + "/3el-20m.yag");
  YagiDesign design;
  if (!file || ReadDesign(file, design)) return b;
  b.freq = (design.FreqLow + design.FreqHigh) / 2.0F;
  // The work areas are sized for the largest design: too big for the stack.
  auto work = std::make_unique<AnalysisWork>();
  RadiationTables r;
  if (RunAnalysis(design, b.freq, 30, 100, *work)) return b;
  if (RadiationResults(*work, design.Numel, design.Driven, r)) return b;
  b.h = r.HPlaneDb;
  b.e = r.EPlaneDb;
  b.gain = r.ForwardGain;
  b.frontBack = r.FrontBack;
  b.ok = true;
  return b;
}

class Png : public PngImage {
 public:
  using PngImage::PngImage;

  // A dark pixel within one pixel of (col, row): a one-pixel line between
  // pixel centres shares its ink between two neighbours.
  bool DarkNear(int col, int row) const {
    for (int dr = -1; dr <= 1; ++dr) {
      for (int dc = -1; dc <= 1; ++dc) {
        const int c = col + dc;
        const int r = row + dr;
        if (c >= 0 && c < width() && r >= 0 && r < height() && Grey(c, r) < 128) return true;
      }
    }
    return false;
  }
  double DarkShare() const {
    int dark = 0;
    for (int r = 0; r < height(); ++r) {
      for (int c = 0; c < width(); ++c) dark += Grey(c, r) < 128 ? 1 : 0;
    }
    return static_cast<double>(dark) / (width() * height());
  }
};

// Screen pixel (x right, y up) to the image pixel that holds it: one image
// column per screen column, 522 image rows for the 348 screen rows (the
// tube showed the screen's pixels 1.5 times as tall as wide).
std::pair<int, int> ImagePixel(double x, double y) {
  const int col = std::clamp(static_cast<int>(std::floor(x)), 0, 719);
  const double fromTop = 347.0 - std::clamp(y, 0.0, 347.0);
  return {col, std::min(static_cast<int>(std::floor((fromTop + 0.5) * 1.5)), 521)};
}

class PictureFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "plot_files.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  Picture Draw(bool polar, float gmin = -30.0F) { return Draw(polar, beam_.h, beam_.e, gmin); }
  Picture Draw(bool polar, const PatternTable& h, const PatternTable& e, float gmin = -30.0F) {
    PlotKit kit([](std::string_view) {});
    kit.StartPicture();
    const PlotInputs in{h, e, "3el-20m.yag", beam_.gain, beam_.freq, beam_.frontBack};
    const PlotLabels labels = BuildPlotLabels(in.PresentFreq, in.ForwardGain, in.FrontBack);
    if (polar) {
      DrawPolarPlot(kit, in, labels);
    } else {
      DrawRectangularPlot(kit, in, labels, PatternPlane::E, gmin);
    }
    return kit.picture();
  }

  Beam beam_ = SampleBeam();
  fs::path dir_;
};

TEST_F(PictureFilesTest, SampleDesignIsAnalysed) {
  // The pictures below are only worth checking on a real pattern: 0 dB
  // forward, and a null along the elements deep below the -30 dB line.
  ASSERT_TRUE(beam_.ok);
  EXPECT_EQ(beam_.h[0], 0.0F);
  EXPECT_EQ(beam_.e[0], 0.0F);
  EXPECT_GT(beam_.e[90], 30.0F);
}

TEST_F(PictureFilesTest, RectangularPngHasTheCurveWhereTheWindowPutsIt) {
  const std::string path = (dir_ / "rect.png").string();
  ASSERT_EQ(WritePicturePng(Draw(false), path), std::nullopt);
  Png png(path);
  ASSERT_TRUE(png.ok());
  EXPECT_EQ(png.width(), 720);
  EXPECT_EQ(png.height(), 522);
  // x 0..180 onto columns 100..700, y -30..0 onto rows 50..348.
  for (std::size_t k = 0; k < 180; k += 5) {
    const double y = std::max(-static_cast<double>(beam_.e[k]), -30.0);
    const auto [col, row] =
        ImagePixel(100 + 600.0 * static_cast<double>(k) / 180, 50 + 298.0 * (y + 30) / 30);
    EXPECT_TRUE(png.DarkNear(col, row)) << "row " << k << " at " << col << "," << row;
  }
  // Right of the plot and above the angle numbers, where nothing is drawn,
  // the ground is white.
  for (int row = 30; row < 435; ++row) {
    for (int col = 706; col < 720; ++col) ASSERT_EQ(png.Grey(col, row), 255) << col << "," << row;
  }
  const double share = png.DarkShare();
  EXPECT_GT(share, 0.005);
  EXPECT_LT(share, 0.2);
}

TEST_F(PictureFilesTest, PolarPngHasRingsAndCurvesWhereTheWindowPutsThem) {
  const std::string path = (dir_ / "polar.png").string();
  ASSERT_EQ(WritePicturePng(Draw(true), path), std::nullopt);
  Png png(path);
  ASSERT_TRUE(png.ok());
  EXPECT_EQ(png.width(), 720);
  EXPECT_EQ(png.height(), 522);
  // x -30..30 onto columns 99..621, y -30..30 onto rows 0..348.
  auto at = [](double x, double y) {
    return ImagePixel(99 + 522 * (x + 30) / 60, 348 * (y + 30) / 60);
  };
  const double pi = 3.14159265358979323846;
  for (const double r : {30.0, 20.0, 10.0}) {
    for (int t = 7; t < 360; t += 15) {
      const auto [col, row] = at(r * std::sin(t * pi / 180), r * std::cos(t * pi / 180));
      EXPECT_TRUE(png.DarkNear(col, row)) << "ring " << r << " at " << t;
    }
  }
  for (std::size_t k = 3; k < 180; k += 6) {
    const double a = static_cast<double>(k) * pi / 180;
    const double rE = std::max(30.0 - beam_.e[k], 0.0);
    const double rH = std::max(30.0 - beam_.h[k], 0.0);
    const auto [ec, er] = at(rE * std::sin(a), rE * std::cos(a));
    const auto [hc, hr] = at(-rH * std::sin(a), rH * std::cos(a));
    EXPECT_TRUE(png.DarkNear(ec, er)) << "E row " << k;
    EXPECT_TRUE(png.DarkNear(hc, hr)) << "H row " << k;
  }
  // Outside the outer ring and away from the texts the ground is white:
  // the strips between the ring (columns 99..621) and the screen edges at
  // mid height.
  for (int row = 180; row < 345; ++row) {
    for (int col = 0; col < 95; ++col) ASSERT_EQ(png.Grey(col, row), 255) << col << "," << row;
    for (int col = 626; col < 720; ++col) ASSERT_EQ(png.Grey(col, row), 255) << col << "," << row;
  }
}

TEST_F(PictureFilesTest, PolarRingsAreRoundInTheImage) {
  // Every direction 60 dB down: the curves shrink to the centre and leave
  // the rings, the axes and the labels.
  PatternTable deep{};
  deep.fill(60.0F);
  const std::string path = (dir_ / "rings.png").string();
  ASSERT_EQ(WritePicturePng(Draw(true, deep, deep), path), std::nullopt);
  Png png(path);
  ASSERT_TRUE(png.ok());
  // The centre is where the axes cross: the darkest row and column.
  auto darkInRow = [&](int r) {
    int n = 0;
    for (int c = 0; c < png.width(); ++c) n += png.Grey(c, r) < 128 ? 1 : 0;
    return n;
  };
  auto darkInColumn = [&](int c) {
    int n = 0;
    for (int r = 0; r < png.height(); ++r) n += png.Grey(c, r) < 128 ? 1 : 0;
    return n;
  };
  int axisRow = 0;
  int axisCol = 0;
  for (int r = 0; r < png.height(); ++r) axisRow = darkInRow(r) > darkInRow(axisRow) ? r : axisRow;
  for (int c = 0; c < png.width(); ++c)
    axisCol = darkInColumn(c) > darkInColumn(axisCol) ? c : axisCol;
  // From the centre, along the row `d` below the horizontal axis to the left,
  // and down the column `d` left of the vertical axis: a circle crosses both
  // at the same distance sqrt(R^2 - d^2), an ellipse 1.5 times wider than
  // high does not. The lower left quarter holds no labels.
  constexpr int d = 15;
  auto crossings = [&](int col, int row, int dc, int dr) {
    std::vector<int> at;
    bool inside = false;
    for (int s = 6; col + dc * s >= 0 && row + dr * s < png.height(); ++s) {
      const bool dark = png.Grey(col + dc * s, row + dr * s) < 128;
      if (dark && !inside) at.push_back(s);
      inside = dark;
    }
    return at;
  };
  const std::vector<int> across = crossings(axisCol, axisRow + d, -1, 0);
  const std::vector<int> down = crossings(axisCol - d, axisRow, 0, 1);
  ASSERT_EQ(across.size(), 3U);  // the rings at -20, -10 and 0 dB
  ASSERT_EQ(down.size(), 3U);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(across[i], down[i], 2) << "ring " << i;
  // The outer ring: 30 dB on 261 pixels, as across.
  EXPECT_NEAR(std::hypot(across[2], d), 261.0, 2.0);
}

TEST_F(PictureFilesTest, SvgHoldsTheSamePictureAtTheSameSize) {
  const std::string path = (dir_ / "polar.svg").string();
  ASSERT_EQ(WritePictureSvg(Draw(true), path), std::nullopt);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string svg = text.str();
  EXPECT_EQ(svg.rfind("<?xml", 0), 0U);
  EXPECT_NE(svg.find("width=\"720px\""), std::string::npos);
  EXPECT_NE(svg.find("height=\"522px\""), std::string::npos);
  // three rings and two curves, plus two axes and their ticks: many paths
  std::size_t paths = 0;
  for (std::size_t at = svg.find("<path"); at != std::string::npos; at = svg.find("<path", at + 1))
    ++paths;
  EXPECT_GT(paths, 5U);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  // The temporary file it went through is gone: the folder holds the picture.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(PictureFilesTest, AFailedWriteLeavesNoFile) {
  const std::string path = (dir_ / "no-such-folder" / "x.png").string();
  const auto png = WritePicturePng(Draw(false), path);
  const auto svg = WritePictureSvg(Draw(false), (dir_ / "no-such-folder" / "x.svg").string());
  ASSERT_TRUE(png.has_value());
  ASSERT_TRUE(svg.has_value());
  EXPECT_EQ(png->Name, path);
  EXPECT_EQ(png->Errno, ENOENT);
  EXPECT_EQ(svg->Errno, ENOENT);
  EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace
}  // namespace yagi
