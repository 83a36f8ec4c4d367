// Saving the served design through the programs' one file-replacing path:
// the data file written whole to a private temporary file in the target's
// folder and renamed into place, so that a failure or an interruption leaves
// the old file or the new one, never half of one. Names given from the page
// are plain names in the design's folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "design/file_channel.h"
#include "design/yagi_design.h"

namespace yagi {

// Why a name given for "save as" is not taken, or nothing when it is: a name
// with a folder part ('/'), "." or "..", a control character, or no name.
std::optional<std::string> SaveNameRefusal(std::string_view name);

enum class SaveOutcome { Saved, Exists, Link, Failed };

struct SaveResult {
  SaveOutcome Outcome = SaveOutcome::Saved;
  std::string Reason;  // Failed: the system's words
};

// Writes `d` as the analyzer writes a design to `path`. With `replace` an
// existing file is replaced (and keeps its permission bits); without, an
// existing name is left alone and the result is Exists, decided by creating
// the name exclusively; a name claimed so is removed again when the save
// fails, so that a failure leaves nothing behind. A write-protected file is
// never replaced. A link at `path` is followed only with Links::Follow (the
// name the user gave on the command line, which may lead to the file
// meant); with Links::Refuse (every name given from the page) it is left as
// it is and the result is Link, so that the page only ever writes files in
// the design's folder.
SaveResult SaveDesignAs(const std::string& path, const YagiDesign& d, bool replace, Links links);
// The same for a design's text in any format (a CSV table written back).
SaveResult SaveTextAs(const std::string& path, const std::string& text, bool replace, Links links);

}  // namespace yagi
