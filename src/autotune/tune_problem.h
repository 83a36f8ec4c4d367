// What a tuning run may change and what it aims at. The variables are the
// dimensions a builder trims: the outermost tube of an element (segment
// MaxSeg(k), the tip, slid in or out of the tube before it) and the spacing
// from an element to the next. Each moves inside bounds set from its start
// value; a variable its bounds hold where it starts is reported, never
// dropped without a word. Inches, dB, ohms, MHz.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "design/yagi_design.h"
#include "matching/match_designer.h"
#include "results/gamma_feed.h"

namespace yagi {

enum class TuneVary { Tips, Spacings, Both };

// The gamma rod of a match designed at the band middle, as the analyzer's
// gamma choice designs it.
// The goal: the highest lowest forward gain over the band points, subject to
// every constraint at every band point.
struct TuneGoal {
  float MinFrontBack = 20.0F;   // dB, F/B at least this
  std::optional<float> MaxSwr;  // SWR at most this, when given
  float Z0Ohm = 50.0F;          // the line the SWR is taken on
  std::optional<GammaRod> Gamma;
  // Another matching network (the hairpin, a cable section, an L network):
  // designed at the band middle as Gamma's match is, every point's SWR
  // through it. With Gamma set it is not used: the gamma match of that rod
  // is the network.
  std::shared_ptr<const MatchDesigner> Match;
  // False when MaxSwr is not the user's but the ceiling a run sets itself
  // (the start's worst SWR, or 2 if that is lower): it then keeps the feed
  // from getting worse without asking for a better one.
  bool SwrAsked = true;
};

inline constexpr double kDataFileStepInches = 0.001;

struct TuneSettings {
  TuneVary Vary = TuneVary::Tips;
  // 1-based; empty: every element, but the fed element's tip only with an
  // SWR limit (without one, trimming it would buy a little gain with a feed
  // impedance nobody asked about).
  std::vector<int> Elements;
  bool KeepBoom = false;  // the sum of the spacings stays as it is
  float BandLowMhz = 0.0F;
  float BandHighMhz = 0.0F;
  int Points = 3;
  TuneGoal Goal;
  int MaxEvals = 2000;  // model evaluations per start
  unsigned Seed = 1;
  // The step the tuned lengths are rounded to, as the file they go into
  // holds them: the data file's thousandth of an inch, or (a CSV table in
  // millimetres, say) a thousandth of the table's unit.
  double StepInches = kDataFileStepInches;
};

// A tip may shrink to half its length, never under this, and grow by half.
inline constexpr double kShortestTipInches = 1.0;
inline constexpr double kBoundFraction = 0.5;
// Spacings keep this much air between the two elements' thickest tubes
// beyond touching, so that the file's 3-decimal rounding cannot bring them
// into contact.
inline constexpr double kTubeAirInches = 0.01;

enum class TuneVariableKind { Tip, Spacing };

// What holds a variable at a bound from the start.
enum class TuneBlock {
  None,
  ShortestTip,    // a tip already at or under kShortestTipInches cannot shrink
  TubeClearance,  // the spacing cannot close without the tubes touching
  KeepBoom,       // --keep-boom and no other spacing to take up a change
  FedElement,     // the fed element's tip, by default, when no SWR limit judges
                  // the feed impedance it mostly sets
  FieldLimit,     // already the most the data file's field holds: it may only shrink
};

struct TuneVariable {
  TuneVariableKind Kind = TuneVariableKind::Tip;
  int Element = 0;  // the tip of element k, or ElSpace(k) from k to k + 1
  double StartInches = 0.0;
  double LowInches = 0.0;
  double HighInches = 0.0;
  TuneBlock Block = TuneBlock::None;
  bool Held = false;  // cannot move at all: kept at its start value
};

// The variables of a run, in element order, tips before spacings. With
// --keep-boom the last moving spacing is not free: it takes up the change of
// the others, and its bounds become constraints (`Dependent`).
struct TuneSpace {
  std::vector<TuneVariable> Variables;
  std::vector<int> Free;  // indices into Variables the optimizer moves
  std::optional<int> Dependent;
  double BoomInches = 0.0;  // sum of the spacings varied, at the start
};

TuneSpace BuildTuneSpace(const YagiDesign& d, const TuneSettings& settings);

// The value of every variable for the free values `freeInches` (one per
// entry of Free); a held variable keeps its start, the dependent spacing is
// what the boom leaves.
std::vector<double> AllValues(const TuneSpace& space, const std::vector<double>& freeInches);

// The design with `values` (one per variable) put in.
void PutValues(const TuneSpace& space, const std::vector<double>& values, YagiDesign& d);

// The values as the data file holds them (3 decimals); with a dependent
// spacing, that spacing is what the rounded boom leaves after the others.
std::vector<double> AsFileHoldsValues(const TuneSpace& space, std::vector<double> values,
                                      double stepInches = kDataFileStepInches);

}  // namespace yagi
