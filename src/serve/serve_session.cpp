#include "serve/serve_session.h"

#include <atomic>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

#include "autotune/tune_figures.h"
#include "autotune/tuner.h"
#include "design/yagi_file.h"
#include "exchange/build_sheet.h"
#include "exchange/design_import.h"
#include "nec_engine/nec_run.h"
#include "numbers/option_values.h"
#include "numbers/safe_text.h"
#include "numbers/text_case.h"
#include "options/length_options.h"
#include "options/site_options.h"
#include "options/tune_options.h"
#include "plots/charts.h"
#include "reports/exit_status.h"
#include "reports/length_text.h"
#include "reports/nec_tables.h"
#include "reports/point_tables.h"
#include "reports/refusal_words.h"
#include "reports/tune_report.h"
#include "serve/design_save.h"
#include "serve/serve_design.h"
#include "study/charts.h"
#include "study/figures.h"
#include "study/nec_compare.h"
#include "study/tune_study.h"

namespace yagi {

// The types name their character set. Besides saying so, that keeps the HTTP
// library from compressing the answer: it compresses only the bare types,
// and at its slowest setting (brotli at its highest quality), which held a
// picture back 150 ms from a page that is on the same machine.
const char* const kJsonType = "application/json; charset=utf-8";
const char* const kSvgType = "image/svg+xml; charset=utf-8";
const char* const kPngType = "image/png";

namespace {

using Json = nlohmann::ordered_json;

// A query value that cannot be taken: the reply is 400 naming it (or, for
// work that was stopped, 503).
struct BadQuery {
  std::string Error;
  std::string Field;
  int Status = 400;
};

// A stop that comes when either of two does: the request's (its client
// left) or the session's (the program stops).
class EitherStop {
 public:
  EitherStop(const std::stop_token& a, const std::stop_token& b)
      : onA_(a, Fire{&source_}), onB_(b, Fire{&source_}) {}
  std::stop_token Token() const { return source_.get_token(); }

