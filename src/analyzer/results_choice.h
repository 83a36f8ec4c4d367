// Menu choice 2: gain, F/B and feed impedance at the present frequency, then
// the antenna pattern submenu (recalculate, change frequency, plot).
#pragma once

#include "analyzer/analyzer_state.h"
#include "console/console.h"

namespace yagi {

// Returns to the main menu when the user asks for it, after a frequency
// change, a bad number, or a design the model refused.
void ResultsChoice(Console& console, AnalyzerState& state);

}  // namespace yagi
