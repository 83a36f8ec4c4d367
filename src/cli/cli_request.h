// What a command line asks of the analyzer: the command, the design file and
// the options of that command, checked and converted, ready to run. MHz,
// ohms, inches; the unit of the reports' lengths is a choice of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "exchange/boom_correction.h"
#include "exchange/design_formats.h"
#include "exchange/length_units.h"
#include "options/match_options.h"
#include "plots/chart_values.h"
#include "reports/report_text.h"
#include "results/gamma_feed.h"
#include "study/beam_site.h"
#include "study/model_choice.h"
#include "study/tolerance.h"

namespace yagi {

enum class CliCommand {
  Analyze,
  Sweep,
  Pattern,
  Heights,
  Nec,
  Import,
  Export,
  Build,
  Tolerance,
  Temperature,
  Stack
};

// The build sheet's renderings: the workshop's text, the table of every
// tube, the cutting list, the drawing.
enum class SheetFormat { Text, Csv, Cuts, Svg };

struct CliRequest {
  CliCommand Command = CliCommand::Analyze;
  ModelChoice Model;
  std::string DesignPath;
  std::vector<float> FreqsMhz;   // -f, in the order given; empty: the band centre
  std::optional<float> FromMhz;  // empty: the file's low band edge
  std::optional<float> ToMhz;    // empty: the file's high band edge
  std::optional<float> StepMhz;  // given: points counted as the sweep report does
  int Points = 21;               // otherwise spread evenly, both ends included
  float Z0Ohm = 50.0F;
  std::optional<GammaRod> Gamma;
  // --match: any matching network (--gamma stays the gamma's own option).
  std::optional<MatchChoice> Match;
  bool Touchstone = false;  // sweep --format s1p: the reflection as a Touchstone file
  bool SmithView = false;   // sweep --view smith: the picture is the Smith chart
  ReportFormat Format = ReportFormat::Text;
  std::string PlotPath;  // empty: no picture
  PatternView View = PatternView::Polar;
  double FloorDb = kDefaultPatternFloorDb;  // the picture's dB floor, below 0
  int Jobs = 0;                             // 0: one per core
  // Over ground (--height, --ground): the ground (its height unset here)
  // and the boom's height; free space when Height is empty. heights: the
  // heights studied, from, to and the step.
  std::optional<HeightText> Height;
  GroundPlane Ground = DefaultGround();
  std::optional<HeightText> HeightFrom, HeightTo, HeightStep;
  // nec: the deck's segmentation, where it goes, and the comparison.
  int SegmentsPerWavelength = 21;
  std::string OutputPath;  // empty: standard output
  bool Force = false;      // an existing OutputPath may be replaced
  bool Compare = false;
  // The unit of every length the reports show; for import, the unit of a
  // CSV table that names none (empty: the table must name it).
  std::optional<LengthUnit> Units;
  // import, export: the other program's file. DesignPath is the file read
  // (the design, or for import the other program's file); OutputPath and
  // Force as for nec.
  DesignFormat Exchange = DesignFormat::Csv;
  std::optional<float> BandLowMhz;  // import: both or neither
  std::optional<float> BandHighMhz;
  std::optional<std::string> Label;  // import: instead of the file's
  // build: the rendering and how far each tube slides into the next.
  SheetFormat Sheet = SheetFormat::Text;
  std::optional<double> OverlapInches;  // empty: 3 in, or 75 mm on a metric sheet
  std::optional<BoomMount> Boom;        // build --boom: the boom correction's boom
  // tolerance: the spread of the cuts, the built antennas drawn, the targets.
  ToleranceSpread Spread{1.0 / 25.4, 1.0 / 25.4, 0.0, ToleranceDraw::Uniform};
  int Samples = 1000;
  std::uint64_t Seed = 1;
  std::optional<double> MinFrontBack;
  std::optional<double> MaxSwr;
  // pattern --sphere: the whole sphere on a grid of this step, degrees.
  bool Sphere = false;
  double SphereStepDeg = 2.0;
  // temperature: the beam's elevation, the sky (a uniform kelvin, or the
  // file of a table; unset: the cold sky) and the ground's kelvin.
  double ElevationDeg = 0.0;
  std::optional<double> SkyK;
  std::string SkyPath;
  double GroundTempK = 290.0;
  // stack: the beams one above the other (1 or 2, --layout 1 or 2v), their
  // spacing, and a spacing study's from, to and step; inches.
  int StackBeams = 2;
  double StackSpacingInches = 0.0;
  std::optional<double> StackFromInches, StackToInches, StackStepInches;
};

// The unit the reports of `r` show lengths in.
inline LengthUnit ShownUnit(const CliRequest& r) { return r.Units.value_or(LengthUnit::Inches); }

}  // namespace yagi