 private:
  struct Fire {
    std::stop_source* Source;
    void operator()() const { Source->request_stop(); }
  };
  std::stop_source source_;
  std::stop_callback<Fire> onA_, onB_;
};

const BadQuery kStoppedWork{"the work was stopped: the server is stopping or the client left", "",
                            503};

std::string Dump(const Json& j) { return j.dump(2, ' ', false, Json::error_handler_t::replace); }

std::optional<std::string> One(const ServeQuery& query, const std::string& name) {
  const auto it = query.find(name);
  if (it == query.end()) return std::nullopt;
  return it->second;
}

// A number as the command line reads one, or 400 naming the parameter.
double Number(const std::string& name, const std::string& text) {
  try {
    return ParseOptionNumber(name, text);
  } catch (const BadOptionValue& e) {
    throw BadQuery{e.what(), name};
  }
}

std::optional<float> OptionalMhz(const ServeQuery& query, const std::string& name) {
  const auto text = One(query, name);
  if (!text) return std::nullopt;
  return static_cast<float>(Number(name, *text));
}

float Z0Of(const ServeQuery& query) {
  const auto text = One(query, "z0");
  if (!text) return 50.0F;
  const double z0 = Number("z0", *text);
  if (!(z0 > 0.0)) throw BadQuery{"z0: the line impedance must be above 0", "z0"};
  return static_cast<float>(z0);
}

int PointsOf(const ServeQuery& query) {
  const auto text = One(query, "points");
  if (!text) return kDefaultSweepPoints;
  try {
    return static_cast<int>(ParseOptionWhole("points", *text, 2, kMaxSweepPoints));
  } catch (const BadOptionValue&) {
    throw BadQuery{"points: a whole number from 2 to " + std::to_string(kMaxSweepPoints), "points"};
  }
}

// The sweep's frequencies as `sorvatik sweep` takes them: the band edges by
// default, 21 points or a step.
std::vector<float> SweepFreqs(const ServeQuery& query, const YagiDesign& d) {
  const float from = OptionalMhz(query, "from").value_or(d.FreqLow);
  const float to = OptionalMhz(query, "to").value_or(d.FreqHigh);
  const std::optional<float> step = OptionalMhz(query, "step");
  if (step && query.count("points") > 0) {
    throw BadQuery{"step and points exclude each other", "step"};
  }
  if (step && *step == 0.0F) throw BadQuery{"step: the step must not be 0", "step"};
  std::vector<float> freqs = SweepFrequencies(from, to, step, PointsOf(query));
  if (freqs.empty()) {
    throw BadQuery{"step: leads away from the last frequency or makes more than " +
                       std::to_string(kMaxSweepPoints) + " points",
                   "step"};
  }
  return freqs;
}

// The model a request asks for: model=full (the default) or model=classic.
ModelChoice ModelOf(const ServeQuery& query) {
  const auto text = One(query, "model");
  if (!text) return kFullModel;
  const auto kind = ModelKindNamed(*text);
  if (!kind) throw BadQuery{"model: full or classic", "model"};
  return ModelChoice{*kind, 0, std::nullopt};
}

// The figures at freqs; a stop throws kStoppedWork.
PointTable Analysed(const YagiDesign& d, const std::vector<float>& freqs, float z0,
                    const ModelChoice& model, const StudyWork& work) {
  FiguresRequest request;
  request.Model = model;
  request.FreqsMhz = freqs;
  request.Z0Ohm = z0;
  request.Stop = work.Stop;
  request.Budget = work.Budget;
  PointTable t = TableOf(AnalysePoints(d, request));
  if (t.Refused && t.Refused->Kind == RefusalKind::Stopped) throw kStoppedWork;
  return t;
}

std::variant<PatternResult, Refusal> Pattern(const YagiDesign& d, float f, float z0,
                                             const ModelChoice& model, const StudyWork& work) {
  auto pattern = AnalysePattern(d, f, z0, model, work);
  if (auto* r = std::get_if<Refusal>(&pattern); r && r->Kind == RefusalKind::Stopped)
    throw kStoppedWork;
  return pattern;
}

std::string PointsJson(const std::string& command, const TableHead& head, const PointTable& t) {
  std::ostringstream out;
  WritePoints(out, ReportFormat::Json, command, head, t);
  return out.str();
}

ServeReply Bad(const BadQuery& b) { return ErrorReply(b.Status, b.Error, b.Field); }

// A PNG for a file (the `--plot` file, byte for byte) or, with for=screen,
// for the page to show at once (drawn from the caches as they are, encoded
// at libpng's fastest).
PngUse PngUseOf(const ServeQuery& query) {
  const auto text = One(query, "for");
  if (!text || *text == "file") return PngUse::File;
  if (*text == "screen") return PngUse::Screen;
  throw BadQuery{"for: file or screen", "for"};
}

// SVG pictures and PNGs for the screen are drawn side by side: each on a
// surface of its own, with Cairo's font caches kept (and locked inside
// Cairo) between them. A PNG for a file is drawn from fresh caches and lets
// them go after it, which nothing may be drawing through, so it is drawn
// alone.
template <typename Draw>
std::string DrawnUnder(std::shared_mutex& pictures, bool png, PngUse use, Draw draw) {
  if (png && use == PngUse::File) {
    const std::unique_lock lock(pictures);
    return draw();
  }
  const std::shared_lock lock(pictures);
  return draw();
}

std::vector<float> BandPoints(const YagiDesign& d) {
  return {d.FreqLow, BandCentreMhz(d), d.FreqHigh};
}

// ---- the workbench: ground, reference, pictures, downloads, imports

// An option's value as the command line reads it, or 400 naming the
// parameter in the command line's words.
template <typename F>
auto AsOption(const std::string& name, F read) {
  try {
    return read();
  } catch (const BadOptionValue& e) {
    throw BadQuery{e.what(), name};
  }
}

// The model a request asks for over the ground it names, as the command
// line's --height and --ground give it: a height in wavelengths at the
// design's band centre, the command line's average ground when none is
// named. No height (or an empty one) is free space; a ground named without
// one is checked and stands unused, so that the page may keep its choice of
// ground while the height is cleared.
ModelChoice ModelOver(const ServeQuery& query, const YagiDesign& d) {
  ModelChoice model = ModelOf(query);
  std::optional<GroundPlane> ground;
  if (const auto g = One(query, "ground"); g && !g->empty()) {
    ground = AsOption("ground", [&] { return ParseGroundOption("ground", *g); });
  }
  const auto h = One(query, "height");
  if (!h || h->empty()) return model;
  const HeightText height = AsOption("height", [&] { return ParseHeightOption("height", *h); });
  if (model.Kind != ModelKind::Full) {
    throw BadQuery{"height: only the full-wave model stands over a ground", "height"};
  }
  model.Ground = ground.value_or(DefaultGround());
  model.Ground->HeightM = HeightMetres(height, d);
  return model;
}

// A design sent as JSON, checked as every change is: its shape and values
// against what the data file holds, then analysed at its band points on
// the request's model, so that a design the model refuses is never taken.
struct CheckedDesign {
  YagiDesign Design;
  float Z0 = 50.0F;
  ModelChoice Model;
  PointTable Table;
};

std::variant<CheckedDesign, ServeReply> CheckDesign(const ServeQuery& query,
                                                    const std::string& body,
                                                    const StudyWork& work) {
  CheckedDesign c;
  try {
    c.Z0 = Z0Of(query);
    ModelOf(query);
  } catch (const BadQuery& b) {
    return Bad(b);
  }
  auto taken = DesignFromJson(body);
  if (auto* e = std::get_if<DesignJsonError>(&taken)) {
    return ErrorReply(e->Status, e->Error, e->Field);
  }
  c.Design = std::get<YagiDesign>(taken);
  try {
    c.Model = ModelOver(query, c.Design);
  } catch (const BadQuery& b) {
    return Bad(b);
  }
  try {
    c.Table = Analysed(c.Design, BandPoints(c.Design), c.Z0, c.Model, work);
  } catch (const BadQuery& b) {
    return Bad(b);
  }
  if (c.Table.Refused) {
    const std::string field = c.Table.Refused->Element > 0
                                  ? "elements[" + std::to_string(c.Table.Refused->Element - 1) + "]"
                                  : "";
    return ErrorReply(422, ModelRefusalAt(c.Table.RefusedAtMhz, *c.Table.Refused), field);
  }
  return c;
}

// The `file` a design's JSON names, or none.
std::string FileNamed(const std::string& body) {
  const Json j = Json::parse(body, nullptr, false);
  if (j.is_object() && j.contains("file") && j["file"].is_string()) return j["file"];
  return "";
}

// The reference's figures as `sorvatik analyze` gives them for the same
// frequencies, model and ground: its label, its points, its refusal.
Json ReferenceFigures(const YagiDesign& ref, const std::string& refFile,
                      const std::vector<float>& freqs, float z0, const ModelChoice& model,
                      const StudyWork& work) {
  const PointTable t = Analysed(ref, freqs, z0, model, work);
  const Json all = Json::parse(PointsJson("analyze", HeadOf(ref, refFile, z0, model), t));
  Json j;
  j["label"] = all["label"];
  j["points"] = all["points"];
  j["refusal"] = all["refusal"];
  return j;
}

// A file name to offer for a download: the design file's name without its
// .yag, with `tail` after it, with nothing a header or a folder could take
// otherwise (quotes, slashes, backslashes, semicolons, control characters
// and bytes outside ASCII become '_'; leading dots go, so that the file
// offered is not hidden).
std::string DownloadName(const std::string& designFile, const std::string& tail) {
  std::string stem = std::filesystem::path(designFile).filename().string();
  if (LowerAscii(stem).ends_with(".yag")) stem.resize(stem.size() - 4);
  stem.erase(0, stem.find_first_not_of('.'));
  for (char& c : stem) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b >= 0x7F || c == '"' || c == '/' || c == '\\' || c == ';') c = '_';
  }
  if (stem.empty()) stem = "design";
  return stem + tail;
}

