/*
 * Reads the settings of a tuning run, each from its own text; words are matched exactly, in lower
 * case, and text that does not fit is refused with BadOptionValue.
 */
#include "options/tune_options.h"

#include <string>

#include "numbers/option_values.h"

namespace yagi {

int ParseTunePoints(std::string_view option, std::string_view text) {
  return static_cast<int>(ParseOptionWhole(option, text, 1, kMostTunePoints));
}

TuneVary ParseTuneVary(std::string_view option, std::string_view text) {
  if (text == "tips") return TuneVary::Tips;
  if (text == "spacings") return TuneVary::Spacings;
  if (text == "both") return TuneVary::Both;
  throw BadOptionValue(std::string(option) + ": " + Quoted(text) +
                       " is not tips, spacings or both");
}

float ParseMinFrontBack(std::string_view option, std::string_view text) {
  return static_cast<float>(ParseOptionNumber(option, text));
}

SwrLimit ParseMaxSwr(std::string_view option, std::string_view text) {
  SwrLimit limit;
  // "none" clears Cap and leaves Max empty, while "2" sets Max to 2 and leaves Cap true.
  if (text == "none") {
    limit.Cap = false;
    return limit;
  }
  const double swr = ParseOptionNumber(option, text);
  // Negated so that a NaN is refused as well; exactly 1 passes.
  if (!(swr >= 1.0)) throw BadOptionValue(std::string(option) + ": an SWR is 1 or more");
  limit.Max = static_cast<float>(swr);
  return limit;
}

}  // namespace yagi
