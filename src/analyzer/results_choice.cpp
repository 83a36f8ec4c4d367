// The analysis pass every request for results runs, menu choice 2 with its
// antenna pattern submenu, and the gamma-match choice's lead-in.
#include "analyzer/analysis_pass.h"
#include "analyzer/analyzer.h"
#include "analyzer/dialog_services.h"
#include "console/number_format.h"
#include "gamma/gamma_designer.h"
#include "results/show_results.h"

namespace yagi {

bool AnalysisPass(Console& console, AnalyzerState& state) {
  // The radiation results are computed here, right after the currents, so
  // that a design the model cannot take is refused before the screen is
  // cleared for the display, like the half-wave warning.
  std::optional<std::string> refusal =
      RunAnalysis(state.Design, state.PresentFreq, state.MutualSteps, state.SelfSteps, state.Work);
  if (!refusal) {
    refusal =
        RadiationResults(state.Work, state.Design.Numel, state.Design.Driven, state.Radiation);
  }
  if (refusal) {
    console.Line(*refusal);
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

namespace {

void ThinkingNote(Console& console) {
  console.Line(" ");
  console.Line(Indented(10, "Patience, please; I'm thinking..."));
  console.Line(" ");
}

void AntennaFileLine(Console& console, const AnalyzerState& state) {
  console.Line(Indented(5, "Antenna File: " + ShownName(state.FileName)));
  console.Line(" ");
}

void ShowSubmenu(Console& console, const AnalyzerState& state) {
  console.Line(" ");
  console.Line(" ");
  console.Line(Indented(28, "Antenna Pattern Submenu"));
  console.Line(Indented(5, "(1) Return to Main Menu"));
  console.Line(Indented(5, "(2) Recalulate Gain, F/B & Impedance"));
  console.Line(Indented(
      5, "(3) Change Frequency  (Presently = " + FormatReal(state.PresentFreq, 7, 3) + " MHz)"));
  console.Line(Indented(5, "(4) Plot Data "));
  console.Line(" ");
  console.Prompt(Indented(5, "Choose: "));
}

}  // namespace

void ResultsChoice(Console& console, AnalyzerState& state) {
  for (;;) {  // one round per analysis; choice 2 of the submenu starts another
    ThinkingNote(console);
    if (!AnalysisPass(console, state)) return;
    state.OutputChoice = 'S';
    console.ClearScreen();
    AntennaFileLine(console, state);
    ShowResultsOnScreen(console, state);
    bool recalculate = false;
    while (!recalculate) {
      ShowSubmenu(console, state);
      std::int32_t choice = state.SubmenuChoice;
      if (console.ReadInt(choice) == ReadStatus::Bad) {
        BadNumberPath(console);
        return;
      }
      state.SubmenuChoice = choice;
      switch (choice) {
        case 1:
          return;
        case 2:
          recalculate = true;
          break;
        case 3:
          FrequencyDialog(console, state);
          return;
        case 4: {
          const PlotInputs inputs{state.Radiation.HPlaneDb, state.Radiation.EPlaneDb,
                                  state.FileName,           state.Radiation.ForwardGain,
                                  state.PresentFreq,        state.Radiation.FrontBack};
          PlotPatterns(console, inputs, state.Plot);
          break;
        }
        default:
          console.Beep();
          console.ClearScreen();
          break;
      }
    }
  }
}

void GammaMatchChoice(Console& console, AnalyzerState& state) {
  console.ClearScreen();
  if (state.Design.Numel < 2) {
    // The rod runs beside element 2, whose tubing the design takes from there.
    console.Line(" ");
    console.Line(Indented(5, "A gamma match needs element 2; this design has one element."));
    console.Beep();
    console.ShortPause();
    return;
  }
  console.Line(Indented(1, ""));
  console.Prompt(Indented(5, "Enter Gamma Match center frequency (MHz): "));
  float freq = state.PresentFreq;
  if (console.ReadReal(freq) == ReadStatus::Bad || !(freq > 0.0F)) {
    BadNumberPath(console);
    return;
  }
  state.PresentFreq = freq;
  state.Gamma.GammaLen = 0.0F;
  ThinkingNote(console);
  if (!AnalysisPass(console, state)) return;
  AntennaFileLine(console, state);
  ShowResultsOnScreen(console, state);
  DesignGammaMatch(console, state.PresentFreq, state.Design.Seg(2, 1).SegDia, state.Radiation.FeedR,
                   state.Radiation.FeedX, state.Gamma);
}

}  // namespace yagi