ServeReply Attachment(std::string body, const char* type, std::string name) {
  ServeReply r{200, type, std::move(body), std::move(name)};
  return r;
}

PatternView ViewOf(const ServeQuery& query) {
  const auto v = One(query, "view");
  if (!v || *v == "polar") return PatternView::Polar;
  if (*v == "rect-e") return PatternView::RectE;
  if (*v == "rect-h") return PatternView::RectH;
  throw BadQuery{"view: polar, rect-e or rect-h", "view"};
}

LengthUnit UnitsOf(const ServeQuery& query) {
  const auto text = One(query, "units");
  if (!text) return LengthUnit::Inches;
  return AsOption("units", [&] { return ParseUnitsOption("units", *text); });
}

// ---- the settings of Tune and of the NEC-2 check ---------------------------

// Over ground, as the command lines take it: height= (12m, 40ft, 0.75wl)
// and ground= (a name or EPS,SIGMA); only the full-wave model stands over
// a ground. The height stays as typed: each
// study takes wavelengths at the frequency its command line does.
struct OverGround {
  std::optional<HeightText> Height;
  GroundPlane Ground = DefaultGround();
};

OverGround OverGroundOf(const ServeQuery& query, const ModelChoice& model) {
  // As every other request takes them: no height (or an empty one) is free
  // space, and a ground named without one is checked and stands unused.
  OverGround over;
  if (const auto text = One(query, "ground"); text && !text->empty()) {
    over.Ground = AsOption("ground", [&] { return ParseGroundOption("ground", *text); });
  }
  if (const auto text = One(query, "height"); text && !text->empty()) {
    over.Height = AsOption("height", [&] { return ParseHeightOption("height", *text); });
    if (model.Kind != ModelKind::Full) {
      throw BadQuery{"height: only the full-wave model stands over a ground", "height"};
    }
  }
  return over;
}

// What a Tune request asks: zandril tune's options of the same names, with
// its defaults (TuneSettings' own); the band is the design's.
struct TuneAsked {
  ModelChoice Model;
  OverGround Over;
  TuneSettings Settings;
  bool CapSwr = true;
};

TuneAsked TuneAskedOf(const ServeQuery& query) {
  TuneAsked a;
  a.Model = ModelOf(query);
  a.Over = OverGroundOf(query, a.Model);
  TuneSettings& s = a.Settings;
  if (const auto text = One(query, "min_fb")) {
    s.Goal.MinFrontBack = AsOption("min_fb", [&] { return ParseMinFrontBack("min_fb", *text); });
  }
  if (const auto text = One(query, "max_swr")) {
    const SwrLimit limit = AsOption("max_swr", [&] { return ParseMaxSwr("max_swr", *text); });
    s.Goal.MaxSwr = limit.Max;
    a.CapSwr = limit.Cap;
  }
  if (const auto text = One(query, "vary")) {
    s.Vary = AsOption("vary", [&] { return ParseTuneVary("vary", *text); });
  }
  if (const auto text = One(query, "keep_boom")) {
    // The command line's flag, given or not.
    if (*text != "0" && *text != "1") throw BadQuery{"keep_boom: 0 or 1", "keep_boom"};
    s.KeepBoom = *text == "1";
  }
  if (const auto text = One(query, "points")) {
    s.Points = AsOption("points", [&] { return ParseTunePoints("points", *text); });
  }
  if (const auto text = One(query, "z0")) {
    s.Goal.Z0Ohm = AsOption(
        "z0", [&] { return ParsePositiveOption("z0", *text, "the line impedance must be"); });
  }
  return a;
}

int SegmentsPerWavelengthOf(const ServeQuery& query) {
  const auto text = One(query, "segments_per_wavelength");
  if (!text) return kDefaultSegmentsPerWavelength;
  return AsOption("segments_per_wavelength", [&] {
    return static_cast<int>(
        ParseOptionWhole("segments_per_wavelength", *text, 1, kMostSegmentsPerWavelength));
  });
}

}  // namespace

namespace {

// An error message past this is cut in its middle: no message of ours is
// half as long, and one that quotes a request's field whole (a name in the
// address, a line of an imported file) would be as large as the request.
// Its start and end stay, the words around a quote.
constexpr std::size_t kErrorTextLimit = 600;
constexpr std::size_t kErrorTextKeptEnd = 200;

std::string CutShort(const std::string& text) {
  if (text.size() <= kErrorTextLimit) return text;
  const std::size_t head = CharacterStart(text, kErrorTextLimit - kErrorTextKeptEnd);
  const std::size_t tail = CharacterStart(text, text.size() - kErrorTextKeptEnd);
  return text.substr(0, head) + "[... " + std::to_string(tail - head) + " bytes cut ...]" +
         text.substr(tail);
}

}  // namespace

ServeReply ErrorReply(int status, const std::string& error, const std::string& field) {
  Json j;
  j["error"] = CutShort(error);
  j["field"] = field;
  return {status, kJsonType, Dump(j) + "\n"};
}

struct ServeSession::Snapshot {
  YagiDesign Design;
  std::string FileName;
};

ServeSession::ServeSession(const YagiDesign& design, std::string fileName)
    : design_(design), fileName_(std::move(fileName)), workers_(tbb::attach{}) {}

