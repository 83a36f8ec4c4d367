// How a matching network is designed: from the feed impedance a model found
// on a design's fed element, at a frequency, for a line of a given
// impedance; the network, or why none of its kind fits. The user's choices
// for a kind (the gamma match's rod) are held by its designer.
#pragma once

#include <memory>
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
};

class MatchDesigner {
 public:
  virtual ~MatchDesigner() = default;

  // The kind's name in words ("gamma match"), for its refusals.
  virtual std::string_view Words() const = 0;

  virtual std::variant<std::shared_ptr<const MatchingNetwork>, MatchRefusalKind> Design(
      const YagiDesign& d, Impedance feed, float freqMhz, float z0Ohm) const = 0;
};

}  // namespace yagi
