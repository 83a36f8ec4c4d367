#include "matching/gamma_network.h"

#include "results/vswr.h"

namespace yagi {

MatchedFeed GammaNetwork::Through(Impedance feed, float freqMhz, float /*z0Ohm*/) const {
  MatchedFeed m;
  Impedance seen;
  const bool evaluated = GammaSeenImpedance(feed.R, feed.X, freqMhz, match_, seen.R, seen.X);
  m.Feed = feed;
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

}  // namespace yagi
