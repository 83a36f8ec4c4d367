// A design taken in from another program's file, whichever format it is in:
// a NEC-2 deck, an MMANA-GAL file or a CSV element table. One reading for
// every face that imports (the command line's import, the page's), so that
// what a caller types over what the file says is decided once. These are
// the readers of the format table (exchange/design_formats.h, where
// ImportDesignText picks one by the format).
#pragma once

#include <string_view>

#include "exchange/design_formats.h"

namespace yagi {

ImportOutcome ImportNecDesign(std::string_view text, const DesignImportOptions& options);
ImportOutcome ImportMaaDesign(std::string_view text, const DesignImportOptions& options);
// A table's own label and band give way to the caller's, as for the other
// formats.
ImportOutcome ImportCsvDesign(std::string_view text, const DesignImportOptions& options);

}  // namespace yagi
