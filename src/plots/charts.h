// Pictures for the command line: a sweep chart (forward gain and F/B on top,
// SWR below, sharing the frequency axis) and a pattern chart (a full-circle
// polar plot of both planes, or a rectangular plot of one plane), written as
// PNG or SVG by the file name's extension. Unlike the plot dialog's pictures
// they are not drawn on the 720 x 348 screen: they are made to be read on
// their own, with labelled axes and a legend. Nothing here touches the console.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace yagi {

struct SweepChartPoint {
  double FreqMhz = 0.0;
  double GainDbi = 0.0;
  double FrontBackDb = 0.0;
  double Swr = 0.0;                // bare feed against Z0
  std::optional<double> SwrGamma;  // through the gamma match, when one is designed
};

struct SweepChart {
  std::string Title;  // the design's label
  double BandLowMhz = 0.0;
  double BandHighMhz = 0.0;
  double Z0Ohm = 50.0;
  std::vector<SweepChartPoint> Points;  // in frequency order
};

enum class PatternView { Polar, RectE, RectH };

// Levels relative to forward in dB (0 and below), index = whole degrees from
// forward, 0..179 (the analyzer's direction tables). Free space: each plane
// is symmetric about the boom, so the polar view mirrors them to 360 degrees.
struct PatternChart {
  std::string Title;
  double FreqMhz = 0.0;
  double GainDbi = 0.0;
  double FrontBackDb = 0.0;
  double FrontRearDb = 0.0;
  std::optional<double> BeamwidthEDeg;  // empty where the plane never falls 3 dB
  std::optional<double> BeamwidthHDeg;
  std::array<double, 180> EPlaneDb{};
  std::array<double, 180> HPlaneDb{};
};

// Each writes the picture to `path` (".png" or ".svg", case-insensitive) and
// returns an empty string, or the reason it could not be written.
std::string WriteSweepChart(const SweepChart& chart, const std::string& path);
std::string WritePatternChart(const PatternChart& chart, PatternView view, const std::string& path);

// The same pictures as SVG text, byte for byte the SVG files, for a caller
// that serves them: each fills `svg` and returns an empty string, or the
// reason it could not. Cairo's font caches are shared and let go after every
// picture, so a caller drawing from several threads draws one picture at a
// time, files included.
std::string SweepChartSvg(const SweepChart& chart, std::string& svg);
std::string PatternChartSvg(const PatternChart& chart, PatternView view, std::string& svg);

// The polar chart's geometry, for those who read its pixels back. Image
// pixels, origin top left, y down. Levels are drawn on a linear dB scale
// from the outer ring (0 dB) to the centre (kPatternFloorDb below forward);
// anything deeper stays at the centre.
inline constexpr double kPatternFloorDb = 40.0;
inline constexpr double kPolarRingsDb[] = {0.0, -3.0, -10.0, -20.0, -30.0};

struct ChartPixel {
  double X = 0.0;
  double Y = 0.0;
};

struct PolarLayout {
  double CentreX = 0.0;
  double CentreY = 0.0;
  double OuterRadius = 0.0;  // the 0 dB ring
};

PolarLayout PatternPolarLayout();
// Radius of a level in dB (0 and below) on a plot of the given outer radius.
double PolarRadius(double levelDb, double outerRadius);
// Where the direction angleDeg clockwise from forward (forward up) at the
// given level lands in the polar chart.
ChartPixel PolarChartPoint(double angleDeg, double levelDb);

}  // namespace yagi
