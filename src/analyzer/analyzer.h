// The analyzer program: its main menu and command loop over any pair of
// streams, so that tests and fuzzers can drive the whole dialog in process.
#pragma once

#include <istream>
#include <ostream>

#include "console/console.h"

namespace yagi {

// Runs the analyzer until the user quits or the input ends; the exit status.
int RunAnalyzer(std::istream& in, std::ostream& out, ConsoleOptions options);

}  // namespace yagi
