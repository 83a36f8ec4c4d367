// zandril tune: the command line of automatic tuning, a face on the study
// layer. Loads a design, tunes it (study/tune_study.h) on the model asked
// for, writes the before/after report on standard output and the tuned
// design as the optimizer saves one (or in the format -o's name says, a CSV
// table written over the design's own, in its unit), never over an existing file unless
// --force is given. Exit statuses as reports/exit_status.h tables them, with
// kExitTuneMissed for a run that met its goal but for a constraint.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "autotune/tune_problem.h"
#include "autotune/tuner.h"
#include "exchange/length_units.h"
#include "options/match_options.h"
#include "reports/report_text.h"
#include "results/gamma_feed.h"
#include "study/beam_site.h"
#include "study/model_choice.h"

namespace yagi {

struct TuneRequest {
  std::string DesignPath;
  std::string OutPath;
  ModelChoice Model;
  // Over ground: the boom's height (metres once the design's band centre is
  // known) and the ground; the gain tuned is the gain at the take-off angle
  // and the F/B the one at its elevation.
  std::optional<HeightText> Height;
  GroundPlane Ground = DefaultGround();
  std::optional<float> BandLowMhz;  // both or neither; neither: the file's band
  std::optional<float> BandHighMhz;
  int Points = 3;
  TuneVary Vary = TuneVary::Tips;
  std::vector<int> Elements;  // empty: every element
  float MinFrontBack = 20.0F;
  std::optional<float> MaxSwr;
  bool CapSwr = true;  // false: --max-swr none
  float Z0Ohm = 50.0F;
  std::optional<GammaRod> Gamma;
  // --match: another network (gamma:... becomes Gamma, its report --gamma's).
  std::optional<MatchChoice> Match;
  bool KeepBoom = false;
  int MaxEvals = 2000;
  unsigned Seed = 1;
  int Jobs = 0;  // 0: one per core
  ReportFormat Format = ReportFormat::Text;
  LengthUnit Units = LengthUnit::Inches;  // of the report's dimensions
  // The report's element lengths tip to tip (the whole element) rather
  // than as the outer tube varied.
  bool TipToTip = false;
  bool Force = false;
};

struct TuneParse {
  enum class Outcome { Run, Done, Usage };
  Outcome What = Outcome::Run;
  TuneRequest Request;
  std::string Text;  // Done: the help for standard output; Usage: the error line
};

// `args` are the arguments after "tune".
TuneParse ParseTuneArgs(const std::vector<std::string>& args);

// The settings of a run of `request` on a design whose band is lowMhz to
// highMhz (the file's, unless the request names one).
TuneSettings SettingsOf(const TuneRequest& request, float lowMhz, float highMhz);

// Runs one request; the report to `out`, a progress line to `err` when it is
// a terminal, an error as one line on `err` after everything on `out`.
// `progress`, when given, is the run's progress counters, for a caller that
// shows them in its own way.
int RunTune(const TuneRequest& request, std::ostream& out, std::ostream& err, bool errIsTerminal,
            TuneProgress* progress = nullptr);

// The whole command from its arguments, on the process's standard output,
// every write and the close checked.
int TuneMain(const std::vector<std::string>& args, std::ostream& err, bool errIsTerminal);

}  // namespace yagi
