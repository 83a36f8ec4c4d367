// Stacks of identical beams solved as one structure: copies of a design's
// wires one above the other, every element coupled to every other, each
// beam's driven element fed. The combiner is an ideal one of equal
// voltages: every feed is driven at 1 V in phase (a splitter of equal
// lines at a point whose voltage divides equally), so each beam takes the
// power its own feed impedance draws and the gain is over the power all
// the feeds take together. Beside it, the pattern multiplication the
// usual stacking tables are made of: one beam's pattern times the array
// factor of two isotropic points, its directivity integrated over the
// sphere; the difference is the coupling. Free space; metres, MHz, ohms.
#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "design/yagi_design.h"
#include "fullwave/wire_layout.h"
#include "hallen/refusal.h"
#include "study/figures.h"
#include "study/model_choice.h"

namespace yagi {

// One above the other: `beams` copies (1 or 2) of design d, their booms in
// the plane x-z, `spacingM` apart in height and centred on z = 0, each
// beam's driven element fed at 1 V. Wires of beam b are b * Numel ..
// (b + 1) * Numel - 1; feed b is beam b's.
WireLayout StackLayout(const YagiDesign& d, int beams, double spacingM);

struct StackRequest {
  ModelChoice Model;  // the full-wave model, in free space (a ground is not used)
  float FreqMhz = 0.0F;
  double SpacingM = 0.0;
  int Beams = 2;
  float Z0Ohm = 50.0F;
};

struct StackFigures {
  float FreqMhz = 0.0F;
  double SpacingM = 0.0;
  // The stack's figures (its gain over all the feeds' power, F/B, F/Sh,
  // F/Sv, the beamwidths; FeedR/FeedX are the first beam's).
  PointFigures Stack;
  // Each beam's feed impedance, in the order of the beams (bottom first).
  struct Feed {
    double R = 0.0, X = 0.0;
  };
  std::vector<Feed> Feeds;
  // One beam alone, as the design's own figures.
  PointFigures Single;
  double StackingGainDb = 0.0;  // Stack.ForwardGain - Single.ForwardGain
  // The pattern multiplication's gain towards forward: one beam's field
  // times the array factor, its directivity over the sphere (times the
  // beam's efficiency when the tubes have loss), dBi.
  double MultipliedGainDb = 0.0;
};

std::variant<StackFigures, Refusal> AnalyseStack(const YagiDesign& d, const StackRequest& request);

// The spacing study: the stack at every spacing, the spacing of the
// highest gain, and the rule of thumb beside it.
struct StackStudy {
  std::vector<StackFigures> Points;
  std::size_t Best = 0;  // index into Points of the highest stack gain
  // The usual stacking distance from one beam's -3 dB beamwidth in the
  // stacking plane (the vertical H plane for beams one above the other):
  // D = lambda / (2 sin(BW / 2)), the spacing that puts the first null of
  // the two points' array factor on the beam's half-power direction (the
  // distance stacking tables usually quote). Unset without a beamwidth.
  std::optional<double> RuleOfThumbM;
  std::optional<Refusal> Refused;  // set: Points up to the refused spacing
  double RefusedAtM = 0.0;
};
// Spacings from fromM to toM by stepM (the nearest whole number of steps;
// at most kMaxStackSpacings); empty when the step leads away from toM.
inline constexpr int kMaxStackSpacings = 1000;
std::vector<double> StackSpacings(double fromM, double toM, double stepM);
StackStudy StudyStackSpacing(const YagiDesign& d, const StackRequest& request,
                             const std::vector<double>& spacingsM);

// D = lambda / (2 sin(BW / 2)) for a beamwidth in degrees, metres.
double StackingDistanceM(double freqMhz, double beamwidthDeg);

}  // namespace yagi
