// Menu choice 1: a design loaded from a yagi data file, or typed at the
// keyboard and written to a new file record by record as the answers come.
#pragma once

#include "analyzer/analyzer_state.h"
#include "console/console.h"

namespace yagi {

// True when a complete design is in memory and `FileName` names its file.
// False when the user gave an empty file name or a file could not be taken
// (its message has been shown): the design and file name in memory are those
// of before.
bool EnterDesign(Console& console, AnalyzerState& state);

}  // namespace yagi
