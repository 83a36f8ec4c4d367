#include "analyzer/frequency_dialog.h"

#include "analyzer/dialog_services.h"

namespace yagi {

void FrequencyDialog(Console& console, AnalyzerState& state) {
  console.Prompt(Indented(5, "Enter new frequency (MHz): "));
  float freq = state.PresentFreq;
  const ReadStatus status = console.ReadReal(freq);
  // 0 keeps its meaning (no design); a negative frequency is no frequency.
  if (status == ReadStatus::Bad || freq < 0.0F) {
    BadNumberPath(console);
    return;
  }
  state.PresentFreq = freq;
}

}  // namespace yagi
