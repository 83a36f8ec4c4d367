// Lengths as the faces take them from text: a typed length (--gamma
// 12.7mm,100mm) takes a unit suffix while a bare number stays inches, and
// --units names the unit a report is written in.
#pragma once

#include <string_view>

#include "exchange/length_units.h"

namespace yagi {

// --units: "in", "mm", "cm" or "m"; throws BadOptionValue naming `option`.
LengthUnit ParseUnitsOption(std::string_view option, std::string_view text);

// A length typed as an option value: a bare number in inches, or a number
// with one of the suffixes in, ft, mm, cm, m. A bare number is read as every
// other number option is; wavelengths are refused, as nothing on the
// command line knows the frequency they would need. Returns inches; throws
// BadOptionValue ("--overlap: not a length: ...").
double ParseLengthOption(std::string_view option, std::string_view text);

// Two lengths above 0 as "A,B" (--gamma ROD_DIA,ROD_SPACING), each as
// ParseLengthOption reads it; the messages of a bare pair are those of
// ParsePositivePairOption.
struct LengthPair {
  double FirstInches = 0.0;
  double SecondInches = 0.0;
};
LengthPair ParsePositiveLengthPair(std::string_view option, std::string_view text,
                                   std::string_view shape, std::string_view whatFirst,
                                   std::string_view whatSecond);

}  // namespace yagi
