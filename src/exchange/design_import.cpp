#include "exchange/design_import.h"

#include "design/yagi_file.h"
#include "exchange/csv_table.h"
#include "exchange/maa_file.h"
#include "exchange/nec_import.h"

namespace yagi {

ImportOutcome ImportNecDesign(std::string_view text, const DesignImportOptions& options) {
  return ImportNecDeck(
      text, NecImportOptions{options.Label, options.Band, options.DefaultBand, options.Precision});
}

ImportOutcome ImportMaaDesign(std::string_view text, const DesignImportOptions& options) {
  return ImportMaa(text, MaaImportOptions{options.Label, options.Band, options.Precision});
}

ImportOutcome ImportCsvDesign(std::string_view text, const DesignImportOptions& options) {
  CsvImportOptions csv;
  csv.Unit = options.Unit;
  // The table reader's band fills in what a table leaves out.
  csv.Band = options.Band ? options.Band : options.DefaultBand;
  csv.Label = options.Label;
  csv.Precision = options.Precision;
  ImportOutcome out = ImportCsvTable(text, csv);
  // A table's own label and band come first for the table reader (it fills
  // in what a table leaves out); to a person importing, what is typed is
  // what is meant, as for the other formats, where the caller's band
  // replaces the file's.
  if (out.Error || (!options.Label && !options.Band)) return out;
  if (options.Label) out.Design.Label = FitLabel(*options.Label);
  if (options.Band) {
    out.Design.FreqLow = DesignFloat(options.Band->Low);
    out.Design.FreqHigh = DesignFloat(options.Band->High);
    // What a table says of its band does not matter once the caller's
    // band replaces it; the table's band is all its notes are about.
    out.Notes.clear();
  }
  out.Error = FinishFileFields(out.Design, options.Precision);
  return out;
}

}  // namespace yagi
