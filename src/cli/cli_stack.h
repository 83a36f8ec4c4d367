// The command line's stack of beams: one spacing at each frequency asked,
// or a spacing study at one. Through the study layer; the tables through
// the reports.
#pragma once

#include <ostream>

#include "cli/cli_failing.h"
#include "cli/cli_request.h"
#include "design/yagi_design.h"

namespace yagi {

int RunStack(const CliRequest& request, const YagiDesign& d, std::ostream& out,
             const Failing& fail);

}  // namespace yagi
