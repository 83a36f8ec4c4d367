#include "options/length_options.h"

#include <string>

#include "numbers/option_values.h"

namespace yagi {

LengthUnit ParseUnitsOption(std::string_view option, std::string_view text) {
  // Only the four names, in lower case as the help shows them: "ft" and "wl"
  // are input suffixes, not units a report is written in.
  for (const LengthUnit u :
       {LengthUnit::Inches, LengthUnit::Millimetres, LengthUnit::Centimetres, LengthUnit::Metres}) {
    if (text == UnitName(u)) return u;
  }
  throw BadOptionValue(std::string(option) + ": " + Quoted(text) + " is not in, mm, cm or m");
}

namespace {

bool IsBareNumber(std::string_view text) {
  std::string_view t = text;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
  if (t.empty()) return false;
  for (const char c : t) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) {
      return false;
    }
  }
  return true;
}

}  // namespace

double ParseLengthOption(std::string_view option, std::string_view text) {
  // A bare number, or text that is no number at all, keeps the messages
  // every number option gives ("\"x\" is not a number").
  if (IsBareNumber(text)) return ParseOptionNumber(option, text);
  const LengthOutcome read = ParseLength(text, LengthUnit::Inches);
  if (read.Error) {
    if (read.Error->Kind != LengthErrorKind::UnknownUnit) return ParseOptionNumber(option, text);
    throw BadOptionValue(std::string(option) + ": " + DescribeLengthError(*read.Error));
  }
  if (read.Length.Kind == LengthKind::Wavelengths) {
    throw BadOptionValue(std::string(option) + ": " + Quoted(text) +
                         ": a length here is in in, ft, mm, cm or m, not wavelengths");
  }
  return read.Length.Value;
}

LengthPair ParsePositiveLengthPair(std::string_view option, std::string_view text,
                                   std::string_view shape, std::string_view whatFirst,
                                   std::string_view whatSecond) {
  const auto [first, second] = SplitPairOption(option, text, shape);
  const auto positive = [&](std::string_view part, std::string_view what) {
    const double inches = ParseLengthOption(option, part);
    if (!(inches > 0.0)) {
      throw BadOptionValue(std::string(option) + ": " + std::string(what) + " above 0");
    }
    return inches;
  };
  LengthPair p;
  p.FirstInches = positive(first, whatFirst);
  p.SecondInches = positive(second, whatSecond);
  return p;
}

}  // namespace yagi
