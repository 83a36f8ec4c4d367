// The analyzer program: its main menu and command loop over any pair of
// streams, so that tests and fuzzers can drive the whole dialog in process.
#pragma once

#include <istream>
#include <ostream>

#include "analyzer/analyzer_state.h"
#include "console/console.h"

namespace yagi {

// Runs the analyzer until the user quits or the input ends; the exit status.
int RunAnalyzer(std::istream& in, std::ostream& out, ConsoleOptions options);

// The dialogs behind the menu choices, each returning to the main menu.
void ResultsChoice(Console& console, AnalyzerState& state);
void SweepTable(Console& console, AnalyzerState& state);
void GammaMatchChoice(Console& console, AnalyzerState& state);
// Choice 3, also reached from the pattern submenu.
void FrequencyDialog(Console& console, AnalyzerState& state);

}  // namespace yagi
