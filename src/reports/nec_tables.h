// The comparison of the model with NEC-2 as a table: per frequency the
// model's figure, NEC-2's and the difference (the model's less NEC-2's) for
// gain, F/B, R and X; as aligned text, CSV with a fixed header, or one JSON
// object. For a design of stepped tubes a note says that NEC-2 errs at the
// steps and which figures to trust, and NEC-2's figures at twice its
// segments stand beside the first (in CSV and JSON under nec_fine_ keys).
#pragma once

#include <ostream>
#include <string>

#include "reports/point_tables.h"
#include "reports/report_text.h"
#include "study/nec_compare.h"

namespace yagi {

// The note on stepped tubes (one line, no newline): NEC-2's error at a
// step, its two segmentations, and which figures the program trusts and why.
std::string SteppedTubesNote(const NecComparison& c);

void WriteComparison(std::ostream& out, ReportFormat format, const TableHead& head,
                     const NecComparison& c);

}  // namespace yagi
