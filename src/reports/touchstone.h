// A sweep as a Touchstone 1.1 one-port file (.s1p) for circuit tools: the
// reflection coefficient at the feed on the line of the table's impedance,
// bare or, with a match, through it, as real and imaginary parts:
//   ! comment lines (the design, the model, the network and its parts)
//   # MHZ S RI R 50
//   <freq> <re S11> <im S11>
// A point whose network reflects everything is written as 1 + j0.
#pragma once

#include <ostream>
#include <span>

#include "reports/point_tables.h"

namespace yagi {

void WriteTouchstone(std::ostream& out, const TableHead& head,
                     std::span<const PointFigures> points);

}  // namespace yagi
