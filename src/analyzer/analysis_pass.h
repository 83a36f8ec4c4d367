// The analysis every request for results runs: equivalent elements, geometry
// with its guards, currents and the radiation results at `PresentFreq`, and
// the screen lines around it that the results and the gamma choice share.
#pragma once

#include "analyzer/analyzer_state.h"
#include "console/console.h"

namespace yagi {

// True when the work areas hold the analysis at `PresentFreq`. False when the
// model refused the design: its message has been shown and the pause run; the
// caller abandons what it meant to do and returns to the main menu.
bool AnalysisPass(Console& console, AnalyzerState& state);

// The result lines on the screen, no pattern file.
void ShowResultsOnScreen(Console& console, AnalyzerState& state);

// The lines shown before an analysis and above its results on the screen.
void ThinkingNote(Console& console);
void AntennaFileLine(Console& console, const AnalyzerState& state);

}  // namespace yagi
