// The boom a build sheet corrects for, as the faces take it from text:
// "DIAMETER,MOUNTING[,SHAPE]" with the diameter a length (25mm, 1in; a
// bare number inches), MOUNTING one of bonded, insulated, above:CLEARANCE
// (the gap from the boom to the element, a length) or none, and SHAPE
// round (the default) or square (the diameter is then the side).
#pragma once

#include <string_view>

#include "exchange/boom_correction.h"

namespace yagi {

// Throws BadOptionValue naming `option`.
BoomMount ParseBoomOption(std::string_view option, std::string_view text);

}  // namespace yagi
