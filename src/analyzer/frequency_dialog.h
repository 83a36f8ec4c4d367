// Menu choice 3, also reached from the pattern submenu: a new present
// frequency in MHz.
#pragma once

#include "analyzer/analyzer_state.h"
#include "console/console.h"

namespace yagi {

// A bad number or a negative frequency goes the bad-number path and keeps
// the frequency; 0 is taken and means that no design is present.
void FrequencyDialog(Console& console, AnalyzerState& state);

}  // namespace yagi
