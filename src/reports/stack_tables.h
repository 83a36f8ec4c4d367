// stack: the figures of beams stacked one above the other as text, CSV and
// JSON, a row per frequency or per spacing: the stack's gain (dBi, dBd),
// F/B, F/Sh, F/Sv and beamwidths, each beam's feed impedance, one beam's
// gain and impedance, the stacking gain and the pattern multiplication's
// gain beside it; for a spacing study the spacing of the highest gain and
// the rule of thumb's.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <vector>

#include "hallen/refusal.h"
#include "reports/point_tables.h"
#include "study/stack.h"

namespace yagi {

struct StackReport {
  TableHead Table;
  int Beams = 2;
  std::vector<StackFigures> Rows;
  // A spacing study: the row of the highest gain, the rule of thumb and the
  // beamwidth it came from.
  bool Study = false;
  std::size_t Best = 0;
  std::optional<double> RuleOfThumbM;
  std::optional<double> BeamwidthDeg;
  std::optional<Refusal> Refused;
  float RefusedAtMhz = 0.0F;
  double RefusedAtM = 0.0;
};

void WriteStack(std::ostream& out, ReportFormat format, const StackReport& report);

}  // namespace yagi
