#include "analyzer/analysis_pass.h"

#include <memory>

#include "analyzer/dialog_services.h"
#include "analyzer/show_results.h"
#include "results/refusal_text.h"

namespace yagi {

bool AnalysisPass(Console& console, AnalyzerState& state) {
  // The radiation results are computed here, right after the currents, so
  // that a design the model cannot take is refused before the screen is
  // cleared for the display, like the half-wave warning.
  std::optional<Refusal> refusal;
  if (state.Model != nullptr) {
    // A model handed in leaves its tables unspecified when it refuses; the
    // last display's stay as they were, as the analyzer's own model leaves
    // them.
    const auto fresh = std::make_unique<RadiationTables>();
    refusal = state.Model->Analyse(state.Design, state.PresentFreq, *fresh);
    if (!refusal) state.Radiation = *fresh;
  } else {
    refusal = RunAnalysis(state.Design, state.PresentFreq, state.MutualSteps, state.SelfSteps,
                          state.Work);
    if (!refusal) {
      refusal =
          RadiationResults(state.Work, state.Design.Numel, state.Design.Driven, state.Radiation);
    }
  }
  if (refusal) {
    console.Line(RefusalRecord(*refusal));
    console.ShortPause();
    return false;
  }
  return true;
}

void ShowResultsOnScreen(Console& console, AnalyzerState& state) {
  state.OutputChoice = 'S';
  state.StorePattern = 'N';
  state.Vswr = ShowResults(console.screen(), ResultsRouting{}, state.Design.Label,
                           state.PresentFreq, state.Gamma, state.Radiation);
}

void ThinkingNote(Console& console) {
  console.Line(Indented(1, ""));
  console.Line(Indented(10, "Patience, please; I'm thinking..."));
  console.Line(Indented(1, ""));
}

void AntennaFileLine(Console& console, const AnalyzerState& state) {
  console.Line(Indented(5, "Antenna File: " + ShownName(state.FileName)));
  console.Line(Indented(1, ""));
}

}  // namespace yagi