struct ServeSession::TuneJob {
  TuneProgress Progress;
  // Cancel and the session's stop: the run ends within a block of the
  // model's matrix.
  std::stop_source Stop;
  std::atomic<bool> Finished{false};
  // Set before the run starts.
  Json StartedFrom;
  long MostEvaluations = 0;  // until the tuner knows its own count
  // Set by the run before Finished, read only after it.
  bool Cancelled = false;
  int Status = 0;
  std::string Error;
  Json Report;
  Json Tuned;
  std::thread Run;
};

ServeSession::~ServeSession() {
  Stop();
  {
    const std::lock_guard lock(tuning_);
    if (tune_ && tune_->Run.joinable()) tune_->Run.join();
  }
  // Waits for the worker threads to end; gives up at once (and leaves them)
  // while another user of the scheduler is still at work.
  tbb::finalize(workers_, std::nothrow);
}

void ServeSession::Stop() {
  stopping_.request_stop();
  const std::lock_guard lock(tuning_);
  if (tune_) tune_->Stop.request_stop();
}

ServeReply ServeSession::StartTune(const ServeQuery& query) {
  TuneAsked asked;
  try {
    asked = TuneAskedOf(query);
  } catch (const BadQuery& b) {
    return Bad(b);
  }
  const std::lock_guard lock(tuning_);
  if (stopping_.stop_requested()) return Bad(kStoppedWork);
  if (tune_ && !tune_->Finished.load()) return ErrorReply(409, "a tuning run is under way");
  if (tune_ && tune_->Run.joinable()) tune_->Run.join();
  tune_ = std::make_unique<TuneJob>();
  TuneJob* job = tune_.get();
  const Snapshot s = Take();
  job->StartedFrom = DesignToJson(s.Design, s.FileName);
  job->MostEvaluations = static_cast<long>(kTuneStarts) * asked.Settings.MaxEvals;
  WorkBudget* budget = &budget_;
  job->Run = std::thread([job, s, asked, budget] {
    // zandril tune on the design as it is now, over its band.
    TuneStudyRequest request;
    request.Model = asked.Model;
    if (asked.Over.Height) {
      request.Model.Ground = asked.Over.Ground;
      request.Model.Ground->HeightM = HeightMetres(*asked.Over.Height, s.Design);
    }
    request.Settings = asked.Settings;
    request.Settings.BandLowMhz = s.Design.FreqLow;
    request.Settings.BandHighMhz = s.Design.FreqHigh;
    request.CapSwr = asked.CapSwr;
    request.Progress = &job->Progress;
    request.Stop = job->Stop.get_token();
    request.Budget = budget;
    auto outcome = RunTuneStudy(s.Design, request);
    if (job->Progress.Cancel.load() || job->Stop.stop_requested()) {
      // Whatever the run got to: a cancelled run has no result.
      job->Cancelled = true;
    } else if (auto* refusal = std::get_if<TuneRefusal>(&outcome)) {
      job->Status = kExitRefused;
      job->Error = TuneRefusalText(*refusal, s.FileName);
    } else {
      const TuneResult& result = std::get<TuneResult>(outcome);
      TuneReportHead head;
      head.FileName = s.FileName;
      head.Label = TrimmedLabel(s.Design.Label);
      head.Settings = result.Settings;
      head.Model = request.Model;
      std::ostringstream report;
      WriteTuneReport(report, ReportFormat::Json, head, result);
      job->Report = Json::parse(report.str(), nullptr, false);
      // Only the dimensions change: the label and the fed element stay.
      job->Tuned = DesignToJson(result.Tuned, s.FileName);
      job->Status =
          Misses(result.After, result.Settings.Goal).empty() ? kExitDone : kExitTuneMissed;
    }
    job->Finished.store(true);
  });
  Json j;
  j["state"] = "running";
  return {202, kJsonType, Dump(j) + "\n"};
}

ServeReply ServeSession::TuneState() const {
  const std::lock_guard lock(tuning_);
  Json j;
  if (!tune_) {
    j["state"] = "idle";
    return {200, kJsonType, Dump(j) + "\n"};
  }
  const TuneJob& job = *tune_;
  const bool finished = job.Finished.load();
  const bool cancelled = finished && job.Cancelled;
  const bool tuned = finished && !cancelled && !job.Tuned.is_null();
  j["state"] = !finished ? "running" : cancelled ? "cancelled" : tuned ? "done" : "failed";
  j["evaluations"] = job.Progress.Evaluations.load();
  const long most = job.Progress.MostEvaluations.load();
  j["max_evaluations"] = most > 0 ? most : job.MostEvaluations;
  const double best = job.Progress.BestLowestGain.load();
  j["best_lowest_gain_dbi"] = std::isfinite(best) ? Json(best) : Json(nullptr);
  const bool failed = finished && !cancelled && !tuned;
  j["status"] = finished && !cancelled ? Json(job.Status) : Json(nullptr);
  j["error"] = failed ? Json(job.Error) : Json(nullptr);
  j["report"] = tuned ? job.Report : Json(nullptr);
  j["design"] = tuned ? job.Tuned : Json(nullptr);
  j["started_from"] = job.StartedFrom;
  return {200, kJsonType, Dump(j) + "\n"};
}

ServeReply ServeSession::CancelTune() {
  // Under the job's lock throughout, so that a new run cannot start between
  // the cancel and the end of the old one.
  const std::lock_guard lock(tuning_);
  Json j;
  if (!tune_ || tune_->Finished.load()) {
    j["state"] = "idle";
    return {200, kJsonType, Dump(j) + "\n"};
  }
  tune_->Stop.request_stop();
  if (tune_->Run.joinable()) tune_->Run.join();
  j["state"] = "cancelled";
  return {200, kJsonType, Dump(j) + "\n"};
}

