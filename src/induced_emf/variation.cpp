/*
 * Works out the trial values for one variation of a design and screens the user's choice of what
 * to vary. An answer letter becomes a VariationKind, the typed number is cut to an integer, and
 * CheckElementChoice judges the two together. VariedValue indexes the design without a check of
 * its own, so the choice has to be screened first.
 */
#include "induced_emf/variation.h"

#include <cmath>

namespace yagi {

namespace {

// 1/1.02^4 and 1/1.05^4 as 32-bit reals.
constexpr float kLengthStartFactor = 0.9238454F;
constexpr float kSpacingStartFactor = 0.82270247F;
constexpr float kLengthStep = 1.02F;
constexpr float kSpacingStep = 1.05F;

}  // namespace

VariationKind KindOfAnswer(char answer) {
  if (answer == 'L' || answer == 'l') return {VariedQuantity::Length, false};
  return {VariedQuantity::Spacing, answer == 'S' || answer == 's'};
}

float FirstTrialValue(VariedQuantity quantity, float present) {
  // A spacing of 100 inches starts at about 82.27, and four steps of 1.05 bring it back to 100.
  return present * (quantity == VariedQuantity::Length ? kLengthStartFactor : kSpacingStartFactor);
}

float NextTrialValue(VariedQuantity quantity, float value) {
  return value * (quantity == VariedQuantity::Length ? kLengthStep : kSpacingStep);
}

std::array<float, kTrialSteps> TrialValues(VariedQuantity quantity, float present) {
  std::array<float, kTrialSteps> trials{};
  float v = FirstTrialValue(quantity, present);
  for (float& trial : trials) {
    trial = v;
    v = NextTrialValue(quantity, v);
  }
  return trials;
}

float& VariedValue(OptimizerDesign& design, VariedQuantity quantity, int k) {
  // The reference points into the design, so assigning to it changes the design itself. Segments
  // count from 1, which makes MaxSeg(k) the last one.
  if (quantity == VariedQuantity::Length) return design.Seg(k, design.MaxSeg(k)).SegLen;
  return design.ElSpace(k);
}

float BoomLengthFeet(const OptimizerDesign& design) {
  float inches = 0.0F;
  // ElSpace(k) is the gap from element k to k + 1, so the sum stops before Numel: three elements
  // have two gaps.
  for (int k = 1; k < design.Numel; ++k) inches += design.ElSpace(k);
  return inches / 12.0F;
}

ElementRefusal CheckElementChoice(VariationKind kind, std::int64_t k, std::int32_t numel,
                                  std::int32_t driven) {
  if (k == driven && kind.Quantity == VariedQuantity::Length) {
    return ElementRefusal::FedElementLength;
  }
  if (k < 1) return ElementRefusal::BelowFirst;
  if (k > numel) return ElementRefusal::BeyondLast;
  if (k == numel && kind.NamedSpacing) return ElementRefusal::SpaceAheadOfLast;
  return ElementRefusal::None;
}

std::int64_t IntegerPartOfAnswer(float typed) {
  constexpr double kLimit = 2147483648.0;
  // The limits are compared in double, before the cast, because converting a NaN or an
  // out-of-range value to an integer is undefined. A typed 2.9 gives 2, and 0.9 gives 0, which is
  // refused as below the first element.
  const double whole = std::trunc(static_cast<double>(typed));
  if (whole >= kLimit) return static_cast<std::int64_t>(kLimit);
  if (whole <= -kLimit || std::isnan(whole)) return -static_cast<std::int64_t>(kLimit);
  return static_cast<std::int64_t>(whole);
}

}  // namespace yagi
