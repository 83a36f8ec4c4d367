// Menu choice 4: the report with the element table, the normalized elements,
// the gamma settings and a frequency sweep, on the screen or the printer,
// and optionally a pattern file of every sweep point.
#pragma once

#include "analyzer/analyzer_state.h"
#include "console/console.h"

namespace yagi {

void SweepTable(Console& console, AnalyzerState& state);

}  // namespace yagi
