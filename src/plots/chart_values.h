// What the command line's charts show, as plain values: the study layer
// fills them and the picture library draws them. Header only, so that a
// library that fills a chart need not link the one that draws it.
#pragma once

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace yagi {

struct SweepChartPoint {
  double FreqMhz = 0.0;
  double GainDbi = 0.0;
  double FrontBackDb = 0.0;
  double Swr = 0.0;                  // bare feed against Z0
  std::optional<double> SwrMatched;  // through the matching network, when one is designed
};

struct SweepChart {
  std::string Title;  // the design's label
  std::string Model;  // the model in words (ChartCaptionOf), the picture's caption
  double BandLowMhz = 0.0;
  double BandHighMhz = 0.0;
  double Z0Ohm = 50.0;
  std::vector<SweepChartPoint> Points;  // in frequency order
  // The legend of the SWR through the matching network, drawn where the
  // points have it ("SWR through the gamma match").
  std::string MatchedLegend;
  // A second design held beside this one for comparison, drawn dashed over
  // the same axes; no points: none.
  std::string ReferenceTitle;
  std::vector<SweepChartPoint> Reference;
};

enum class PatternView { Polar, RectE, RectH };

// The bottom of a pattern chart's dB scale, relative to forward: the centre
// of the polar plots and the lower edge of the rectangular ones. Deeper
// levels are drawn at the floor.
inline constexpr double kDefaultPatternFloorDb = -30.0;

// Whether a floor can be drawn: a finite number of dB below 0.
inline bool PatternFloorUsable(double floorDb) { return std::isfinite(floorDb) && floorDb < 0.0; }

// A second design's planes at the same frequency, each relative to its own
// forward direction, drawn dashed over the first.
struct PatternReference {
  std::string Title;
  double GainDbi = 0.0;
  std::array<double, 180> EPlaneDb{};
  std::array<double, 180> HPlaneDb{};
};

// Levels relative to forward in dB (0 and below), index = whole degrees from
// forward, 0..179 (the analyzer's direction tables). Free space: each plane
// is symmetric about the boom, so the polar view mirrors them to 360 degrees.
struct PatternChart {
  std::string Title;
  std::string Model;  // as SweepChart's
  double FreqMhz = 0.0;
  double GainDbi = 0.0;
  double FrontBackDb = 0.0;
  double FrontRearDb = 0.0;
  std::optional<double> BeamwidthEDeg;  // empty where the plane never falls 3 dB
  std::optional<double> BeamwidthHDeg;
  std::array<double, 180> EPlaneDb{};
  std::array<double, 180> HPlaneDb{};
  std::optional<PatternReference> Reference;
  double FloorDb = kDefaultPatternFloorDb;  // below 0 (PatternFloorUsable)
};

// A height study: gain at the take-off angle and the take-off angle on
// top, SWR below, against the boom's height in metres.
struct HeightsChartPoint {
  double HeightM = 0.0;
  double GainDbi = 0.0;
  double TakeOffDeg = 0.0;
  double Swr = 0.0;
};
struct HeightsChart {
  std::string Title;
  std::string Model;   // as SweepChart's
  std::string Ground;  // in words, for the subtitle
  double FreqMhz = 0.0;
  double Z0Ohm = 50.0;
  std::vector<HeightsChartPoint> Points;  // in height order
};

// A second design's cuts over the same ground at the same frequency, each
// below its own take-off maximum (its azimuth cut at its own take-off
// angle), drawn dashed over the first.
struct GroundPatternReference {
  std::string Title;
  double TakeOffDeg = 0.0;
  double GainDbi = 0.0;
  int ElevationStepsPerDegree = 1;  // as GroundPatternChart's
  std::vector<double> ElevationDb = std::vector<double>(181);
  std::array<double, 181> AzimuthDb{};
};

// A pattern over ground: the elevation cut through the boom (index the
// elevation, 0 the forward horizon, 180 the rear) and the azimuth cut at the
// take-off elevation (index the azimuth from forward, the other side
// alike), both in dB below the take-off maximum.
struct GroundPatternChart {
  std::string Title;
  std::string Model;   // as SweepChart's
  std::string Ground;  // "average ground (13, 0.005 S/m), 12.000 m up"
  double FreqMhz = 0.0;
  double TakeOffDeg = 0.0;
  double GainDbi = 0.0;
  double FrontBackDb = 0.0;
  std::optional<double> BeamwidthElevationDeg;
  std::optional<double> BeamwidthAzimuthDeg;
  // The elevation cut, ElevationStepsPerDegree entries a degree (more the
  // higher the beam, so that every lobe is drawn from several points):
  // 180 * ElevationStepsPerDegree + 1 of them when drawn.
  int ElevationStepsPerDegree = 1;
  std::vector<double> ElevationDb = std::vector<double>(181);
  std::array<double, 181> AzimuthDb{};
  std::optional<GroundPatternReference> Reference;
  double FloorDb = kDefaultPatternFloorDb;  // below 0 (PatternFloorUsable)
};

// A tolerance study: at each band point the design's figure and the 5th and
// 95th percentiles of the built antennas' (the band between them shaded),
// gain and F/B on top, SWR below.
struct ToleranceChartPoint {
  double FreqMhz = 0.0;
  // Each: the nominal figure, the 5th and the 95th percentile.
  std::array<double, 3> GainDbi{};
  std::array<double, 3> FrontBackDb{};
  std::array<double, 3> Swr{};
};
struct ToleranceChart {
  std::string Title;
  std::string Subtitle;  // the tolerances and the samples, in words
  std::string Model;     // the model in words (ChartCaptionOf), the picture's caption
  double BandLowMhz = 0.0;
  double BandHighMhz = 0.0;
  double Z0Ohm = 50.0;
  std::vector<ToleranceChartPoint> Points;  // in frequency order
};

}  // namespace yagi