void ServeSession::UseNecEngine(NecEngine engine) { necEngine_ = std::move(engine); }

ServeReply ServeSession::NecCheck(const ServeQuery& query, std::stop_token stop) const {
  const Snapshot s = Take();
  // nec2c is killed, and the model's figures stop, when the client leaves
  // or the program stops.
  const EitherStop either(stop, stopping_.get_token());
  NecCompareRequest request;
  try {
    request.Model = ModelOf(query);
    const OverGround over = OverGroundOf(query, request.Model);
    if (over.Height) {
      // As `sorvatik nec`: wavelengths at the band centre.
      request.Model.Ground = over.Ground;
      request.Model.Ground->HeightM = HeightMetres(*over.Height, s.Design);
    }
    request.Z0Ohm = Z0Of(query);
    request.SegmentsPerWavelength = SegmentsPerWavelengthOf(query);
  } catch (const BadQuery& b) {
    return Bad(b);
  }
  // nec2c takes seconds on a large design: a second check waits for none.
  const std::unique_lock running(necRunning_, std::try_to_lock);
  if (!running.owns_lock()) return ErrorReply(409, "a NEC-2 check is under way");
  request.FreqsMhz = BandPoints(s.Design);
  request.SourceName = s.FileName;
  request.Budget = &budget_;
  const NecEngine& engine = necEngine_ ? necEngine_ : NecEngine(RunNecEngine);
  auto compared = CompareWithNec(s.Design, request, engine, either.Token());
  if (auto* failure = std::get_if<NecCompareFailure>(&compared)) {
    const int status = failure->What == NecCompareFailure::Kind::NoDeck ? 422 : 503;
    return ErrorReply(status, NecCompareFailureText(*failure));
  }
  const NecComparison& c = std::get<NecComparison>(compared);
  if (c.Refused) {
    const std::string field =
        c.Refused->Element > 0 ? "elements[" + std::to_string(c.Refused->Element - 1) + "]" : "";
    return ErrorReply(422, ModelRefusalAt(c.RefusedAtMhz, *c.Refused), field);
  }
  std::ostringstream out;
  WriteComparison(out, ReportFormat::Json,
                  HeadOf(s.Design, s.FileName, request.Z0Ohm, request.Model), c);
  return {200, kJsonType, out.str()};
}

ServeSession::Snapshot ServeSession::Take() const {
  const std::lock_guard lock(mutex_);
  return {design_, fileName_};
}

YagiDesign ServeSession::Design() const { return Take().Design; }
std::string ServeSession::FileName() const { return Take().FileName; }

ServeReply ServeSession::GetDesign() const {
  const Snapshot s = Take();
  return {200, kJsonType, Dump(DesignToJson(s.Design, s.FileName)) + "\n"};
}

ServeReply ServeSession::PutDesign(const ServeQuery& query, const std::string& body) {
  const StudyWork work = Work(stopping_.get_token());
  auto checked = CheckDesign(query, body, work);
  if (auto* refused = std::get_if<ServeReply>(&checked)) return std::move(*refused);
  const CheckedDesign& c = std::get<CheckedDesign>(checked);
  std::string fileName;
  std::optional<Pinned> reference;
  {
    const std::lock_guard lock(mutex_);
    design_ = c.Design;
    fileName = fileName_;
    reference = reference_;
  }
  Json j = Json::parse(PointsJson("analyze", HeadOf(c.Design, fileName, c.Z0, c.Model), c.Table));
  try {
    j["reference"] = reference ? ReferenceFigures(reference->Design, reference->FileName,
                                                  BandPoints(c.Design), c.Z0, c.Model, work)
                               : Json(nullptr);
  } catch (const BadQuery& b) {
    return Bad(b);
  }
  return {200, kJsonType, Dump(j) + "\n"};
}

ServeReply ServeSession::Analyze(const ServeQuery& query, std::stop_token stop) const {
  const Snapshot s = Take();
  const EitherStop either(stop, stopping_.get_token());
  try {
    const float z0 = Z0Of(query);
    const ModelChoice model = ModelOver(query, s.Design);
    std::vector<float> freqs;
    const auto [first, last] = query.equal_range("f");
    if (std::distance(first, last) > kMaxAnalyzeFrequencies) {
      throw BadQuery{"f: at most " + std::to_string(kMaxAnalyzeFrequencies) +
                         " frequencies in one request (a sweep takes a range: /api/sweep)",
                     "f"};
    }
    for (auto it = first; it != last; ++it)
      freqs.push_back(static_cast<float>(Number("f", it->second)));
    if (freqs.empty()) freqs.push_back(BandCentreMhz(s.Design));
    const PointTable t = Analysed(s.Design, freqs, z0, model, Work(either.Token()));
    return {200, kJsonType, PointsJson("analyze", HeadOf(s.Design, s.FileName, z0, model), t)};
  } catch (const BadQuery& b) {
    return Bad(b);
  }
}

ServeReply ServeSession::Sweep(const ServeQuery& query, std::stop_token stop) const {
  const Snapshot s = Take();
  const EitherStop either(stop, stopping_.get_token());
  try {
    const float z0 = Z0Of(query);
    const ModelChoice model = ModelOver(query, s.Design);
    const PointTable t =
        Analysed(s.Design, SweepFreqs(query, s.Design), z0, model, Work(either.Token()));
    return {200, kJsonType, PointsJson("sweep", HeadOf(s.Design, s.FileName, z0, model), t)};
  } catch (const BadQuery& b) {
    return Bad(b);
  }
}

ServeReply ServeSession::SweepSvg(const ServeQuery& query, std::stop_token stop) const {
  return SweepPicture(query, Picture::Svg, std::move(stop));
}

ServeReply ServeSession::PatternSvg(const ServeQuery& query) const {
  return PatternPicture(query, Picture::Svg, false);
}

