#include "optimizer/optimizer_dialog.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>

#include "console/interrupts.h"
#include "console/reuse_question.h"
#include "design/yagi_records.h"
#include "induced_emf/trial_model.h"
#include "induced_emf/trial_pattern.h"
#include "induced_emf/variation.h"
#include "optimizer/design_files.h"
#include "optimizer/model_trials.h"
#include "optimizer/optimizer_screens.h"

namespace yagi {

namespace {

// Everything the run keeps. An answer read with end of input keeps the
// value it had, so the answers live here from one question to the next.
struct OptimizerState {
  OptimizerDesign Design;
  std::string FileName;   // as typed, at most 25 characters
  float FreqLow = 0.0F;   // MHz, as typed in this run
  float FreqHigh = 0.0F;  // MHz
  std::array<float, kTableFrequencies> Freqs{};
  PatternTables Tables;
  TrialWorkspace Workspace;
  // The model handed in by the program (`zandril --model full`); none: the
  // trial model on Tables and Workspace.
  BeamModel* Model = nullptr;

  char KindAnswer = ' ';
  float ElementAnswer = 0.0F;
  float IterationAnswer = 0.0F;
  char NextAnswer = ' ';
  std::string SaveName;
};

// Asks until the answer is a number (or end of input leaves it as it was).
void AskReal(Console& console, std::string_view prompt, float& value) {
  for (;;) {
    console.Prompt(prompt);
    if (console.ReadReal(value) != ReadStatus::Bad) return;
    console.Line(screen::kNotANumber);
  }
}

// A band edge the data file can hold, above 0 MHz in its three decimals.
// The question starts from the file's band edge, which end of input keeps;
// an answer the file cannot hold is refused before anything else is asked.
float AskBandEdge(Console& console, std::string_view prompt, RecordKind record, float fileValue) {
  for (;;) {
    float answer = fileValue;
    AskReal(console, prompt, answer);
    if (!(std::round(static_cast<double>(answer) * 1000.0) > 0.0)) {
      console.Line(screen::kBandEdgeNotPositive);
    } else if (!FitsRecord(record, answer)) {
      console.Line(screen::kBandEdgeTooHigh);
    } else {
      return answer;
    }
  }
}

// A refusal stands between an empty line above and one below.
void ShowFramed(Console& console, std::string_view record) {
  console.Line(Indented(1, ""));
  console.Line(record);
  console.Line(Indented(1, ""));
}

void RefuseDesign(Console& console, std::string_view fileName, const Refusal& reason) {
  console.Line(
      Indented(1, "The optimizer cannot use the design in " + FileNameToOpen(fileName) + ":"));
  console.Line(TrialRefusalRecord(reason));
}

// Asks for a file until it holds a design the model can take. False when
// the user gives an empty name: the way out of the program.
bool AskDesignFile(Console& console, OptimizerState& s, OptimizerDesign& candidate) {
  for (;;) {
    console.Prompt(screen::kAskFileName);
    console.ReadName(s.FileName, kOptimizerFileNameLength);
    if (FileNameToOpen(s.FileName).empty()) return false;
    if (auto failure = LoadDesignFile(s.FileName, candidate)) {
      console.Line(*failure);
      continue;
    }
    if (auto refusal = CheckTrialDesign(candidate)) {
      RefuseDesign(console, s.FileName, *refusal);
      continue;
    }
    return true;
  }
}

// Loads the design, then asks for the band until the model can take the
// design at all three table frequencies. A band the design cannot be used
// in asks the band edges again; the file stays the one loaded. A design
// whose figures would not be numbers at a usable band is the file's fault:
// another file is asked for. False when the user leaves at the file prompt.
bool LoadDesign(Console& console, OptimizerState& s) {
  OptimizerDesign candidate;
  for (;;) {
    if (!AskDesignFile(console, s, candidate)) return false;
    const float fileLow = candidate.FreqLow;
    const float fileHigh = candidate.FreqHigh;
    for (;;) {
      s.FreqLow = AskBandEdge(console, screen::kAskFreqLow, RecordKind::FreqLow, fileLow);
      s.FreqHigh = AskBandEdge(console, screen::kAskFreqHigh, RecordKind::FreqHigh, fileHigh);
      // The typed band replaces the file's; the middle is the geometric mean.
      candidate.FreqLow = s.FreqLow;
      candidate.FreqHigh = s.FreqHigh;
      s.Freqs = {s.FreqLow, std::sqrt(s.FreqLow * s.FreqHigh), s.FreqHigh};

      if (s.Model != nullptr) {
        // The model handed in screens the band as it computes it; the
        // design's shape passed when the file was taken.
        TableFigures figures{};
        if (auto refused = EvaluateOnModel(*s.Model, candidate, s.Freqs, figures)) {
          const BandPoint where = refused->Where.value_or(BandPoint::Low);
          console.Line(BandRefusalHeading(where, s.Freqs[static_cast<std::size_t>(where)]));
          console.Line(TrialRefusalRecord(refused->Why));
          continue;
        }
        s.Design = candidate;
        return true;
      }
      // The edges first: thick tubing fails at the top edge, and the middle
      // lies between the two.
      std::optional<Refusal> refusal;
      BandPoint where = BandPoint::Low;
      for (const BandPoint point : {BandPoint::Low, BandPoint::High, BandPoint::Middle}) {
        refusal = CheckTrialFrequency(candidate, s.Freqs[static_cast<std::size_t>(point)]);
        where = point;
        if (refusal) break;
      }
      if (refusal) {
        console.Line(BandRefusalHeading(where, s.Freqs[static_cast<std::size_t>(where)]));
        console.Line(TrialRefusalRecord(*refusal));
        continue;
      }
      TableFigures figures{};
      if (auto notFinite = ScreenAndEvaluate(candidate, s.Freqs, s.Tables, s.Workspace, figures)) {
        RefuseDesign(console, s.FileName, *notFinite);
        break;
      }
      s.Design = candidate;
      return true;
    }
  }
}

// The name to save under. A name something already has is written over
// only when the user says Y to the reuse question; N asks for another name.
// False, with the reason on the screen, when that name may not be saved over.
bool AskSaveName(Console& console, OptimizerState& s) {
  for (;;) {
    console.Prompt(screen::kAskSaveName);
    console.ReadName(s.SaveName, kOptimizerFileNameLength);
    if (!NameExists(FileNameToOpen(s.SaveName))) return true;
    if (auto refusal = SaveTargetRefusal(s.SaveName)) {
      console.Line(*refusal);
      return false;
    }
    if (AskReuseFileName(console, 4)) return true;
  }
}

std::string_view RefusalText(ElementRefusal refusal) {
  switch (refusal) {
    case ElementRefusal::FedElementLength:
      return screen::kFedElementLength;
    case ElementRefusal::BelowFirst:
      return screen::kNoElementBelowOne;
    case ElementRefusal::BeyondLast:
      return screen::kTooManyElements;
    case ElementRefusal::SpaceAheadOfLast:
      return screen::kNoSpaceAheadOfLast;
    case ElementRefusal::None:
      break;
  }
  return {};
}

// The figures of the design as it stands, one step of a variation, on the
// model handed in or the trial model.
std::optional<Refusal> StepFigures(OptimizerState& s, TableFigures& figures) {
  if (s.Model == nullptr) {
    return ScreenAndEvaluate(s.Design, s.Freqs, s.Tables, s.Workspace, figures);
  }
  if (auto refused = EvaluateOnModel(*s.Model, s.Design, s.Freqs, figures)) return refused->Why;
  return std::nullopt;
}

// One variation, from the choice of what to vary to the step adopted.
// False when the user quits.
bool VaryOnce(Console& console, OptimizerState& s) {
  VariationKind kind;
  int k = 0;
  for (;;) {
    console.Prompt(screen::kAskKind);
    console.ReadChar(s.KindAnswer);
    kind = KindOfAnswer(s.KindAnswer);
    AskReal(console, screen::kAskElement, s.ElementAnswer);
    const std::int64_t typed = IntegerPartOfAnswer(s.ElementAnswer);
    const ElementRefusal refusal = CheckElementChoice(kind, typed, s.Design.Numel, s.Design.Driven);
    if (refusal == ElementRefusal::None) {
      k = static_cast<int>(typed);
      break;
    }
    ShowFramed(console, RefusalText(refusal));
  }

  console.Line(screen::kBeforeBanner);
  console.Line(screen::kBanner);
  console.Line(TableHeading(kind, k, s.Design.Label));
  console.Line(ColumnHeads(kind.Quantity, s.Freqs));
  console.Line(HyphenRule());

  // A step is a design of its own: one the model would refuse (tubes that
  // touch, figures that are not numbers) shows why instead of its figures
  // and cannot be adopted. The present value, step 5, passed when it was
  // loaded or adopted.
  float& varied = VariedValue(s.Design, kind.Quantity, k);
  const std::array<float, kTrialSteps> trials = TrialValues(kind.Quantity, varied);
  std::array<bool, kTrialSteps> refused{};
  for (int n = 1; n <= kTrialSteps; ++n) {
    varied = trials[n - 1];
    TableFigures figures{};
    if (auto refusal = StepFigures(s, figures)) {
      refused[n - 1] = true;
      console.Line(RefusedStepRow(n, varied));
      console.Line(TrialRefusalRecord(*refusal));
      continue;
    }
    console.Line(GainRow(n, varied, figures));
    console.Line(FrontBackRow(figures));
  }
  if (kind.Quantity == VariedQuantity::Length) {
    console.Line(LengthTableFooter(BoomLengthFeet(s.Design), s.FileName));
  } else {
    console.Line(SpacingTableFooter(s.FileName));
  }

  for (;;) {
    AskReal(console, screen::kAskIteration, s.IterationAnswer);
    const std::int64_t step = IntegerPartOfAnswer(s.IterationAnswer);
    if (step < 1 || step > kTrialSteps) {
      console.Line(screen::kIterationOutOfRange);
    } else if (refused[static_cast<std::size_t>(step - 1)]) {
      console.Line(screen::kStepRefused);
    } else {
      varied = trials[static_cast<std::size_t>(step - 1)];
      break;
    }
  }

  if (kind.Quantity == VariedQuantity::Length) {
    console.Prompt(screen::kAskAfterLength);
  } else {
    console.Prompt(AskAfterSpacing(BoomLengthFeet(s.Design)));
  }
  console.ReadChar(s.NextAnswer);
  if (s.NextAnswer == 'Q' || s.NextAnswer == 'q') return false;
  if (s.NextAnswer != 'D' && s.NextAnswer != 'd') return true;

  if (AskSaveName(console, s)) {
    if (auto failure = SaveDesignFile(s.SaveName, s.Design, s.FreqLow, s.FreqHigh)) {
      console.Line(*failure);
    } else {
      console.Line(SavedToRecord(s.SaveName));
    }
  }
  console.Prompt(screen::kAskAfterSave);
  console.ReadChar(s.NextAnswer);
  return s.NextAnswer != 'Q' && s.NextAnswer != 'q';
}

}  // namespace

int RunOptimizer(std::istream& in, std::ostream& out, ConsoleOptions options) {
  return RunOptimizerOn(in, out, options, nullptr);
}

int RunOptimizerOn(std::istream& in, std::ostream& out, ConsoleOptions options, BeamModel* model) {
  const InterruptHandlers interruptions;
  Console console(in, out, options);
  OptimizerState state;
  SetupPatternTables(state.Tables);
  state.Model = model;
  int status = 0;
  try {
    // Said once, before the first question: the figures are not the trial
    // model's.
    if (model != nullptr) console.Line(screen::kFullModelNote);
    if (LoadDesign(console, state)) {
      while (VaryOnce(console, state)) {
      }
    }
  } catch (const InputExhausted& end) {
    // The input has ended for good, or the run was interrupted: stop as if
    // the user had quit (with 128 + the signal after a signal).
    status = end.exitStatus();
  }
  console.Finish();
  return status;
}

}  // namespace yagi
