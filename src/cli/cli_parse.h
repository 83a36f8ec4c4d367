// The analyzer's command line: no arguments is the interactive program, a
// lone design file is the interactive program with that design loaded, and
// the commands analyze, sweep and pattern run once and write tables.
// Parsing is done by CLI11; every value is converted and checked here, so
// that a request that comes out of it can run as it stands.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_request.h"
#include "reports/exit_status.h"

namespace yagi {

struct CliParse {
  enum class Outcome {
    Interactive,        // no arguments
    InteractiveDesign,  // one design file: `Request.DesignPath`
    Run,                // a command: `Request`
    Done,               // help or version: `Text` goes to standard output, status 0
    Usage,              // `Text` is the one-line error, status 2
  };
  Outcome What = Outcome::Interactive;
  CliRequest Request;
  std::string Text;
  // Interactive, InteractiveDesign: the model the dialog computes with
  // (`--model full`; the dialog's own model unless given).
  ModelKind DialogModel = ModelKind::Classic;
};

// `args` are the arguments after the program name.
CliParse ParseSorvatikArgs(const std::vector<std::string>& args);

// zandril: no arguments, a design file, --help or --version.
CliParse ParseZandrilArgs(const std::vector<std::string>& args);

}  // namespace yagi
