// The two pattern pictures of the plot dialog, drawn through the plotting
// kit: a rectangular plot of one plane (relative gain in dB against the angle
// from forward, the bottom at Gmin) and a polar plot of both planes (E-plane
// right, H-plane left, forward up, the centre 30 dB below forward, rings at
// 0, -10 and -20 dB). Row K of a table (index K - 1) holds the direction
// K - 1 degrees from forward and is drawn at that angle, as the pattern
// file's angle column shows it. Nothing here reads or writes the console.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "plots/plot_kit.h"
#include "plots/plot_patterns.h"

namespace yagi {

inline constexpr int kPatternPoints = 180;
inline constexpr int kRingPoints = 360;
// Labels are text values of this many characters, blank-padded.
inline constexpr std::size_t kPlotLabelLength = 20;
inline constexpr std::size_t kPlotFileNameLength = 32;

// One degree in radians as a 32-bit real, the value the pattern uses.
inline constexpr float kDegree = 0.017453292F;

struct PlotLabels {
  std::string Frequency;  // PresentFreq 7 wide, 3 decimals, " MHz"
  std::string Gain;       // "Gain = " + ForwardGain 4 wide, 1 decimal, " dBi"
  std::string FrontBack;  // "F/B =  " + FrontBack 4 wide, 1 decimal, " dB"
};
PlotLabels BuildPlotLabels(float presentFreq, float forwardGain, float frontBack);

enum class PatternPlane { H, E };

using PatternTable = std::array<float, kPatternPoints>;
using RingTable = std::array<float, kRingPoints>;

// x: the angle of each row in degrees; y: minus the table value (gain
// relative to forward), raised to Gmin where it lies below.
struct RectangularTables {
  PatternTable X{};
  PatternTable Y{};
};
RectangularTables MakeRectangularTables(const PatternTable& db, float gmin);

// The radius of a direction is 30 plus its gain relative to forward, raised
// to 0, so that 30 dB or more below forward lands on the centre.
struct PolarTables {
  PatternTable Ex{}, Ey{};                    // E-plane, right half
  PatternTable Hx{}, Hy{};                    // H-plane, left half
  std::array<RingTable, 3> RingX{}, RingY{};  // radii 30, 20, 10
};
PolarTables MakePolarTables(const PatternTable& hPlaneDb, const PatternTable& ePlaneDb);

// Each draws its whole picture on a kit whose picture has just been started.
void DrawRectangularPlot(PlotKit& kit, const PlotInputs& in, const PlotLabels& labels,
                         PatternPlane plane, float gmin);
void DrawPolarPlot(PlotKit& kit, const PlotInputs& in, const PlotLabels& labels);

// The files' name without extension: design, plot kind and frequency, as in
// "3el20m-polar-14.174MHz". The design is the yagi file's base name without
// folders and extension, every character outside A-Z a-z 0-9 _ - made '_'.
std::string PlotFileStem(std::string_view fileName, std::string_view kind, float freqMhz);
// "rect-h", "rect-e" or "polar".
std::string_view RectangularKind(PatternPlane plane);
inline constexpr std::string_view kPolarKind = "polar";

}  // namespace yagi
