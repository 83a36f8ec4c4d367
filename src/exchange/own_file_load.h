// A design file opened by any face that takes a design (the command line,
// zandril tune, the page): the format the format table gives its name (a
// CSV table, a NEC-2 deck, an MMANA-GAL file), held at its own precision,
// or else the data file as LoadDesign reads it. The one place these faces
// open a design, so that each takes every format the same way. Unlike the
// rest of yagi_exchange this reads a file: it is a library of its own.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "design/yagi_design.h"
#include "exchange/own_file.h"

namespace yagi {

struct OwnDesign {
  YagiDesign Design;
  OwnFile File;
  // What the file said that was taken otherwise than written, each naming
  // its line ("line 2: the band's edges are given high first ...").
  std::vector<std::string> Notes;
};

// The design of the file at `path`, or the one-line reason it was not
// taken ("File NAME: No such file or directory", "NAME: line 4: ...").
std::variant<OwnDesign, std::string> LoadOwnDesign(const std::string& path,
                                                   const DesignImportOptions& options = {});

}  // namespace yagi
