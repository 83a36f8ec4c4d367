// The values of command-line options, read strictly: a real as a person
// writes it (no hex, no infinities, no more than a 32-bit real holds), a
// whole number within its range. A value that cannot be taken throws
// BadOptionValue, whose message is the whole error line after the
// program's name ("--to: \"x\" is not a number").
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace yagi {

struct BadOptionValue : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// `text` in double quotes, for a message.
std::string Quoted(std::string_view text);

double ParseOptionNumber(std::string_view option, std::string_view text);

long long ParseOptionWhole(std::string_view option, std::string_view text, long long least,
                           long long most);

// A number above 0, `what` naming it in the message ("a frequency").
float ParsePositiveOption(std::string_view option, std::string_view text, std::string_view what);

// The two parts of a value given as "A,B" (`shape` names them in the
// message when there are not exactly two).
std::pair<std::string_view, std::string_view> SplitPairOption(std::string_view option,
                                                              std::string_view text,
                                                              std::string_view shape);

// Two numbers above 0 given as "A,B" (`shape` names them in the message,
// "ROD_DIA,ROD_SPACING"; `whatFirst` and `whatSecond` as for one).
struct PositivePair {
  float First = 0.0F;
  float Second = 0.0F;
};
PositivePair ParsePositivePairOption(std::string_view option, std::string_view text,
                                     std::string_view shape, std::string_view whatFirst,
                                     std::string_view whatSecond);

// A band's edges in MHz, given as two values: each above 0, the high edge
// not below the low one. The command lines give both to one option
// ("--band 14.0 14.35"); a query may give each its own name (band_low,
// band_high), which then names it in the message.
struct BandEdges {
  float LowMhz = 0.0F;
  float HighMhz = 0.0F;
};
BandEdges ParseBandOption(std::string_view lowOption, std::string_view lowText,
                          std::string_view highOption, std::string_view highText);
inline BandEdges ParseBandOption(std::string_view option, std::string_view lowText,
                                 std::string_view highText) {
  return ParseBandOption(option, lowText, option, highText);
}

// An option parser's message as one line of ours: the line breaks become
// blanks, trailing blanks go, and it starts in lower case.
std::string OneLineMessage(std::string text);

}  // namespace yagi
