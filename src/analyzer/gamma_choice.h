// Menu choice 5: asks for the gamma-match centre frequency, analyses the
// design there and hands its feed impedance to the gamma match designer.
#pragma once

#include "analyzer/analyzer_state.h"
#include "console/console.h"

namespace yagi {

void GammaMatchChoice(Console& console, AnalyzerState& state);

}  // namespace yagi
