// Lengths as the command lines and their reports show them: the design
// holds inches, and a user who builds in millimetres asks for millimetres.
// Every shown length goes through here, so that the text, CSV and JSON of
// one run agree (options/length_options.h reads them as typed).
#pragma once

#include <string>
#include <string_view>

#include "exchange/length_units.h"
#include "reports/report_text.h"

namespace yagi {

// The decimals a length shown in `unit` needs to carry what `inchDecimals`
// carry in inches: 0.001 in is 0.0254 mm, so millimetres need one decimal
// less and metres two more (one more would lose the thousandth of an inch).
int LengthDecimals(LengthUnit unit, int inchDecimals = kInchDecimals);

// The figure of `inches` in `unit`, with LengthDecimals.
std::string LengthFigure(double inches, LengthUnit unit, int inchDecimals = kInchDecimals);
ReportJson LengthJson(double inches, LengthUnit unit, int inchDecimals = kInchDecimals);

// A key or column named with its unit: "rod_dia_" and mm give "rod_dia_mm".
std::string LengthKey(std::string_view stem, LengthUnit unit);

// The unit in words, for a heading: "inches", "millimetres", "centimetres", "metres".
std::string_view UnitWords(LengthUnit unit);

}  // namespace yagi
