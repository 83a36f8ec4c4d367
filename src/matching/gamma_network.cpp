/*
 * Fits the gamma match calculations to the common matching interface. The designer turns a feed, a
 * cable and its rod into a section and wraps it in a GammaNetwork, or translates the verdict into
 * a refusal. The network then holds that section fixed while Through evaluates it at whatever
 * frequency is asked.
 */
#include "matching/gamma_network.h"

#include "gamma/gamma_section.h"
#include "results/vswr.h"

namespace yagi {

MatchedFeed GammaNetwork::Through(Impedance feed, float freqMhz, float /*z0Ohm*/) const {
  MatchedFeed m;
  Impedance seen;
  const bool evaluated = GammaSeenImpedance(feed.R, feed.X, freqMhz, match_, seen.R, seen.X);
  m.Feed = feed;
  // When the section cannot be evaluated, Seen keeps its initial state, and the half-filled local
  // is not passed on.
  if (evaluated) m.Seen = seen;
  return m;
}

std::vector<MatchPart> GammaNetwork::Parts() const {
  using Q = PartQuantity;
  using R = PartRole;
  return {
      {"z0_ohm", "", Q::Ohms, R::Line, match_.CoaxZ0},
      {"rod_dia_", "rod ", Q::Inches, R::Setting, match_.RodDia},
      {"rod_spacing_", " at ", Q::Inches, R::Setting, match_.RodSpace},
      {"step_up", "", Q::Ratio, R::Designed, match_.StepUp},
      {"line_z0_ohm", "", Q::Ohms, R::Designed, match_.GammaZ0},
      {"length_", ", length ", Q::Inches, R::Designed, match_.GammaLen},
      {"capacitance_pf", ", capacitor ", Q::Picofarads, R::Designed, match_.GammaCap},
  };
}

std::variant<std::shared_ptr<const MatchingNetwork>, MatchRefusalKind> GammaDesigner::Design(
    const YagiDesign& d, Impedance feed, float freqMhz, float z0Ohm) const {
  const GammaSection s = DesignGammaOnFedElement(d, freqMhz, feed.R, feed.X, z0Ohm, rod_);
  switch (s.Verdict) {
    case GammaVerdict::Designed:
      // The section is stored together with the cable impedance and rod it was designed for, so
      // Parts can report them later.
      return std::make_shared<GammaNetwork>(MatchOf(s, z0Ohm, rod_));
    case GammaVerdict::LargerSpacing:
      return MatchRefusalKind::RodTouches;
    case GammaVerdict::OtherRod:
      return MatchRefusalKind::NoSectionForRod;
    case GammaVerdict::OtherCable:
      return MatchRefusalKind::NoSectionForCable;
    case GammaVerdict::NotMatchable:
      break;
  }
  return MatchRefusalKind::NotMatchable;
}

}  // namespace yagi
