// The tolerance study's report (study/tolerance.h) as text, CSV and JSON:
// the nominal figures at the band points, the sensitivities per millimetre
// (critical cuts first, marked), the Monte-Carlo's 5/50/95 % percentiles
// per point and the share of built antennas meeting the targets. Figures
// with 4 decimals, as every table; the tolerances in the unit shown.
//
// CSV is one table of rows, `section` saying what a row is: nominal,
// per_mm (a cut's sensitivity at a point), p5, p50, p95, share (the share
// meeting the targets at a point, or with no frequency at every point).
#pragma once

#include <ostream>

#include "reports/point_tables.h"
#include "study/tolerance.h"

namespace yagi {

// What a report states of the request beside its results.
struct ToleranceHead {
  TableHead Table;
  ToleranceSpread Spread;
  double StepInches = 0.0;
  std::uint64_t Seed = 0;
  std::optional<double> MinFrontBack;
  std::optional<double> MaxSwr;
};

// A cut in words: "element 3 length", "spacing 2-3".
std::string CutName(const Sensitivity& s);

void WriteTolerance(std::ostream& out, ReportFormat format, const ToleranceHead& head,
                    const ToleranceResult& result);

}  // namespace yagi
