// The options of stack: the layout, the spacing in height and a spacing
// study's range; the frequency, model and format are converted as
// analyze's (cli_parse.cpp).
#include <string>

#include "cli/cli_parse_parts.h"
#include "numbers/option_values.h"
#include "options/length_options.h"

namespace yagi::cli_parse {

// Reads r.Model and r.FreqsMhz, so the options shared with analyze must already be converted into
// `r`; otherwise the first two checks would look at defaults.
void ConvertStack(const Typed& t, const CLI::App& cmd, CliRequest& r) {
  if (r.Model.Kind != ModelKind::Full) {
    throw BadOptionValue("--model: a stack is solved by the full-wave model alone");
  }
  // Several frequencies are accepted for a fixed spacing; it is the combination with --from that
  // is refused.
  if (r.FreqsMhz.size() > 1 && Given(cmd, "--from")) {
    throw BadOptionValue("-f: a spacing study is made at one frequency");
  }
  // Without --layout the request keeps its default of two beams. The side-by-side layouts have a
  // branch of their own so that the message can tell a known layout from a mistyped one.
  if (Given(cmd, "--layout")) {
    if (t.Layout == "2v") {
      r.StackBeams = 2;
    } else if (t.Layout == "1") {
      r.StackBeams = 1;
    } else if (t.Layout == "2h" || t.Layout == "2x2") {
      throw BadOptionValue("--layout: " + t.Layout +
                           " (beams side by side) is not solved yet; 2v or 1");
    } else {
      throw BadOptionValue("--layout: " + Quoted(t.Layout) + " is not 2v or 1");
    }
  }
  // Refuses 0 as well as negative lengths, and a NaN too, because the comparison is negated.
  const auto positive = [](const char* option, const std::string& text) {
    const double inches = ParseLengthOption(option, text);
    if (!(inches > 0.0)) throw BadOptionValue(std::string(option) + ": the length must be above 0");
    return inches;
  };
  if (Given(cmd, "--spacing-v")) r.StackSpacingInches = positive("--spacing-v", t.SpacingV);
  const bool study = Given(cmd, "--from");
  // Testing --from alone is enough: AddStackCommand ties --from, --to and --step together, so
  // CLI11 lets them through as a set or not at all.
  if (study) {
    r.StackFromInches = positive("--from", t.StackFrom);
    r.StackToInches = positive("--to", t.StackTo);
    // A single beam needs no spacing, so `--layout 1` passes alone and StackSpacingInches stays 0.
    r.StackStepInches = positive("--step", t.StackStep);
  } else if (!Given(cmd, "--spacing-v") && r.StackBeams > 1) {
    throw BadOptionValue("--spacing-v: the beams' spacing is needed (or a study --from --to)");
  }
  if (study && r.StackBeams < 2) throw BadOptionValue("--from: a stack of one beam has no spacing");
}

CLI::App* AddStackCommand(CLI::App& app, Typed& t) {
  CLI::App* cmd = app.add_subcommand(
      "stack",
      "identical beams one above the other solved as one structure: the stack's gain, F/B, "
      "F/Sh, F/Sv, each beam's feed impedance and the stacking gain, the pattern "
      "multiplication's gain beside it; or a spacing study for the spacing of highest gain");
  cmd->allow_extras();
  AddDesign(*cmd, t);
  // One value for each -f, so in `-f 14.1 DESIGN` the design is not swallowed as a second
  // frequency.
  cmd->add_option("-f,--freq", t.Freqs,
                  "frequency, MHz; repeat for several (default: the band centre)")
      ->type_name("MHZ")
      ->allow_extra_args(false);
  AddText(*cmd, "--layout", t.Layout,
          "2v (default: two beams one above the other) or 1 (the beam alone, for comparison)")
      ->type_name("LAYOUT");
  CLI::Option* spacing =
      AddText(*cmd, "--spacing-v", t.SpacingV,
              "the spacing of the booms in height; a bare number inches, or with a unit (2.1m)")
          ->type_name("LEN");
  // A study and a fixed spacing rule each other out, so ConvertStack does not have to choose
  // between them.
  CLI::Option* from =
      AddText(*cmd, "--from", t.StackFrom, "a spacing study: the smallest spacing (LEN)")
          ->type_name("LEN")
          ->excludes(spacing);
  CLI::Option* to = AddText(*cmd, "--to", t.StackTo, "the largest spacing")->type_name("LEN");
  // Goes to StackStep and not to Step, which holds the --step of other commands.
  CLI::Option* step = AddText(*cmd, "--step", t.StackStep, "the spacing's step")->type_name("LEN");
  // needs() returns the option it was called on, so this chain makes --from need both --to and
  // --step. The two lines after it close the circle.
  from->needs(to)->needs(step);
  to->needs(from);
  step->needs(from);
  AddText(*cmd, "--format", t.Format, "text (default), csv or json")->type_name("FORMAT");
  // Offered although there is no choice, so that `--model full` is accepted; ConvertStack refuses
  // another model with its own message.
  AddText(*cmd, "--model", t.Model, "full (the default and the only one a stack has)")
      ->type_name("MODEL");
  AddText(*cmd, "--segments", t.Segments,
          "full-wave model: segments per half wavelength on every tube (default: chosen for "
          "convergence)")
      ->type_name("N");
  return cmd;
}

}  // namespace yagi::cli_parse