ServeReply ServeSession::Save(const std::string& body) {
  namespace fs = std::filesystem;
  const std::lock_guard saveLock(saving_);
  const Snapshot s = Take();
  std::string path = s.FileName;
  bool replace = true;
  // The name given on the command line may be a link the user keeps to the
  // file meant, as an editor follows it; a name from the page never is.
  Links links = userNamed_ ? Links::Follow : Links::Refuse;
  std::string shown = fs::path(s.FileName).filename().string();
  if (body.find_first_not_of(" \t\r\n") != std::string::npos) {
    Json j;
    try {
      j = Json::parse(body);
    } catch (const Json::parse_error&) {
      return ErrorReply(400, "the body is not JSON");
    }
    if (!j.is_object() || !j.contains("as") || !j["as"].is_string()) {
      return ErrorReply(400, "the body is empty or {\"as\": NAME, \"replace\": BOOL}", "as");
    }
    if (j.contains("replace") && !j["replace"].is_boolean()) {
      return ErrorReply(400, "replace must be true or false", "replace");
    }
    const std::string name = j["as"].get<std::string>();
    if (auto why = SaveNameRefusal(name)) return ErrorReply(400, *why, "as");
    replace = j.value("replace", false);
    const fs::path folder = fs::path(s.FileName).parent_path();
    path = (folder / name).string();
    shown = name;
    links = Links::Refuse;
  }
  const SaveResult result = SaveDesignAs(path, s.Design, replace, links);
  switch (result.Outcome) {
    case SaveOutcome::Exists:
      return ErrorReply(409, shown + " exists; save with \"replace\": true to replace it", "as");
    case SaveOutcome::Link:
      return ErrorReply(409,
                        shown +
                            " is a symbolic link, which the page does not follow (files are "
                            "saved only in the design's folder); it is unchanged",
                        "as");
    case SaveOutcome::Failed:
      return ErrorReply(500, "cannot save " + shown + ": " + result.Reason);
    case SaveOutcome::Saved:
      break;
  }
  {
    const std::lock_guard lock(mutex_);
    if (path != fileName_) userNamed_ = false;
    fileName_ = path;
  }
  Json j;
  j["saved"] = shown;
  return {200, kJsonType, Dump(j) + "\n"};
}

// ---- the workbench ----------------------------------------------------------

std::optional<ServeSession::Pinned> ServeSession::Reference() const {
  const std::lock_guard lock(mutex_);
  return reference_;
}

ServeReply ServeSession::PutReference(const ServeQuery& query, const std::string& body) {
  const StudyWork work = Work(stopping_.get_token());
  auto checked = CheckDesign(query, body, work);
  if (auto* refused = std::get_if<ServeReply>(&checked)) return std::move(*refused);
  const CheckedDesign& c = std::get<CheckedDesign>(checked);
  const Pinned pinned{c.Design, FileNamed(body)};
  const Snapshot s = Take();
  ModelChoice model;
  try {
    model = ModelOver(query, s.Design);
  } catch (const BadQuery& b) {
    return Bad(b);
  }
  {
    const std::lock_guard lock(mutex_);
    reference_ = pinned;
  }
  Json figures;
  try {
    figures =
        ReferenceFigures(pinned.Design, pinned.FileName, BandPoints(s.Design), c.Z0, model, work);
  } catch (const BadQuery& b) {
    return Bad(b);
  }
  Json j;
  j["reference"] = DesignToJson(pinned.Design, pinned.FileName);
  j["points"] = figures["points"];
  j["refusal"] = figures["refusal"];
  return {200, kJsonType, Dump(j) + "\n"};
}

ServeReply ServeSession::DeleteReference() {
  {
    const std::lock_guard lock(mutex_);
    reference_.reset();
  }
  Json j;
  j["reference"] = nullptr;
  return {200, kJsonType, Dump(j) + "\n"};
}

ServeReply ServeSession::GetReference() const {
  const std::optional<Pinned> reference = Reference();
  Json j;
  j["reference"] = reference ? DesignToJson(reference->Design, reference->FileName) : Json(nullptr);
  return {200, kJsonType, Dump(j) + "\n"};
}

ServeReply ServeSession::SweepPng(const ServeQuery& query, std::stop_token stop) const {
  return SweepPicture(query, Picture::Png, std::move(stop));
}

ServeReply ServeSession::PatternPng(const ServeQuery& query) const {
  return PatternPicture(query, Picture::Png, false);
}

ServeReply ServeSession::ElevationSvg(const ServeQuery& query) const {
  return PatternPicture(query, Picture::Svg, true);
}

ServeReply ServeSession::ElevationPng(const ServeQuery& query) const {
  return PatternPicture(query, Picture::Png, true);
}

ServeReply ServeSession::SweepPicture(const ServeQuery& query, Picture kind,
                                      std::stop_token stop) const {
  const Snapshot s = Take();
  const std::optional<Pinned> reference = Reference();
  const EitherStop either(stop, stopping_.get_token());
  const StudyWork work = Work(either.Token());
  try {
    const float z0 = Z0Of(query);
    const ModelChoice model = ModelOver(query, s.Design);
    const PngUse use = PngUseOf(query);
    const std::vector<float> freqs = SweepFreqs(query, s.Design);
    const PointTable t = Analysed(s.Design, freqs, z0, model, work);
    if (t.Refused) return ErrorReply(422, ModelRefusalAt(t.RefusedAtMhz, *t.Refused));
    SweepChart chart = SweepChartOf(s.Design, z0, t.Points);
    if (reference) {
      // At the design's frequencies, on its model and ground; the points up
      // to a refusal of the reference's, if the model refuses it part way.
      const PointTable r = Analysed(reference->Design, freqs, z0, model, work);
      SweepChart drawn = SweepChartOf(reference->Design, z0, r.Points);
      chart.Reference = std::move(drawn.Points);
      chart.ReferenceTitle = std::move(drawn.Title);
    }
    std::string picture;
    std::string why;
    why = DrawnUnder(drawing_, kind == Picture::Png, use, [&] {
      return kind == Picture::Svg ? SweepChartSvg(chart, picture)
                                  : SweepChartPng(chart, picture, use);
    });
    if (!why.empty()) return ErrorReply(500, "the chart could not be drawn: " + why);
    return {200, kind == Picture::Svg ? kSvgType : kPngType, std::move(picture)};
  } catch (const BadQuery& b) {
    return Bad(b);
  }
}

