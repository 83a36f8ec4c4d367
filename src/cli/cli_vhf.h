// The command line's VHF and UHF work: the whole sphere of a pattern
// (pattern --sphere). Through the study layer; the tables through the
// reports, the average's check beside them.
#pragma once

#include <ostream>

#include "cli/cli_failing.h"
#include "cli/cli_request.h"
#include "design/yagi_design.h"
#include "reports/point_tables.h"

namespace yagi {

// pattern --sphere at freqMhz: the table on `out`; with CSV, whose rows
// have no place for it, the average's check as a note on `err`.
int RunSphere(const CliRequest& request, const YagiDesign& d, float freqMhz, const TableHead& head,
              std::ostream& out, std::ostream& err, const Failing& fail);

}  // namespace yagi
