// The optimizer's console records: the fixed dialog lines and the builders of
// the variation table (headings, column heads, the gain and F/B rows of a
// step, the boom lines). Every record starts with its control character.
// Frequencies in MHz, lengths in inches, the boom in feet.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/refusal.h"
#include "optimizer/trial_pattern.h"
#include "optimizer/variation.h"

namespace yagi {

inline constexpr std::size_t kOptimizerFileNameLength = 25;
inline constexpr int kTableFrequencies = 3;

namespace screen {
inline constexpr std::string_view kAskFileName =
    "    Enter existing disk filename for yagi data:  ";
inline constexpr std::string_view kAskFreqLow = "    Low end of band (xxx.xx) MHz: = ";
inline constexpr std::string_view kAskFreqHigh = "    High end of band (xxx.xx) MHz: = ";
inline constexpr std::string_view kAskKind =
    " Do you want to vary ele. Length or vary ele. Spacing (L/S)? ";
inline constexpr std::string_view kAskElement = "  Which Element number? ";
inline constexpr std::string_view kFedElementLength =
    " Varying length of driven element will not change gain or f/b ratio!";
inline constexpr std::string_view kTooManyElements = " We do not have that many elements!";
inline constexpr std::string_view kNoSpaceAheadOfLast =
    " You cannot vary space ahead of last director!";
inline constexpr std::string_view kNoElementBelowOne = " Elements are numbered from 1!";
inline constexpr std::string_view kBeforeBanner = "  ";
inline constexpr std::string_view kBanner =
    " ZANDRIL  Yagi optimizer, free space, half-wave dipole coupling";
inline constexpr std::string_view kAskIteration =
    " Select desired length iteration number (5 is original) (1-9): ";
inline constexpr std::string_view kAskAfterLength =
    " Continue, save data to Disk, or Quit ([C]/D/Q)? ";
inline constexpr std::string_view kAskSaveName =
    "    Enter new disk filename in which to save data:  ";
inline constexpr std::string_view kAskAfterSave = " Continue or Quit ([C]/Q)? ";
inline constexpr std::string_view kNotANumber = " That is not a number; please type it again.";
inline constexpr std::string_view kBandEdgeNotPositive = " The band edge must be above 0 MHz.";
inline constexpr std::string_view kIterationOutOfRange =
    " Please choose an iteration number from 1 to 9.";
}  // namespace screen

// Why the optimizer cannot use a design: the record under "The optimizer
// cannot use the design in ...". The trial model's own refusals are worded
// here; those of the equivalence it passes on keep the analyzer's record.
std::string TrialRefusalRecord(const Refusal& r);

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

// Under a length table: boom length and the file the design was loaded from.
std::string LengthTableFooter(float boomFeet, std::string_view fileName);
// Under a spacing table: the file the design was loaded from.
std::string SpacingTableFooter(std::string_view fileName);
// After a spacing step was adopted: the new boom length and the next choice.
std::string AskAfterSpacing(float boomFeet);

}  // namespace yagi
