/*
 * Reads a matching network from text and makes the designer for it. The text is split at its first
 * colon into a kind and its arguments, and the branch of that kind fills its own fields of
 * MatchChoice while the others keep their defaults. DesignerOf then uses Kind to pick the same
 * fields again, so a new kind needs a branch in both functions.
 */
#include "options/match_options.h"

#include <string>
#include <vector>

#include "matching/gamma_network.h"
#include "matching/l_network.h"
#include "numbers/option_values.h"
#include "options/length_options.h"

namespace yagi {

namespace {

constexpr std::string_view kShapes =
    "gamma:ROD,SPACING, hairpin[:ROD,SPACING], qwave[:Z0][,VF], lnet[:1|2] or series:Z1,Z2[,VF]";

// Empty fields are kept, which qwave relies on: ",0.66" gives "" and "0.66". The result has at
// least one entry, so f[0] can be read without a size check.
std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    out.push_back(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
    if (comma == std::string_view::npos) return out;
    start = comma + 1;
  }
}

double VelocityFactorOf(std::string_view option, std::string_view text) {
  const double vf = ParseOptionNumber(option, text);
  // The negated range also refuses a NaN; exactly 1 is accepted.
  if (!(vf > 0.0 && vf <= 1.0)) {
    throw BadOptionValue(std::string(option) +
                         ": the velocity factor must be above 0 and at most 1");
  }
  return vf;
}

}  // namespace

MatchChoice ParseMatchOption(std::string_view option, std::string_view text) {
  const std::size_t colon = text.find(':');
  // Without a colon the count is npos and the whole text is the kind. "hairpin:" differs from
  // "hairpin": it counts as having arguments, though empty ones.
  const std::string_view kind = text.substr(0, colon);
  const bool hasArgs = colon != std::string_view::npos;
  const std::string_view args = hasArgs ? text.substr(colon + 1) : std::string_view();
  const std::string name(option);
  MatchChoice c;
  // Throws on every call, so the code after it can rely on the shape; it serves missing arguments
  // as well as surplus ones.
  const auto tooMany = [&](std::string_view shape) {
    throw BadOptionValue(name + ": " + Quoted(text) + " is not " + std::string(shape));
  };
  if (kind == "gamma") {
    c.Kind = MatchKind::Gamma;
    if (!hasArgs) tooMany("gamma:ROD,SPACING");
    const LengthPair p = ParsePositiveLengthPair(
        option, args, "gamma:ROD,SPACING", "the rod diameter must be", "the rod spacing must be");
    c.Gamma = GammaRod{static_cast<float>(p.FirstInches), static_cast<float>(p.SecondInches)};
    return c;
  }
  if (kind == "hairpin") {
    c.Kind = MatchKind::Hairpin;
    if (hasArgs) {
      const LengthPair p = ParsePositiveLengthPair(option, args, "hairpin:ROD,SPACING",
                                                   "the hairpin's rod diameter must be",
                                                   "the hairpin's spacing must be");
      // Both lengths are already above 0 here; equal ones are refused too, so "hairpin:5mm,5mm"
      // fails.
      if (!(p.SecondInches > p.FirstInches)) {
        throw BadOptionValue(name + ": the hairpin's spacing must be more than its rod diameter");
      }
      c.Hairpin = HairpinRod{p.FirstInches, p.SecondInches};
    }
    return c;
  }
  if (kind == "qwave") {
    c.Kind = MatchKind::QuarterWave;
    if (hasArgs) {
      const auto f = Fields(args);
      if (f.size() > 2) tooMany("qwave[:Z0][,VF]");
      // An empty impedance leaves CableOhm unset, so "qwave:,0.66" changes just the velocity
      // factor and "qwave:" changes nothing.
      if (!f[0].empty()) {
        c.CableOhm = ParsePositiveOption(option, f[0], "the cable's impedance must be");
      }
      if (f.size() == 2) c.VelocityFactor = VelocityFactorOf(option, f[1]);
    }
    return c;
  }
  if (kind == "lnet") {
    c.Kind = MatchKind::LNetwork;
    if (hasArgs) {
      if (args != "1" && args != "2") {
        throw BadOptionValue(name + ": the L network's solution is 1 or 2, not " + Quoted(args));
      }
      c.Solution = args == "1" ? 1 : 2;
    }
    return c;
  }
  if (kind == "series") {
    c.Kind = MatchKind::SeriesSection;
    // Without arguments the empty view still splits into one field, and the check below throws
    // before f[1] is read.
    const auto f = Fields(args);
    if (!hasArgs || f.size() < 2 || f.size() > 3) tooMany("series:Z1,Z2[,VF]");
    c.LineSideOhm = ParsePositiveOption(option, f[0], "the line-side cable's impedance must be");
    c.FeedSideOhm = ParsePositiveOption(option, f[1], "the feed-side cable's impedance must be");
    if (f.size() == 3) c.VelocityFactor = VelocityFactorOf(option, f[2]);
    return c;
  }
  throw BadOptionValue(name + ": " + Quoted(text) + " is not " + std::string(kShapes));
}

// The caller owns the designer. CableOhm is handed on as an optional, possibly empty. With a case
// for each enumerator, the null at the end is reached only by a Kind value outside the enum.
std::unique_ptr<MatchDesigner> DesignerOf(const MatchChoice& c) {
  switch (c.Kind) {
    case MatchKind::Gamma:
      return std::make_unique<GammaDesigner>(c.Gamma);
    case MatchKind::Hairpin:
      return std::make_unique<HairpinDesigner>(c.Hairpin);
    case MatchKind::QuarterWave:
      return std::make_unique<QuarterWaveDesigner>(c.CableOhm, c.VelocityFactor);
    case MatchKind::LNetwork:
      return std::make_unique<LNetworkDesigner>(c.Solution);
    case MatchKind::SeriesSection:
      return std::make_unique<SeriesSectionDesigner>(c.LineSideOhm, c.FeedSideOhm,
                                                     c.VelocityFactor);
  }
  return nullptr;
}

}  // namespace yagi
