#include "cli/cli_run.h"

#include <atomic>
#include <cstdio>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "cli/cli_exchange.h"
#include "cli/cli_failing.h"
#include "cli/cli_stack.h"
#include "cli/cli_tolerance.h"
#include "cli/cli_vhf.h"
#include "cli/progress_bar.h"
#include "design/file_channel.h"
#include "exchange/own_file_load.h"
#include "matching/gamma_network.h"
#include "nec_engine/nec_run.h"
#include "numbers/safe_text.h"
#include "plots/charts.h"
#include "plots/smith_chart.h"
#include "reports/exit_status.h"
#include "reports/nec_tables.h"
#include "reports/point_tables.h"
#include "reports/refusal_words.h"
#include "reports/touchstone.h"
#include "study/charts.h"
#include "study/figures.h"
#include "study/nec_compare.h"

namespace yagi {

namespace {

const char* CommandName(CliCommand c) {
  switch (c) {
    case CliCommand::Analyze:
      return "analyze";
    case CliCommand::Sweep:
      return "sweep";
    case CliCommand::Pattern:
      return "pattern";
    case CliCommand::Heights:
      return "heights";
    case CliCommand::Nec:
      return "nec";
    case CliCommand::Import:
      return "import";
    case CliCommand::Export:
      return "export";
    case CliCommand::Build:
      return "build";
    case CliCommand::Tolerance:
      return "tolerance";
    case CliCommand::Temperature:
      return "temperature";
    case CliCommand::Stack:
      return "stack";
  }
  return "";
}

// A typed value as a person would write it again (0.05, 14.35, 1e-06).
std::string Shortest(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// The frequencies of a sweep, or the usage error's words.
std::variant<std::vector<float>, std::string> SweepOf(const CliRequest& r, const YagiDesign& d) {
  const float from = r.FromMhz.value_or(d.FreqLow);
  const float to = r.ToMhz.value_or(d.FreqHigh);
  std::vector<float> freqs = SweepFrequencies(from, to, r.StepMhz, r.Points);
  if (!freqs.empty()) return freqs;
  const bool away = (to - from) / *r.StepMhz < 0.0F;
  return "--step " + Shortest(*r.StepMhz) +
         (away ? " leads away from --to " + Shortest(to)
               : " makes more than " + std::to_string(kMaxSweepPoints) + " points") +
         "; try --help";
}

ModelChoice ModelOver(const CliRequest& r, const YagiDesign& d) {
  return ModelAtSite(r.Model, BeamSite{r.Height, r.Ground}, d);
}

int RunHeights(const CliRequest& request, const YagiDesign& d, std::ostream& out,
               const Failing& fail) {
  const float centre = BandCentreMhz(d);
  HeightsRequest h;
  h.Model = request.Model;
  h.Model.Ground = request.Ground;
  h.FreqMhz = request.FreqsMhz.empty() ? centre : request.FreqsMhz.front();
  h.Z0Ohm = request.Z0Ohm;
  h.Jobs = request.Jobs;
  const double from = HeightMetres(*request.HeightFrom, d);
  const double to = HeightMetres(*request.HeightTo, d);
  std::optional<double> step;
  if (request.HeightStep) step = HeightMetres(*request.HeightStep, d);
  h.HeightsM = HeightSteps(from, to, step);
  if (h.HeightsM.empty()) {
    return fail(kExitUsage, "--step leads away from --to or makes more than " +
                                std::to_string(kMaxHeightPoints) + " heights; try --help");
  }
  const HeightsTable table = HeightsTableOf(AnalyseHeights(d, h), h.FreqMhz);
  ModelChoice shown = h.Model;
  shown.Ground->HeightM = std::numeric_limits<double>::quiet_NaN();  // heights in the table
  TableHead head = HeadOf(d, request.DesignPath, request.Z0Ohm, shown);
  WriteHeights(out, request.Format, head, table);
  if (table.Refused) {
    return fail(kExitRefused, "at " + std::to_string(table.RefusedAtM) +
                                  " m: " + ModelRefusalWords(*table.Refused));
  }
  if (!request.PlotPath.empty()) {
    out.flush();
    const std::string why = WriteHeightsChart(
        HeightsChartOf(d, h.Model, h.FreqMhz, h.Z0Ohm, table.Heights), request.PlotPath);
    if (!why.empty()) return fail(kExitOutput, why);
  }
  return kExitDone;
}

std::string CannotWrite(const FileFault& f) { return "cannot write " + f.Name + ": " + f.Why; }

int RunNec(const CliRequest& request, const YagiDesign& d, std::ostream& out, const Failing& fail) {
  std::vector<float> freqs;
  if (!request.FreqsMhz.empty()) {
    freqs = request.FreqsMhz;
  } else if (request.FromMhz || request.ToMhz || request.StepMhz) {
    auto sweep = SweepOf(request, d);
    if (auto* why = std::get_if<std::string>(&sweep)) return fail(kExitUsage, *why);
    freqs = std::get<std::vector<float>>(sweep);
  } else {
    freqs.push_back(BandCentreMhz(d));
  }

  if (!request.Compare) {
    const ModelChoice over = ModelOver(request, d);
    auto deck = MakeNecDeck(d, request.DesignPath, freqs, request.SegmentsPerWavelength,
                            over.Ground ? &*over.Ground : nullptr, over.ConductivitySm);
    if (auto* refusal = std::get_if<NecGeometryRefusal>(&deck)) {
      return fail(kExitRefused, NecGeometryRefusalText(*refusal));
    }
    const std::string& text = std::get<NecDeck>(deck).Text;
    if (request.OutputPath.empty()) {
      out << text;
      return kExitDone;
    }
    const Existing existing = request.Force ? Existing::Replace : Existing::Keep;
    if (auto fault = WriteResultFile(request.OutputPath, text, existing)) {
      if (fault->Errno == EEXIST) {
        return fail(kExitUsage, request.OutputPath + " exists; --force replaces it");
      }
      return fail(kExitOutput, CannotWrite(*fault));
    }
    return kExitDone;
  }

  NecCompareRequest compare;
  compare.Model = ModelOver(request, d);
  compare.FreqsMhz = freqs;
  compare.SegmentsPerWavelength = request.SegmentsPerWavelength;
  compare.Z0Ohm = request.Z0Ohm;
  compare.Jobs = request.Jobs;
  compare.SourceName = request.DesignPath;
  auto compared = CompareWithNec(d, compare, RunNecEngine);
  if (auto* failure = std::get_if<NecCompareFailure>(&compared)) {
    const int status =
        failure->What == NecCompareFailure::Kind::NoDeck ? kExitRefused : kExitNecEngine;
    return fail(status, NecCompareFailureText(*failure));
  }
  const NecComparison& c = std::get<NecComparison>(compared);
  TableHead head = HeadOf(d, request.DesignPath, request.Z0Ohm, compare.Model);
  head.Unit = ShownUnit(request);
  WriteComparison(out, request.Format, head, c);
  if (c.Refused) return fail(kExitRefused, ModelRefusalAt(c.RefusedAtMhz, *c.Refused));
  return kExitDone;
}

}  // namespace

int RunCliRequest(const CliRequest& typed, std::ostream& out, std::ostream& err,
                  bool errIsTerminal) {
  const char* command = CommandName(typed.Command);
  if (typed.Command == CliCommand::Import || typed.Command == CliCommand::Export ||
      typed.Command == CliCommand::Build) {
    return RunExchangeRequest(typed, out, err);
  }
  const Failing fail(out, err, command);
  // A CSV table, a NEC-2 deck or an MMANA-GAL file is analysed as its
  // own file holds it, not rounded to the data file's thousandths.
  std::variant<OwnDesign, std::string> loaded = LoadOwnDesign(typed.DesignPath);
  if (auto* why = std::get_if<std::string>(&loaded)) return fail(kExitDesignFile, *why);
  const YagiDesign& d = std::get<OwnDesign>(loaded).Design;
  if (typed.Command == CliCommand::Heights) return RunHeights(typed, d, out, fail);
  if (typed.Command == CliCommand::Nec) return RunNec(typed, d, out, fail);
  if (typed.Command == CliCommand::Tolerance) {
    return RunToleranceRequest(typed, d, out, err, errIsTerminal, fail);
  }
  if (typed.Command == CliCommand::Temperature) return RunTemperature(typed, d, out, fail);
  if (typed.Command == CliCommand::Stack) return RunStack(typed, d, out, fail);
  CliRequest request = typed;
  request.Model = ModelOver(typed, d);
  const float centre = BandCentreMhz(d);
  TableHead head = HeadOf(d, request.DesignPath, request.Z0Ohm, request.Model);
  head.Unit = ShownUnit(request);

  if (request.Command == CliCommand::Pattern) {
    const float f = request.FreqsMhz.empty() ? centre : request.FreqsMhz.front();
    if (request.Sphere) return RunSphere(request, d, f, head, out, err, fail);
    auto pattern = AnalysePattern(d, f, request.Z0Ohm, request.Model);
    if (auto* refusal = std::get_if<Refusal>(&pattern)) {
      return fail(kExitRefused, ModelRefusalAt(f, *refusal));
    }
    const PatternResult& p = std::get<PatternResult>(pattern);
    WritePattern(out, request.Format, head, p.Figures, p.Tables);
    if (!request.PlotPath.empty()) {
      out.flush();
      std::string why;
      if (p.Tables.OverGround) {
        GroundPatternChart chart = GroundPatternChartOf(d, request.Model, p.Figures, p.Tables);
        chart.FloorDb = request.FloorDb;
        why = WriteGroundPatternChart(chart, request.PlotPath);
      } else {
        PatternChart chart = PatternChartOf(d, request.Model, p.Figures, p.Tables);
        chart.FloorDb = request.FloorDb;
        why = WritePatternChart(chart, request.View, request.PlotPath);
      }
      if (!why.empty()) return fail(kExitOutput, why);
    }
    return kExitDone;
  }

  FiguresRequest figures;
  figures.Model = request.Model;
  figures.Z0Ohm = request.Z0Ohm;
  figures.Jobs = request.Jobs;
  if (request.Command == CliCommand::Analyze) {
    figures.FreqsMhz = request.FreqsMhz;
    if (figures.FreqsMhz.empty()) figures.FreqsMhz.push_back(centre);
  } else {
    auto sweep = SweepOf(request, d);
    if (auto* why = std::get_if<std::string>(&sweep)) return fail(kExitUsage, *why);
    figures.FreqsMhz = std::get<std::vector<float>>(sweep);
  }

  if (request.Gamma || request.Match) {
    // Designed as the gamma choice designs it: at the band centre, or at the
    // first frequency asked for; on the element the file feeds. Every
    // network is designed there.
    const float at = request.Command == CliCommand::Analyze ? figures.FreqsMhz.front() : centre;
    const std::unique_ptr<MatchDesigner> designer =
        request.Gamma ? std::make_unique<GammaDesigner>(*request.Gamma)
                      : DesignerOf(*request.Match);
    auto designed = DesignMatch(d, at, request.Z0Ohm, *designer, request.Model);
    if (auto* why = std::get_if<MatchRefusal>(&designed)) {
      return fail(kExitRefused, MatchRefusalText(*why, ShownUnit(request)));
    }
    figures.Match = std::get<StudyMatch>(designed);
  }

  std::atomic<int> done{0};
  figures.Done = &done;
  std::vector<PointOutcome> outcomes;
  {
    ProgressBar bar(err, errIsTerminal, static_cast<int>(figures.FreqsMhz.size()), done);
    outcomes = AnalysePoints(d, figures);
  }
  const PointTable table = TableOf(outcomes);
  head.Match = figures.Match ? &*figures.Match : nullptr;
  if (request.Touchstone) {
    WriteTouchstone(out, head, table.Points);
  } else {
    WritePoints(out, request.Format, command, head, table);
  }
  if (table.Refused) return fail(kExitRefused, ModelRefusalAt(table.RefusedAtMhz, *table.Refused));
  if (!request.PlotPath.empty()) {
    out.flush();
    const std::string why =
        request.SmithView
            ? WriteSmithChart(
                  SmithChartOf(d, request.Model, request.Z0Ohm, table.Points, head.Match),
                  request.PlotPath)
            : WriteSweepChart(
                  SweepChartOf(d, request.Model, request.Z0Ohm, table.Points, head.Match),
                  request.PlotPath);
    if (!why.empty()) return fail(kExitOutput, why);
  }
  return kExitDone;
}

int RunCliCommand(const CliRequest& request, std::ostream& err, bool errIsTerminal) {
  OutputFile out;
  if (auto fault = out.OpenStandardOutput()) {
    err << "sorvatik " << CommandName(request.Command) << ": " << SafeText(CannotWrite(*fault))
        << '\n';
    return kExitOutput;
  }
  const int status = RunCliRequest(request, out.stream(), err, errIsTerminal);
  if (auto fault = out.Close()) {
    err << "sorvatik " << CommandName(request.Command) << ": " << SafeText(CannotWrite(*fault))
        << '\n'
        << std::flush;
    return kExitOutput;
  }
  return status;
}

}  // namespace yagi
