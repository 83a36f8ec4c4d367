#include "optimizer/optimizer_screens.h"

#include "console/number_format.h"
#include "design/yagi_design.h"

namespace yagi {

std::string TableHeading(const VariationKind& kind, int k, std::string_view label) {
  std::string out = " Element(" + FormatInt(k, 2) + ")";
  if (kind.NamedSpacing) out += " to (" + FormatInt(k + 1, 2) + ")";
  return out + "   " + PadText(label, kLabelLength);
}

std::string ColumnHeads(VariedQuantity quantity,
                        const std::array<float, kTableFrequencies>& freqs) {
  std::string out =
      quantity == VariedQuantity::Length ? " End Segment (in.)   " : " Spacing (in.)       ";
  for (int f = 0; f < kTableFrequencies; ++f) {
    if (f > 0) out += "     ";
    out += FormatReal(freqs[f], 6, 2) + " MHz";
  }
  return out;
}

std::string HyphenRule() { return " " + std::string(60, '-'); }

std::string GainRow(int step, float value,
                    const std::array<TrialFigures, kTableFrequencies>& figures) {
  std::string out = " ";
  out += FormatInt(step, 1) + "  " + FormatReal(value, 7, 3) + "   GAIN    ";
  for (int f = 0; f < kTableFrequencies; ++f) {
    out += FormatReal(figures[f].ForwardGain, 5, 2);
    out += f + 1 < kTableFrequencies ? "  dBi     " : "dBi";
  }
  return out;
}

std::string FrontBackRow(const std::array<TrialFigures, kTableFrequencies>& figures) {
  std::string out = std::string(14, ' ') + "  FB    ";
  for (int f = 0; f < kTableFrequencies; ++f) {
    out += FormatReal(figures[f].FrontBack, 5, 2);
    out += f + 1 < kTableFrequencies ? "  dB      " : "dB";
  }
  return out;
}

std::string LengthTableFooter(float boomFeet, std::string_view fileName) {
  return " Overall boom length = " + FormatReal(boomFeet, 5, 1) + "ft." +
         "    Filename: " + PadText(fileName, kOptimizerFileNameLength);
}

std::string SpacingTableFooter(std::string_view fileName) {
  return std::string(10, ' ') + "Filename: " + PadText(fileName, kOptimizerFileNameLength);
}

std::string AskAfterSpacing(float boomFeet) {
  return " Now, boom = " + FormatReal(boomFeet, 5, 1) +
         " ft.  Continue, save to Disk, or Quit ([C]/D/Q)? ";
}

}  // namespace yagi
