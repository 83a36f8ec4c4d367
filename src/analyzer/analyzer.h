// The analyzer program: its main menu and command loop over any pair of
// streams, so that tests and fuzzers can drive the whole dialog in process.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "console/console.h"
#include "design/yagi_design.h"

namespace yagi {

// Runs the analyzer until the user quits or the input ends; the exit status.
int RunAnalyzer(std::istream& in, std::ostream& out, ConsoleOptions options);

// A design read before the first menu (from the command line), taken as
// menu choice 1 takes one from disk: it becomes the file in use and the
// present frequency is its band centre.
struct StartDesign {
  YagiDesign Design;
  std::string FileName;
};

// The same run with `start` loaded before the first menu (none when null).
int RunAnalyzerWithDesign(std::istream& in, std::ostream& out, ConsoleOptions options,
                          const StartDesign* start);

}  // namespace yagi
