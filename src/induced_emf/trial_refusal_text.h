// The words of the optimizer's own refusals of a design, without the
// console's control blank or full stop, for the dialog's record and the
// tuner's message alike.
#pragma once

#include <optional>
#include <string>

#include "hallen/refusal.h"

namespace yagi {

// Nothing for the refusals of the equivalence that the trial model passes
// on: those keep the analyzer's words.
std::optional<std::string> TrialRefusalWords(const Refusal& r);

}  // namespace yagi
