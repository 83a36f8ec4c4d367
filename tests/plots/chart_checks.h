// What the chart tests share: PNG images read back through Cairo and their
// colours, SVG documents through an XML parser and their paths, the sample
// charts, and a fixture with a scratch folder (kept with YAGI_KEEP_CHARTS).
#pragma once
#include <cairo.h>
#include <expat.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "design/yagi_file.h"
#include "hallen/analysis.h"
#include "plots/charts.h"
#include "plots/png_image.h"
#include "results/radiation.h"

namespace yagi::testing_charts {

namespace fs = std::filesystem;

class Png : public PngImage {
 public:
  using PngImage::PngImage;

  // Pixels in the box (inclusive, clipped to the image) that pass `test`.
  template <class F>
  int Count(int col0, int row0, int col1, int row1, F test) const {
    int n = 0;
    for (int r = std::max(row0, 0); r <= std::min(row1, height() - 1); ++r) {
      for (int c = std::max(col0, 0); c <= std::min(col1, width() - 1); ++c) {
        n += test(At(c, r)) ? 1 : 0;
      }
    }
    return n;
  }
  template <class F>
  bool Near(double x, double y, int reach, F test) const {
    const int c = static_cast<int>(std::floor(x));
    const int r = static_cast<int>(std::floor(y));
    return Count(c - reach, r - reach, c + reach, r + reach, test) > 0;
  }
};

// The curve colours by their dominant channel; greys have none.
inline bool Bluish(Colour c) { return c.B > c.R + 80 && c.B > c.G + 40; }
inline bool Reddish(Colour c) { return c.R > c.G + 80 && c.R > c.B + 80; }
inline bool Greenish(Colour c) { return c.G > c.R + 60 && c.G > c.B + 60; }
inline bool Purplish(Colour c) { return c.R > c.G + 60 && c.B > c.G + 60; }
inline bool Grey(Colour c) { return std::abs(c.R - c.G) < 8 && std::abs(c.G - c.B) < 8; }
// The rings between 0 and -30 dB: mid grey, darker than the spokes.
inline bool RingGrey(Colour c) { return Grey(c) && c.R > 90 && c.R < 190; }
inline bool Black(Colour c) { return Grey(c) && c.R < 60; }
// The band edges' dashes: a darker grey than the grid.
inline bool EdgeGrey(Colour c) { return Grey(c) && c.R > 60 && c.R < 150; }

inline std::set<std::uint32_t> Colours(const Png& png) {
  std::set<std::uint32_t> seen;
  for (int r = 0; r < png.height(); ++r) {
    for (int c = 0; c < png.width(); ++c) {
      const Colour k = png.At(c, r);
      seen.insert(static_cast<std::uint32_t>(k.R << 16 | k.G << 8 | k.B));
    }
  }
  return seen;
}

// An SVG through expat: well formed, and the root element's name and size.
struct SvgFacts {
  bool WellFormed = false;
  std::string Root;
  std::string Width;
  std::string Height;
  int Elements = 0;
};

inline SvgFacts ParseSvg(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string doc = text.str();
  SvgFacts facts;
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUserData(parser, &facts);
  XML_SetStartElementHandler(parser, [](void* user, const XML_Char* name, const XML_Char** atts) {
    auto* f = static_cast<SvgFacts*>(user);
    if (f->Elements++ == 0) {
      f->Root = name;
      for (int i = 0; atts[i] != nullptr; i += 2) {
        if (std::strcmp(atts[i], "width") == 0) f->Width = atts[i + 1];
        if (std::strcmp(atts[i], "height") == 0) f->Height = atts[i + 1];
      }
    }
  });
  facts.WellFormed = !doc.empty() && XML_Parse(parser, doc.data(), static_cast<int>(doc.size()),
                                               /*isFinal=*/1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return facts;
}

// A sweep of the 3-element 20 m beam as the analyzer computes it, the bare
// SWR on 50 ohms from its feed impedance.
inline SweepChart SampleSweep(bool withGamma) {
  SweepChart chart;
  std::ifstream file(std::string(YAGI_EXAMPLES_DIR) + "/3el-20m.yag");
  YagiDesign design;
  if (!file || ReadDesign(file, design)) return chart;
  chart.Title = "3el-20m.yag  3 element 20 m beam";
  chart.BandLowMhz = design.FreqLow;
  chart.BandHighMhz = design.FreqHigh;
  if (withGamma) chart.MatchedLegend = "SWR through the gamma match";
  auto work = std::make_unique<AnalysisWork>();
  const double lo = design.FreqLow - 0.1;
  const double hi = design.FreqHigh + 0.1;
  for (int i = 0; i <= 20; ++i) {
    const float f = static_cast<float>(lo + (hi - lo) * i / 20.0);
    RadiationTables r;
    if (RunAnalysis(design, f, 30, 100, *work)) continue;
    if (RadiationResults(*work, design.Numel, design.Driven, r)) continue;
    const double g = std::hypot(r.FeedR - 50.0, r.FeedX) / std::hypot(r.FeedR + 50.0, r.FeedX);
    SweepChartPoint p;
    p.FreqMhz = f;
    p.GainDbi = r.ForwardGain;
    p.FrontBackDb = r.FrontBack;
    p.Swr = (1 + g) / (1 - g);
    // A second SWR curve to draw: lower, and 1 at mid band.
    if (withGamma) p.SwrMatched = 1.0 + 0.3 * std::fabs(i - 10);
    chart.Points.push_back(p);
  }
  return chart;
}

// The 3-element beam's pattern at 14.175 MHz as the analyzer computes it,
// levels turned to 0 and below as the chart takes them.
inline PatternChart SamplePattern() {
  PatternChart c;
  std::ifstream file(std::string(YAGI_EXAMPLES_DIR) + "/3el-20m.yag");
  YagiDesign design;
  if (!file || ReadDesign(file, design)) return c;
  auto work = std::make_unique<AnalysisWork>();
  RadiationTables r;
  c.FreqMhz = 14.175;
  if (RunAnalysis(design, static_cast<float>(c.FreqMhz), 30, 100, *work)) return c;
  if (RadiationResults(*work, design.Numel, design.Driven, r)) return c;
  c.Title = "3el-20m.yag  3 element 20 m beam";
  c.GainDbi = r.ForwardGain;
  c.FrontBackDb = r.FrontBack;
  c.FrontRearDb = r.FrontBack;
  c.BeamwidthEDeg = 64.0;  // only shown in the legend here
  for (std::size_t k = 0; k < 180; ++k) {
    c.EPlaneDb[k] = -r.EPlaneDb[k];
    c.HPlaneDb[k] = -r.HPlaneDb[k];
  }
  return c;
}

// Levels that make each check's fault show: a lobe only forward in E, a
// narrow lobe at 60 degrees in H, everything else at the chart's floor.
inline PatternChart SyntheticPattern() {
  PatternChart c;
  c.FloorDb = -40.0;
  c.Title = "synthetic pattern";
  c.FreqMhz = 14.175;
  c.GainDbi = 7.25;
  c.FrontBackDb = 21.5;
  c.FrontRearDb = 18.75;
  c.BeamwidthEDeg = 60.0;
  for (std::size_t k = 0; k < 180; ++k) {
    const double deg = static_cast<double>(k);
    c.EPlaneDb[k] = deg < 90.0 ? -40.0 * deg / 90.0 : -40.0;
    c.HPlaneDb[k] = (k >= 56 && k <= 64) ? 0.0 : -40.0;
  }
  return c;
}

// A design's pattern as the analyzer computes it at `freqMhz`, levels 0 and
// below; an empty title when it cannot be computed.
inline PatternChart PatternOfExample(const std::string& file, float freqMhz) {
  PatternChart c;
  std::ifstream in(std::string(YAGI_EXAMPLES_DIR) + "/" + file);
  YagiDesign design;
  if (!in || ReadDesign(in, design)) return c;
  auto work = std::make_unique<AnalysisWork>();
  RadiationTables r;
  if (RunAnalysis(design, freqMhz, 30, 100, *work)) return c;
  if (RadiationResults(*work, design.Numel, design.Driven, r)) return c;
  c.Title = file;
  c.FreqMhz = freqMhz;
  c.GainDbi = r.ForwardGain;
  c.FrontBackDb = r.FrontBack;
  for (std::size_t k = 0; k < 180; ++k) {
    c.EPlaneDb[k] = -r.EPlaneDb[k];
    c.HPlaneDb[k] = -r.HPlaneDb[k];
  }
  return c;
}

// The paths of an SVG document, each with its style and the points of its
// outline (cairo writes M, L, C and Z; a curve's control points are kept
// as points, which is all these checks need of the arcs).
struct SvgPath {
  std::string Style;
  std::vector<ChartPixel> Points;
};

inline std::vector<SvgPath> SvgPaths(const std::string& doc) {
  std::vector<SvgPath> paths;
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUserData(parser, &paths);
  XML_SetStartElementHandler(parser, [](void* user, const XML_Char* name, const XML_Char** atts) {
    if (std::strcmp(name, "path") != 0) return;
    SvgPath path;
    std::string d;
    for (int i = 0; atts[i] != nullptr; i += 2) {
      if (std::strcmp(atts[i], "style") == 0) path.Style = atts[i + 1];
      if (std::strcmp(atts[i], "d") == 0) d = atts[i + 1];
    }
    std::istringstream in(d);
    std::vector<double> numbers;
    for (std::string token; in >> token;) {
      if (std::isalpha(static_cast<unsigned char>(token[0])) == 0)
        numbers.push_back(std::stod(token));
    }
    for (std::size_t k = 0; k + 1 < numbers.size(); k += 2) {
      path.Points.push_back({numbers[k], numbers[k + 1]});
    }
    static_cast<std::vector<SvgPath>*>(user)->push_back(path);
  });
  const bool ok =
      XML_Parse(parser, doc.data(), static_cast<int>(doc.size()), /*isFinal=*/1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  if (!ok) paths.clear();
  return paths;
}

inline bool Has(const std::string& style, const char* part) {
  return style.find(part) != std::string::npos;
}

// The chart's colours as cairo writes them into a style.
constexpr const char* kEStroke = "stroke:rgb(0%,30%,80%)";
constexpr const char* kHStroke = "stroke:rgb(80%,15%,10%)";

// A drawn curve: a stroke of many points (the legend's samples have two;
// cairo merges the points of a straight run, such as a stretch at the
// floor, so a curve may keep far fewer than its 359).
inline bool IsCurve(const SvgPath& p, const char* stroke) {
  return Has(p.Style, stroke) && p.Points.size() > 8;
}

// The ring labels' white plates, as boxes.
struct Box {
  double Left, Top, Right, Bottom;
};

inline std::vector<Box> LabelPlates(const std::vector<SvgPath>& paths) {
  std::vector<Box> plates;
  for (const SvgPath& p : paths) {
    if (!Has(p.Style, "fill-opacity:0.8") || p.Points.empty()) continue;
    Box b{1e9, 1e9, -1e9, -1e9};
    for (const ChartPixel& q : p.Points) {
      b.Left = std::min(b.Left, q.X);
      b.Right = std::max(b.Right, q.X);
      b.Top = std::min(b.Top, q.Y);
      b.Bottom = std::max(b.Bottom, q.Y);
    }
    plates.push_back(b);
  }
  return plates;
}

// Points of the closed polyline `curve`, half a pixel apart, that fall in
// the box widened by `reach` pixels (the line's half width and a pixel).
inline int PointsIn(const std::vector<ChartPixel>& curve, const Box& b, double reach) {
  int n = 0;
  for (std::size_t i = 0; i < curve.size(); ++i) {
    const ChartPixel p = curve[i];
    const ChartPixel q = curve[(i + 1) % curve.size()];
    const int steps = 1 + static_cast<int>(2.0 * std::hypot(q.X - p.X, q.Y - p.Y));
    for (int k = 0; k < steps; ++k) {
      const double x = p.X + (q.X - p.X) * k / steps;
      const double y = p.Y + (q.Y - p.Y) * k / steps;
      n += (x >= b.Left - reach && x <= b.Right + reach && y >= b.Top - reach &&
            y <= b.Bottom + reach)
               ? 1
               : 0;
    }
  }
  return n;
}

// Only a lobe straight ahead; everything else far below any floor, so that
// the rings stand alone along every other ray.
inline PatternChart LobeAheadOnly() {
  PatternChart c;
  c.Title = "lobe ahead";
  for (std::size_t k = 0; k < 180; ++k) {
    c.EPlaneDb[k] = k < 10 ? 0.0 : -300.0;
    c.HPlaneDb[k] = k < 10 ? 0.0 : -300.0;
  }
  return c;
}

// Where rings cross the ray from the centre through (dc, dr), in pixels
// from the centre: the middle of each run of pixels that pass `test`.
template <class F>
std::vector<double> RingCrossings(const Png& png, int dc, int dr, F test) {
  const PolarLayout l = PatternPolarLayout();
  const int cx = static_cast<int>(l.CentreX);
  const int cy = static_cast<int>(l.CentreY);
  const double unit = std::hypot(dc, dr);
  std::vector<double> at;
  int runStart = -1;
  for (int s = 5; s * unit < l.OuterRadius + 8; ++s) {
    const bool hit = test(png.At(cx + dc * s, cy + dr * s));
    if (hit && runStart < 0) runStart = s;
    if (!hit && runStart >= 0) {
      at.push_back(unit * (runStart + s - 1) / 2.0);
      runStart = -1;
    }
  }
  return at;
}

class ChartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "charts.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    if (std::getenv("YAGI_KEEP_CHARTS") == nullptr) fs::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

}  // namespace yagi::testing_charts
