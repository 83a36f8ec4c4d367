// Why a design could not be taken from another program's file: a typed kind,
// the 1-based line, the item the line holds (a card "GW 3", a wire "wire 4",
// a table row "row 2", a column) and the numbers the message needs. Every
// importer refuses the whole file on the first such error; none returns half
// a design. DescribeImportError is the one place that words them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "design/yagi_design.h"

namespace yagi {

enum class ImportErrorKind {
  // The text itself.
  Unreadable,             // a field that is not a number; `Text` says which (QuotedField)
  Expression,             // a symbol or an expression that gives no number; `Text` the
                          // field (QuotedField) and why
  FileEnds,               // the file ends before `Text`
  Expected,               // `Text` was expected here, and something else found
  UnsupportedCard,        // a NEC-2 card no Yagi of straight tubes needs; `Text` its name
  UnknownColumn,          // a table column of no known name; `Text` the header cell
  MissingColumn,          // a table without the column `Text`
  NoUnit,                 // a length column with no unit from its name, the table or the caller
  BadHeaderLine,          // a "# key: value" line whose value does not read; `Text` the key
  ElementOrder,           // table rows not numbered 1, 2, 3 ... in order; `Value` the number read
  PositionsNotAscending,  // a position not beyond the one before, or a spacing of 0 or below
  DuplicateColumn,        // a table column given twice; `Text` its header cell, `Value` the
                          // column (1-based) that gave it first
  ColumnsConflict,        // two columns that say one thing two ways; `Text` names both
  BeyondCount,            // a `Text` line (wire, source, load) beyond the `Value` its count gives

  // The geometry.
  NoWires,            // nothing to make elements of
  WireWithoutLength,  // both ends at one place
  WireSlopes,         // a wire along no axis: bent or sloping
  NotParallel,        // a wire along another axis than the elements
  NotInOnePlane,      // a wire beside the plane of the others
  NotCentred,         // element `Element` is not centred where the others are
  NotSymmetric,       // element `Element`'s two halves differ
  TubesNotJoined,     // a gap or an overlap between two wires of element `Element`
  RadiusNotPositive,  // a wire radius or tube diameter of 0 or below
  TooManyElements,    // more than the 50 elements a design holds; `Value` the count
  TooManyTubes,       // element `Element` needs more than 7 tubes a half; `Value` the count

  // Feeds, loads and the band.
  Loads,                 // loads, a transmission line or a network: not a plain Yagi
  NoSource,              // no feed at all
  SeveralSources,        // a second feed
  SourceNotOnWire,       // a feed on `Text` (a wire, a segment), which the file does not have
  SourceTagAmbiguous,    // the feed's tag `Value` is on several wires; `Text` their lines
  SourceNotAtCentre,     // a feed on an outer tube of element `Element`
  SourceNotVoltage,      // a NEC-2 excitation that is not a voltage source
  NoDriven,              // a table that names no driven element
  DrivenOutside,         // a driven element `Value` beyond the table's elements
  NoFrequency,           // no band and no frequency
  FrequencyNotPositive,  // a frequency of 0 or below; `Value`
  FrequencyBeyondField,  // a band edge of `Value` MHz, beyond what the design file's field holds
  ValueBeyondField,      // `Text` (a record name) is `Value`, beyond what the file's field holds
  ValueNotPositive,      // `Text` is 0 or below as the file holds it (three decimals)
};

struct ImportError {
  ImportErrorKind Kind = ImportErrorKind::Unreadable;
  int Line = 0;      // 1-based; 0 when the error belongs to no one line
  std::string Item;  // "GW 3", "wire 4", "row 2"; empty when none
  int Element = 0;   // the design's element named, 0 when none is
  double Value = 0.0;
  std::string Text;
};

inline ImportError MakeImportError(ImportErrorKind kind, int line = 0, std::string item = {},
                                   int element = 0, double value = 0.0, std::string text = {}) {
  ImportError e;
  e.Kind = kind;
  e.Line = line;
  e.Item = std::move(item);
  e.Element = element;
  e.Value = value;
  e.Text = std::move(text);
  return e;
}

// One line: "line 7: GW 3: the wire is not parallel to the others". The
// item and the text may hold a file's bytes: the line goes through SafeText,
// as a label does, so that no control from the file reaches a terminal.
std::string DescribeImportError(const ImportError& error);

// A field of the file as a message quotes it: in double quotes, cut after
// kQuotedFieldBytes bytes (at a character's start, so that no UTF-8
// character is split) and then marked "...". A field is a number, a name or
// a header cell: far shorter than this, unless the file is not what it
// claims, and a field of a gigabyte must not make an error line as long.
inline constexpr std::size_t kQuotedFieldBytes = 40;
std::string QuotedField(std::string_view field);

// A band given by the caller, in MHz.
struct BandMhz {
  double Low = 0.0;
  double High = 0.0;
};

// A band as a file gives it (a CSV header line, an MMANA-GAL band comment),
// taken or refused at its `line`: an edge of 0 or below, or beyond what the
// data file's band fields hold, is refused; edges given high first are
// taken in order, with a note in `notes` that says so.
std::optional<ImportError> TakeBand(BandMhz& band, int line, std::vector<std::string>& notes);

// A design read from elsewhere, or why not. A file may say a thing in a way
// the reader takes otherwise than written (a band given high edge first):
// each such note is one line naming the file's line, for the face to show
// beside the design it took.
struct ImportOutcome {
  YagiDesign Design;
  std::optional<ImportError> Error;
  std::vector<std::string> Notes;
};

// Every real value of `d` rounded to the three decimals its record holds,
// as writing the file and reading it back would leave it.
void RoundAsFileHolds(YagiDesign& d);

// A length or a frequency computed in double as the design's float. A value
// beyond what a float holds becomes an infinity of its sign (a plain
// conversion would be undefined), which CheckFileFields then refuses as
// beyond its field.
float DesignFloat(double value);

// The first value of a rounded design that the data file cannot hold (beyond
// its field, judged by the file's own table of records) or that is 0 or
// below where a length or diameter must be positive; the error names the
// element in `Element`. Band edges must be above 0.
std::optional<ImportError> CheckFileFields(const YagiDesign& d);

// How an importer leaves the design it read: rounded to the data file's
// three decimals (what `import` writes), or at the precision of the file it
// came from (a design worked on in its own file, a CSV table in millimetres
// say, which the data file's thousandth of an inch would round).
enum class ImportPrecision { DataFile, OwnFile };

// CheckFileFields on the design as the data file would hold it; `d` itself
// is rounded only for ImportPrecision::DataFile (its band edges, to the
// kilohertz, either way).
std::optional<ImportError> FinishFileFields(YagiDesign& d, ImportPrecision precision);

}  // namespace yagi
