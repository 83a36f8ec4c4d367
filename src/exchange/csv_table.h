// A design as an element table in CSV, the form published dimensions are
// typed in and spreadsheets keep. One row per element, rear element first:
//
//   # label: 6 EL 2 M BEAM
//   # band_mhz: 144.0, 146.0
//   # driven: 2
//   # units: mm
//   element,pos,dia1,len1,dia2,len2
//   1,0,10,510
//   2,290,10,250,8,238
//
// Header lines start with '#': "# key: value" for the keys label, band_mhz
// (low, high), freq_mhz (one frequency: +-0.5 percent around it, as a deck
// of one frequency), driven (the fed element's number) and units (in, mm,
// cm, m); any other '#' line is a free comment (the design's source, say).
//
// The first other line names the columns, in any order and any case:
//   element         the element's number, 1, 2, 3 ... in order
//   pos or space    the place along the boom (any origin, growing to the
//                   front), or the spacing to the next element (empty or 0
//                   on the last row)
//   dia1,len1 ...   up to dia7,len7: the tubes of one half from the boom
//                   outward, each its diameter and its length along the
//                   element; tube 1's length is from the boom centre out.
//                   Unused pairs are left empty.
//   length,dia      instead of tubes: the whole element, tip to tip, of one
//                   diameter
// A length column's unit is the suffix of its name (pos_mm, dia1_in,
// length_m), else the "# units:" line, else the caller's unit. A cell may
// also carry its own unit ("12.7mm"), as ParseLength reads it.
//
// A column given twice (dia_in and dia_mm too), pos beside space, or tubes
// beside length,dia is refused at the header line: one of them would be
// left out without a word. The band line is held to what a band is
// (TakeBand): edges high first are taken in order with a note.
//
// What the table does not say, the caller's options give (label, band,
// driven element, unit); the table's own statements come first.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "exchange/import_error.h"
#include "exchange/length_units.h"

namespace yagi {

struct CsvImportOptions {
  std::optional<LengthUnit> Unit;
  std::optional<BandMhz> Band;
  std::optional<std::string> Label;
  std::optional<int> Driven;
  ImportPrecision Precision = ImportPrecision::DataFile;
};

ImportOutcome ImportCsvTable(std::string_view text, const CsvImportOptions& options = {});
ImportOutcome ImportCsvTable(std::istream& in, const CsvImportOptions& options = {});

// The table of `d` in `unit`: the label, band and driven lines, then
// element,pos_UNIT and a dia/len pair for each tube of the element with the
// most, positions from element 1 at 0. Values carry enough decimals (in 3,
// mm 3, cm 4, m 6) that reading them back gives the design to the file's
// three decimals. Lines end in LF. A design held at its own file's
// precision (ImportPrecision::OwnFile) has its positions summed as they
// are, not in the data file's thousandths.
std::string ExportCsvTable(const YagiDesign& d, LengthUnit unit,
                           ImportPrecision precision = ImportPrecision::DataFile);

// The decimals a table in `unit` writes a length with (in 3, mm 3, cm 4,
// m 6): a thousandth of the unit a builder measures in, or finer.
int CsvDecimals(LengthUnit unit);

// The unit the table's lengths are in: its "# units:" line, else the unit
// of its position (or spacing) column, else `fallback`.
std::optional<LengthUnit> CsvTableUnit(std::string_view text, std::optional<LengthUnit> fallback);

// The table `original` (read with `options`) written again for `d`: every
// line, comment and column it had, each row in which nothing changed word
// for word, a changed value in its cell's unit with CsvDecimals. A label,
// band or driven line the table lacks is added before the header (and a
// units line where the caller's unit was used), so that the text reads
// back as `d` alone. Nothing when `d` no longer fits the table: another
// element count, more tubes than it has columns for, or a second tube in a
// table of whole elements.
std::optional<std::string> RewriteCsvTable(std::string_view original,
                                           const CsvImportOptions& options, const YagiDesign& d);

}  // namespace yagi
