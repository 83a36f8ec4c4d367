// Loading and saving the optimizer's design. A load reads the yagi data file
// into a fresh design (unused table slots stay zero) and takes it only when
// the whole file was read. A save writes the optimizer's form of the design
// (the fed element as loaded, the band edges typed in this run) to a
// temporary file in the target's folder and renames it over the target, so
// that a failure leaves any file of that name as it was. A file the user may
// not write is not replaced, though the rename could replace it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "design/file_channel.h"
#include "design/yagi_design.h"

namespace yagi {

// Reads the named file into `design`. On failure `design` is untouched and
// the result is a console record saying why.
std::optional<std::string> LoadDesignFile(std::string_view fileName, OptimizerDesign& design);

// The design as the optimizer writes it.
OptimizerDesign SavedForm(const OptimizerDesign& design, float freqLow, float freqHigh);

// The first value that would be written as asterisks (and so make the file
// unreadable), named for a message; nothing when every value fits.
std::optional<std::string> ValueThatDoesNotFit(const OptimizerDesign& design);

// Why an existing `fileName` may not be saved over (a folder or device, a
// write-protected file), as a console record; nothing when it may, or when
// nothing has that name. Asked before the reuse question, so that nobody
// answers Y only to be refused.
std::optional<std::string> SaveTargetRefusal(std::string_view fileName);

// Writes SavedForm(design, ...) over `fileName`. Nothing on success, else a
// console record saying why the file was not written.
std::optional<std::string> SaveDesignFile(std::string_view fileName, const OptimizerDesign& design,
                                          float freqLow, float freqHigh);

}  // namespace yagi
