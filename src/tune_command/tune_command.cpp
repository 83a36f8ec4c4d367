/*
 * Turns a command line into a tuning run, and the run into a report, a tuned file and an exit
 * status. ParseTuneArgs lets CLI11 collect the options as raw text, which Convert checks and turns
 * into a TuneRequest; a bad value travels up as an exception and becomes a usage message. RunTune
 * makes the refusals that need no model first, then loads the design, runs the study, prints the
 * report, writes the file and last of all compares the result with its goals. From there on errors
 * are exit statuses, returned through Fail. TuneMain wraps both halves and owns standard output,
 * whose closing can still change the status.
 */
#include "tune_command/tune_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <sstream>
#include <string_view>

#include "autotune/tune_figures.h"
#include "design/file_channel.h"
#include "design/yagi_file.h"
#include "exchange/csv_table.h"
#include "exchange/own_file_load.h"
#include "numbers/listed_text.h"
#include "numbers/option_values.h"
#include "numbers/safe_text.h"
#include "options/length_options.h"
#include "options/site_options.h"
#include "options/tune_options.h"
#include "reports/exit_status.h"
#include "reports/length_text.h"
#include "reports/point_tables.h"
#include "reports/refusal_words.h"
#include "reports/tune_report.h"
#include "study/tune_study.h"
#include "tune_command/tune_progress.h"

