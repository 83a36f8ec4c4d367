// Pictures for the command line: a sweep chart (forward gain and F/B on top,
// SWR below, sharing the frequency axis) and a pattern chart (a full-circle
// polar plot of both planes, or a rectangular plot of one plane), written as
// PNG or SVG by the file name's extension. Unlike the plot dialog's pictures
// they are not drawn on the 720 x 348 screen: they are made to be read on
// their own, with labelled axes and a legend. Nothing here touches the console.
#pragma once

#include <string>
#include <vector>

#include "plots/chart_values.h"

namespace yagi {

// Each writes the picture to `path` (".png" or ".svg", case-insensitive) and
// returns an empty string, or the reason it could not be written.
std::string WriteSweepChart(const SweepChart& chart, const std::string& path);
std::string WritePatternChart(const PatternChart& chart, PatternView view, const std::string& path);
// Over ground: the elevation cut as a half-circle polar plot (0 degrees at
// the horizon, forward to the right) beside the azimuth cut at the take-off
// angle (forward up), rings in dB as the pattern chart's.
std::string WriteGroundPatternChart(const GroundPatternChart& chart, const std::string& path);
// Gain at take-off and the take-off angle, and the SWR, against height.
std::string WriteHeightsChart(const HeightsChart& chart, const std::string& path);

// The tolerance study: the nominal figures across the band with the 5-95 %
// band of the built antennas shaded (tolerance_chart.cpp).
std::string WriteToleranceChart(const ToleranceChart& chart, const std::string& path);
std::string ToleranceChartSvg(const ToleranceChart& chart, std::string& svg);

// The same pictures as SVG text, byte for byte the SVG files, for a caller
// that serves them: each fills `svg` and returns an empty string, or the
// reason it could not. Cairo's font caches are shared and let go after every
// picture held by no PictureCacheHold, and after every PNG for a file, so a
// caller drawing from several threads draws those alone.
std::string SweepChartSvg(const SweepChart& chart, std::string& svg);
std::string PatternChartSvg(const PatternChart& chart, PatternView view, std::string& svg);
std::string GroundPatternChartSvg(const GroundPatternChart& chart, std::string& svg);
// And as PNG bytes: for a file, byte for byte the PNG files; for a screen
// that shows them at once, drawn from the caches as they are and encoded
// at libpng's fastest (larger, and many times quicker to make).
enum class PngUse { File, Screen };
std::string SweepChartPng(const SweepChart& chart, std::string& png, PngUse use = PngUse::File);
std::string PatternChartPng(const PatternChart& chart, PatternView view, std::string& png,
                            PngUse use = PngUse::File);
std::string GroundPatternChartPng(const GroundPatternChart& chart, std::string& png,
                                  PngUse use = PngUse::File);

// Cairo's and fontconfig's font caches are let go after every picture, so
// that a program holds nothing between its pictures. A caller that draws
// picture after picture (the page's server) keeps them between its SVG
// pictures while it holds one of these: letting them go made every picture
// start fontconfig again, about half of its time. They are let go when the
// last holder ends, when nothing may be drawing.
class PictureCacheHold {
 public:
  PictureCacheHold();
  ~PictureCacheHold();
  PictureCacheHold(const PictureCacheHold&) = delete;
  PictureCacheHold& operator=(const PictureCacheHold&) = delete;
};

// The polar chart's geometry, for those who read its pixels back. Image
// pixels, origin top left, y down. Levels are drawn on a linear dB scale
// from the outer ring (0 dB) to the centre (the chart's floor, below 0 dB);
// anything deeper stays at the centre.

// The dB between the rings of a chart whose centre is `floorDb`: 1, 2 or 5
// times a power of ten, the smallest that leaves at most five steps from 0
// dB to the floor (10 dB for the usual -30 and -40).
double PolarRingStepDb(double floorDb);
// The rings, 0 dB first: every step down to the floor (the floor itself is
// the centre, no ring), and the -3 dB ring where the beamwidth is read when
// the steps are 5 dB or more.
std::vector<double> PolarRingsDb(double floorDb);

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
// The elevation half-circle of the picture over ground: its centre on the
// ground line, the 0 dB radius; elevation counter-clockwise from the forward
// horizon on the right.
PolarLayout GroundElevationLayout();
// Radius of a level in dB (0 and below) on a plot of the given outer radius
// whose centre is floorDb.
double PolarRadius(double levelDb, double outerRadius, double floorDb);
// Where the direction angleDeg clockwise from forward (forward up) at the
// given level lands in the polar chart of the given floor.
ChartPixel PolarChartPoint(double angleDeg, double levelDb, double floorDb);

// The names the pattern chart's legend gives its curves, in the order drawn
// there: the planes the view shows, named by the plane they lie in for a
// horizontal beam, then the reference design when there is one.
std::vector<std::string> PatternLegendNames(const PatternChart& chart, PatternView view);

}  // namespace yagi
