// The options of import, export and build. The formats offered, their
// names in the help and in every message come from the format table
// (exchange/design_formats.h): a format added there is taken here as well.
#include <algorithm>
#include <string>
#include <vector>

#include "cli/cli_parse_parts.h"
#include "exchange/design_formats.h"
#include "numbers/option_values.h"
#include "options/boom_options.h"
#include "options/format_options.h"
#include "options/length_options.h"
#include "reports/length_text.h"

namespace yagi::cli_parse {

namespace {

using BadValue = BadOptionValue;

// A format the table knows but cannot use in this direction is refused just like an unknown name,
// so a format that can be read but not written fails for export. The message lists the names for
// `use` alone.
DesignFormat ToDesignFormat(const std::string& text, FormatUse use) {
  if (const auto f = DesignFormatNamed(text); f && FormatDoes(FormatInfo(*f), use)) return *f;
  throw BadValue("--format: " + Quoted(text) + " is not " + FormatNamesText(use));
}

// The match is exact, so `SVG` is refused. These names are written out here and not taken from the
// format table: a new SheetFormat needs a branch, a place in this message and one in the help of
// build's --format.
SheetFormat ToSheetFormat(const std::string& text) {
  if (text == "text") return SheetFormat::Text;
  if (text == "csv") return SheetFormat::Csv;
  if (text == "cuts") return SheetFormat::Cuts;
  if (text == "svg") return SheetFormat::Svg;
  throw BadValue("--format: " + Quoted(text) + " is not text, csv, cuts or svg");
}

// build: the rendering and the overlap.
void ConvertBuild(const Typed& t, const CLI::App& cmd, CliRequest& r) {
  // Options that were not given are skipped, which leaves CliRequest's defaults standing.
  // OverlapInches in particular stays empty rather than 0, because the default overlap depends on
  // the sheet's unit and an explicit 0 is a valid request.
  if (Given(cmd, "--format")) r.Sheet = ToSheetFormat(t.Format);
  if (Given(cmd, "--overlap")) {
    const double inches = ParseLengthOption("--overlap", t.Overlap);
    // Written as a negated comparison so that a NaN is refused as well; `inches < 0.0` would let
    // it through.
    if (!(inches >= 0.0)) throw BadValue("--overlap: the overlap must be 0 or more");
    r.OverlapInches = inches;
  }
  if (Given(cmd, "--boom")) r.Boom = ParseBoomOption("--boom", t.Boom);
}

// The format --format names, else the one the file's name says: the file
// read for import, the one written for export.
DesignFormat ExchangeFormat(const Typed& t, const CLI::App& cmd, const std::string& named,
                            FormatUse use) {
  // A given --format settles the matter: if it cannot be used, ToDesignFormat throws and the
  // file's name is not tried instead.
  if (Given(cmd, "--format")) return ToDesignFormat(t.Format, use);
  // The name must lead to a format that also works in this direction. For export, a name whose
  // format can only be read falls through to the errors below.
  if (const auto byName = DesignFormatOfName(named);
      byName && FormatDoes(FormatInfo(*byName), use)) {
    return *byName;
  }
  // For import there is a file name to quote. For export `named` is the -o name, which is empty
  // when the output goes to standard output, so that message just asks for --format.
  if (use == FormatUse::Read) {
    throw BadValue("cannot tell the format of " + Quoted(named) + " from its name (" +
                   FormatExtensionsText(use) + "); give --format " + FormatNamesText(use));
  }
  throw BadValue("--format " + FormatNamesText(use) + " is required");
}

// import: the output's name, the band and the label given over the file's.
void ConvertImport(const Typed& t, const CLI::App& cmd, CliRequest& r) {
  // CLI11's required() sees to it that -o is present, but an empty text after it still counts as
  // given and is stopped here.
  if (r.OutputPath.empty()) throw BadValue("-o: the imported design needs a file name");
  if (Given(cmd, "--band")) {
    // The two elements are there because AddImportCommand declares the option with expected(2).
    // Both edges are set together, which keeps the request's rule of both or neither.
    const BandEdges band = ParseBandOption("--band", t.Band.at(0), t.Band.at(1));
    r.BandLowMhz = band.LowMhz;
    r.BandHighMhz = band.HighMhz;
  }
  if (Given(cmd, "--label")) {
    // The label is one record of the data file, a line of its own.
    if (t.Label.find_first_of("\r\n") != std::string::npos) {
      throw BadValue("--label: a label holds no line break");
    }
    r.Label = t.Label;
  }
}

}  // namespace

// Turns the texts of the three commands into one request. Build leaves early because it renders a
// sheet and has no exchange format; import and export share the rest and differ in the direction
// and in which file names the format.
CliRequest ConvertExchange(CliCommand command, const Typed& t, const CLI::App& cmd) {
  CliRequest r;
  r.Command = command;
  r.DesignPath = t.Design;
  r.OutputPath = t.Output;
  r.Force = t.Force;
  // Left empty when not given, which is not the same as inches: the check on r.Units further down
  // refuses a unit that was typed, not one that was assumed.
  if (Given(cmd, "--units")) r.Units = ParseUnitsOption("--units", t.Units);
  if (command == CliCommand::Build) {
    ConvertBuild(t, cmd, r);
    return r;
  }
  const bool import = command == CliCommand::Import;
  const FormatUse use = import ? FormatUse::Read : FormatUse::Write;
  r.Exchange = ExchangeFormat(t, cmd, import ? r.DesignPath : r.OutputPath, use);
  // Has to come after r.Exchange is settled, since it is the format that decides whether a unit
  // may be chosen.
  if (r.Units && FormatInfo(r.Exchange).FileUnit)
    throw BadValue("--units: " + FormatUnitsRefusal(use));
  if (import) ConvertImport(t, cmd, r);
  return r;
}

// CLI11 keeps references to the members of `t` and fills them while parsing, so `t` must outlive
// the parse of `app`.
CLI::App* AddImportCommand(CLI::App& app, Typed& t) {
  // The description is prose, in the order it reads best; the names,
  // extensions and messages below come from the format table.
  CLI::App* cmd = app.add_subcommand(
      "import", "a yagi data file from a NEC-2 deck, an MMANA-GAL file or a CSV element table");
  // Arguments CLI11 does not recognise are collected in the command's remaining() list instead of
  // making the parse throw.
  cmd->allow_extras();
  cmd->add_option("file", t.Design, "the other program's file")
      ->required()
      ->type_name(FormatExtensionsText(FormatUse::Read, "|", "FILE"));
  AddText(*cmd, "-o,--output", t.Output, "the yagi data file to write")
      ->required()
      ->type_name("DESIGN.yag");
  AddText(*cmd, "--format", t.Format,
          FormatNamesText(FormatUse::Read) + " (default: by the file's extension)")
      ->type_name("FORMAT");
  AddUnits(*cmd, t, "a CSV table's unit where it names none: in, mm, cm or m");
  // Takes two values and then stops, so that in `--band 14 14.35 FILE` the third word is left for
  // the positional file.
  cmd->add_option("--band", t.Band, "band edges, MHz (default: the file's)")
      ->expected(2)
      ->type_name("MHZ")
      ->allow_extra_args(false);
  AddText(*cmd, "--label", t.Label, "the design's label (default: the file's)")->type_name("TEXT");
  cmd->add_flag("--force", t.Force, "replace an existing -o file");
  return cmd;
}

CLI::App* AddExportCommand(CLI::App& app, Typed& t) {
  CLI::App* cmd = app.add_subcommand(
      "export", "the design as a CSV element table or an MMANA-GAL file, which import reads back");
  cmd->allow_extras();
  AddDesign(*cmd, t);
  AddText(*cmd, "--format", t.Format,
          FormatNamesText(FormatUse::Write) + " (default: by the -o file's extension)")
      ->type_name("FORMAT");
  AddUnits(*cmd, t, "the CSV table's unit: in (default), mm, cm or m");
  CLI::Option* output =
      AddText(*cmd, "-o,--output", t.Output, "write to this file (default: standard output)")
          ->type_name("FILE");
  // --force without -o is refused by CLI11, as there is no file to replace. Import has no such
  // link because its -o is required anyway.
  cmd->add_flag("--force", t.Force, "replace an existing -o file")->needs(output);
  return cmd;
}

CLI::App* AddBuildCommand(CLI::App& app, Typed& t) {
  CLI::App* cmd = app.add_subcommand(
      "build",
      "the build sheet: every element's place and length, every tube's cut, the boom "
      "and a cutting list");
  cmd->allow_extras();
  AddDesign(*cmd, t);
  AddUnits(*cmd, t, "the sheet's unit: in (default), mm, cm or m");
  AddText(*cmd, "--overlap", t.Overlap,
          "how far each tube slides into the next; inches, or with a unit (75mm) "
          "(default 3 in, or 75 mm on a metric sheet)")
      ->type_name("LEN");
  AddText(*cmd, "--boom", t.Boom,
          "correct the lengths for a metal boom: its diameter (25mm; a bare number inches), "
          "the mounting (bonded or insulated through it, above:CLEARANCE on insulators, or "
          "none) and optionally square (default round)")
      ->type_name("DIAMETER,MOUNTING");
  // Shares t.Format with import and export, but ConvertBuild reads it with ToSheetFormat, so the
  // names of the exchange formats are not accepted here.
  AddText(*cmd, "--format", t.Format,
          "text (default), csv (every tube), cuts (the cutting list as CSV) or svg (a drawing)")
      ->type_name("FORMAT");
  CLI::Option* output =
      AddText(*cmd, "-o,--output", t.Output, "write to this file (default: standard output)")
          ->type_name("FILE");
  cmd->add_flag("--force", t.Force, "replace an existing -o file")->needs(output);
  return cmd;
}

}  // namespace yagi::cli_parse
