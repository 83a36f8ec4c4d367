#include "reports/refusal_words.h"

#include <cstdio>

#include "induced_emf/trial_refusal_text.h"
#include "numbers/number_format.h"
#include "reports/length_text.h"
#include "results/refusal_text.h"

namespace yagi {

namespace {

std::string ElementText(int k) { return "element " + std::to_string(k); }

// A number as a person would write it again, however large (1e+30, 170807).
std::string Shortest(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

std::string MhzText(float freqMhz) { return Fixed(freqMhz, 3) + " MHz"; }

std::string ModelRefusalWords(const Refusal& r) {
  std::string words = RefusalWords(r);
  // The refusals only the optimizer's trial model makes have its words.
  if (words.empty()) words = TrialRefusalWords(r).value_or("");
  return words;
}

namespace {

// The optimizer's screen words what it refuses in its own way, those of the
// equivalence it passes on too.
std::string OptimizerWords(const Refusal& r) {
  return TrialRefusalWords(r).value_or(RefusalWords(r));
}

}  // namespace

std::string ModelRefusalAt(float freqMhz, const Refusal& r) {
  return "at " + MhzText(freqMhz) + ": " + ModelRefusalWords(r);
}

std::string MatchRefusalText(const MatchRefusal& r, LengthUnit unit) {
  if (r.Model) return ModelRefusalAt(r.FreqMhz, *r.Model);
  const std::string where = "no " + r.Network + " at " + MhzText(r.FreqMhz) + ": ";
  switch (r.What) {
    case MatchRefusalKind::RodTouches:
      return where + "the rod would touch the driven element; choose a larger spacing";
    case MatchRefusalKind::NoSectionForRod:
      return where + "no section with this rod and spacing; choose different parameters";
    case MatchRefusalKind::NoSectionForCable:
      return where + "no section matches a line of this impedance; choose different parameters";
    case MatchRefusalKind::FeedNotCapacitive:
      if (r.ShortenInches) {
        return where + "the feed is not capacitive; shorten the driven element by " +
               LengthFigure(*r.ShortenInches, unit) + ' ' + std::string(UnitName(unit)) +
               " overall (half of it each side) and analyse it again";
      }
      return where + "the feed is not capacitive; shorten the driven element";
    case MatchRefusalKind::FeedTooCapacitive:
      if (r.ShortenInches) {
        return where +
               "the feed is more capacitive than a hairpin takes; lengthen the driven "
               "element by " +
               LengthFigure(-*r.ShortenInches, unit) + ' ' + std::string(UnitName(unit)) +
               " overall (half of it each side) and analyse it again";
      }
      return where +
             "the feed is more capacitive than a hairpin takes; lengthen the driven element";
    case MatchRefusalKind::FeedAboveLine:
      return where + "the feed resistance is not below the line's, and a hairpin only raises it";
    case MatchRefusalKind::NoSectionForFeed:
      return where + "no section of these cables matches the feed; try another network";
    case MatchRefusalKind::NotMatchable:
      break;
  }
  return where + "the feed admits no " + r.Network;
}

std::string NecGeometryRefusalText(const NecGeometryRefusal& r) {
  switch (r.What) {
    case NecGeometryRefusal::Kind::ElementCount:
      return "the design has " + std::to_string(r.Element) + " elements";
    case NecGeometryRefusal::Kind::DrivenOutside:
      return "the driven element " + std::to_string(r.Element) + " is not one of the " +
             std::to_string(r.Count) + " elements";
    case NecGeometryRefusal::Kind::FrequencyNotPositive:
      return "the frequency must be above 0 MHz, not " + Fixed(r.FreqMhz, 4);
    case NecGeometryRefusal::Kind::SpacingNotPositive:
      return "the spacing from " + ElementText(r.Element) + " to " + ElementText(r.Element + 1) +
             " is not above 0 inches";
    case NecGeometryRefusal::Kind::NoTubes:
      return ElementText(r.Element) + " has no tube segments";
    case NecGeometryRefusal::Kind::WireSegments:
      return "segment " + std::to_string(r.Segment) + " of " + ElementText(r.Element) +
             " would take " + Shortest(r.Wanted) + " segments at " + Shortest(r.FreqMhz) +
             " MHz (" + std::to_string(r.Count) + " per wavelength), more than the " +
             std::to_string(kMostWireSegments) +
             " a GW card holds: ask for a lower frequency or fewer segments per wavelength";
    case NecGeometryRefusal::Kind::OffTheCard:
      if (r.Element == 0) return "the height has no number that a NEC-2 card holds";
      return "segment " + std::to_string(r.Segment) + " of " + ElementText(r.Element) +
             " lies where no NEC-2 card can place it: a coordinate or its radius is not a "
             "finite number of a 10-column field";
    case NecGeometryRefusal::Kind::GroundOffTheCard:
      return "the ground's permittivity or conductivity has no number that a NEC-2 card holds";
    case NecGeometryRefusal::Kind::TooManySegments:
      return "the deck has " + std::to_string(r.Count) + " segments, more than the " +
             std::to_string(kMostNecSegments) + " nec2c is run on (its matrix alone would take " +
             Fixed(16.0 * r.Count * r.Count / 1e9, 1) +
             " GB): ask for fewer segments per wavelength";
    case NecGeometryRefusal::Kind::TubeWithoutSize:
      break;
  }
  return "segment " + std::to_string(r.Segment) + " of " + ElementText(r.Element) +
         " needs a length and a diameter above 0 inches";
}

std::string NecCompareFailureText(const NecCompareFailure& f) {
  switch (f.What) {
    case NecCompareFailure::Kind::NoDeck:
      return NecGeometryRefusalText(f.Deck);
    case NecCompareFailure::Kind::EngineMissing:
      return "nec2c is not installed or not on the path; install it with: sudo apt-get install "
             "nec2c";
    case NecCompareFailure::Kind::EngineFailed:
      return f.Detail;
    case NecCompareFailure::Kind::ListingUnread:
      return "nec2c's listing: " + f.Detail;
    case NecCompareFailure::Kind::FrequencyCount:
      return "nec2c's listing has " + std::to_string(f.Count) +
             " frequencies, not as many as the deck";
    case NecCompareFailure::Kind::EngineTimedOut:
      return "nec2c ran past its limit of " + Shortest(static_cast<double>(f.Bound) / 1000.0) +
             " s and was ended: ask for fewer frequencies or segments per wavelength";
    case NecCompareFailure::Kind::ListingTooLarge:
      return "nec2c's output passed " + std::to_string(f.Bound) +
             " bytes, more than is read, and was not read: ask for fewer frequencies";
    case NecCompareFailure::Kind::Stopped:
      return "the NEC-2 check was stopped";
    case NecCompareFailure::Kind::FiguresMissing:
      break;
  }
  return "nec2c's listing lacks the impedance or the pattern at " + Fixed(f.FreqMhz, 4) + " MHz";
}

std::string TuneRefusalText(const TuneRefusal& r, const std::string& designName, LengthUnit unit) {
  switch (r.What) {
    case TuneRefusal::Kind::ElementCount:
      return "the optimizer cannot use the design in " + designName +
             ": a design for the optimizer has 2 to " + std::to_string(kOptimizerCapacity) +
             " elements, this one " + std::to_string(r.Count);
    case TuneRefusal::Kind::Optimizer:
      return "the optimizer cannot use the design in " + designName + ": " + OptimizerWords(r.Why);
    case TuneRefusal::Kind::ElementBeyond:
      return "--elements: " + std::to_string(r.Element) + " is beyond the " +
             std::to_string(r.Count) + " elements of the design";
    case TuneRefusal::Kind::Model:
      return ModelRefusalAt(r.FreqMhz, r.Why);
    case TuneRefusal::Kind::GammaMissing:
      if (r.Match) return MatchRefusalText(*r.Match, unit);
      break;
  }
  return "no gamma match at " + MhzText(r.FreqMhz) +
         " with this rod and spacing; choose different parameters";
}

}  // namespace yagi
