#include "cli/cli_parse.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "cli/cli_parse_parts.h"
#include "fullwave/conductor_loss.h"
#include "nec/nec_deck.h"
#include "numbers/option_values.h"
#include "numbers/text_case.h"
#include "options/length_options.h"
#include "options/site_options.h"
#include "reports/length_text.h"
#include "reports/point_tables.h"
#include "study/figures.h"
#include "study/sphere.h"

namespace yagi {

namespace {

using namespace cli_parse;
using BadValue = BadOptionValue;

bool EndsWith(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

void AddZ0(CLI::App& cmd, Typed& t) {
  AddText(cmd, "--z0", t.Z0, "feed line impedance for the SWR, ohms (default 50)")
      ->type_name("OHMS");
}

void AddGamma(CLI::App& cmd, Typed& t) {
  AddText(cmd, "--gamma", t.Gamma,
          "also the SWR through a gamma match of this rod diameter and centre spacing, "
          "designed for --z0; inches, or with a unit (12.7mm,100mm)")
      ->type_name("ROD_DIA,ROD_SPACING");
}

// --match beside --gamma: any of the networks, designed where the gamma is.
void AddMatch(CLI::App& cmd, Typed& t) {
  AddText(cmd, "--match", t.Match,
          "also the SWR through a matching network designed for --z0: gamma:ROD,SPACING (as "
          "--gamma), hairpin[:ROD,SPACING] (a shorted two-wire line on a driven element made "
          "capacitive; default 0.25in,2in), qwave[:Z0][,VF] (a cable section: of this impedance "
          "a quarter wave, else the one that matches; VF default 0.66), lnet[:1|2] (two "
          "lumped parts, both solutions shown, this one analysed) or series:Z1,Z2[,VF] (a cable "
          "of Z1 at the line, one of Z2 at the feed); lengths in inches or with a unit")
      ->type_name("NETWORK");
}

void AddModel(CLI::App& cmd, Typed& t) {
  AddText(cmd, "--model", t.Model,
          "full (default: the full-wave model, the tubes solved segment by segment) or classic "
          "(the analyzer's own model, as the interactive program has it)")
      ->type_name("MODEL");
  AddText(cmd, "--segments", t.Segments,
          "full-wave model: segments per half wavelength on every tube, for studies "
          "(default: chosen for convergence)")
      ->type_name("N");
}

// The tubes' loss: a metal's name or a conductivity in S/m.
void AddConductivity(CLI::App& cmd, Typed& t) {
  std::string names;
  for (const ConductorMetal& m : ConductorMetals()) {
    names += (names.empty() ? "" : ", ") + std::string(m.Name);
  }
  AddText(cmd, "--conductivity", t.Conductivity,
          "full-wave model: the tubes' conductor loss, a metal (" + names +
              ") or a conductivity in S/m (default: none, perfect conductors as in the NEC-2 "
              "decks); the gain and the feed resistance then include the loss, and the "
              "efficiency is shown")
      ->type_name("METAL|S/M");
}

std::string GroundHelp() {
  std::string names;
  for (const NamedGround& g : NamedGrounds()) {
    if (!names.empty()) names += ", ";
    names += std::string(g.Name);
    if (g.Kind == GroundKind::Real) {
      char buf[48];
      std::snprintf(buf, sizeof buf, " (%g, %g S/m)", g.Permittivity, g.ConductivitySm);
      names += buf;
    }
  }
  return "with --height: the ground, " + names +
         ", or EPS,SIGMA (relative permittivity, conductivity in S/m); default average";
}

void AddGround(CLI::App& cmd, Typed& t, bool height) {
  if (height) {
    AddText(cmd, "--height", t.Height,
            "full-wave model: the beam horizontal at this boom height over the ground "
            "(default: free space); with a unit (12m, 40ft, 0.75wl: wavelengths at the band "
            "centre), a bare number inches")
        ->type_name("HEIGHT");
  }
  AddText(cmd, "--ground", t.Ground, GroundHelp())->type_name("GROUND");
}

void AddFormat(CLI::App& cmd, Typed& t) {
  AddText(cmd, "--format", t.Format, "text (default), csv or json")->type_name("FORMAT");
}

void AddPlot(CLI::App& cmd, Typed& t, const std::string& what) {
  AddText(cmd, "--plot", t.Plot, what + "; PNG or SVG by the extension")
      ->type_name("FILE.png|FILE.svg");
}

ReportFormat ToFormat(const std::string& text) {
  if (text.empty() || text == "text") return ReportFormat::Text;
  if (text == "csv") return ReportFormat::Csv;
  if (text == "json") return ReportFormat::Json;
  throw BadValue("--format: " + Quoted(text) + " is not text, csv or json");
}

std::string ToPlotPath(const std::string& text) {
  const std::string lower = LowerAscii(text);
  if (!EndsWith(lower, ".png") && !EndsWith(lower, ".svg")) {
    throw BadValue("--plot: " + Quoted(text) + " does not end in .png or .svg");
  }
  // ".png" alone (or "dir/.svg") is a hidden file's name without a type, as
  // the picture writer reads it: a name is asked for before any work.
  const std::size_t slash = text.rfind('/');
  const std::string file = slash == std::string::npos ? text : text.substr(slash + 1);
  if (file.size() <= 4) {
    throw BadValue("--plot: " + Quoted(text) + " is only an extension: name the picture (NAME" +
                   text.substr(text.size() - 4) + ")");
  }
  return text;
}

GammaRod ToGamma(const std::string& text) {
  const LengthPair p =
      ParsePositiveLengthPair("--gamma", text, "ROD_DIA,ROD_SPACING", "the rod diameter must be",
                              "the rod spacing must be");
  return GammaRod{static_cast<float>(p.FirstInches), static_cast<float>(p.SecondInches)};
}

std::optional<float> OptionalNumber(std::string_view option, const std::string& text) {
  if (text.empty()) return std::nullopt;
  return static_cast<float>(ParseOptionNumber(option, text));
}

// nec: one frequency or a linear sweep, the segmentation, the deck's file.
void ConvertNec(const Typed& t, const CLI::App& cmd, CliRequest& r) {
  if (r.FreqsMhz.size() > 1) throw BadValue("-f: a deck is made at one frequency or a sweep");
  if (!r.FreqsMhz.empty() && (r.FromMhz || r.ToMhz || r.StepMhz)) {
    throw BadValue("-f: give one frequency or --from, --to and --step, not both");
  }
  if (Given(cmd, "--segments-per-wavelength")) {
    r.SegmentsPerWavelength = static_cast<int>(ParseOptionWhole(
        "--segments-per-wavelength", t.SegmentsPerWavelength, 1, kMostSegmentsPerWavelength));
  }
  r.OutputPath = t.Output;
  r.Force = t.Force;
  r.Compare = t.Compare;
}

// The frequencies: -f, or a sweep's --from, --to and --step or --points.
void ConvertFrequencies(const Typed& t, const CLI::App& cmd, CliRequest& r) {
  const CliCommand command = r.Command;
  for (const std::string& f : t.Freqs)
    r.FreqsMhz.push_back(static_cast<float>(ParseOptionNumber("-f", f)));
  if ((command == CliCommand::Pattern || command == CliCommand::Heights) && r.FreqsMhz.size() > 1) {
    throw BadValue("-f: a pattern is made at one frequency");
  }
  r.FromMhz = OptionalNumber("--from", t.From);
  r.ToMhz = OptionalNumber("--to", t.To);
  if (command != CliCommand::Heights && command != CliCommand::Pattern &&
      command != CliCommand::Stack && Given(cmd, "--step")) {
    r.StepMhz = static_cast<float>(ParseOptionNumber("--step", t.Step));
    if (*r.StepMhz == 0.0F) throw BadValue("--step: the step must not be 0");
  }
  if (Given(cmd, "--points"))
    r.Points = static_cast<int>(ParseOptionWhole("--points", t.Points, 2, kMaxSweepPoints));
}

// The picture: its file, the pattern's view and its dB floor.
void ConvertPicture(const Typed& t, const CLI::App& cmd, CliRequest& r) {
  if (Given(cmd, "--plot")) r.PlotPath = ToPlotPath(t.Plot);
  if (r.Command == CliCommand::Sweep && Given(cmd, "--view")) {
    if (t.View != "swr" && t.View != "smith") {
      throw BadValue("--view: " + Quoted(t.View) + " is not swr or smith");
    }
    r.SmithView = t.View == "smith";
  } else if (Given(cmd, "--view")) {
    if (t.View == "polar") {
      r.View = PatternView::Polar;
    } else if (t.View == "rect-e") {
      r.View = PatternView::RectE;
    } else if (t.View == "rect-h") {
      r.View = PatternView::RectH;
    } else {
      throw BadValue("--view: " + Quoted(t.View) + " is not polar, rect-e or rect-h");
    }
  }
  if (Given(cmd, "--floor")) {
    r.FloorDb = ParseOptionNumber("--floor", t.Floor);
    if (!PatternFloorUsable(r.FloorDb)) throw BadValue("--floor: the floor must be below 0 dB");
  }
}

void ConvertModel(const Typed& t, const CLI::App& cmd, CliRequest& r) {
  if (Given(cmd, "--model")) {
    const auto kind = ModelKindNamed(t.Model);
    if (!kind) throw BadValue("--model: " + Quoted(t.Model) + " is not full or classic");
    r.Model.Kind = *kind;
  }
  if (Given(cmd, "--conductivity")) {
    if (r.Model.Kind != ModelKind::Full)
      throw BadValue("--conductivity: only the full-wave model has the tubes' loss");
    if (const auto named = ConductivityNamed(t.Conductivity)) {
      r.Model.ConductivitySm = *named;
    } else if (t.Conductivity.empty() ||
               !(std::isdigit(static_cast<unsigned char>(t.Conductivity[0])) ||
                 t.Conductivity[0] == '.' || t.Conductivity[0] == '-' ||
                 t.Conductivity[0] == '+')) {
      throw BadValue("--conductivity: " + Quoted(t.Conductivity) +
                     " is not aluminium, copper, steel or a conductivity in S/m");
    } else {
      r.Model.ConductivitySm = ParsePositiveOption("--conductivity", t.Conductivity,
                                                   "a metal's name or a conductivity must be");
    }
  }
  if (Given(cmd, "--segments")) {
    if (r.Model.Kind != ModelKind::Full)
      throw BadValue("--segments: only the full-wave model has segments");
    r.Model.SegmentsPerHalfWave =
        static_cast<int>(ParseOptionWhole("--segments", t.Segments, 1, 200));
  }
}

// Over ground: the boom's height and the ground, or for heights the
// heights studied; only the full-wave model stands over a ground.
void ConvertGround(const Typed& t, const CLI::App& cmd, CliRequest& r) {
  const bool heights = r.Command == CliCommand::Heights;
  if (Given(cmd, "--height")) r.Height = ParseHeightOption("--height", t.Height);
  if (Given(cmd, "--ground")) {
    r.Ground = ParseGroundOption("--ground", t.Ground);
    if (!heights && !r.Height) throw BadValue("--ground: the ground needs --height");
  }
  if (heights) {
    r.HeightFrom = ParseHeightOption("--from", t.HeightFrom);
    r.HeightTo = ParseHeightOption("--to", t.HeightTo);
    if (Given(cmd, "--step")) r.HeightStep = ParseHeightOption("--step", t.HeightStep);
    if (r.HeightStep && r.HeightStep->Value <= 0.0) {
      throw BadValue("--step: the height step must be above 0");
    }
  }
  if ((r.Height || heights) && !StandsOverGround(r.Model)) {
    throw BadValue("--height: " + std::string(kOnlyFullWaveOverGround));
  }
}

// pattern --sphere [--step DEG]: the full-wave model's, without a picture.
void ConvertSphere(const Typed& t, const CLI::App& cmd, CliRequest& r) {
  r.Sphere = t.Sphere;
  if (!r.Sphere) return;
  if (Given(cmd, "--step")) {
    r.SphereStepDeg = ParseOptionNumber("--step", t.Step);
    if (!SphereStepUsable(r.SphereStepDeg)) {
      throw BadValue("--step: the sphere's step must divide 90 degrees, 0.25 to 15");
    }
  }
  if (r.Model.Kind != ModelKind::Full) {
    throw BadValue("--sphere: only the full-wave model has the whole sphere");
  }
  if (!r.PlotPath.empty()) throw BadValue("--sphere: the sphere has no picture (the page has it)");
}

// temperature: the beam's elevation, the sky, the ground's temperature; in
// free space (the pattern's own; the ground is a temperature below the
// horizon) or, with --height, flat over the ground that reflects the sky.
void ConvertTemperature(const Typed& t, const CLI::App& cmd, CliRequest& r) {
  if (r.Model.Kind != ModelKind::Full) {
    throw BadValue("--model: the temperature is the full-wave model's (its whole sphere)");
  }
  if (Given(cmd, "--elevation")) {
    r.ElevationDeg = ParseOptionNumber("--elevation", t.Elevation);
    if (!(r.ElevationDeg >= 0.0 && r.ElevationDeg <= 90.0)) {
      throw BadValue("--elevation: the elevation must be 0 to 90 degrees");
    }
    if (r.Height && r.ElevationDeg != 0.0) {
      throw BadValue(
          "--elevation: over ground the beam lies flat (0 degrees), as the model has it");
    }
  }
  if (Given(cmd, "--sky")) {
    const char c = t.Sky.empty() ? '\0' : t.Sky[0];
    if ((c >= '0' && c <= '9') || c == '.') {
      r.SkyK = ParseOptionNumber("--sky", t.Sky);
      if (!(*r.SkyK >= 0.0)) throw BadValue("--sky: the sky's temperature must be 0 K or above");
    } else {
      r.SkyPath = t.Sky;
    }
  }
  if (Given(cmd, "--ground-temp")) {
    r.GroundTempK = ParseOptionNumber("--ground-temp", t.GroundTemp);
    if (!(r.GroundTempK >= 0.0)) {
      throw BadValue("--ground-temp: the ground's temperature must be 0 K or above");
    }
  }
}

// analyze, sweep, pattern, heights and nec, each option checked in the
// order the first error is reported in.
CliRequest Convert(CliCommand command, const Typed& t, const CLI::App& cmd) {
  CliRequest r;
  r.Command = command;
  r.DesignPath = t.Design;
  ConvertFrequencies(t, cmd, r);
  if (Given(cmd, "--z0")) r.Z0Ohm = ParsePositiveOption("--z0", t.Z0, "the line impedance must be");
  if (Given(cmd, "--gamma")) r.Gamma = ToGamma(t.Gamma);
  if (Given(cmd, "--match")) {
    if (Given(cmd, "--gamma")) throw BadValue("--match: give --gamma or --match, not both");
    r.Match = ParseMatchOption("--match", t.Match);
  }
  if (command == CliCommand::Sweep && Given(cmd, "--format") && t.Format == "s1p") {
    r.Touchstone = true;
  } else if (Given(cmd, "--format")) {
    r.Format = ToFormat(t.Format);
  }
  ConvertPicture(t, cmd, r);
  ConvertModel(t, cmd, r);
  if (Given(cmd, "--jobs")) r.Jobs = static_cast<int>(ParseOptionWhole("--jobs", t.Jobs, 1, 1024));
  if (Given(cmd, "--units")) r.Units = ParseUnitsOption("--units", t.Units);
  ConvertGround(t, cmd, r);
  if (command == CliCommand::Nec) ConvertNec(t, cmd, r);
  if (command == CliCommand::Tolerance) ConvertTolerance(t, cmd, r);
  if (command == CliCommand::Pattern) ConvertSphere(t, cmd, r);
  if (command == CliCommand::Temperature) ConvertTemperature(t, cmd, r);
  if (command == CliCommand::Stack) ConvertStack(t, cmd, r);
  return r;
}

CliParse Usage(const std::string& program, const std::string& message) {
  CliParse p;
  p.What = CliParse::Outcome::Usage;
  p.Text = program + ": " + message + "; try --help";
  return p;
}

CLI::App* AddNecCommand(CLI::App& app, Typed& t) {
  CLI::App* nec = app.add_subcommand(
      "nec", "a NEC-2 input deck of the design, or the model and nec2c side by side");
  nec->allow_extras();
  AddDesign(*nec, t);
  CLI::Option* freq =
      nec->add_option("-f,--freq", t.Freqs, "frequency, MHz (default: the band centre)")
          ->type_name("MHZ")
          ->allow_extra_args(false);
  AddText(*nec, "--from", t.From, "first frequency of a sweep, MHz (default: the low band edge)")
      ->type_name("MHZ")
      ->excludes(freq);
  AddText(*nec, "--to", t.To, "last frequency of a sweep, MHz (default: the high band edge)")
      ->type_name("MHZ")
      ->excludes(freq);
  AddText(*nec, "--step", t.Step,
          "frequency step of a sweep, MHz (default: 20 steps from --from to --to)")
      ->type_name("MHZ")
      ->excludes(freq);
  AddText(*nec, "--segments-per-wavelength", t.SegmentsPerWavelength,
          "segments per wavelength of wire at the highest frequency (default 21)")
      ->type_name("N");
  CLI::Option* compare =
      nec->add_flag("--compare", t.Compare,
                    "run nec2c on the deck and show its gain, F/B and feed impedance beside "
                    "the model's");
  CLI::Option* output = AddText(*nec, "-o,--output", t.Output,
                                "write the deck to this file (default: standard output)")
                            ->type_name("FILE.nec")
                            ->excludes(compare);
  nec->add_flag("--force", t.Force, "replace an existing -o file")->needs(output);
  AddFormat(*nec, t);
  AddModel(*nec, t);
  AddConductivity(*nec, t);
  AddGround(*nec, t, true);
  nec->get_option("--format")->needs(compare);
  AddUnits(*nec, t,
           "with --compare, the unit of lengths: in (default), mm, cm or m (the comparison "
           "shows none; taken as every report's command takes it)")
      ->needs(compare);
  return nec;
}

bool IsCommandName(const std::string& arg) {
  return arg == "analyze" || arg == "sweep" || arg == "pattern" || arg == "heights" ||
         arg == "nec" || arg == "import" || arg == "export" || arg == "build" ||
         arg == "tolerance" || arg == "temperature" || arg == "stack" || arg == "serve";
}

CLI::App* AddAnalyzeCommand(CLI::App& app, Typed& t) {
  CLI::App* analyze = app.add_subcommand(
      "analyze", "gain, F/B, F/R, feed impedance, SWR and beamwidths at one or more frequencies");
  analyze->allow_extras();
  AddDesign(*analyze, t);
  analyze
      ->add_option("-f,--freq", t.Freqs,
                   "frequency, MHz; repeat for several (default: the band centre)")
      ->type_name("MHZ")
      ->allow_extra_args(false);
  AddZ0(*analyze, t);
  AddGamma(*analyze, t);
  AddMatch(*analyze, t);
  AddFormat(*analyze, t);
  AddModel(*analyze, t);
  AddConductivity(*analyze, t);
  AddGround(*analyze, t, true);
  AddUnits(*analyze, t, "the unit of the matching network's lengths: in (default), mm, cm or m");
  return analyze;
}

CLI::App* AddSweepCommand(CLI::App& app, Typed& t) {
  CLI::App* sweep = app.add_subcommand("sweep", "the same figures over a band of frequencies");
  sweep->allow_extras();
  AddDesign(*sweep, t);
  AddText(*sweep, "--from", t.From, "first frequency, MHz (default: the low band edge)")
      ->type_name("MHZ");
  AddText(*sweep, "--to", t.To, "last frequency, MHz (default: the high band edge)")
      ->type_name("MHZ");
  CLI::Option* step =
      AddText(*sweep, "--step", t.Step,
              "frequency step, MHz: the nearest whole number of steps from --from to --to")
          ->type_name("MHZ");
  CLI::Option* points =
      AddText(*sweep, "--points", t.Points,
              "number of points spread evenly from --from to --to, both included (default 21)")
          ->type_name("N");
  step->excludes(points);
  AddZ0(*sweep, t);
  AddGamma(*sweep, t);
  AddMatch(*sweep, t);
  AddText(*sweep, "--format", t.Format,
          "text (default), csv, json or s1p (Touchstone 1.1: the reflection at the feed, "
          "through the match when one is given)")
      ->type_name("FORMAT");
  AddModel(*sweep, t);
  AddConductivity(*sweep, t);
  AddGround(*sweep, t, true);
  AddUnits(*sweep, t, "the unit of the matching network's lengths: in (default), mm, cm or m");
  AddPlot(*sweep, t, "also draw gain, F/B and SWR against frequency");
  AddText(*sweep, "--view", t.View,
          "the picture: swr (default: gain, F/B and SWR against frequency) or smith (the feed "
          "impedance on a Smith chart normalised to --z0, bare and through the match)")
      ->type_name("VIEW")
      ->needs(sweep->get_option("--plot"));
  AddText(*sweep, "--jobs", t.Jobs, "points computed at once (default: one per core)")
      ->type_name("N");
  return sweep;
}

CLI::App* AddPatternCommand(CLI::App& app, Typed& t) {
  CLI::App* pattern = app.add_subcommand("pattern", "the E- and H-plane pattern in 2-degree steps");
  pattern->allow_extras();
  AddDesign(*pattern, t);
  pattern->add_option("-f,--freq", t.Freqs, "frequency, MHz (default: the band centre)")
      ->type_name("MHZ")
      ->allow_extra_args(false);
  AddFormat(*pattern, t);
  AddModel(*pattern, t);
  AddConductivity(*pattern, t);
  AddGround(*pattern, t, true);
  AddUnits(*pattern, t,
           "the unit of lengths: in (default), mm, cm or m (a pattern shows none; taken "
           "so that one set of options serves every command)");
  AddPlot(*pattern, t, "also draw the pattern");
  CLI::Option* sphere = pattern->add_flag(
      "--sphere", t.Sphere,
      "the whole sphere instead of the two planes (full-wave model): the gain and its vertical "
      "and horizontal parts on a theta-phi grid, over ground the upper half, and the gain "
      "averaged over the sphere (1 without losses)");
  AddText(*pattern, "--step", t.Step, "the sphere's step, degrees, dividing 90 (default 2)")
      ->type_name("DEG")
      ->needs(sphere);
  CLI::Option* plot = pattern->get_option("--plot");
  AddText(*pattern, "--view", t.View,
          "the picture: polar (default; azimuth, the horizontal E plane, and elevation, the "
          "vertical H plane), rect-e or rect-h")
      ->type_name("VIEW")
      ->needs(plot);
  AddText(*pattern, "--floor", t.Floor,
          "the bottom of the picture's dB scale, below 0 (default -30): the centre of the polar "
          "plot, the lower edge of the rectangular one")
      ->type_name("DB")
      ->needs(plot);
  return pattern;
}

CLI::App* AddHeightsCommand(CLI::App& app, Typed& t) {
  CLI::App* heights = app.add_subcommand(
      "heights",
      "take-off angle, gain at take-off, feed impedance and SWR against the height "
      "over ground");
  heights->allow_extras();
  AddDesign(*heights, t);
  AddText(*heights, "--from", t.HeightFrom, "lowest boom height (12m, 40ft, 0.5wl)")
      ->type_name("HEIGHT")
      ->required();
  AddText(*heights, "--to", t.HeightTo, "highest boom height")->type_name("HEIGHT")->required();
  AddText(*heights, "--step", t.HeightStep, "height step (default: 50 heights from --from to --to)")
      ->type_name("HEIGHT");
  heights->add_option("-f,--freq", t.Freqs, "frequency, MHz (default: the band centre)")
      ->type_name("MHZ")
      ->allow_extra_args(false);
  AddGround(*heights, t, false);
  AddZ0(*heights, t);
  AddFormat(*heights, t);
  AddModel(*heights, t);
  AddPlot(*heights, t, "also draw take-off angle, gain and SWR against height");
  AddText(*heights, "--jobs", t.Jobs, "heights computed at once (default: one per core)")
      ->type_name("N");
  return heights;
}

CLI::App* AddTemperatureCommand(CLI::App& app, Typed& t) {
  CLI::App* temp = app.add_subcommand(
      "temperature",
      "antenna temperature (Ta, its loss part Tloss) and G/T of the beam pointed at an "
      "elevation, from its whole-sphere pattern in free space against a sky and a ground, or "
      "flat over a ground (--height) that reflects the sky");
  temp->allow_extras();
  AddDesign(*temp, t);
  temp->add_option("-f,--freq", t.Freqs,
                   "frequency, MHz; repeat for several (default: the band's low edge, centre and "
                   "high edge)")
      ->type_name("MHZ")
      ->allow_extra_args(false);
  AddText(*temp, "--elevation", t.Elevation,
          "the beam's elevation above the horizon, 0 to 90 degrees (default 0)")
      ->type_name("DEG");
  AddText(*temp, "--sky", t.Sky,
          "the sky's brightness: a temperature in K for a uniform sky, or a file of lines "
          "\"ELEVATION KELVIN\" (elevations ascending, 0 to 90, linear between) (default: the "
          "cold sky, 2.7 + 32 lambda^2.55 K with lambda in metres)")
      ->type_name("K|FILE");
  AddText(*temp, "--ground-temp", t.GroundTemp,
          "the ground's temperature below the horizon, K (default 290)")
      ->type_name("K");
  AddGround(*temp, t, true);
  AddFormat(*temp, t);
  AddModel(*temp, t);
  AddConductivity(*temp, t);
  return temp;
}

// The commands of sorvatik, each with the request it makes; `serve` is
// listed for the help only: `sorvatik serve ...` is taken before this
// parser, by the server's own.
struct SorvatikCommands {
  std::vector<std::pair<CLI::App*, CliCommand>> Run;
  CLI::App* Serve = nullptr;
};

SorvatikCommands AddSorvatikCommands(CLI::App& app, Typed& t) {
  SorvatikCommands c;
  c.Run = {{AddAnalyzeCommand(app, t), CliCommand::Analyze},
           {AddSweepCommand(app, t), CliCommand::Sweep},
           {AddPatternCommand(app, t), CliCommand::Pattern},
           {AddHeightsCommand(app, t), CliCommand::Heights},
           {AddNecCommand(app, t), CliCommand::Nec},
           {AddImportCommand(app, t), CliCommand::Import},
           {AddExportCommand(app, t), CliCommand::Export},
           {AddBuildCommand(app, t), CliCommand::Build},
           {AddToleranceCommand(app, t), CliCommand::Tolerance},
           {AddTemperatureCommand(app, t), CliCommand::Temperature},
           {AddStackCommand(app, t), CliCommand::Stack}};
  // Every command answers --version, and its help ends with the statuses;
  // those with a figure table explain F/R first.
  for (const auto& [cmd, command] : c.Run) {
    cmd->set_version_flag("--version", kSorvatikVersion, "the program's version");
    const bool figures = command == CliCommand::Analyze || command == CliCommand::Sweep ||
                         command == CliCommand::Pattern;
    cmd->footer(figures ? std::string(kFrontRearHelp) + "\n\n" + kSidelobeHelp + "\n\n" +
                              ExitStatusHelp()
                        : ExitStatusHelp());
  }
  c.Serve = app.add_subcommand(
      "serve", "the design in a page in the browser, to edit and watch (sorvatik serve --help)");
  c.Serve->allow_extras();
  return c;
}

CliParse DoneWith(std::string text) {
  CliParse result;
  result.What = CliParse::Outcome::Done;
  result.Text = std::move(text);
  return result;
}

// The help asked for: the program's, or a command's with a usage line that
// names the program too.
CliParse HelpOf(const CLI::App& app) {
  if (app.get_subcommands().empty()) return DoneWith(app.help());
  const CLI::App* asked = app.get_subcommands().front();
  std::string text = asked->help();
  const std::string bare = "Usage: " + asked->get_name();
  if (text.find(bare) != std::string::npos) {
    text.replace(text.find(bare), bare.size(), "Usage: sorvatik " + asked->get_name());
  }
  return DoneWith(std::move(text));
}

// The parser's error, named after the command being parsed when there is one.
CliParse ParseFailure(const std::vector<std::string>& args, const CLI::ParseError& e) {
  std::string program = "sorvatik";
  const auto named = std::find_if(args.begin(), args.end(), IsCommandName);
  if (named != args.end()) program += " " + *named;
  return Usage(program, OneLineMessage(e.what()));
}

// After a parse: the command given, or the usage error of what was left
// over or missing.
CliParse Parsed(const CLI::App& app, const SorvatikCommands& commands, const Typed& t) {
  const std::vector<std::string> extra = app.remaining(true);
  if (app.get_subcommands().empty()) {
    if (!extra.empty() && extra.front().starts_with("-")) {
      return Usage("sorvatik", "unknown option " + extra.front());
    }
    return Usage(
        "sorvatik",
        "a command is required: analyze, sweep, pattern, heights, nec, import, export, build, "
        "tolerance or serve");
  }
  const CLI::App* cmd = app.get_subcommands().front();
  if (cmd == commands.Serve) {
    return Usage("sorvatik", "serve comes first: sorvatik serve DESIGN.yag");
  }
  if (!extra.empty()) {
    const std::string what =
        extra.front().starts_with("-") ? "unknown option " : "unexpected argument ";
    return Usage("sorvatik " + cmd->get_name(), what + extra.front());
  }
  CliCommand command = CliCommand::Pattern;
  for (const auto& [candidate, c] : commands.Run) {
    if (candidate == cmd) command = c;
  }
  const bool exchange = command == CliCommand::Import || command == CliCommand::Export ||
                        command == CliCommand::Build;
  CliParse result;
  try {
    result.Request = exchange ? ConvertExchange(command, t, *cmd) : Convert(command, t, *cmd);
  } catch (const BadValue& e) {
    return Usage("sorvatik " + cmd->get_name(), e.what());
  }
  result.What = CliParse::Outcome::Run;
  return result;
}

}  // namespace

CliParse ParseSorvatikArgs(const std::vector<std::string>& args) {
  // The dialog's --model, taken where no command is named (its value is no
  // command's name, `--model nec`): the rest parsed as it would be without it.
  bool command = false;
  for (std::size_t i = 0; i < args.size() && !command; ++i) {
    if (args[i] == "--model")
      ++i;
    else
      command = IsCommandName(args[i]);
  }
  if (!command) {
    const DialogArgs dialog = TakeDialogModel(args);
    if (dialog.Refused) return Usage("sorvatik", *dialog.Refused);
    if (dialog.Given) {
      CliParse result = ParseSorvatikArgs(dialog.Rest);
      result.DialogModel = dialog.Model;
      return result;
    }
  }
  CliParse result;
  if (args.empty()) return result;
  if (args.size() == 1 && !args[0].empty() && args[0][0] != '-' && !IsCommandName(args[0])) {
    result.What = CliParse::Outcome::InteractiveDesign;
    result.Request.DesignPath = args[0];
    return result;
  }

  CLI::App app(
      "Yagi-Uda beams of tapered tubing in free space or over ground: gain, F/B, feed "
      "impedance and patterns. Without arguments, the interactive analyzer; with a design file "
      "alone, the interactive analyzer with that design loaded; `--model full` before or after "
      "it, the interactive analyzer on the full-wave model.",
      "sorvatik");
  app.set_version_flag("--version", kSorvatikVersion, "the program's version");
  // Arguments nobody takes are reported here, one at a time, in our words.
  app.require_subcommand(0, 1);
  app.allow_extras();
  app.footer(ModelTableHelp() + "\n\n" + ExitStatusHelp());
  Typed t;
  const SorvatikCommands commands = AddSorvatikCommands(app, t);

  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    return HelpOf(app);
  } catch (const CLI::CallForAllHelp&) {
    return DoneWith(app.help("", CLI::AppFormatMode::All));
  } catch (const CLI::CallForVersion&) {
    return DoneWith(std::string(kSorvatikVersion) + "\n");
  } catch (const CLI::ParseError& e) {
    return ParseFailure(args, e);
  }
  return Parsed(app, commands, t);
}

CliParse ParseZandrilArgs(const std::vector<std::string>& args) {
  // The dialog's --model: the rest parsed as it would be without it.
  const DialogArgs dialog = TakeDialogModel(args);
  if (dialog.Refused) return Usage("zandril", *dialog.Refused);
  if (dialog.Given) {
    CliParse result = ParseZandrilArgs(dialog.Rest);
    result.DialogModel = dialog.Model;
    return result;
  }
  CliParse result;
  if (args.empty()) return result;
  CLI::App app(
      "The Yagi optimizer: varies one element's outermost tube or one spacing in nine "
      "steps and tabulates gain and F/B over the band. Interactive; a design file "
      "given here answers its first question; with `--model full` its trials are computed on "
      "the full-wave model. `zandril tune DESIGN.yag -o TUNED.yag` tunes "
      "a design automatically (zandril tune --help).",
      "zandril");
  app.set_version_flag("--version", kZandrilVersion, "the program's version");
  app.footer(ModelTableHelp() + "\n\n" + ExitStatusHelp());
  app.allow_extras();
  std::string design;
  app.add_option("design", design, "the yagi data file to load")->type_name("DESIGN.yag");
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    result.What = CliParse::Outcome::Done;
    result.Text = app.help();
    return result;
  } catch (const CLI::CallForVersion&) {
    result.What = CliParse::Outcome::Done;
    result.Text = std::string(kZandrilVersion) + "\n";
    return result;
  } catch (const CLI::ParseError& e) {
    return Usage("zandril", OneLineMessage(e.what()));
  }
  const std::vector<std::string> extra = app.remaining();
  if (!extra.empty()) {
    const std::string what =
        extra.front().starts_with("-") ? "unknown option " : "unexpected argument ";
    return Usage("zandril", what + extra.front());
  }
  result.What = CliParse::Outcome::InteractiveDesign;
  result.Request.DesignPath = design;
  return result;
}

}  // namespace yagi
