// The Smith chart of a sweep: the reflection coefficient plane of the line,
// G = (z - 1) / (z + 1) for z = Z / Z0, drawn as a disc with its circles of
// constant resistance and arcs of constant reactance, the SWR circles 1.5
// and 2 (|G| = 0.2 and 1/3), the feed's locus bare and through the match,
// and the band's low edge, centre and high edge marked on each. PNG or SVG
// by the file's extension, as the other charts.
#pragma once

#include <string>

#include "plots/charts.h"
#include "plots/smith_values.h"

namespace yagi {

std::string WriteSmithChart(const SmithChart& chart, const std::string& path);
std::string SmithChartSvg(const SmithChart& chart, std::string& svg);
std::string SmithChartPng(const SmithChart& chart, std::string& png, PngUse use = PngUse::File);

// The chart's geometry, for those who read it back: image pixels, origin
// top left, y down. A pure resistance of Z0 lands on the centre, a short on
// the left of the rim, an open on the right; inductive reactance above.
PolarLayout SmithLayout();
// The reflection coefficient of `z` on a line of `z0Ohm` (an open, R
// infinite, gives 1).
struct Reflection {
  double Re = 0.0;
  double Im = 0.0;
};
Reflection SmithReflection(const SmithImpedance& z, double z0Ohm);
ChartPixel SmithPixel(const SmithImpedance& z, double z0Ohm);

// The SWR circles drawn, from the centre.
inline constexpr double kSmithSwrCircles[] = {1.5, 2.0};

}  // namespace yagi
