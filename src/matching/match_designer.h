// How a matching network is designed: from the feed impedance a model found
// on a design's fed element, at a frequency, for a line of a given
// impedance; the network, or why none of its kind fits. The user's choices
// for a kind (the gamma match's rod) are held by its designer.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <variant>

#include "design/yagi_design.h"
#include "matching/matching_network.h"

namespace yagi {

// Why no network could be designed; the reports give each its words.
enum class MatchRefusalKind {
  RodTouches,         // the gamma rod would touch the fed element
  NoSectionForRod,    // no gamma section with this rod and spacing
  NoSectionForCable,  // no gamma section for a line of this impedance
  NotMatchable,       // the feed admits no network of this kind
  FeedNotCapacitive,  // a hairpin needs a capacitive feed: the element is too long
  FeedTooCapacitive,  // more capacitive than a hairpin takes: the element is too short
  FeedAboveLine,      // a hairpin raises the resistance only: the feed's is not below the line's
  NoSectionForFeed,   // no line section of these impedances matches the feed
};

class MatchDesigner {
 public:
  virtual ~MatchDesigner() = default;

  // The kind's name in words ("gamma match"), for its refusals.
  virtual std::string_view Words() const = 0;

  virtual std::variant<std::shared_ptr<const MatchingNetwork>, MatchRefusalKind> Design(
      const YagiDesign& d, Impedance feed, float freqMhz, float z0Ohm) const = 0;

  // Where a refusal is a matter of the fed element's length (a hairpin on an
  // inductive feed, or one too capacitive): how much shorter overall the
  // element must be, inches (below 0: longer); nothing for every other
  // refusal and kind.
  virtual std::optional<double> ShorteningInches(const YagiDesign& /*d*/, Impedance /*feed*/,
                                                 float /*freqMhz*/, float /*z0Ohm*/) const {
    return std::nullopt;
  }
};

}  // namespace yagi
