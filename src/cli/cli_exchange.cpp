#include "cli/cli_exchange.h"

#include <cerrno>
#include <sstream>
#include <string>
#include <variant>

#include "cli/cli_failing.h"
#include "design/file_channel.h"
#include "design/yagi_file.h"
#include "exchange/build_sheet.h"
#include "exchange/csv_table.h"
#include "exchange/design_formats.h"
#include "exchange/import_error.h"
#include "exchange/own_file.h"
#include "exchange/own_file_load.h"
#include "numbers/number_format.h"
#include "numbers/safe_text.h"
#include "reports/exit_status.h"

namespace yagi {

namespace {

const char* CommandName(CliCommand c) {
  switch (c) {
    case CliCommand::Import:
      return "import";
    case CliCommand::Export:
      return "export";
    default:
      break;
  }
  return "build";
}

std::string ExistsText(const std::string& path) { return path + " exists; --force replaces it"; }

// The result to standard output, or to -o through the one result-file path.
int Deliver(const CliRequest& r, const std::string& text, std::ostream& out, const Failing& fail) {
  if (r.OutputPath.empty()) {
    out << text;
    return kExitDone;
  }
  const Existing existing = r.Force ? Existing::Replace : Existing::Keep;
  if (auto fault = WriteResultFile(r.OutputPath, text, existing, ReplaceOptions{Links::Follow})) {
    if (fault->Errno == EEXIST) return fail(kExitUsage, ExistsText(r.OutputPath));
    return fail(kExitOutput, "cannot write " + fault->Name + ": " + fault->Why);
  }
  return kExitDone;
}

// Read at the file's own precision, so that what the data file's three
// decimals then change can be said.
ImportOutcome ImportText(const CliRequest& r, const std::string& text) {
  DesignImportOptions options;
  options.Precision = ImportPrecision::OwnFile;
  if (r.BandLowMhz) options.Band = BandMhz{*r.BandLowMhz, *r.BandHighMhz};
  options.Label = r.Label;
  // Only a format without a unit of its own takes one (the parser refuses
  // --units for the others).
  if (!FormatInfo(r.Exchange).FileUnit) options.Unit = r.Units;
  return ImportDesignText(r.Exchange, text, options);
}

int RunImport(const CliRequest& r, std::ostream& out, const Failing& fail) {
  // Refused before any work, as zandril tune refuses: nothing is read for a
  // design that could not be written.
  if (!r.Force && NameExists(r.OutputPath)) return fail(kExitUsage, ExistsText(r.OutputPath));
  auto read = ReadWholeFile(r.DesignPath, kMaxDesignFileBytes);
  if (auto* fault = std::get_if<FileFault>(&read)) {
    return fail(kExitDesignFile, "cannot read " + fault->Name + ": " + fault->Why);
  }
  const ImportOutcome imported = ImportText(r, std::get<std::string>(read));
  if (imported.Error) {
    return fail(kExitDesignFile,
                SafeText(r.DesignPath) + ": " + DescribeImportError(*imported.Error));
  }
  const DesignFormatInfo& format = FormatInfo(r.Exchange);
  const LengthUnit fileUnit =
      format.FileUnit
          ? *format.FileUnit
          : CsvTableUnit(std::get<std::string>(read), r.Units).value_or(LengthUnit::Inches);
  const std::optional<std::string> rounding = DataFileRounding(imported.Design, fileUnit);
  YagiDesign d = imported.Design;
  RoundAsFileHolds(d);
  std::ostringstream file;
  WriteDesign(file, d);
  const Existing existing = r.Force ? Existing::Replace : Existing::Keep;
  if (auto fault =
          WriteResultFile(r.OutputPath, file.str(), existing, ReplaceOptions{Links::Follow})) {
    if (fault->Errno == EEXIST) return fail(kExitUsage, ExistsText(r.OutputPath));
    return fail(kExitOutput, "cannot write " + fault->Name + ": " + fault->Why);
  }
  // What was taken, for a reader to check against the source.
  WriteSafeText(out, TrimmedLabel(d.Label));
  out << '\n'
      << d.Numel << (d.Numel == 1 ? " element" : " elements") << ", element " << d.Driven
      << " fed, band " << Fixed(d.FreqLow, 3) << " to " << Fixed(d.FreqHigh, 3)
      << " MHz; written to ";
  WriteSafeText(out, r.OutputPath);
  out << '\n';
  // What the file said that was taken otherwise than written, each naming its line.
  for (const std::string& note : imported.Notes) {
    WriteSafeText(out, r.DesignPath + ": " + note);
    out << '\n';
  }
  // And what the data file's thousandths of an inch moved, once.
  if (rounding) {
    WriteSafeText(out, r.OutputPath + ": " + *rounding);
    out << '\n';
  }
  return kExitDone;
}

int RunExport(const CliRequest& r, const OwnDesign& from, std::ostream& out, const Failing& fail) {
  const DesignExport made = ExportOwnDesign(r.Exchange, from.File, from.Design, ShownUnit(r));
  if (made.Refused) return fail(kExitRefused, *made.Refused);
  return Deliver(r, made.Text, out, fail);
}

int RunBuild(const CliRequest& r, const YagiDesign& d, std::ostream& out, const Failing& fail) {
  BuildOptions options;
  options.Unit = ShownUnit(r);
  options.OverlapInches = r.OverlapInches;
  options.Boom = r.Boom;
  const BuildSheetOutcome made = MakeBuildSheet(d, options);
  if (made.Refused) return fail(kExitRefused, *made.Refused);
  // A warning of the boom correction's rule is on the text sheet; for any
  // other rendering, or a sheet to a file, it goes to standard error too.
  if (r.Sheet != SheetFormat::Text || !r.OutputPath.empty()) {
    for (const std::string& w : made.Sheet.BoomRule.Warnings) fail.Warn(w);
  }
  std::string text;
  switch (r.Sheet) {
    case SheetFormat::Text:
      text = BuildSheetText(made.Sheet);
      break;
    case SheetFormat::Csv:
      text = BuildSheetCsv(made.Sheet);
      break;
    case SheetFormat::Cuts:
      text = CuttingListCsv(made.Sheet);
      break;
    case SheetFormat::Svg:
      text = BuildSheetSvg(made.Sheet);
      break;
  }
  return Deliver(r, text, out, fail);
}

}  // namespace

int RunExchangeRequest(const CliRequest& request, std::ostream& out, std::ostream& err) {
  const Failing fail(out, err, CommandName(request.Command));
  if (request.Command == CliCommand::Import) return RunImport(request, out, fail);
  // Checked before the design is read, as for import.
  if (!request.OutputPath.empty() && !request.Force && NameExists(request.OutputPath)) {
    return fail(kExitUsage, ExistsText(request.OutputPath));
  }
  // Any format the table reads, held at its own file's precision.
  std::variant<OwnDesign, std::string> loaded = LoadOwnDesign(request.DesignPath);
  if (auto* why = std::get_if<std::string>(&loaded)) return fail(kExitDesignFile, *why);
  const YagiDesign& d = std::get<OwnDesign>(loaded).Design;
  if (request.Command == CliCommand::Export) {
    return RunExport(request, std::get<OwnDesign>(loaded), out, fail);
  }
  return RunBuild(request, d, out, fail);
}

}  // namespace yagi
