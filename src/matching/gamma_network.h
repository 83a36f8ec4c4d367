// The gamma match as a matching network: the section of results/vswr.h
// (a shorted rod line beside one stepped-up half of the element, then the
// series capacitor), its record's values as the parts.
#pragma once

#include "matching/match_designer.h"
#include "matching/matching_network.h"
#include "results/gamma_feed.h"
#include "results/gamma_match.h"

namespace yagi {

class GammaNetwork final : public MatchingNetwork {
 public:
  explicit GammaNetwork(const GammaMatch& match) : match_(match) {}

  const GammaMatch& Match() const { return match_; }

  std::string_view Key() const override { return "gamma"; }
  std::string_view Words() const override { return "gamma match"; }
  // The section does not depend on the line: `z0Ohm` is not used.
  MatchedFeed Through(Impedance feed, float freqMhz, float z0Ohm) const override;
  // The cable, the rod and its spacing, the step-up ratio, the rod line's
  // impedance, its length and the capacitance.
  std::vector<MatchPart> Parts() const override;

 private:
  GammaMatch match_;
};

// The gamma match of a rod on d's fed element, designed as the analyzer's
// gamma choice designs it (DesignGammaOnFedElement).
class GammaDesigner final : public MatchDesigner {
 public:
  explicit GammaDesigner(const GammaRod& rod) : rod_(rod) {}

  std::string_view Words() const override { return "gamma match"; }
  std::variant<std::shared_ptr<const MatchingNetwork>, MatchRefusalKind> Design(
      const YagiDesign& d, Impedance feed, float freqMhz, float z0Ohm) const override;

 private:
  GammaRod rod_;
};

}  // namespace yagi
