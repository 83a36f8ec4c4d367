// A design worked on in its own file: the format it came in, the unit its
// lengths are written in and (for a CSV table) the text it was read from,
// so that every face holds the design at that file's precision instead of
// the data file's thousandth of an inch, and writes it back as it came: a
// CSV table with all its lines and columns, in its unit. The data file
// itself is one such file (no format), and a value that must go into it is
// rounded with one line that says by how much.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "design/yagi_design.h"
#include "exchange/design_formats.h"

namespace yagi {

struct OwnFile {
  std::optional<DesignFormat> Format;    // none: the data file
  LengthUnit Unit = LengthUnit::Inches;  // the unit its lengths are in
  std::string Text;                      // a CSV table: its text as read
  std::optional<LengthUnit> CallerUnit;  // a CSV table: the unit given beside it
  std::optional<BandMhz> CallerBand;     // and the band, where it names none
};

// A design read from its own file, or the reader's error.
struct OwnRead {
  ImportOutcome Outcome;
  OwnFile File;
};

// `text` in `format`, held at the file's precision (the band, label and
// unit of `options` where the file names none, as the readers take them).
OwnRead ReadOwnFile(DesignFormat format, std::string_view text, DesignImportOptions options = {});

// The text of `d` in its own file's format and unit: a CSV table rewritten
// over its own text (or, when the design no longer fits its columns, a new
// table in its unit), an MMANA-GAL file, the data file. A NEC-2 deck is
// not written from the design alone: refused.
DesignExport WriteOwnFile(const OwnFile& file, const YagiDesign& d);

// `d`, read from `from`, in the format `target` (as `export` writes it):
// a design held at its own file's precision keeps it in a CSV table.
DesignExport ExportOwnDesign(DesignFormat target, const OwnFile& from, const YagiDesign& d,
                             LengthUnit unit);

// Why the interactive programs, which take the data file only, do not take
// the file at `path` that the data file's reader refused, when its name says
// another format: "my.csv is a CSV table; the dialog takes a yagi data file:
// `sorvatik import my.csv -o my.yag` makes one (the commands take it as it
// is: `sorvatik analyze my.csv`)". Nothing for any other name.
std::optional<std::string> DialogTakesDataFileOnly(const std::string& path);

// The step the file holds a length to, in inches: the data file's
// thousandth of an inch, a thousandth of a CSV table's unit (a millionth
// of a metre for a table in metres), a micrometre for MMANA-GAL's metres.
double OwnFileStepInches(const OwnFile& file);

// The data file's text of `d`.
std::string DataFileText(const YagiDesign& d);

// The one line that says how far the data file's three decimals move `d`
// (a length of a thousandth of an inch, a band edge of a kilohertz), in
// `unit`: "rounded to the data file's thousandths of an inch: the largest
// change 0.0119 mm (element 2, tube 1 length)"; nothing when no value moves
// by half a micrometre or more.
std::optional<std::string> DataFileRounding(const YagiDesign& d, LengthUnit unit);

}  // namespace yagi
