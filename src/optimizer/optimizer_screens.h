// The optimizer's console records: the fixed dialog lines and the builders of
// the variation table (headings, column heads, the gain and F/B rows of a
// step, the boom lines). Every record is written with its indent, which
// counts the control column. Frequencies in MHz, lengths in inches, the boom
// in feet.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "console/records.h"
#include "hallen/refusal.h"
#include "induced_emf/trial_pattern.h"
#include "induced_emf/variation.h"

namespace yagi {

inline constexpr std::size_t kOptimizerFileNameLength = 25;

namespace screen {
// The one line `zandril --model full` shows before its first question.
inline const std::string kFullModelNote =
    Indented(4, "Gain and F/B from the full-wave model (zandril --model full)");
inline const std::string kAskFileName =
    Indented(4, "Enter existing disk filename for yagi data:  ");
inline const std::string kAskFreqLow = Indented(4, "Low end of band (xxx.xx) MHz: = ");
inline const std::string kAskFreqHigh = Indented(4, "High end of band (xxx.xx) MHz: = ");
inline const std::string kAskKind =
    Indented(1, "Do you want to vary ele. Length or vary ele. Spacing (L/S)? ");
inline const std::string kAskElement = Indented(2, "Which Element number? ");
inline const std::string kFedElementLength =
    Indented(1, "Varying length of driven element will not change gain or f/b ratio!");
inline const std::string kTooManyElements = Indented(1, "We do not have that many elements!");
inline const std::string kNoSpaceAheadOfLast =
    Indented(1, "You cannot vary space ahead of last director!");
inline const std::string kNoElementBelowOne = Indented(1, "Elements are numbered from 1!");
inline const std::string kBeforeBanner = Indented(2, "");
inline const std::string kBanner =
    Indented(1, "ZANDRIL  Yagi optimizer, free space, half-wave dipole coupling");
inline const std::string kAskIteration =
    Indented(1, "Select desired length iteration number (5 is original) (1-9): ");
inline const std::string kAskAfterLength =
    Indented(1, "Continue, save data to Disk, or Quit ([C]/D/Q)? ");
inline const std::string kAskSaveName =
    Indented(4, "Enter new disk filename in which to save data:  ");
inline const std::string kAskAfterSave = Indented(1, "Continue or Quit ([C]/Q)? ");
inline const std::string kNotANumber = Indented(1, yagi::kNotANumber);
inline const std::string kBandEdgeNotPositive = Indented(1, "The band edge must be above 0 MHz.");
inline const std::string kBandEdgeTooHigh =
    Indented(1, "The band edge must be below 1000 MHz: the data file holds no more.");
inline const std::string kIterationOutOfRange =
    Indented(1, "Please choose an iteration number from 1 to 9.");
inline const std::string kStepRefused =
    Indented(1, "That step was refused; please choose another iteration number.");
}  // namespace screen

// Why the optimizer cannot use a design: the record under "The optimizer
// cannot use the design in ...". The trial model's own refusals are worded
// here; those of the equivalence it passes on keep the analyzer's record.
std::string TrialRefusalRecord(const Refusal& r);

// The three table frequencies, in the order of the column heads.
enum class BandPoint { Low = 0, Middle = 1, High = 2 };

// Over the refusal of a design at one of the table frequencies: which one;
// the band edges are asked again after it.
std::string BandRefusalHeading(BandPoint where, float freqMhz);

// After a save: where the design went, the name as typed (its trailing
// blanks are no part of the file name).
std::string SavedToRecord(std::string_view typedName);

// "Element( K) to ( K+1)" for a spacing asked for by name, else "Element( K)",
// then three blanks and the 50-character label.
std::string TableHeading(const VariationKind& kind, int k, std::string_view label);

// Column heads of a length or a spacing table, the three frequencies 6 wide.
std::string ColumnHeads(VariedQuantity quantity, const std::array<float, kTableFrequencies>& freqs);

std::string HyphenRule();

// The two rows of step n: trial value and gains, then the F/B values.
std::string GainRow(int step, float value,
                    const std::array<TrialFigures, kTableFrequencies>& figures);
std::string FrontBackRow(const std::array<TrialFigures, kTableFrequencies>& figures);
// In place of both rows of a step the model refused: its number and trial
// value (asterisks when it is not a finite number); the refusal's record
// follows.
std::string RefusedStepRow(int step, float value);

// Under a length table: boom length and the file the design was loaded from.
std::string LengthTableFooter(float boomFeet, std::string_view fileName);
// Under a spacing table: the file the design was loaded from.
std::string SpacingTableFooter(std::string_view fileName);
// After a spacing step was adopted: the new boom length and the next choice.
std::string AskAfterSpacing(float boomFeet);

}  // namespace yagi
