// The analyzer program: its main menu and command loop over any pair of
// streams, so that tests and fuzzers can drive the whole dialog in process.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "console/console.h"
#include "design/yagi_design.h"
#include "results/beam_model.h"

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
// With a `model` (the full-wave model of `sorvatik --model full`) every
// figure of the run is that model's: the results, the report, the sweep, the
// pattern file, the plots and the gamma match; the first menu says so on
// its top line, which is blank otherwise. None: the analyzer's own model.
int RunAnalyzerWithDesign(std::istream& in, std::ostream& out, ConsoleOptions options,
                          const StartDesign* start, BeamModel* model = nullptr);

}  // namespace yagi