// Over ground a pattern is the elevation and azimuth cuts of the ground
// chart: the free-space planes the polar chart draws are no true picture of
// a beam at a height, so pattern.svg over ground draws the ground chart too.
ServeReply ServeSession::PatternPicture(const ServeQuery& query, Picture kind,
                                        bool groundOnly) const {
  const Snapshot s = Take();
  const std::optional<Pinned> reference = Reference();
  const StudyWork work = Work(stopping_.get_token());
  try {
    const float f = OptionalMhz(query, "f").value_or(BandCentreMhz(s.Design));
    const PatternView view = ViewOf(query);
    const float z0 = Z0Of(query);
    const ModelChoice model = ModelOver(query, s.Design);
    const PngUse use = PngUseOf(query);
    double floorDb = PatternChart{}.FloorDb;
    if (const auto floor = One(query, "floor")) {
      floorDb = Number("floor", *floor);
      if (!PatternFloorUsable(floorDb)) {
        throw BadQuery{"floor: the floor must be below 0 dB", "floor"};
      }
    }
    if (groundOnly && !model.Ground) {
      throw BadQuery{"height: the elevation pattern is of a beam over ground; give its height",
                     "height"};
    }
    auto pattern = Pattern(s.Design, f, z0, model, work);
    if (auto* refusal = std::get_if<Refusal>(&pattern)) {
      return ErrorReply(422, ModelRefusalAt(f, *refusal));
    }
    const PatternResult& p = std::get<PatternResult>(pattern);
    std::string picture;
    std::string why;
    if (p.Tables.OverGround) {
      GroundPatternChart chart = GroundPatternChartOf(s.Design, model, p.Figures, p.Tables);
      chart.FloorDb = floorDb;
      why = DrawnUnder(drawing_, kind == Picture::Png, use, [&] {
        return kind == Picture::Svg ? GroundPatternChartSvg(chart, picture)
                                    : GroundPatternChartPng(chart, picture, use);
      });
    } else {
      PatternChart chart = PatternChartOf(s.Design, p.Figures, p.Tables);
      chart.FloorDb = floorDb;
      if (reference) {
        auto other = Pattern(reference->Design, f, z0, model, work);
        if (auto* r = std::get_if<PatternResult>(&other)) {
          const PatternChart drawn = PatternChartOf(reference->Design, r->Figures, r->Tables);
          chart.Reference =
              PatternReference{drawn.Title, drawn.GainDbi, drawn.EPlaneDb, drawn.HPlaneDb};
        }
      }
      why = DrawnUnder(drawing_, kind == Picture::Png, use, [&] {
        return kind == Picture::Svg ? PatternChartSvg(chart, view, picture)
                                    : PatternChartPng(chart, view, picture, use);
      });
    }
    if (!why.empty()) return ErrorReply(500, "the chart could not be drawn: " + why);
    return {200, kind == Picture::Svg ? kSvgType : kPngType, std::move(picture)};
  } catch (const BadQuery& b) {
    return Bad(b);
  }
}

