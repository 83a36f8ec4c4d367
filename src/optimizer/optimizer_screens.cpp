#include "optimizer/optimizer_screens.h"

#include <cmath>

#include "design/file_channel.h"
#include "design/yagi_design.h"
#include "induced_emf/trial_refusal_text.h"
#include "numbers/number_format.h"
#include "results/refusal_text.h"

namespace yagi {

std::string TrialRefusalRecord(const Refusal& r) {
  if (auto words = TrialRefusalWords(r)) return " " + *words + ".";
  return RefusalRecord(r);
}

std::string BandRefusalHeading(BandPoint where, float freqMhz) {
  std::string_view point = "low band edge";
  if (where == BandPoint::High) point = "high band edge";
  if (where == BandPoint::Middle) point = "middle of the band";
  std::string freq = FormatReal(freqMhz, 8, 3);
  freq.erase(0, freq.find_first_not_of(' '));
  return Indented(1, "The optimizer cannot use the design at the " + std::string(point) + ", " +
                         freq + " MHz:");
}

std::string SavedToRecord(std::string_view typedName) {
  return Indented(1, "Saved to " + FileNameToOpen(typedName));
}

std::string TableHeading(const VariationKind& kind, int k, std::string_view label) {
  std::string out = Indented(1, "Element(" + FormatInt(k, 2) + ")");
  if (kind.NamedSpacing) out += " to (" + FormatInt(k + 1, 2) + ")";
  return out + "   " + PadText(label, kLabelLength);
}

std::string ColumnHeads(VariedQuantity quantity,
                        const std::array<float, kTableFrequencies>& freqs) {
  std::string out = Indented(
      1, quantity == VariedQuantity::Length ? "End Segment (in.)   " : "Spacing (in.)       ");
  for (int f = 0; f < kTableFrequencies; ++f) {
    if (f > 0) out += "     ";
    out += FormatReal(freqs[f], 6, 2) + " MHz";
  }
  return out;
}

std::string HyphenRule() { return Indented(1, std::string(60, '-')); }

std::string GainRow(int step, float value,
                    const std::array<TrialFigures, kTableFrequencies>& figures) {
  std::string out =
      Indented(1, FormatInt(step, 1) + "  " + FormatReal(value, 7, 3) + "   GAIN    ");
  for (int f = 0; f < kTableFrequencies; ++f) {
    out += FormatReal(figures[f].ForwardGain, 5, 2);
    out += f + 1 < kTableFrequencies ? "  dBi     " : "dBi";
  }
  return out;
}

std::string FrontBackRow(const std::array<TrialFigures, kTableFrequencies>& figures) {
  std::string out = Indented(16, "FB    ");
  for (int f = 0; f < kTableFrequencies; ++f) {
    out += FormatReal(figures[f].FrontBack, 5, 2);
    out += f + 1 < kTableFrequencies ? "  dB      " : "dB";
  }
  return out;
}

std::string RefusedStepRow(int step, float value) {
  // A trial value beyond the largest real never reaches the number format.
  const std::string shown = std::isfinite(value) ? FormatReal(value, 7, 3) : std::string(7, '*');
  return Indented(1, FormatInt(step, 1) + "  " + shown + "   refused:");
}

std::string LengthTableFooter(float boomFeet, std::string_view fileName) {
  return Indented(1, "Overall boom length = " + FormatReal(boomFeet, 5, 1) + "ft." +
                         "    Filename: " + PadText(fileName, kOptimizerFileNameLength));
}

std::string SpacingTableFooter(std::string_view fileName) {
  return Indented(10, "Filename: " + PadText(fileName, kOptimizerFileNameLength));
}

std::string AskAfterSpacing(float boomFeet) {
  return Indented(1, "Now, boom = " + FormatReal(boomFeet, 5, 1) +
                         " ft.  Continue, save to Disk, or Quit ([C]/D/Q)? ");
}

}  // namespace yagi
