// zandril tune: the command line of automatic tuning. Loads a design as the
// optimizer loads one, tunes it on the analyzer's model (tuner.h), writes the
// before/after report on standard output and the tuned design through the
// optimizer's safe save (a temporary file renamed into place), never over an
// existing file unless --force is given.
//
// Exit status: 0 tuned with every constraint met; 1 tuned, the file written,
// but a constraint missed (the report says which and by how much); 2 a usage
// error, an existing -o without --force included; 3 the design file cannot be
// read or the tuned file cannot be written; 4 the model refuses the design.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tuning/tune_problem.h"

namespace yagi {

struct TuneProgress;

inline constexpr int kTuneExitMissed = 1;
inline constexpr int kTuneExitUsage = 2;
inline constexpr int kTuneExitFile = 3;
inline constexpr int kTuneExitRefused = 4;

enum class TuneFormat { Text, Json };

struct TuneRequest {
  std::string DesignPath;
  std::string OutPath;
  std::optional<float> BandLowMhz;  // both or neither; neither: the file's band
  std::optional<float> BandHighMhz;
  int Points = 3;
  TuneVary Vary = TuneVary::Tips;
  std::vector<int> Elements;  // empty: every element
  float MinFrontBack = 20.0F;
  std::optional<float> MaxSwr;
  float Z0Ohm = 50.0F;
  std::optional<TuneGammaRod> Gamma;
  bool KeepBoom = false;
  int MaxEvals = 2000;
  unsigned Seed = 1;
  int Jobs = 0;  // 0: one per core
  TuneFormat Format = TuneFormat::Text;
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

// Runs one request; the report to `out`, a progress line to `err` when it is
// a terminal, an error as one line on `err` after everything on `out`.
// `progress`, when given, is the run's progress counters, for a caller that
// shows them in its own way.
int RunTune(const TuneRequest& request, std::ostream& out, std::ostream& err, bool errIsTerminal,
            TuneProgress* progress = nullptr);

// The whole command from its arguments.
int TuneMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             bool errIsTerminal);

}  // namespace yagi