ServeReply ServeSession::Download(const std::string& what, const ServeQuery& query,
                                  std::stop_token stop) const {
  const Snapshot s = Take();
  const EitherStop either(stop, stopping_.get_token());
  const StudyWork work = Work(either.Token());
  const YagiDesign& d = s.Design;
  const char* const csvType = "text/csv; charset=utf-8";
  const char* const textType = "text/plain; charset=utf-8";
  try {
    if (what == "design.yag") {
      std::ostringstream file;
      WriteDesign(file, d);
      return Attachment(file.str(), "application/octet-stream", DownloadName(s.FileName, ".yag"));
    }
    if (what == "sweep.csv" || what == "pattern.csv") {
      const float z0 = Z0Of(query);
      const ModelChoice model = ModelOver(query, d);
      TableHead head = HeadOf(d, s.FileName, z0, model);
      head.Unit = UnitsOf(query);
      std::ostringstream table;
      if (what == "sweep.csv") {
        const PointTable t = Analysed(d, SweepFreqs(query, d), z0, model, work);
        if (t.Refused) return ErrorReply(422, ModelRefusalAt(t.RefusedAtMhz, *t.Refused));
        WritePoints(table, ReportFormat::Csv, "sweep", head, t);
        return Attachment(table.str(), csvType, DownloadName(s.FileName, "-sweep.csv"));
      }
      const float f = OptionalMhz(query, "f").value_or(BandCentreMhz(d));
      auto pattern = Pattern(d, f, z0, model, work);
      if (auto* refusal = std::get_if<Refusal>(&pattern)) {
        return ErrorReply(422, ModelRefusalAt(f, *refusal));
      }
      const PatternResult& p = std::get<PatternResult>(pattern);
      WritePattern(table, ReportFormat::Csv, head, p.Figures, p.Tables);
      return Attachment(table.str(), csvType, DownloadName(s.FileName, "-pattern.csv"));
    }
    if (what == "build.svg" || what == "build.txt" || what == "build.csv") {
      BuildOptions options;
      options.Unit = UnitsOf(query);
      if (const auto overlap = One(query, "overlap")) {
        const double inches =
            AsOption("overlap", [&] { return ParseLengthOption("overlap", *overlap); });
        if (!(inches >= 0.0)) throw BadQuery{"overlap: the overlap must be 0 or more", "overlap"};
        options.OverlapInches = inches;
      }
      const BuildSheetOutcome made = MakeBuildSheet(d, options);
      if (made.Refused) return ErrorReply(422, *made.Refused);
      if (what == "build.svg") {
        return Attachment(BuildSheetSvg(made.Sheet), kSvgType,
                          DownloadName(s.FileName, "-build.svg"));
      }
      if (what == "build.csv") {
        return Attachment(BuildSheetCsv(made.Sheet), csvType,
                          DownloadName(s.FileName, "-build.csv"));
      }
      return Attachment(BuildSheetText(made.Sheet), textType,
                        DownloadName(s.FileName, "-build.txt"));
    }
    if (what == "design.nec") {
      const ModelChoice model = ModelOver(query, d);
      // As `sorvatik nec`: one frequency, a sweep, or the band centre.
      std::vector<float> freqs;
      const auto [first, last] = query.equal_range("f");
      for (auto it = first; it != last; ++it)
        freqs.push_back(static_cast<float>(Number("f", it->second)));
      if (freqs.size() > 1) throw BadQuery{"f: a deck is made at one frequency or a sweep", "f"};
      const bool swept =
          query.count("from") + query.count("to") + query.count("step") + query.count("points") > 0;
      if (!freqs.empty() && swept) {
        throw BadQuery{"f: give one frequency or from, to and step, not both", "f"};
      }
      if (swept) freqs = SweepFreqs(query, d);
      if (freqs.empty()) freqs.push_back(BandCentreMhz(d));
      auto deck = MakeNecDeck(d, s.FileName, freqs, kDefaultSegmentsPerWavelength,
                              model.Ground ? &*model.Ground : nullptr);
      if (auto* refusal = std::get_if<NecGeometryRefusal>(&deck)) {
        return ErrorReply(422, NecGeometryRefusalText(*refusal));
      }
      return Attachment(std::get<NecDeck>(deck).Text, textType, DownloadName(s.FileName, ".nec"));
    }
  } catch (const BadQuery& b) {
    return Bad(b);
  }
  return ErrorReply(404,
                    "no such download: design.yag, sweep.csv, pattern.csv, build.svg, "
                    "build.txt, build.csv or design.nec");
}

ServeReply ServeSession::Import(const ServeQuery& query, const std::string& body) const {
  const std::string name =
      std::filesystem::path(One(query, "name").value_or("")).filename().string();
  std::optional<DesignFormat> format;
  bool dataFile = false;
  try {
    if (const auto given = One(query, "format"); given && !given->empty()) {
      if (*given == "yag") {
        dataFile = true;
      } else if (*given == "nec" || *given == "csv" || *given == "maa") {
        format = DesignFormatOfName("." + *given);
      } else {
        throw BadQuery{"format: " + Quoted(*given) + " is not yag, nec, csv or maa", "format"};
      }
    } else {
      format = DesignFormatOfName(name);
      dataFile = !format && LowerAscii(name).ends_with(".yag");
      if (!format && !dataFile) {
        throw BadQuery{"cannot tell the format of " + Quoted(name) +
                           " from its name (.yag, .nec, .csv, .maa); give format yag, nec, csv "
                           "or maa",
                       "format"};
      }
    }
    DesignImportOptions options;
    if (const auto units = One(query, "units"); units && !units->empty()) {
      if (format != DesignFormat::Csv) {
        throw BadQuery{"units: only a CSV table is read in a unit of its choice", "units"};
      }
      options.Unit = UnitsOf(query);
    }
    const auto low = One(query, "band_low");
    const auto high = One(query, "band_high");
    const bool lowGiven = low && !low->empty();
    const bool highGiven = high && !high->empty();
    if (lowGiven != highGiven) {
      throw BadQuery{"band_low and band_high are given both or neither",
                     lowGiven ? "band_high" : "band_low"};
    }
    if (lowGiven) {
      const float lo = AsOption("band_low", [&] {
        return ParsePositiveOption("band_low", *low, "the low edge must be");
      });
      const float hi = AsOption("band_high", [&] {
        return ParsePositiveOption("band_high", *high, "the high edge must be");
      });
      if (hi < lo) throw BadQuery{"band_high: the high edge is below the low edge", "band_high"};
      if (dataFile) throw BadQuery{"band_low: a data file keeps its own band", "band_low"};
      options.Band = BandMhz{lo, hi};
    }
    YagiDesign d;
    std::vector<std::string> notes;
    if (dataFile) {
      std::istringstream in(body);
      if (const auto error = ReadDesign(in, d)) {
        return ErrorReply(422, DescribeReadError(name, *error));
      }
    } else {
      const ImportOutcome imported = ImportDesignText(*format, body, options);
      if (imported.Error) return ErrorReply(422, DescribeImportError(*imported.Error));
      d = imported.Design;
      notes = imported.Notes;
    }
    // Checked as a change sent from the page is, through the same JSON: what
    // comes back can be sent with PUT /api/design as it stands.
    const std::string json = Dump(DesignToJson(d, name));
    auto checked = CheckDesign(query, json, Work(stopping_.get_token()));
    if (auto* refused = std::get_if<ServeReply>(&checked)) return std::move(*refused);
    nlohmann::ordered_json reply = DesignToJson(std::get<CheckedDesign>(checked).Design, name);
    // What the importer took otherwise than the file wrote it (a band given
    // high edge first), one line each; absent when there is none.
    if (!notes.empty()) reply["notes"] = notes;
    return {200, kJsonType, Dump(reply) + "\n"};
  } catch (const BadQuery& b) {
    return Bad(b);
  }
}

}  // namespace yagi
