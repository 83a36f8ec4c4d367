#include "reports/length_text.h"

#include <charconv>
#include <cmath>

#include "numbers/number_format.h"
#include "numbers/option_values.h"

namespace yagi {

int LengthDecimals(LengthUnit unit, int inchDecimals) {
  switch (unit) {
    case LengthUnit::Inches:
      return inchDecimals;
    case LengthUnit::Millimetres:
      return inchDecimals - 1;
    case LengthUnit::Centimetres:
      return inchDecimals;
    case LengthUnit::Metres:
      return inchDecimals + 2;
  }
  return inchDecimals;
}

std::string LengthFigure(double inches, LengthUnit unit, int inchDecimals) {
  return Fixed(FromInches(inches, unit), LengthDecimals(unit, inchDecimals));
}

ReportJson LengthJson(double inches, LengthUnit unit, int inchDecimals) {
  return JsonNumber(FromInches(inches, unit), LengthDecimals(unit, inchDecimals));
}

std::string LengthKey(std::string_view stem, LengthUnit unit) {
  return std::string(stem) + std::string(UnitName(unit));
}

std::string_view UnitWords(LengthUnit unit) {
  switch (unit) {
    case LengthUnit::Inches:
      return "inches";
    case LengthUnit::Millimetres:
      return "millimetres";
    case LengthUnit::Centimetres:
      return "centimetres";
    case LengthUnit::Metres:
      return "metres";
  }
  return "inches";
}

}  // namespace yagi
