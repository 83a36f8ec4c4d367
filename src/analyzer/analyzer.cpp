// The analyzer's main menu and command loop: the banner and the choices, the
// dispatch with its error paths and the end of a run.
#include "analyzer/analyzer.h"

#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "analyzer/dialog_services.h"
#include "analyzer/enter_design.h"
#include "analyzer/frequency_dialog.h"
#include "analyzer/gamma_choice.h"
#include "analyzer/results_choice.h"
#include "analyzer/sweep_table.h"
#include "console/interrupts.h"
#include "numbers/number_format.h"

namespace yagi {

namespace {

const std::string kRule(53, '-');
constexpr std::string_view kFullModelNote =
    "Figures from the full-wave model (sorvatik --model full)";

// `note`, when not empty, takes the menu's top line, blank otherwise.
void ShowMainMenu(Console& console, const AnalyzerState& state, std::string_view note) {
  console.ClearScreen();
  console.Line(note.empty() ? Indented(1, "") : Indented(14, note));
  console.Line(Indented(1, ""));
  console.Line(Indented(20, "SORVATIK.EXE, Version 2.02, Dec. 01, 1987"));
  console.Line(Indented(1, ""));
  console.Line(Indented(26, "Yagi Beams of Tapered Tubing"));
  console.Line(Indented(14, "Two current shapes per element, Hallen's equation"));
  console.Line(Indented(14, "Terminal edition.  Graphics by MicroCompatibles"));
  console.Line(Indented(14, kRule));
  console.Line(Indented(33, "MAIN MENU"));
  console.Line(Indented(27, "SORVATIK, Free-Space Model"));
  console.Line(Indented(14, kRule));
  console.Line(Indented(1, ""));
  console.Line(Indented(14, "File in Use: " + ShownName(state.FileName)));
  console.Line(Indented(1, ""));
  console.Line(Indented(14, "(1) Enter data, from Keyboard or Disk file"));
  console.Line(Indented(14, "(2) Show Gain, F/B & Impedance; Plot Patterns"));
  console.Line(Indented(
      14, "(3) Change Frequency (Presently: " + FormatReal(state.PresentFreq, 7, 3) + " MHz)"));
  console.Line(Indented(14, "(4) Make Table: Ele./Spacings, Gain & F/B, VSWR vs. Freq."));
  console.Line(Indented(14, "(5) Calculate Gamma Match"));
  console.Line(Indented(1, ""));
  console.Line(Indented(14, "(6) Quit to DOS "));
  console.Line(Indented(1, ""));
  console.Prompt(Indented(14, "Choose:  "));
}

// The band centre: the geometric mean of the band edges, in single precision.
float BandCentre(const YagiDesign& d) { return std::sqrt(d.FreqLow * d.FreqHigh); }

}  // namespace

int RunAnalyzer(std::istream& in, std::ostream& out, ConsoleOptions options) {
  return RunAnalyzerWithDesign(in, out, options, nullptr);
}

int RunAnalyzerWithDesign(std::istream& in, std::ostream& out, ConsoleOptions options,
                          const StartDesign* start, BeamModel* model) {
  const InterruptHandlers interruptions;
  Console console(in, out, options);
  // The work areas are large; the one state of the run lives on the heap,
  // allocated once before the first prompt.
  const auto owned = std::make_unique<AnalyzerState>();
  AnalyzerState& state = *owned;
  state.Model = model;
  // Said once, on the first menu: its figures are not the banner's model's.
  std::string_view note = model != nullptr ? kFullModelNote : std::string_view();
  if (start != nullptr) {
    state.Design = start->Design;
    state.FileName = start->FileName.substr(0, kAnalyzerFileNameLength);
    state.PresentFreq = BandCentre(state.Design);
  }
  try {
    for (;;) {
      ShowMainMenu(console, state, note);
      note = {};
      std::int32_t choice = state.MenuChoice;
      const ReadStatus status = console.ReadInt(choice);
      if (status == ReadStatus::Bad) {
        BadNumberPath(console);
        continue;
      }
      state.MenuChoice = choice;
      switch (choice) {
        case 1:
          if (EnterDesign(console, state)) state.PresentFreq = BandCentre(state.Design);
          break;
        case 2:
          if (state.designPresent()) {
            ResultsChoice(console, state);
          } else {
            NoDesignPath(console);
          }
          break;
        case 3:
          if (state.designPresent()) {
            FrequencyDialog(console, state);
          } else {
            NoDesignPath(console);
          }
          break;
        case 4:
          SweepTable(console, state);
          break;
        case 5:
          if (state.designPresent()) {
            GammaMatchChoice(console, state);
          } else {
            NoDesignPath(console);
          }
          break;
        case 6:
          console.ClearScreen();
          console.Finish();
          return 0;
        default:
          console.Beep();
          break;
      }
    }
  } catch (const InputExhausted& end) {
    // The input has ended for good, or the run was interrupted: whatever the
    // dialogs had open was closed as they unwound; end the open line and
    // leave as if the user had quit (with 128 + the signal after a signal).
    console.Finish();
    return end.exitStatus();
  }
}

}  // namespace yagi
