// The words the faces give about the design formats of the format table
// (exchange/design_formats.h), one reading for the command line and the
// page: why a unit may not be chosen for a format that holds its own.
#pragma once

#include <string>

#include "exchange/design_formats.h"

namespace yagi {

// Why a unit is refused for a format with a unit of its own, for the
// formats of `use`: "NEC-2 decks and MMANA-GAL files are in metres; only a
// CSV table is read in a unit of its choice".
std::string FormatUnitsRefusal(FormatUse use);

}  // namespace yagi
