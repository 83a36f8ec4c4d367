// The console record of a refusal of the analyzer's model: the line shown
// when a design cannot be analysed, control blank first, in the model's
// capitals. The optimizer shows the same records for the refusals of the
// equivalence that its trial model passes on.
#pragma once

#include <string>

#include "hallen/refusal.h"

namespace yagi {

// " EL" and element i right-aligned in two columns: the head of every record
// that names an element.
std::string ElementTag(int i);

// The words of r, as the command line and the page show them ("EL  3 TOO
// CLOSE TO HALFWAVE"). The optimizer's own trial refusals are worded by the
// optimizer; for those this gives an empty string.
std::string RefusalWords(const Refusal& r);

// The console record of r: the control blank, then its words. The optimizer's own trial refusals
// are worded by the optimizer; for those this gives an empty string.
std::string RefusalRecord(const Refusal& r);

}  // namespace yagi
