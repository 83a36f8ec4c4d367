// A design beside NEC-2: the deck of the design at the frequencies asked
// for, run by the engine the caller hands in (nec2c in a private folder, for
// the command line and the page), its listing read, and the model's figures
// at the same frequencies. A refusal of the model at a frequency leaves that
// row's model side empty; a deck that cannot be made, or an engine without
// figures, ends the comparison with a typed failure.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

#include "design/yagi_design.h"
#include "hallen/refusal.h"
#include "nec/nec_deck.h"
#include "nec/nec_output.h"
#include "study/figures.h"
#include "study/model_choice.h"
#include "study/work_budget.h"

namespace yagi {

// The deck of `d` for the frequencies, segmented at the highest of them.
struct NecDeck {
  std::string Text;
  NecGeometry Geometry;
  int Segments = 0;             // of all wires
  float SegmentedAtMhz = 0.0F;  // the highest frequency
};
// `sourceName` is named in a comment card.
std::variant<NecDeck, NecGeometryRefusal> MakeNecDeck(
    const YagiDesign& d, const std::string& sourceName, const std::vector<float>& freqsMhz,
    int segmentsPerWavelength, const GroundPlane* ground = nullptr, double conductivitySm = 0.0);

// Runs a deck and hands back what the engine made of it; a stop asked
// through `stop` ends the run (NecRunOutcome::Status::Stopped).
using NecEngine = std::function<NecRunOutcome(const std::string& deck, std::stop_token stop)>;

struct NecCompareRequest {
  ModelChoice Model;
  std::vector<float> FreqsMhz;
  int SegmentsPerWavelength = kDefaultSegmentsPerWavelength;
  float Z0Ohm = 50.0F;
  int Jobs = 0;
  std::string SourceName;        // for the deck's comment card
  WorkBudget* Budget = nullptr;  // the model's work areas; none: a budget of its own
};

struct NecCompareRow {
  float FreqMhz = 0.0F;
  std::optional<PointFigures> Model;  // empty where the model refused
  NecFigures Nec;
};

// NEC-2 once more at twice the segments per wavelength, for a design of
// stepped tubes: its figures row by row (as NecComparison::Rows).
struct NecFinerRun {
  int Segments = 0;
  int SegmentsPerWavelength = 0;
  std::vector<NecFigures> Rows;
};

struct NecComparison {
  int Segments = 0;
  float SegmentedAtMhz = 0.0F;
  int SegmentsPerWavelength = 0;
  std::vector<NecCompareRow> Rows;
  // Whether an element changes diameter along its tubes. NEC-2's thin-wire
  // model errs at such a step and its figures there drift with its
  // segmentation, so it is run twice (Finer; unset where the finer deck
  // would pass kMostNecSegments) to show that drift beside the model's.
  bool Stepped = false;
  std::optional<NecFinerRun> Finer;
  std::optional<Refusal> Refused;  // the model's first refusal
  float RefusedAtMhz = 0.0F;
};

struct NecCompareFailure {
  enum class Kind {
    NoDeck,           // `Deck` says why
    EngineMissing,    // the engine is not on the path
    EngineFailed,     // `Detail`: its reason
    ListingUnread,    // `Detail`: the listing reader's words
    FrequencyCount,   // `Count` frequencies in the listing, not as many as the deck's
    FiguresMissing,   // the listing lacks the impedance or a direction at `FreqMhz`
    EngineTimedOut,   // ended at its wall-clock limit, `Bound` milliseconds
    ListingTooLarge,  // its listing or messages passed `Bound` bytes
    Stopped,          // a stop was asked for
  };
  Kind What = Kind::EngineFailed;
  NecGeometryRefusal Deck;
  std::string Detail;
  int Count = 0;
  float FreqMhz = 0.0F;
  std::uintmax_t Bound = 0;
};

// Whether some element of d has tubes of two diameters.
bool HasDiameterSteps(const YagiDesign& d);

// A deck of more than kMostNecSegments segments is refused before the
// engine is called (NoDeck, NecGeometryRefusal::Kind::TooManySegments). A
// stop asked through `stop` reaches the engine, and one asked before it
// starts or after it ends skips what is left.
std::variant<NecComparison, NecCompareFailure> CompareWithNec(const YagiDesign& d,
                                                              const NecCompareRequest& request,
                                                              const NecEngine& engine,
                                                              std::stop_token stop = {});

}  // namespace yagi