namespace yagi {

namespace {

constexpr const char* kProgram = "zandril tune";
// The upper limit --max-evals accepts; a larger number is a usage error.
constexpr int kMostEvals = 1000000;

// ---- parsing -----------------------------------------------------------------

using BadValue = BadOptionValue;

// "1,3,5" or "2-4" or both mixed: element numbers, each once, in order.
std::vector<int> ParseElements(const std::string& text) {
  std::vector<int> elements;
  std::size_t at = 0;
  for (;;) {
    const std::size_t comma = text.find(',', at);
    // Without a further comma the count is npos, and substr takes the rest of the text.
    const std::string item = text.substr(at, comma == std::string::npos ? comma : comma - at);
    // The search starts at the second character, so a leading minus stays part of the number: "-3"
    // reaches the number parser whole and is not split into an empty start and 3.
    const std::size_t dash = item.find('-', 1);
    // 0 is read here and refused with the design's own range once it is
    // loaded: "1 to 50" would name the file's limit, not the elements there.
    const int first = static_cast<int>(
        ParseOptionWhole("--elements", item.substr(0, dash), 0, kAnalyzerCapacity));
    const int last = dash == std::string::npos
                         ? first
                         : static_cast<int>(ParseOptionWhole("--elements", item.substr(dash + 1), 0,
                                                             kAnalyzerCapacity));
    if (last < first) throw BadValue("--elements: " + Quoted(item) + " runs backwards");
    for (int k = first; k <= last; ++k) elements.push_back(k);
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  // Overlapping items are allowed: "4,2-3,3" collects 4, 2, 3, 3 and comes out as 2, 3, 4. unique
  // drops only neighbouring repeats, so the sort must come first.
  std::sort(elements.begin(), elements.end());
  elements.erase(std::unique(elements.begin(), elements.end()), elements.end());
  return elements;
}

// Both lengths are in inches by the time they get here, whatever unit was typed; they are narrowed
// to the float that GammaRod holds.
GammaRod ParseGamma(const std::string& text) {
  const LengthPair p =
      ParsePositiveLengthPair("--gamma", text, "ROD_DIA,ROD_SPACING", "the rod diameter must be",
                              "the rod spacing must be");
  return GammaRod{static_cast<float>(p.FirstInches), static_cast<float>(p.SecondInches)};
}

// The options exactly as typed. Keeping numbers as text here leaves their parsing and the wording
// of their errors to Convert rather than to CLI11.
struct Typed {
  std::string Design, Out, Points, Vary, Elements, MinFb, MaxSwr, Z0, Gamma, MaxEvals, Seed, Jobs,
      Model, Segments, Format, Units, Height, Ground, Match, Lengths;
  std::vector<std::string> Band;
  bool KeepBoom = false;
  bool Force = false;
};

// Tells an option that was typed from one left out, which the text alone cannot: both may be
// empty. A name the app does not know counts as not given.
bool Given(const CLI::App& app, const std::string& name) {
  const CLI::Option* o = app.get_option_no_throw(name);
  return o != nullptr && o->count() > 0;
}

// Checks and converts the typed texts, throwing BadValue at the first one that is wrong. An option
// not given leaves the TuneRequest's own default in place. The order matters where one option is
// judged by another: --model is settled before --segments and --height, and --height before
// --ground.
TuneRequest Convert(const Typed& t, const CLI::App& app) {
  TuneRequest r;
  r.DesignPath = t.Design;
  r.OutPath = t.Out;
  // The parser's required() only asks that -o is there; an empty name is caught here.
  if (r.OutPath.empty()) throw BadValue("-o: the tuned design needs a file name");
  if (Given(app, "--band")) {
    // The option is declared with exactly two values, so a given --band has both entries.
    const BandEdges band = ParseBandOption("--band", t.Band.at(0), t.Band.at(1));
    r.BandLowMhz = band.LowMhz;
    r.BandHighMhz = band.HighMhz;
  }
  if (Given(app, "--points")) {
    r.Points = ParseTunePoints("--points", t.Points);
  }
  if (Given(app, "--vary")) r.Vary = ParseTuneVary("--vary", t.Vary);
  if (Given(app, "--elements")) r.Elements = ParseElements(t.Elements);
  if (Given(app, "--min-fb")) r.MinFrontBack = ParseMinFrontBack("--min-fb", t.MinFb);
  if (Given(app, "--max-swr")) {
    // Two answers come from one text: Max is the limit itself, and Cap decides whether
    // RunTuneStudy may set a ceiling from the start's worst SWR when there is no Max.
    const SwrLimit limit = ParseMaxSwr("--max-swr", t.MaxSwr);
    r.MaxSwr = limit.Max;
    r.CapSwr = limit.Cap;
  }
  if (Given(app, "--z0")) r.Z0Ohm = ParsePositiveOption("--z0", t.Z0, "the line impedance must be");
  if (Given(app, "--gamma")) r.Gamma = ParseGamma(t.Gamma);
  if (Given(app, "--match")) {
    if (Given(app, "--gamma")) throw BadValue("--match: give --gamma or --match, not both");
    const MatchChoice c = ParseMatchOption("--match", t.Match);
    // A gamma match named through --match is stored as --gamma stores it, so both spellings lead
    // to the same run and r.Match is left for the other networks.
    if (c.Kind == MatchKind::Gamma) {
      r.Gamma = c.Gamma;
    } else {
      r.Match = c;
    }
  }
  r.KeepBoom = t.KeepBoom;
  if (Given(app, "--model")) {
    const auto kind = ModelKindNamed(t.Model);
    if (!kind) throw BadValue("--model: " + Quoted(t.Model) + " is not full or classic");
    r.Model.Kind = *kind;
  }
  if (Given(app, "--segments")) {
    // Reads the kind settled just above, so the order of --segments and --model on the command
    // line makes no difference.
    if (r.Model.Kind != ModelKind::Full) {
      throw BadValue("--segments: only the full-wave model has segments");
    }
    r.Model.SegmentsPerHalfWave =
        static_cast<int>(ParseOptionWhole("--segments", t.Segments, 1, 200));
  }
  if (Given(app, "--height")) {
    if (!StandsOverGround(r.Model)) {
      throw BadValue("--height: " + std::string(kOnlyFullWaveOverGround));
    }
    r.Height = ParseHeightOption("--height", t.Height);
  }
  if (Given(app, "--ground")) {
    // A ground means nothing in free space, so it is refused unless a height was parsed above.
    if (!r.Height) throw BadValue("--ground: the ground needs --height");
    r.Ground = ParseGroundOption("--ground", t.Ground);
  }
  if (Given(app, "--max-evals")) {
    r.MaxEvals = static_cast<int>(ParseOptionWhole("--max-evals", t.MaxEvals, 1, kMostEvals));
  }
  if (Given(app, "--seed")) {
    r.Seed = static_cast<unsigned>(ParseOptionWhole("--seed", t.Seed, 0, 1000000000));
  }
  if (Given(app, "--jobs")) r.Jobs = static_cast<int>(ParseOptionWhole("--jobs", t.Jobs, 1, 1024));
  if (Given(app, "--format")) {
    if (t.Format == "text") {
      r.Format = ReportFormat::Text;
    } else if (t.Format == "json") {
      r.Format = ReportFormat::Json;
    } else {
      throw BadValue("--format: " + Quoted(t.Format) + " is not text or json");
    }
  }
  if (Given(app, "--units")) r.Units = ParseUnitsOption("--units", t.Units);
  if (Given(app, "--lengths")) {
    if (t.Lengths != "tips" && t.Lengths != "tip-to-tip") {
      throw BadValue("--lengths: " + Quoted(t.Lengths) + " is not tips or tip-to-tip");
    }
    r.TipToTip = t.Lengths == "tip-to-tip";
  }
  r.Force = t.Force;
  return r;
}

// Makes the outcome for a command line that cannot be run: one line with the program's name and a
// pointer to --help, which TuneMain prints to the error stream.
TuneParse Usage(const std::string& message) {
  TuneParse p;
  p.What = TuneParse::Outcome::Usage;
  p.Text = std::string(kProgram) + ": " + message + "; try --help";
  return p;
}

// ---- running -----------------------------------------------------------------

int Fail(std::ostream& out, std::ostream& err, int status, const std::string& message) {
  // The report goes out before the message, so the two keep their order when both streams lead to
  // one terminal. The status is handed back so that a caller can return the call itself.
  out.flush();
  err << kProgram << ": ";
  WriteSafeText(err, message);
  err << '\n' << std::flush;
  return status;
}

std::string CannotWrite(const FileFault& f) { return "cannot write " + f.Name + ": " + f.Why; }

// The file the tuned design goes into: the design's own table again when
// -o names the format it came in, a new file of -o's format otherwise (a
// CSV table in the design's unit, or the report's for a data file), the
// data file when -o names no format of the table.
OwnFile TunedFile(const OwnFile& own, std::optional<DesignFormat> format, LengthUnit reportUnit) {
  // An OwnFile without a format stands for the data file, here and in the rest of RunTune.
  if (!format) return OwnFile{};
  if (own.Format == format) return own;
  OwnFile made;
  made.Format = format;
  const std::optional<LengthUnit> fileUnit = FormatInfo(*format).FileUnit;
  // The unit comes from the first source that has one: the format itself, then the file the design
  // came in, then the report. A data file tuned into a .csv with --units mm gives a table in mm,
  // provided the format fixes no unit.
  made.Unit = fileUnit ? *fileUnit : (own.Format ? own.Unit : reportUnit);
  return made;
}

// Per element, the length of its tubes inside the outer one, both halves:
// the tip-to-tip length is that plus twice the outer tube.
std::vector<double> InnerTubesInches(const YagiDesign& d) {
  std::vector<double> inner;
  for (int k = 1; k <= d.Numel; ++k) {
    double sum = 0.0;
    // The loop stops before the outermost tube. Half-element tubes of 10, 8 and 6 give 2 * (10 +
    // 8) = 36, and the whole length is 36 + 2 * 6 = 48. An element of a single tube gives 0.
    for (int j = 1; j < d.MaxSeg(k); ++j) sum += d.Seg(k, j).SegLen;
    inner.push_back(2.0 * sum);
  }
  return inner;
}

// The tuned design with the band it was tuned at, as TunedForFile gives it
// for the data file, at the design's full capacity.
YagiDesign TunedForOwnFile(const TuneResult& result) {
  YagiDesign tuned = result.Tuned;
  tuned.FreqLow = result.Settings.BandLowMhz;
  tuned.FreqHigh = result.Settings.BandHighMhz;
  return tuned;
}

}  // namespace

// Ends in one of three ways: Done with the help or version text to print, Usage with an error
// line, or a filled Request under the default outcome, which TuneMain runs. args must not include
// the program's name, as the first bare word is taken as the design.
TuneParse ParseTuneArgs(const std::vector<std::string>& args) {
  CLI::App app(
      "Tunes a design automatically on the full-wave model (or, with --model classic, the "
      "analyzer's own): the highest lowest forward "
      "gain over the band points, with F/B (and SWR) constraints at every point. The "
      "same inputs give the same tuned file whatever --jobs is.",
      "zandril tune");
  // Unknown words are gathered instead of thrown, so that the check after the parse can word them
  // itself.
  app.allow_extras();
  app.set_version_flag("--version", kZandrilVersion, "the program's version");
  app.footer(std::string(kFrontRearHelp) + "\n\n" + ExitStatusHelp());
  // CLI11 keeps references to these members and writes to them during the parse, so t has to stay
  // alive and in place until then.
  Typed t;
  app.add_option("design", t.Design,
                 "the design to tune: a yagi data file, or a CSV table (.csv), NEC-2 deck (.nec) "
                 "or MMANA-GAL file (.maa), held at its own precision")
      ->required()
      ->type_name("DESIGN");
  app.add_option("-o,--output", t.Out,
                 "the file of the tuned design, in the format its name says: .csv (over the "
                 "design's own table, in its unit), .maa, else a yagi data file")
      ->required()
      ->type_name("TUNED");
  app.add_option("--band", t.Band, "band edges, MHz (default: the file's)")
      ->expected(2)
      ->type_name("MHZ");
  app.add_option("--points", t.Points,
                 "band points, in equal ratios from edge to edge (default 3: the edges and the "
                 "geometric middle)")
      ->type_name("N");
  app.add_option("--vary", t.Vary, "tips (default), spacings or both")->type_name("WHAT");
  app.add_option("--elements", t.Elements,
                 "the elements whose tips (and spacing to the next) vary, as 1,3,5 or 2-4 "
                 "(default: all)")
      ->type_name("LIST");
  app.add_option("--min-fb", t.MinFb, "F/B at least this at every point, dB (default 20)")
      ->type_name("DB");
  app.add_option("--max-swr", t.MaxSwr,
                 "SWR at most this at every point; none: no limit (default: no worse than the "
                 "start's worst bare SWR, or 2 if that is lower)")
      ->type_name("S");
  app.add_option("--z0", t.Z0, "line impedance for the SWR, ohms (default 50)")->type_name("OHMS");
  app.add_option("--gamma", t.Gamma,
                 "the SWR through a gamma match of this rod diameter and centre spacing, "
                 "designed at the band middle; inches, or with a unit (12.7mm,100mm)")
      ->type_name("ROD_DIA,ROD_SPACING");
  app.add_option("--match", t.Match,
                 "the SWR through any matching network of sorvatik's --match, designed at the "
                 "band middle: gamma:ROD,SPACING (as --gamma), hairpin[:ROD,SPACING], "
                 "qwave[:Z0][,VF], lnet[:1|2] or series:Z1,Z2[,VF]")
      ->type_name("NETWORK");
  app.add_flag("--keep-boom", t.KeepBoom, "hold the sum of the spacings varied");
  app.add_option("--model", t.Model,
                 "full (default: the full-wave model) or classic (the analyzer's own model)")
      ->type_name("MODEL");
  app.add_option("--segments", t.Segments,
                 "full-wave model: segments per half wavelength on every tube (default: chosen "
                 "for convergence)")
      ->type_name("N");
  app.add_option("--height", t.Height,
                 "full-wave model: tune the beam horizontal at this boom height over the ground "
                 "(12m, 40ft, 0.75wl at the band centre; default free space): the gain at the "
                 "take-off angle and the F/B at its elevation")
      ->type_name("HEIGHT");
  app.add_option("--ground", t.Ground,
                 "with --height: perfect, sea, fresh-water, very-good, average (default), poor, "
                 "city, or EPS,SIGMA")
      ->type_name("GROUND");
  app.add_option("--max-evals", t.MaxEvals, "model evaluations per start (default 2000)")
      ->type_name("N");
  app.add_option("--seed", t.Seed, "the offset of the further starts (default 1)")->type_name("N");
  app.add_option("--jobs", t.Jobs, "starts run at once (default: one per core)")->type_name("N");
  app.add_option("--format", t.Format, "text (default) or json")->type_name("FORMAT");
  app.add_option("--units", t.Units,
                 "the unit of the report's dimensions: in (default), mm, cm or m")
      ->type_name("UNIT");
  app.add_option("--lengths", t.Lengths,
                 "the report's element lengths: tips (default: the outer tube varied) or "
                 "tip-to-tip (the whole element)")
      ->type_name("HOW");
  app.add_flag("--force", t.Force, "replace an existing -o file");

  // CLI11's parse of a vector takes the arguments from the back, so they are handed over in
  // reverse.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    // Help and version requests arrive as exceptions derived from ParseError. Their handlers must
    // stay ahead of the general one, or --help would end as a usage error.
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    TuneParse p;
    p.What = TuneParse::Outcome::Done;
    p.Text = app.help();
    return p;
  } catch (const CLI::CallForVersion&) {
    TuneParse p;
    p.What = TuneParse::Outcome::Done;
    p.Text = std::string(kZandrilVersion) + "\n";
    return p;
  } catch (const CLI::ParseError& e) {
    return Usage(OneLineMessage(e.what()));
  }
  // Looked at before Convert, so a mistyped option name is reported ahead of any bad value. Only
  // the first leftover word is named.
  const std::vector<std::string> extra = app.remaining(true);
  if (!extra.empty()) {
    return Usage((extra.front().starts_with("-") ? "unknown option " : "unexpected argument ") +
                 extra.front());
  }
  TuneParse p;
  try {
    p.Request = Convert(t, app);
  } catch (const BadValue& e) {
    return Usage(e.what());
  }
  return p;
}

// Merges the request with the design's own band: lowMhz and highMhz count only where --band was
// not given. An absent SWR limit stays absent here, which is what lets the study set its own
// ceiling. The caller fills in StepInches afterwards, since it depends on the file to be written.
TuneSettings SettingsOf(const TuneRequest& request, float lowMhz, float highMhz) {
  TuneSettings s;
  s.Vary = request.Vary;
  s.Elements = request.Elements;
  s.KeepBoom = request.KeepBoom;
  s.BandLowMhz = request.BandLowMhz.value_or(lowMhz);
  s.BandHighMhz = request.BandHighMhz.value_or(highMhz);
  s.Points = request.Points;
  s.Goal.MinFrontBack = request.MinFrontBack;
  s.Goal.MaxSwr = request.MaxSwr;
  s.Goal.Z0Ohm = request.Z0Ohm;
  s.Goal.Gamma = request.Gamma;
  if (request.Match) s.Goal.Match = DesignerOf(*request.Match);
  s.MaxEvals = request.MaxEvals;
  s.Seed = request.Seed;
  return s;
}

// Returns the exit status of the whole run. The caller may pass its own counters in `given` to
// follow or cancel the run; otherwise a local set is used. A tuned design that misses its goals is
// still reported and written, and only the status tells it apart.
int RunTune(const TuneRequest& request, std::ostream& out, std::ostream& err, bool errIsTerminal,
            TuneProgress* given) {
  // Refused before any work: the tuned design never replaces a file unasked.
  if (!request.Force && NameExists(request.OutPath)) {
    return Fail(out, err, kExitUsage,
                "-o " + request.OutPath + ": the file exists; --force replaces it");
  }
  // Nor does a run end in a file it can never write (a named pipe, a
  // device, a write-protected file): said before the work, not after.
  if (auto fault = ReplaceRefusal(request.OutPath)) {
    return Fail(out, err, kExitOutput, "cannot write " + request.OutPath + ": " + fault->Why);
  }
  // The tuned file's format, by its name: refused before the work when the
  // format is not written.
  const std::optional<DesignFormat> outFormat = DesignFormatOfName(request.OutPath);
  // A name without a known format has no outFormat and is written as a data file, so it passes
  // this check.
  if (outFormat && !FormatDoes(FormatInfo(*outFormat), FormatUse::Write)) {
    const DesignFormatInfo& f = FormatInfo(*outFormat);
    std::vector<std::string> written{".yag"};
    for (const DesignFormatInfo& w : DesignFormats()) {
      if (FormatDoes(w, FormatUse::Write)) written.emplace_back(w.Extensions.front());
    }
    return Fail(out, err, kExitUsage,
                "-o " + request.OutPath + ": " + std::string(f.Article) + " " +
                    std::string(f.Noun) + " is not written; name a " + Listed(written, " or ") +
                    " file");
  }
  auto loaded = LoadOwnDesign(request.DesignPath);
  if (auto* why = std::get_if<std::string>(&loaded)) {
    return Fail(out, err, kExitDesignFile, *why);
  }
  const auto source = std::make_unique<OwnDesign>(std::move(std::get<OwnDesign>(loaded)));
  // Points into source, which therefore has to live until the tuned file is written.
  const YagiDesign* design = &source->Design;
  const OwnFile target = TunedFile(source->File, outFormat, request.Units);
  // A number beyond the design is refused by the tuning study, in the same
  // words ("7 is beyond the 3 elements of the design").
  for (const int k : request.Elements) {
    if (k < 1) {
      return Fail(out, err, kExitUsage,
                  "--elements: " + std::to_string(k) + " is not an element: the design has 1 to " +
                      std::to_string(design->Numel) + "; try --help");
    }
  }

  TuneProgress own;
  TuneStudyRequest study;
  study.Model = ModelAtSite(request.Model, BeamSite{request.Height, request.Ground}, *design);
  study.Settings = SettingsOf(request, design->FreqLow, design->FreqHigh);
  // The step belongs to the file being written, not the one loaded, so target must be settled
  // before this line.
  study.Settings.StepInches = OwnFileStepInches(target);
  study.Jobs = request.Jobs;
  study.Progress = given != nullptr ? given : &own;
  study.CapSwr = request.CapSwr;
  std::variant<TuneResult, TuneRefusal> outcome;
  {
    TuneProgressDisplay display(err, errIsTerminal, *study.Progress);
    outcome = RunTuneStudy(*design, study);
  }
  if (auto* refusal = std::get_if<TuneRefusal>(&outcome)) {
    const std::string text = TuneRefusalText(*refusal, request.DesignPath, request.Units);
    // An element number beyond the design is a mistake on the command line, so it gets the usage
    // status; every other refusal concerns the design or the model.
    if (refusal->What == TuneRefusal::Kind::ElementBeyond) {
      return Fail(out, err, kExitUsage, text + "; try --help");
    }
    return Fail(out, err, kExitRefused, text);
  }
  const TuneResult& result = std::get<TuneResult>(outcome);

  TuneReportHead head;
  head.FileName = request.DesignPath;
  head.OutPath = request.OutPath;
  head.Label = TrimmedLabel(design->Label);
  head.Settings = result.Settings;
  head.Model = study.Model;
  head.Unit = request.Units;
  // Taken from the design as loaded: --vary moves outer tubes and spacings, so the inner tubes are
  // the same before and after tuning.
  if (request.TipToTip) head.TipToTipInnerInches = InnerTubesInches(*design);
  // A file finer than the data file's thousandth of an inch shows its own.
  if (study.Settings.StepInches < kDataFileStepInches) head.InchDecimals = kInchDecimals + 1;
  // Printed before the file is written, so the figures of a long run are still seen when the write
  // fails.
  WriteTuneReport(out, request.Format, head, result);
  out.flush();

  const YagiDesign tuned = TunedForOwnFile(result);
  const DesignExport text = WriteOwnFile(target, tuned);
  if (text.Refused) return Fail(out, err, kExitRefused, *text.Refused);
  if (!target.Format) {
    // Said once, where a value leaves its own file's precision.
    if (auto rounding = DataFileRounding(tuned, source->File.Unit)) {
      // Only a note: the run goes on and its status does not change.
      err << kProgram << ": " << SafeText(request.OutPath) << ": " << *rounding << '\n';
    }
  }
  // Saving over a link replaces the file it leads to, and keeps the link.
  if (auto fault = WriteResultFile(request.OutPath, text.Text,
                                   request.Force ? Existing::Replace : Existing::Keep,
                                   ReplaceOptions{Links::Follow})) {
    // Without --force the write keeps an existing file, so one that appeared while the tuning ran
    // ends here, in the same words as the check at the start.
    if (fault->Errno == EEXIST) {
      return Fail(out, err, kExitUsage,
                  "-o " + request.OutPath + ": the file exists; --force replaces it");
    }
    return Fail(out, err, kExitOutput, CannotWrite(*fault));
  }
  // The goal is read from the result, not the request, because the study may have added an SWR
  // ceiling the user never typed. With three misses the message names the first and adds "(and 2
  // more missed)".
  const std::vector<TuneMiss> misses = Misses(result.After, result.Settings.Goal);
  if (!misses.empty()) {
    return Fail(
        out, err, kExitTuneMissed,
        "tuned into " + request.OutPath + ", but " +
            MissText(misses.front(), &result.Settings.Goal) +
            (misses.size() > 1 ? " (and " + std::to_string(misses.size() - 1) + " more missed)"
                               : ""));
  }
  return kExitDone;
}

// Usage errors return before standard output is opened. Otherwise the help text or the report goes
// through OutputFile, so that a failed write is noticed.
int TuneMain(const std::vector<std::string>& args, std::ostream& err, bool errIsTerminal) {
  const TuneParse parse = ParseTuneArgs(args);
  if (parse.What == TuneParse::Outcome::Usage) {
    WriteSafeText(err, parse.Text);
    err << '\n' << std::flush;
    return kExitUsage;
  }
  OutputFile out;
  std::optional<FileFault> fault = out.OpenStandardOutput();
  int status = kExitOutput;
  if (!fault) {
    if (parse.What == TuneParse::Outcome::Done) {
      out.stream() << parse.Text;
      status = kExitDone;
    } else {
      status = RunTune(parse.Request, out.stream(), err, errIsTerminal);
    }
    // Closing can bring up a write error that was held back until now, such as a full disk.
    fault = out.Close();
  }
  // An output fault outranks the status of the run: even a finished tuning returns kExitOutput
  // when its report did not get through.
  if (fault) {
    err << kProgram << ": " << SafeText(CannotWrite(*fault)) << '\n' << std::flush;
    return kExitOutput;
  }
  return status;
}

}  // namespace yagi
