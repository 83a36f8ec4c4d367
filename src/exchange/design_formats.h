// The files of other programs a design comes from or goes to, listed once:
// each format's name (what --format and the page's format= say), its file
// extensions, its reader and its writer, and the unit its lengths are in.
// The command line's options, messages and help, the page's import and
// every round-trip test read this table, so that a format added here is
// offered, refused, documented and tested everywhere at once.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "exchange/import_error.h"
#include "exchange/length_units.h"

namespace yagi {

enum class DesignFormat { Nec, Csv, Maa };

// What the caller gives beside the file. `Unit` is the unit of a format
// that holds none of its own (a CSV table that names none); a band (both
// edges) or a label given replaces the file's.
struct DesignImportOptions {
  std::optional<LengthUnit> Unit;
  std::optional<BandMhz> Band;
  std::optional<std::string> Label;
  // The band of a file that names none (a CSV table without its band line,
  // a deck without an FR card); a file's own band, or `Band`, comes first.
  std::optional<BandMhz> DefaultBand;
  // Rounded as the data file holds it (import), or held at the file's own
  // precision (a face working on the design in its own file).
  ImportPrecision Precision = ImportPrecision::DataFile;
};

// A design written in a format, or the one-line reason it cannot be.
struct DesignExport {
  std::string Text;
  std::optional<std::string> Refused;
};

// The design of a file's text, rounded as the data file holds it and
// checked against the file's fields, or why it was not taken.
using DesignReader = ImportOutcome (*)(std::string_view text, const DesignImportOptions& options);
// The text of a design; `unit` is used by a format that holds none of its own.
using DesignWriter = DesignExport (*)(const YagiDesign& d, LengthUnit unit);

struct DesignFormatInfo {
  DesignFormat Format;
  std::string_view Name;                         // "nec"
  std::span<const std::string_view> Extensions;  // ".nec", lower case; the first is the usual
  std::string_view Noun;                         // "NEC-2 deck", in messages
  std::string_view Article;                      // "a" or "an", before the noun
  // The unit the file's lengths are in; none where the file names its own
  // and a writer takes the caller's (a CSV table).
  std::optional<LengthUnit> FileUnit;
  DesignReader Read;
  // None where the format is not exported: a NEC-2 deck is made for a
  // study's frequencies and segmentation (`sorvatik nec`, the page's
  // design.nec), not from the design alone.
  DesignWriter Write;
};

// Every format, in the order the command line lists them.
std::span<const DesignFormatInfo> DesignFormats();
const DesignFormatInfo& FormatInfo(DesignFormat format);

// The format a name says ("csv"), or nothing.
std::optional<DesignFormat> DesignFormatNamed(std::string_view name);
// The format a file's name says by its extension (any case), or nothing.
std::optional<DesignFormat> DesignFormatOfName(std::string_view fileName);

// The formats read (every one) or written (those with a writer).
enum class FormatUse { Read, Write };
bool FormatDoes(const DesignFormatInfo& f, FormatUse use);

// "nec, csv or maa": the names of the formats of that use, for a message.
std::string FormatNamesText(FormatUse use);
// ".nec, .csv, .maa": their usual extensions.
std::string FormatExtensionsText(FormatUse use, std::string_view separator = ", ",
                                 std::string_view before = "");

// The design of `text` in `format`, as that format's reader takes it.
ImportOutcome ImportDesignText(DesignFormat format, std::string_view text,
                               const DesignImportOptions& options = {});
// The text of `d` in `format`; a format without a writer refuses.
DesignExport ExportDesignText(DesignFormat format, const YagiDesign& d, LengthUnit unit);

}  // namespace yagi
