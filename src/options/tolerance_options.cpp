/*
 * Reads a tolerance as a length after dropping one leading plus-minus mark.
 */
#include "options/tolerance_options.h"

#include <string>

#include "numbers/option_values.h"
#include "options/length_options.h"

namespace yagi {

double ParseToleranceOption(std::string_view option, std::string_view text) {
  std::string_view v = text;
  // The plus-minus sign takes two bytes in UTF-8, as "+-" does, so one cut serves both.
  if (v.starts_with("\xC2\xB1") || v.starts_with("+-")) v.remove_prefix(2);
  const double inches = ParseLengthOption(option, v);
  if (!(inches >= 0.0)) {
    throw BadOptionValue(std::string(option) + ": the tolerance must be 0 or more");
  }
  return inches;
}

}  // namespace yagi
