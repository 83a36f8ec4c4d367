// One variation of the optimizer: the value it varies (the outermost tube of
// one element, or one element's spacing to the next), the nine trial values
// around the present one, and the screening of the element the user names.
// Lengths in inches, boom length in feet.
#pragma once

#include <array>
#include <cstdint>

#include "design/yagi_design.h"

namespace yagi {

inline constexpr int kTrialSteps = 9;
inline constexpr int kMiddleStep = 5;  // the present value

enum class VariedQuantity { Length, Spacing };

// The answer to "vary ele. Length or vary ele. Spacing (L/S)?": L or l varies
// a length, anything else a spacing; only S or s asks for the spacing
// heading and the test against the last element.
struct VariationKind {
  VariedQuantity Quantity = VariedQuantity::Spacing;
  bool NamedSpacing = false;
};
VariationKind KindOfAnswer(char answer);

// The first trial value: four steps below the present value, so that step 5
// comes back to it (to the last bit of single precision).
float FirstTrialValue(VariedQuantity quantity, float present);
// The trial after `value`: 2 percent longer, or 5 percent wider.
float NextTrialValue(VariedQuantity quantity, float value);
// All nine, each computed from the one before.
std::array<float, kTrialSteps> TrialValues(VariedQuantity quantity, float present);

// The value a variation of element k changes, in the design itself.
float& VariedValue(OptimizerDesign& design, VariedQuantity quantity, int k);

// Sum of the spacings, in feet.
float BoomLengthFeet(const OptimizerDesign& design);

// Why an element number cannot be varied, in the order the tests are made.
enum class ElementRefusal {
  None,
  FedElementLength,  // the fed element's length does not enter the model
  BelowFirst,        // below 1
  BeyondLast,        // more than Numel
  SpaceAheadOfLast,  // the last element has no spacing ahead of it
};
ElementRefusal CheckElementChoice(VariationKind kind, std::int64_t k, std::int32_t numel,
                                  std::int32_t driven);

// The integer part of a typed number, toward zero; numbers beyond 32 bits
// come out as +-2^31, which no test accepts.
std::int64_t IntegerPartOfAnswer(float typed);

}  // namespace yagi
