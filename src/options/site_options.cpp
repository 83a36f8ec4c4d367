/*
 * Reads a site's height and ground, trying the special form first (the "wl" suffix, a ground's
 * name) and falling back to a plain length or a pair of numbers.
 */
#include "options/site_options.h"

#include <string>

#include "numbers/option_values.h"
#include "numbers/text_case.h"
#include "options/length_options.h"
#include "study/model_choice.h"

namespace yagi {

HeightText ParseHeightOption(std::string_view option, std::string_view text) {
  const std::string lower = LowerAscii(text);
  // "0.75WL" gives 0.75 and true; the size test comes first because the unsigned subtraction would
  // wrap on shorter text.
  if (lower.size() >= 2 && lower.compare(lower.size() - 2, 2, "wl") == 0) {
    return HeightText{ParseOptionNumber(option, text.substr(0, text.size() - 2)), true};
  }
  return HeightText{ParseLengthOption(option, text), false};
}

GroundPlane ParseGroundOption(std::string_view option, std::string_view text) {
  if (auto named = GroundNamed(LowerAscii(text))) return *named;
  const auto [eps, sigma] = SplitPairOption(option, text, "a named ground or EPS,SIGMA");
  GroundPlane g;
  g.Kind = GroundKind::Real;
  g.Permittivity = ParseOptionNumber(option, eps);
  g.ConductivitySm = ParseOptionNumber(option, sigma);
  return g;
}

}  // namespace yagi
