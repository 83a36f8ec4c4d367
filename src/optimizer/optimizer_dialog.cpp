#include "optimizer/optimizer_dialog.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>

#include "optimizer/design_files.h"
#include "optimizer/optimizer_screens.h"
#include "optimizer/trial_model.h"
#include "optimizer/trial_pattern.h"
#include "optimizer/variation.h"

namespace yagi {

namespace {

// Everything the run keeps. An answer read with end of input keeps the
// value it had, so the answers live here from one question to the next.
struct OptimizerState {
  OptimizerDesign design;
  std::string fileName;  // as typed, at most 25 characters
  float freqLow = 0.0F;
  float freqHigh = 0.0F;
  std::array<float, kTableFrequencies> freqs{};
  PatternTables tables;
  TrialWorkspace workspace;

  char kindAnswer = ' ';
  float elementAnswer = 0.0F;
  float iterationAnswer = 0.0F;
  char nextAnswer = ' ';
  std::string saveName;
};

// Asks until the answer is a number (or end of input leaves it as it was).
void AskReal(Console& console, std::string_view prompt, float& value) {
  for (;;) {
    console.Prompt(prompt);
    if (console.ReadReal(value) != ReadStatus::Bad) return;
    console.Line(screen::kNotANumber);
  }
}

void AskBandEdge(Console& console, std::string_view prompt, float& value) {
  for (;;) {
    AskReal(console, prompt, value);
    if (value > 0.0F) return;
    console.Line(screen::kBandEdgeNotPositive);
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

// Asks for a file and the band until the model can take the design there.
void LoadDesign(Console& console, OptimizerState& s) {
  OptimizerDesign candidate;
  for (;;) {
    console.Prompt(screen::kAskFileName);
    console.ReadName(s.fileName, kOptimizerFileNameLength);
    if (auto failure = LoadDesignFile(s.fileName, candidate)) {
      console.Line(*failure);
      continue;
    }
    if (auto refusal = CheckTrialDesign(candidate)) {
      RefuseDesign(console, s.fileName, *refusal);
      continue;
    }
    AskBandEdge(console, screen::kAskFreqLow, s.freqLow);
    AskBandEdge(console, screen::kAskFreqHigh, s.freqHigh);
    // The typed band replaces the file's; the middle is the geometric mean.
    candidate.FreqLow = s.freqLow;
    candidate.FreqHigh = s.freqHigh;
    s.freqs = {s.freqLow, std::sqrt(s.freqLow * s.freqHigh), s.freqHigh};

    // The band edges first: thick tubing fails at the top edge, and a middle
    // beyond single precision only follows from edges far out of range.
    std::optional<Refusal> refusal;
    for (const float f : {s.freqs[0], s.freqs[2], s.freqs[1]}) {
      refusal = CheckTrialFrequency(candidate, f);
      if (refusal) break;
    }
    if (refusal) {
      RefuseDesign(console, s.fileName, *refusal);
      continue;
    }
    s.design = candidate;
    return;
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

// One variation, from the choice of what to vary to the step adopted.
// False when the user quits.
bool VaryOnce(Console& console, OptimizerState& s) {
  VariationKind kind;
  int k = 0;
  for (;;) {
    console.Prompt(screen::kAskKind);
    console.ReadChar(s.kindAnswer);
    kind = KindOfAnswer(s.kindAnswer);
    AskReal(console, screen::kAskElement, s.elementAnswer);
    const std::int64_t typed = IntegerPartOfAnswer(s.elementAnswer);
    const ElementRefusal refusal = CheckElementChoice(kind, typed, s.design.Numel);
    if (refusal == ElementRefusal::None) {
      k = static_cast<int>(typed);
      break;
    }
    ShowFramed(console, RefusalText(refusal));
  }

  console.Line(screen::kBeforeBanner);
  console.Line(screen::kBanner);
  console.Line(TableHeading(kind, k, s.design.Label));
  console.Line(ColumnHeads(kind.quantity, s.freqs));
  console.Line(HyphenRule());

  float& varied = VariedValue(s.design, kind.quantity, k);
  const std::array<float, kTrialSteps> trials = TrialValues(kind.quantity, varied);
  for (int n = 1; n <= kTrialSteps; ++n) {
    varied = trials[n - 1];
    std::array<TrialFigures, kTableFrequencies> figures{};
    for (int f = 0; f < kTableFrequencies; ++f) {
      figures[f] = EvaluateTrial(s.design, s.freqs[f], s.tables, s.workspace);
    }
    console.Line(GainRow(n, varied, figures));
    console.Line(FrontBackRow(figures));
  }
  if (kind.quantity == VariedQuantity::Length) {
    console.Line(LengthTableFooter(BoomLengthFeet(s.design), s.fileName));
  } else {
    console.Line(SpacingTableFooter(s.fileName));
  }

  for (;;) {
    AskReal(console, screen::kAskIteration, s.iterationAnswer);
    const std::int64_t step = IntegerPartOfAnswer(s.iterationAnswer);
    if (step >= 1 && step <= kTrialSteps) {
      varied = trials[static_cast<std::size_t>(step - 1)];
      break;
    }
    console.Line(screen::kIterationOutOfRange);
  }

  if (kind.quantity == VariedQuantity::Length) {
    console.Prompt(screen::kAskAfterLength);
  } else {
    console.Prompt(AskAfterSpacing(BoomLengthFeet(s.design)));
  }
  console.ReadChar(s.nextAnswer);
  if (s.nextAnswer == 'Q' || s.nextAnswer == 'q') return false;
  if (s.nextAnswer != 'D' && s.nextAnswer != 'd') return true;

  console.Prompt(screen::kAskSaveName);
  console.ReadName(s.saveName, kOptimizerFileNameLength);
  if (auto failure = SaveDesignFile(s.saveName, s.design, s.freqLow, s.freqHigh)) {
    console.Line(*failure);
  }
  console.Prompt(screen::kAskAfterSave);
  console.ReadChar(s.nextAnswer);
  return s.nextAnswer != 'Q' && s.nextAnswer != 'q';
}

}  // namespace

int RunOptimizer(std::istream& in, std::ostream& out, ConsoleOptions options) {
  Console console(in, out, options);
  OptimizerState state;
  SetupPatternTables(state.tables);
  try {
    LoadDesign(console, state);
    while (VaryOnce(console, state)) {
    }
  } catch (const InputExhausted&) {
    // The input has ended for good: stop as if the user had quit.
  }
  console.Finish();
  return 0;
}

}  // namespace yagi
