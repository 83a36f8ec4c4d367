// The options of tolerance: the spread of each kind of cut (+-LEN, a bare
// number inches), the draw, the built antennas drawn and their seed, the
// targets; the frequencies, model, line, format, picture and jobs are the
// ones analyze and sweep take (cli_parse.cpp converts them).
#include <limits>
#include <string>

#include "cli/cli_parse_parts.h"
#include "numbers/option_values.h"
#include "options/tolerance_options.h"
#include "study/tolerance.h"

namespace yagi::cli_parse {

// Overwrites just the settings that were given; the rest keep CliRequest's defaults, such as 1.0 /
// 25.4 inches, which is 1 mm, for lengths and spacings. The picture's path must already be in `r`,
// because the check on --plot reads it.
void ConvertTolerance(const Typed& t, const CLI::App& cmd, CliRequest& r) {
  if (Given(cmd, "--length")) r.Spread.LengthInches = ParseToleranceOption("--length", t.TolLength);
  if (Given(cmd, "--spacing"))
    r.Spread.SpacingInches = ParseToleranceOption("--spacing", t.TolSpacing);
  if (Given(cmd, "--diameter")) {
    r.Spread.DiameterInches = ParseToleranceOption("--diameter", t.TolDiameter);
  }
  if (Given(cmd, "--draw")) {
    if (t.Draw == "uniform") {
      r.Spread.Draw = ToleranceDraw::Uniform;
    } else if (t.Draw == "normal") {
      r.Spread.Draw = ToleranceDraw::Normal;
    } else {
      throw BadOptionValue("--draw: " + Quoted(t.Draw) + " is not uniform or normal");
    }
  }
  if (Given(cmd, "--samples")) {
    // The upper bound of 1000000 fits an int, so the cast loses nothing. 0 is allowed and means
    // that no antennas are drawn.
    r.Samples = static_cast<int>(ParseOptionWhole("--samples", t.Samples, 0, 1000000));
  }
  if (Given(cmd, "--seed")) {
    // Parsed as a signed whole number, so the largest seed is 9223372036854775807, half the range
    // of the unsigned field. The lower bound of 0 keeps a negative seed from wrapping to a huge
    // one.
    r.Seed = static_cast<std::uint64_t>(
        ParseOptionWhole("--seed", t.Seed, 0, std::numeric_limits<long long>::max()));
  }
  // Looks at the converted count and not at whether --samples was typed: --plot alone passes with
  // the default 1000, while `--plot a.png --samples 0` is refused. It therefore has to stand after
  // the conversion of --samples.
  if (!r.PlotPath.empty() && r.Samples == 0) {
    throw BadOptionValue("--plot: the picture is of built antennas: --samples must be above 0");
  }
  // A target that is not given stays empty, which differs from a target of 0. The F/B is in dB and
  // is not held to a sign here, while the SWR goes through the parser for positive values.
  if (Given(cmd, "--min-fb")) r.MinFrontBack = ParseOptionNumber("--min-fb", t.MinFb);
  if (Given(cmd, "--max-swr")) {
    r.MaxSwr = ParsePositiveOption("--max-swr", t.MaxSwr, "the SWR must be");
  }
}

// The defaults named in these help texts are set in CliRequest, not here. Changing one means
// changing both places, or the help will tell the user something else than what runs.
CLI::App* AddToleranceCommand(CLI::App& app, Typed& t) {
  CLI::App* cmd = app.add_subcommand(
      "tolerance",
      "how exact the cuts must be: each length's and spacing's effect per mm, and the "
      "figures of built antennas whose cuts fall within the tolerances");
  cmd->allow_extras();
  AddDesign(*cmd, t);
  // Without extra arguments, the word after a frequency is free to be the design; several
  // frequencies are given by repeating -f.
  cmd->add_option("-f,--freq", t.Freqs,
                  "frequency, MHz; repeat for several (default: the band's edges and centre)")
      ->type_name("MHZ")
      ->allow_extra_args(false);
  AddText(*cmd, "--length", t.TolLength,
          "each element's tip-to-tip length within +-LEN (default +-1mm); a bare number inches")
      ->type_name("+-LEN");
  AddText(*cmd, "--spacing", t.TolSpacing, "each spacing within +-LEN (default +-1mm)")
      ->type_name("+-LEN");
  AddText(*cmd, "--diameter", t.TolDiameter, "each tube's diameter within +-LEN (default 0)")
      ->type_name("+-LEN");
  // By this description, a tolerance of +-1mm with `normal` means a standard deviation of 0.5 mm
  // and no cut further off than 1 mm.
  AddText(*cmd, "--draw", t.Draw,
          "uniform (default: any cut within the tolerance equally likely) or normal (the "
          "tolerance two standard deviations, cut off at it)")
      ->type_name("DRAW");
  AddText(*cmd, "--samples", t.Samples, "built antennas drawn (default 1000; 0: none)")
      ->type_name("N");
  AddText(*cmd, "--seed", t.Seed, "the draws' seed (default 1): the same seed, the same antennas")
      ->type_name("S");
  AddText(*cmd, "--min-fb", t.MinFb, "target: F/B at least this at every point, dB")
      ->type_name("DB");
  AddText(*cmd, "--max-swr", t.MaxSwr, "target: SWR at most this at every point")->type_name("X");
  AddText(*cmd, "--z0", t.Z0, "feed line impedance for the SWR, ohms (default 50)")
      ->type_name("OHMS");
  AddText(*cmd, "--format", t.Format, "text (default), csv or json")->type_name("FORMAT");
  AddText(*cmd, "--model", t.Model, "full (default) or classic")->type_name("MODEL");
  AddText(*cmd, "--segments", t.Segments,
          "full-wave model: segments per half wavelength on every tube (default: chosen for "
          "convergence)")
      ->type_name("N");
  AddText(*cmd, "--height", t.Height,
          "full-wave model: the beam horizontal at this boom height over the ground "
          "(default: free space); with a unit (12m, 40ft, 0.75wl), a bare number inches")
      ->type_name("HEIGHT");
  AddText(*cmd, "--ground", t.Ground,
          "with --height: the ground by name (as analyze --help lists them) or EPS,SIGMA; "
          "default average")
      ->type_name("GROUND");
  // Concerns the output alone. ConvertTolerance does not hand the unit to the length parsers, so
  // with `--units mm --length 1` the 1 is still a bare number and read as inches.
  AddUnits(*cmd, t, "the unit of the tolerances shown: in (default), mm, cm or m");
  // The link to --samples is checked in ConvertTolerance and not with needs(), because the picture
  // is fine with the default count when --samples is not typed.
  AddText(*cmd, "--plot", t.Plot,
          "also draw the figures across the band with the 5-95 % band of the built antennas "
          "shaded; PNG or SVG by the extension")
      ->type_name("FILE.png|FILE.svg");
  AddText(*cmd, "--jobs", t.Jobs, "analyses computed at once (default: one per core)")
      ->type_name("N");
  return cmd;
}

}  // namespace yagi::cli_parse
