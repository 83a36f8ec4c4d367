// Inside the command line's parser (cli_parse.cpp, cli_parse_exchange.cpp):
// the option texts as typed, and the helpers both halves add options with.
// Not for other files: CLI11's types stay inside the parser.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_request.h"
#include "exchange/design_formats.h"
#include "numbers/listed_text.h"

namespace yagi::cli_parse {

// The option texts as typed; converted once CLI11 has taken the structure.
struct Typed {
  std::string Design;
  std::vector<std::string> Freqs;
  std::string From, To, Step, Points, Z0, Gamma, Format, Plot, View, Floor, Jobs;
  std::string SegmentsPerWavelength, Output, Model, Segments;
  std::string Units, Label, Overlap, Boom;
  std::string Match;
  std::string Height, Ground, HeightFrom, HeightTo, HeightStep;
  std::vector<std::string> Band;
  std::string TolLength, TolSpacing, TolDiameter, Samples, Seed, MinFb, MaxSwr, Draw;
  bool Force = false;
  bool Compare = false;
  bool Sphere = false;  // pattern --sphere; its --step is Step
  std::string Conductivity;
  std::string Elevation, Sky, GroundTemp;                       // temperature
  std::string Layout, SpacingV, StackFrom, StackTo, StackStep;  // stack
};

inline CLI::Option* AddText(CLI::App& app, const std::string& name, std::string& target,
                            const std::string& help) {
  return app.add_option(name, target, help)->type_name("");
}

// A design in any format the format table reads, by its extension, held
// at its own file's precision; any other name is a yagi data file.
inline void AddDesign(CLI::App& cmd, Typed& t) {
  std::vector<std::string> extensions;
  for (const DesignFormatInfo& f : DesignFormats()) extensions.emplace_back(f.Extensions.front());
  cmd.add_option("design", t.Design,
                 "the design: a yagi data file, or by its extension a " +
                     Listed(extensions, " or ") + " file, held at that file's own precision")
      ->required()
      ->type_name("DESIGN");
}

inline CLI::Option* AddUnits(CLI::App& cmd, Typed& t, const std::string& what) {
  return AddText(cmd, "--units", t.Units, what)->type_name("UNIT");
}

// Whether the command has the option and it was given.
inline bool Given(const CLI::App& cmd, const std::string& name) {
  const CLI::Option* o = cmd.get_option_no_throw(name);
  return o != nullptr && o->count() > 0;
}

// import, export and build (cli_parse_exchange.cpp): the commands added to
// `app`, and their options converted into a request; a value that cannot
// be taken throws BadOptionValue.
CLI::App* AddImportCommand(CLI::App& app, Typed& t);
CLI::App* AddExportCommand(CLI::App& app, Typed& t);
CLI::App* AddBuildCommand(CLI::App& app, Typed& t);
CliRequest ConvertExchange(CliCommand command, const Typed& t, const CLI::App& cmd);

// The dialogs' `--model MODEL` (cli_parse_dialog.cpp), taken out of the
// arguments of `sorvatik [DESIGN]` or `zandril [DESIGN]` wherever it stands:
// the other arguments as they were, the model (classic unless given), or
// why the value cannot be taken.
struct DialogArgs {
  std::vector<std::string> Rest;
  ModelKind Model = ModelKind::Classic;
  bool Given = false;
  std::optional<std::string> Refused;
};
DialogArgs TakeDialogModel(const std::vector<std::string>& args);
// The table of which face uses which model by default and how to switch,
// for both programs' help.
std::string ModelTableHelp();

// tolerance (cli_parse_tolerance.cpp): the command, and its own options
// converted into `r` after the options it shares with analyze.
CLI::App* AddToleranceCommand(CLI::App& app, Typed& t);
void ConvertTolerance(const Typed& t, const CLI::App& cmd, CliRequest& r);

// stack (cli_parse_stack.cpp): the command, and its layout, spacing and
// spacing study converted into `r`.
CLI::App* AddStackCommand(CLI::App& app, Typed& t);
void ConvertStack(const Typed& t, const CLI::App& cmd, CliRequest& r);

}  // namespace yagi::cli_parse
