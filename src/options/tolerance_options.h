// A build tolerance as the faces take it from text: "+-1mm", "±1mm" or
// "1mm" (a bare number inches), the half-width of the range a cut may fall
// in; 0 or more.
#pragma once

#include <string_view>

namespace yagi {

// Inches; throws BadOptionValue naming `option`.
double ParseToleranceOption(std::string_view option, std::string_view text);

}  // namespace yagi
