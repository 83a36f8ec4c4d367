// The matching network a face asks for, read from its text
// (--match gamma:ROD,SPACING | hairpin[:ROD,SPACING] | qwave[:Z0][,VF] |
// lnet[:1|2] | series:Z1,Z2[,VF]), and the designer that makes it. One
// reading for the command line and the page's query. Lengths as
// ParseLengthOption reads them (a bare number inches), impedances in ohms.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "matching/hairpin_network.h"
#include "matching/line_sections.h"
#include "matching/match_designer.h"
#include "results/gamma_feed.h"

namespace yagi {

enum class MatchKind { Gamma, Hairpin, QuarterWave, LNetwork, SeriesSection };

struct MatchChoice {
  MatchKind Kind = MatchKind::Gamma;
  GammaRod Gamma;                  // gamma
  HairpinRod Hairpin;              // hairpin
  std::optional<double> CableOhm;  // qwave: the cable's; empty: the one that matches
  double VelocityFactor = kDefaultVelocityFactor;  // qwave, series
  double LineSideOhm = 0.0;                        // series: Z1, at the line
  double FeedSideOhm = 0.0;                        // series: Z2, at the feed
  int Solution = 1;                                // lnet
};

// Throws BadOptionValue naming `option`.
MatchChoice ParseMatchOption(std::string_view option, std::string_view text);

// The designer of the chosen network.
std::unique_ptr<MatchDesigner> DesignerOf(const MatchChoice& choice);

}  // namespace yagi
