#include "study/nec_compare.h"

#include <algorithm>
#include <sstream>

namespace yagi {

namespace {

// Over ground the elevation cut is in quarter degrees: 361 points, well
// within the four digits of the RP card's count.
constexpr double kElevationStepDeg = 0.25;
static_assert(90.0 / kElevationStepDeg + 1.0 <= 9999.0);

// The listing read where it lies, not copied into a stream of its own (it
// may be as long as kMostNecListingBytes).
class ListingBuffer : public std::streambuf {
 public:
  explicit ListingBuffer(const std::string& text) {
    // The get area is only ever read.
    char* start = const_cast<char*>(text.data());
    setg(start, start, start + text.size());
  }
};

}  // namespace

std::variant<NecDeck, NecGeometryRefusal> MakeNecDeck(
    const YagiDesign& d, const std::string& sourceName, const std::vector<float>& freqsMhz,
    int segmentsPerWavelength, const GroundPlane* ground, double conductivitySm) {
  float highest = freqsMhz.empty() ? 0.0F : freqsMhz.front();
  for (const float f : freqsMhz) {
    if (!(f > 0.0F)) {
      NecGeometryRefusal r{NecGeometryRefusal::Kind::FrequencyNotPositive};
      r.FreqMhz = f;
      return r;
    }
    highest = std::max(highest, f);
  }
  if (ground != nullptr && ground->Kind != GroundKind::Perfect &&
      (!FitsNecField(ground->Permittivity) || !FitsNecField(ground->ConductivitySm))) {
    return NecGeometryRefusal{NecGeometryRefusal::Kind::GroundOffTheCard};
  }
  NecGeometryOutcome geometry =
      NecGeometryOf(d, highest, segmentsPerWavelength, ground != nullptr ? ground->HeightM : 0.0);
  if (geometry.Refused) return *geometry.Refused;
  NecDeck deck;
  std::ostringstream text;
  // Over ground: GN 1 or NEC-2's Sommerfeld-Norton GN 2, and the elevation
  // cut in quarter degrees, fine enough to place the take-off angle.
  std::optional<NecGround> gn;
  if (ground != nullptr) {
    gn = NecGround{.Perfect = ground->Kind == GroundKind::Perfect,
                   .Permittivity = ground->Permittivity,
                   .ConductivitySm = ground->ConductivitySm,
                   .ElevationStepDeg = kElevationStepDeg,
                   .AzimuthElevationDeg = std::nullopt};
  }
  WriteNecDeck(text, d, sourceName, geometry.Geometry, freqsMhz, gn ? &*gn : nullptr,
               conductivitySm);
  deck.Text = text.str();
  deck.Geometry = std::move(geometry.Geometry);
  for (const NecWire& w : deck.Geometry.Wires) deck.Segments += w.Segments;
  deck.SegmentedAtMhz = highest;
  return deck;
}

bool HasDiameterSteps(const YagiDesign& d) {
  for (int k = 1; k <= d.Numel; ++k) {
    for (int j = 2; j <= d.MaxSeg(k); ++j) {
      if (d.Seg(k, j).SegDia != d.Seg(k, 1).SegDia) return true;
    }
  }
  return false;
}

namespace {

// The figures of one deck from the engine, a row per frequency, or why
// there are none.
std::variant<std::vector<NecFigures>, NecCompareFailure> RunDeck(const std::string& deckText,
                                                                 const std::vector<float>& freqsMhz,
                                                                 bool overGround,
                                                                 const NecEngine& engine,
                                                                 std::stop_token stop) {
  NecCompareFailure failure;
  const auto stopped = [&] {
    failure.What = NecCompareFailure::Kind::Stopped;
    return failure;
  };
  if (stop.stop_requested()) return stopped();
  NecRunOutcome run = engine(deckText, stop);
  switch (run.What) {
    case NecRunOutcome::Status::Done:
      break;
    case NecRunOutcome::Status::Missing:
      failure.What = NecCompareFailure::Kind::EngineMissing;
      return failure;
    case NecRunOutcome::Status::Failed:
      failure.What = NecCompareFailure::Kind::EngineFailed;
      failure.Detail = run.Reason;
      return failure;
    case NecRunOutcome::Status::TimedOut:
      failure.What = NecCompareFailure::Kind::EngineTimedOut;
      failure.Bound = run.Bound;
      return failure;
    case NecRunOutcome::Status::ListingTooLarge:
      failure.What = NecCompareFailure::Kind::ListingTooLarge;
      failure.Bound = run.Bound;
      return failure;
    case NecRunOutcome::Status::Stopped:
      return stopped();
  }
  ListingBuffer listingBuffer(run.Listing);
  std::istream listingText(&listingBuffer);
  const NecListing listing = ReadNecListing(listingText);
  // Its memory back before the model's figures (an assignment would keep it).
  std::string().swap(run.Listing);
  if (stop.stop_requested()) return stopped();
  if (listing.Error) {
    failure.What = NecCompareFailure::Kind::ListingUnread;
    failure.Detail = *listing.Error;
    return failure;
  }
  if (listing.Frequencies.size() != freqsMhz.size()) {
    failure.What = NecCompareFailure::Kind::FrequencyCount;
    failure.Count = static_cast<int>(listing.Frequencies.size());
    return failure;
  }
  std::vector<NecFigures> rows;
  for (std::size_t i = 0; i < freqsMhz.size(); ++i) {
    const std::optional<NecFigures> nec =
        overGround ? GroundFiguresOf(listing.Frequencies[i]) : FiguresOf(listing.Frequencies[i]);
    if (!nec) {
      failure.What = NecCompareFailure::Kind::FiguresMissing;
      failure.FreqMhz = freqsMhz[i];
      return failure;
    }
    rows.push_back(*nec);
  }
  return rows;
}

}  // namespace

std::variant<NecComparison, NecCompareFailure> CompareWithNec(const YagiDesign& d,
                                                              const NecCompareRequest& request,
                                                              const NecEngine& engine,
                                                              std::stop_token stop) {
  NecCompareFailure failure;
  const GroundPlane* ground = request.Model.Ground ? &*request.Model.Ground : nullptr;
  auto made = MakeNecDeck(d, request.SourceName, request.FreqsMhz, request.SegmentsPerWavelength,
                          ground, request.Model.ConductivitySm);
  if (auto* refusal = std::get_if<NecGeometryRefusal>(&made)) {
    failure.What = NecCompareFailure::Kind::NoDeck;
    failure.Deck = *refusal;
    return failure;
  }
  const NecDeck& deck = std::get<NecDeck>(made);
  if (deck.Segments > kMostNecSegments) {
    failure.What = NecCompareFailure::Kind::NoDeck;
    failure.Deck.What = NecGeometryRefusal::Kind::TooManySegments;
    failure.Deck.Count = deck.Segments;
    return failure;
  }
  auto ran = RunDeck(deck.Text, request.FreqsMhz, ground != nullptr, engine, stop);
  if (auto* f = std::get_if<NecCompareFailure>(&ran)) return *f;
  const std::vector<NecFigures>& nec = std::get<std::vector<NecFigures>>(ran);
  const auto stopped = [&] {
    failure.What = NecCompareFailure::Kind::Stopped;
    return failure;
  };
  // Stepped tubes: the same deck at twice the segments per wavelength.
  std::optional<NecFinerRun> finer;
  const bool stepped = HasDiameterSteps(d);
  if (stepped) {
    const int perWave = 2 * request.SegmentsPerWavelength;
    auto fineDeck = MakeNecDeck(d, request.SourceName, request.FreqsMhz, perWave, ground,
                                request.Model.ConductivitySm);
    if (const auto* fine = std::get_if<NecDeck>(&fineDeck);
        fine != nullptr && fine->Segments <= kMostNecSegments) {
      auto fineRan = RunDeck(fine->Text, request.FreqsMhz, ground != nullptr, engine, stop);
      if (auto* f = std::get_if<NecCompareFailure>(&fineRan)) return *f;
      finer = NecFinerRun{.Segments = fine->Segments,
                          .SegmentsPerWavelength = perWave,
                          .Rows = std::move(std::get<std::vector<NecFigures>>(fineRan))};
    }
  }

  FiguresRequest figures;
  figures.Model = request.Model;
  figures.FreqsMhz = request.FreqsMhz;
  figures.Z0Ohm = request.Z0Ohm;
  figures.Jobs = request.Jobs;
  figures.Budget = request.Budget;
  figures.Stop = stop;
  const std::vector<PointOutcome> model = AnalysePoints(d, figures);
  if (stop.stop_requested()) return stopped();
  NecComparison c;
  c.Segments = deck.Segments;
  c.SegmentedAtMhz = deck.SegmentedAtMhz;
  c.SegmentsPerWavelength = request.SegmentsPerWavelength;
  c.Stepped = stepped;
  c.Finer = std::move(finer);
  for (std::size_t i = 0; i < request.FreqsMhz.size(); ++i) {
    NecCompareRow row;
    row.FreqMhz = request.FreqsMhz[i];
    if (model[i].Refused) {
      if (!c.Refused) {
        c.Refused = model[i].Refused;
        c.RefusedAtMhz = row.FreqMhz;
      }
    } else {
      row.Model = model[i].Figures;
    }
    row.Nec = nec[i];
    c.Rows.push_back(row);
  }
  return c;
}

}  // namespace yagi
