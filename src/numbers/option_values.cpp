#include "numbers/option_values.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace yagi {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

double ParseOptionNumber(std::string_view option, std::string_view text) {
  double value = 0.0;
  std::string_view t = text;
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value) ||
      std::abs(value) > std::numeric_limits<float>::max()) {
    throw BadOptionValue(std::string(option) + ": " + Quoted(text) + " is not a number");
  }
  return value;
}

long long ParseOptionWhole(std::string_view option, std::string_view text, long long least,
                           long long most) {
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec == std::errc::invalid_argument || end != text.data() + text.size()) {
    throw BadOptionValue(std::string(option) + ": " + Quoted(text) + " is not a whole number");
  }
  if (ec != std::errc() || value < least || value > most) {
    throw BadOptionValue(std::string(option) + " must be " + std::to_string(least) + " to " +
                         std::to_string(most));
  }
  return value;
}

float ParsePositiveOption(std::string_view option, std::string_view text, std::string_view what) {
  const double v = ParseOptionNumber(option, text);
  if (!(v > 0.0)) {
    throw BadOptionValue(std::string(option) + ": " + std::string(what) + " above 0");
  }
  return static_cast<float>(v);
}

std::pair<std::string_view, std::string_view> SplitPairOption(std::string_view option,
                                                              std::string_view text,
                                                              std::string_view shape) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos) {
    throw BadOptionValue(std::string(option) + ": " + Quoted(text) + " is not " +
                         std::string(shape));
  }
  return {text.substr(0, comma), text.substr(comma + 1)};
}

PositivePair ParsePositivePairOption(std::string_view option, std::string_view text,
                                     std::string_view shape, std::string_view whatFirst,
                                     std::string_view whatSecond) {
  const auto [first, second] = SplitPairOption(option, text, shape);
  PositivePair p;
  p.First = ParsePositiveOption(option, first, whatFirst);
  p.Second = ParsePositiveOption(option, second, whatSecond);
  return p;
}

BandEdges ParseBandOption(std::string_view lowOption, std::string_view lowText,
                          std::string_view highOption, std::string_view highText) {
  BandEdges band;
  band.LowMhz = ParsePositiveOption(lowOption, lowText, "the low edge must be");
  band.HighMhz = ParsePositiveOption(highOption, highText, "the high edge must be");
  if (band.HighMhz < band.LowMhz) {
    throw BadOptionValue(std::string(highOption) + ": the high edge is below the low edge");
  }
  return band;
}

std::string OneLineMessage(std::string text) {
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

}  // namespace yagi
