#include "cli/cli_main.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "analyzer/analyzer.h"
#include "cli/answered_input.h"
#include "cli/cli_figures.h"
#include "cli/cli_nec.h"
#include "cli/cli_output.h"
#include "cli/cli_parse.h"
#include "cli/cli_plots.h"
#include "cli/progress_bar.h"
#include "design/temporary_names.h"
#include "optimizer/optimizer_dialog.h"
#include "serve/serve_main.h"
#include "tuning/tune_command.h"

namespace yagi {

namespace {

constexpr int kExitOutput = 1;  // a picture or the table could not be written

int Fail(std::ostream& out, std::ostream& err, const std::string& command, int status,
         const std::string& message) {
  out.flush();
  err << "sorvatik " << command << ": " << message << '\n' << std::flush;
  return status;
}

const char* CommandName(CliCommand c) {
  switch (c) {
    case CliCommand::Analyze:
      return "analyze";
    case CliCommand::Sweep:
      return "sweep";
    case CliCommand::Pattern:
      return "pattern";
    case CliCommand::Nec:
      return "nec";
  }
  return "";
}

// The points up to the first refusal, and that refusal.
struct Table {
  std::vector<PointFigures> Points;
  std::optional<CliRefusal> Refused;
};

Table TableOf(const std::vector<PointOutcome>& outcomes) {
  Table t;
  for (const PointOutcome& o : outcomes) {
    if (o.Refused) {
      t.Refused = CliRefusal{o.Figures.FreqMhz, RefusalText(*o.Refused)};
      break;
    }
    t.Points.push_back(o.Figures);
  }
  return t;
}

// A typed value as a person would write it again (0.05, 14.35, 1e-06).
std::string Shortest(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

std::vector<std::string> Args(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace

int RunCliRequest(const CliRequest& request, std::ostream& out, std::ostream& err,
                  bool errIsTerminal) {
  if (request.Command == CliCommand::Nec) return RunNecRequest(request, out, err);
  const std::string command = CommandName(request.Command);
  std::variant<YagiDesign, std::string> loaded = LoadDesign(request.DesignPath);
  if (auto* why = std::get_if<std::string>(&loaded)) {
    return Fail(out, err, command, kExitDesignFile, *why);
  }
  const YagiDesign& d = std::get<YagiDesign>(loaded);
  const float centre = BandCentreMhz(d);

  CliTableHead head;
  head.FileName = request.DesignPath;
  head.Label = TrimmedLabel(d.Label);
  head.BandLowMhz = d.FreqLow;
  head.BandHighMhz = d.FreqHigh;
  head.Z0Ohm = request.Z0Ohm;

  if (request.Command == CliCommand::Pattern) {
    const float f = request.FreqsMhz.empty() ? centre : request.FreqsMhz.front();
    RadiationTables r;
    if (auto refusal = AnalyseOne(d, f, r)) {
      return Fail(out, err, command, kExitRefused, RefusalAt(f, *refusal));
    }
    const PointFigures figures = FiguresOf(f, r, request.Z0Ohm, nullptr);
    WritePattern(out, request.Format, head, figures, r);
    out.flush();
    if (!request.PlotPath.empty()) {
      const std::string why = PlotPattern(head, figures, r, request.View, request.PlotPath);
      if (!why.empty()) return Fail(out, err, command, kExitOutput, why);
    }
    return 0;
  }

  std::vector<float> freqs;
  if (request.Command == CliCommand::Analyze) {
    freqs = request.FreqsMhz;
    if (freqs.empty()) freqs.push_back(centre);
  } else {
    const float from = request.FromMhz.value_or(d.FreqLow);
    const float to = request.ToMhz.value_or(d.FreqHigh);
    freqs = SweepFrequencies(from, to, request.StepMhz, request.Points);
    if (freqs.empty()) {
      const bool away = (to - from) / *request.StepMhz < 0.0F;
      return Fail(out, err, command, kExitUsage,
                  "--step " + Shortest(*request.StepMhz) +
                      (away ? " leads away from --to " + Shortest(to)
                            : " makes more than " + std::to_string(kMaxSweepPoints) + " points") +
                      "; try --help");
    }
  }

  std::optional<CliGamma> gamma;
  if (request.Gamma) {
    // Designed as the gamma choice designs it: at the band centre, or at the
    // first frequency asked for.
    const float at = request.Command == CliCommand::Analyze ? freqs.front() : centre;
    auto designed = DesignCliGamma(d, at, request.Z0Ohm, *request.Gamma);
    if (auto* why = std::get_if<std::string>(&designed)) {
      return Fail(out, err, command, kExitRefused, *why);
    }
    gamma = std::get<CliGamma>(designed);
    head.Gamma = &*gamma;
  }

  std::atomic<int> done{0};
  std::vector<PointOutcome> outcomes;
  {
    ProgressBar bar(err, errIsTerminal, static_cast<int>(freqs.size()), done);
    outcomes = AnalysePoints(d, freqs, request.Z0Ohm, head.Gamma, request.Jobs, &done);
  }
  const Table table = TableOf(outcomes);
  WritePoints(out, request.Format, command, head, table.Points, table.Refused);
  out.flush();
  if (table.Refused) {
    const PointOutcome& refused = outcomes[table.Points.size()];
    return Fail(out, err, command, kExitRefused,
                RefusalAt(refused.Figures.FreqMhz, *refused.Refused));
  }
  if (!request.PlotPath.empty()) {
    const std::string why = PlotSweep(head, table.Points, request.PlotPath);
    if (!why.empty()) return Fail(out, err, command, kExitOutput, why);
  }
  if (!out) return Fail(out, err, command, kExitOutput, "the table could not be written");
  return 0;
}

int SorvatikMain(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // The browser page has a command line of its own.
  if (argc >= 2 && std::string_view(argv[1]) == "serve") {
    return ServeMain(std::vector<std::string>(argv + 2, argv + argc));
  }
  const CliParse parse = ParseSorvatikArgs(Args(argc, argv));
  ConsoleOptions options;
  options.InputIsTerminal = ::isatty(0) == 1;
  options.OutputIsTerminal = ::isatty(1) == 1;
  if (options.OutputIsTerminal) options.TerminalFd = 1;
  options.InputFile = stdin;
  switch (parse.What) {
    case CliParse::Outcome::Interactive:
      return RunAnalyzer(std::cin, std::cout, options);
    case CliParse::Outcome::InteractiveDesign: {
      std::variant<YagiDesign, std::string> loaded = LoadDesign(parse.Request.DesignPath);
      if (auto* why = std::get_if<std::string>(&loaded)) {
        std::cerr << "sorvatik: " << *why << '\n';
        return kExitDesignFile;
      }
      const auto start = std::make_unique<StartDesign>();
      start->Design = std::get<YagiDesign>(loaded);
      start->FileName = parse.Request.DesignPath;
      return RunAnalyzerWithDesign(std::cin, std::cout, options, start.get());
    }
    case CliParse::Outcome::Done:
      std::cout << parse.Text << std::flush;
      return 0;
    case CliParse::Outcome::Usage:
      std::cerr << parse.Text << '\n';
      return kExitUsage;
    case CliParse::Outcome::Run:
      break;
  }
  InstallTemporaryNameCleanup();
  return RunCliRequest(parse.Request, std::cout, std::cerr, ::isatty(2) == 1);
}

int ZandrilMain(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args = Args(argc, argv);
  if (!args.empty() && args.front() == "tune") {
    InstallTemporaryNameCleanup();
    return TuneMain({args.begin() + 1, args.end()}, std::cout, std::cerr, ::isatty(2) == 1);
  }
  const CliParse parse = ParseZandrilArgs(args);
  ConsoleOptions options;
  options.InputIsTerminal = ::isatty(0) == 1;
  options.OutputIsTerminal = ::isatty(1) == 1;
  options.InputFile = stdin;
  switch (parse.What) {
    case CliParse::Outcome::Done:
      std::cout << parse.Text << std::flush;
      return 0;
    case CliParse::Outcome::Usage:
      std::cerr << parse.Text << '\n';
      return kExitUsage;
    case CliParse::Outcome::InteractiveDesign: {
      // The name answers the dialog's first question, the file prompt.
      AnsweredInput answered(parse.Request.DesignPath + "\n", std::cin.rdbuf(),
                             options.InputIsTerminal ? &std::cout : nullptr);
      std::istream in(&answered);
      return RunOptimizer(in, std::cout, options);
    }
    case CliParse::Outcome::Interactive:
    case CliParse::Outcome::Run:
      break;
  }
  return RunOptimizer(std::cin, std::cout, options);
}

}  // namespace yagi
