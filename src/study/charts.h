// The charts of a study, as values for the picture library to draw: the
// sweep chart of a table of points and the pattern chart of one frequency,
// titled with the design's label through the control-character filter and
// captioned with the model that computed them.
#pragma once

#include <span>
#include <string>

#include "design/yagi_design.h"
#include "plots/chart_values.h"
#include "plots/smith_values.h"
#include "results/radiation.h"
#include "study/figures.h"

namespace yagi {

// A chart's caption: the model's line of the text tables (ModelLine)
// without its ground, which a chart over ground names in its subtitle.
std::string ChartCaptionOf(const ModelChoice& model);

// With `match`, the points' SWR through it is drawn too, named by its network.
SweepChart SweepChartOf(const YagiDesign& d, const ModelChoice& model, float z0Ohm,
                        std::span<const PointFigures> points, const StudyMatch* match = nullptr);
// The feed impedance of the points on a Smith chart of `z0Ohm`, with
// `match` also through it; the band's edges and centre marked.
SmithChart SmithChartOf(const YagiDesign& d, const ModelChoice& model, float z0Ohm,
                        std::span<const PointFigures> points, const StudyMatch* match = nullptr);
PatternChart PatternChartOf(const YagiDesign& d, const ModelChoice& model,
                            const PointFigures& figures, const RadiationTables& r);

// Over ground (r.OverGround set): the two cuts below the take-off maximum.
GroundPatternChart GroundPatternChartOf(const YagiDesign& d, const ModelChoice& model,
                                        const PointFigures& figures, const RadiationTables& r);
HeightsChart HeightsChartOf(const YagiDesign& d, const ModelChoice& model, float freqMhz,
                            float z0Ohm, std::span<const HeightOutcome> heights);

}  // namespace yagi
