// sorvatik tolerance: the tolerance study (study/tolerance.h) of a design at
// its band's edges and centre (or the -f frequencies), its report on
// standard output and, with --plot, its picture.
#pragma once

#include <ostream>

#include "cli/cli_failing.h"
#include "cli/cli_request.h"
#include "design/yagi_design.h"

namespace yagi {

int RunToleranceRequest(const CliRequest& request, const YagiDesign& d, std::ostream& out,
                        std::ostream& err, bool errIsTerminal, const Failing& fail);

}  // namespace yagi
