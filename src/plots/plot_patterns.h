// The pattern plot dialog of the analyzer's pattern submenu: a rectangular
// plot of one plane or a polar plot of both, drawn from the dB tables of the
// last analysis. Row K of a table (index K - 1 here) holds the direction
// K - 1 degrees from forward and is drawn at that angle, the same angle the
// pattern file's angle column shows.
#pragma once

#include <array>
#include <string_view>

#include "console/console.h"

namespace yagi {

struct PlotInputs {
  const std::array<float, 180>& HPlaneDb;  // dB below forward, index 0 = forward
  const std::array<float, 180>& EPlaneDb;
  std::string_view FileName;  // the yagi data file in use
  float ForwardGain;          // dBi
  float PresentFreq;          // MHz
  float FrontBack;            // dB
};

// Answers kept from one plot to the next: an end of input at a menu repeats
// that menu's previous answer.
struct PlotDialogState {
  float PlotType = 0.0F;
  float Plane = 0.0F;
  float Gmin = 0.0F;
};

// Shows one plot and returns, with the text screen restored, once the user
// has pressed Enter.
void PlotPatterns(Console& console, const PlotInputs& in, PlotDialogState& state);

}  // namespace yagi
