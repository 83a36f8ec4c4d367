// What the Smith chart shows, as plain values: the feed impedance over a
// sweep, bare and through a matching network, normalised to the line's
// impedance, and the band's edges and centre marked where the sweep has a
// point. Header only, as chart_values.h. Ohms, MHz.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace yagi {

struct SmithImpedance {
  double R = 0.0;
  double X = 0.0;
};

struct SmithChartPoint {
  double FreqMhz = 0.0;
  SmithImpedance Feed;                    // bare
  std::optional<SmithImpedance> Matched;  // through the network; none: it reflects everything
};

struct SmithChart {
  std::string Title;  // the design's label
  std::string Model;  // the model in words (ChartCaptionOf), the picture's caption
  double Z0Ohm = 50.0;
  double BandLowMhz = 0.0;
  double BandHighMhz = 0.0;
  double BandCentreMhz = 0.0;
  std::vector<SmithChartPoint> Points;  // in frequency order
  // The legend of the curve through the network ("through the hairpin
  // match"); empty: no network, no second curve.
  std::string MatchedLegend;
};

}  // namespace yagi
