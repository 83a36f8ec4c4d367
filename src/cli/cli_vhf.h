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

// temperature: Ta, Tloss and G/T at -f or the band's low edge, centre and
// high edge; a sky file read here (a fault is a usage error naming --sky).
int RunTemperature(const CliRequest& request, const YagiDesign& d, std::ostream& out,
                   const Failing& fail);

}  // namespace yagi
