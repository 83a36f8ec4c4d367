// The command line's pictures filled from its figures: the sweep chart and
// the pattern chart of plots/charts.h.
#pragma once

#include <span>
#include <string>

#include "cli/cli_figures.h"
#include "cli/cli_output.h"
#include "plots/charts.h"

namespace yagi {

SweepChart SweepChartOf(const CliTableHead& head, std::span<const PointFigures> points);
PatternChart PatternChartOf(const CliTableHead& head, const PointFigures& figures,
                            const RadiationTables& r);

// Each writes its picture to `path` and returns an empty string, or the
// reason it could not.
std::string PlotSweep(const CliTableHead& head, std::span<const PointFigures> points,
                      const std::string& path);
std::string PlotPattern(const CliTableHead& head, const PointFigures& figures,
                        const RadiationTables& r, PatternView view, const std::string& path);

}  // namespace yagi
