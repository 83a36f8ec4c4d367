// Inside the command line's parser (cli_parse.cpp, cli_parse_exchange.cpp):
// the option texts as typed, and the helpers both halves add options with.
// Not for other files: CLI11's types stay inside the parser.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "cli/cli_request.h"

namespace yagi::cli_parse {

// The option texts as typed; converted once CLI11 has taken the structure.
struct Typed {
  std::string Design;
  std::vector<std::string> Freqs;
  std::string From, To, Step, Points, Z0, Gamma, Format, Plot, View, Floor, Jobs;
  std::string SegmentsPerWavelength, Output, Model, Segments;
  std::string Units, Label, Overlap;
  std::string Height, Ground, HeightFrom, HeightTo, HeightStep;
  std::vector<std::string> Band;
  bool Force = false;
  bool Compare = false;
  bool Sphere = false;  // pattern --sphere; its --step is Step
  std::string Conductivity;
  std::string Elevation, Sky, GroundTemp;  // temperature
};

inline CLI::Option* AddText(CLI::App& app, const std::string& name, std::string& target,
                            const std::string& help) {
  return app.add_option(name, target, help)->type_name("");
}

inline void AddDesign(CLI::App& cmd, Typed& t) {
  cmd.add_option("design", t.Design, "the yagi data file")->required()->type_name("DESIGN.yag");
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

}  // namespace yagi::cli_parse
