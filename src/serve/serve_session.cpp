#include "serve/serve_session.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "cli/cli_figures.h"
#include "cli/cli_output.h"
#include "cli/cli_plots.h"
#include "design/file_channel.h"
#include "design/yagi_file.h"
#include "plots/charts.h"
#include "serve/design_save.h"
#include "serve/serve_design.h"
#include "tuning/tune_command.h"
#include "tuning/tuner.h"

namespace yagi {

// The types name their character set. Besides saying so, that keeps the HTTP
// library from compressing the answer: it compresses only the bare types,
// and at its slowest setting (brotli at its highest quality), which held a
// picture back 150 ms from a page that is on the same machine.
const char* const kJsonType = "application/json; charset=utf-8";
const char* const kSvgType = "image/svg+xml; charset=utf-8";

namespace {

using Json = nlohmann::ordered_json;

// A query value that cannot be taken: the reply is 400 naming it.
struct BadQuery {
  std::string Error;
  std::string Field;
};

std::string Dump(const Json& j) { return j.dump(2, ' ', false, Json::error_handler_t::replace); }

std::optional<std::string> One(const ServeQuery& query, const std::string& name) {
  const auto it = query.find(name);
  if (it == query.end()) return std::nullopt;
  return it->second;
}

double Number(const std::string& name, const std::string& text) {
  double value = 0.0;
  std::string_view t = text;
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value) ||
      std::fabs(value) > std::numeric_limits<float>::max()) {
    throw BadQuery{name + ": \"" + text + "\" is not a number", name};
  }
  return value;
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
  if (!text) return 21;
  int value = 0;
  const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (text->empty() || ec != std::errc() || end != text->data() + text->size() || value < 2 ||
      value > kMaxSweepPoints) {
    throw BadQuery{"points: a whole number from 2 to " + std::to_string(kMaxSweepPoints), "points"};
  }
  return value;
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

CliTableHead HeadOf(const YagiDesign& d, const std::string& fileName, float z0) {
  CliTableHead head;
  head.FileName = fileName;
  head.Label = TrimmedLabel(d.Label);
  head.BandLowMhz = d.FreqLow;
  head.BandHighMhz = d.FreqHigh;
  head.Z0Ohm = z0;
  return head;
}

struct Table {
  std::vector<PointFigures> Points;
  std::optional<CliRefusal> Refused;
  std::optional<Refusal> Why;  // the model's refusal of the first refused point
};

Table Analysed(const YagiDesign& d, const std::vector<float>& freqs, float z0) {
  const std::vector<PointOutcome> outcomes = AnalysePoints(d, freqs, z0, nullptr, 0);
  Table t;
  for (const PointOutcome& o : outcomes) {
    if (o.Refused) {
      t.Refused = CliRefusal{o.Figures.FreqMhz, RefusalText(*o.Refused)};
      t.Why = *o.Refused;
      break;
    }
    t.Points.push_back(o.Figures);
  }
  return t;
}

std::string PointsJson(const std::string& command, const CliTableHead& head, const Table& t) {
  std::ostringstream out;
  WritePoints(out, CliFormat::Json, command, head, t.Points, t.Refused);
  return out.str();
}

ServeReply Bad(const BadQuery& b) { return ErrorReply(400, b.Error, b.Field); }

std::vector<float> BandPoints(const YagiDesign& d) {
  return {d.FreqLow, BandCentreMhz(d), d.FreqHigh};
}

}  // namespace

ServeReply ErrorReply(int status, const std::string& error, const std::string& field) {
  Json j;
  j["error"] = error;
  j["field"] = field;
  return {status, kJsonType, Dump(j) + "\n"};
}

struct ServeSession::Snapshot {
  YagiDesign Design;
  std::string FileName;
};

ServeSession::ServeSession(const YagiDesign& design, std::string fileName)
    : design_(design), fileName_(std::move(fileName)) {}

struct ServeSession::TuneJob {
  TuneProgress Progress;
  std::atomic<bool> Finished{false};
  // Set by the run before Finished, read only after it.
  int Status = 0;
  std::string Error;
  Json Report;
  Json Tuned;
  std::thread Run;
};

ServeSession::~ServeSession() {
  const std::lock_guard lock(tuning_);
  if (tune_ && tune_->Run.joinable()) tune_->Run.join();
}

namespace {

// A private folder for one tuning run, removed with what it holds.
class RunFolder {
 public:
  RunFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/sorvatik-tune.XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~RunFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The command's error line without its program's name.
std::string Reason(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  const std::size_t last = text.rfind('\n');
  if (last != std::string::npos) text.erase(0, last + 1);
  constexpr std::string_view kProgram = "zandril tune: ";
  if (text.starts_with(kProgram)) text.erase(0, kProgram.size());
  return text;
}

}  // namespace

ServeReply ServeSession::StartTune() {
  const std::lock_guard lock(tuning_);
  if (tune_ && !tune_->Finished.load()) return ErrorReply(409, "a tuning run is under way");
  if (tune_ && tune_->Run.joinable()) tune_->Run.join();
  tune_ = std::make_unique<TuneJob>();
  TuneJob* job = tune_.get();
  const Snapshot s = Take();
  job->Run = std::thread([job, s] {
    // `zandril tune` itself, on files of its own: the design as it is now in,
    // the tuned design out; the folder goes when the run is done.
    const RunFolder folder;
    TuneRequest request;
    request.DesignPath = folder.path() + "/design.yag";
    request.OutPath = folder.path() + "/tuned.yag";
    request.Format = TuneFormat::Json;
    std::ostringstream text;
    WriteDesign(text, s.Design);
    std::ostringstream out;
    std::ostringstream err;
    if (folder.path().empty()) {
      job->Status = kTuneExitFile;
      job->Error = "no folder for the tuning run's files";
    } else if (auto fault = ReplaceFileAtomically(request.DesignPath, text.str())) {
      job->Status = kTuneExitFile;
      job->Error = "the design could not be handed to the tuning run: " + fault->Why;
    } else {
      job->Status = RunTune(request, out, err, false, &job->Progress);
      if (job->Status == 0 || job->Status == kTuneExitMissed) {
        auto tuned = LoadDesign(request.OutPath);
        if (auto* why = std::get_if<std::string>(&tuned)) {
          job->Error = *why;
          job->Status = kTuneExitFile;
        } else {
          // Only the dimensions change: the optimizer's file names element 2
          // as the fed one, whatever the design's is.
          YagiDesign d = std::get<YagiDesign>(tuned);
          d.Driven = s.Design.Driven;
          d.Label = s.Design.Label;
          job->Tuned = DesignToJson(d, s.FileName);
          job->Report = Json::parse(out.str(), nullptr, false);
          job->Report["file"] = s.FileName;
          job->Report["output"] = nullptr;
        }
      } else {
        job->Error = Reason(err.str());
      }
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
  const bool tuned = finished && !job.Tuned.is_null();
  j["state"] = !finished ? "running" : tuned ? "done" : "failed";
  j["evaluations"] = job.Progress.Evaluations.load();
  const double best = job.Progress.BestLowestGain.load();
  j["best_lowest_gain_dbi"] = std::isfinite(best) ? Json(best) : Json(nullptr);
  j["status"] = finished ? Json(job.Status) : Json(nullptr);
  j["error"] = finished && !tuned ? Json(job.Error) : Json(nullptr);
  j["report"] = tuned ? job.Report : Json(nullptr);
  j["design"] = tuned ? job.Tuned : Json(nullptr);
  return {200, kJsonType, Dump(j) + "\n"};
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
  float z0 = 50.0F;
  try {
    z0 = Z0Of(query);
  } catch (const BadQuery& b) {
    return Bad(b);
  }
  auto taken = DesignFromJson(body);
  if (auto* e = std::get_if<DesignJsonError>(&taken))
    return ErrorReply(e->Status, e->Error, e->Field);
  const YagiDesign& d = std::get<YagiDesign>(taken);
  const Table t = Analysed(d, BandPoints(d), z0);
  if (t.Refused) {
    const std::string field =
        t.Why->Element > 0 ? "elements[" + std::to_string(t.Why->Element - 1) + "]" : "";
    return ErrorReply(422, RefusalAt(t.Refused->FreqMhz, *t.Why), field);
  }
  std::string fileName;
  {
    const std::lock_guard lock(mutex_);
    design_ = d;
    fileName = fileName_;
  }
  return {200, kJsonType, PointsJson("analyze", HeadOf(d, fileName, z0), t)};
}

ServeReply ServeSession::Analyze(const ServeQuery& query) const {
  const Snapshot s = Take();
  try {
    const float z0 = Z0Of(query);
    std::vector<float> freqs;
    const auto [first, last] = query.equal_range("f");
    for (auto it = first; it != last; ++it)
      freqs.push_back(static_cast<float>(Number("f", it->second)));
    if (freqs.empty()) freqs.push_back(BandCentreMhz(s.Design));
    const Table t = Analysed(s.Design, freqs, z0);
    return {200, kJsonType, PointsJson("analyze", HeadOf(s.Design, s.FileName, z0), t)};
  } catch (const BadQuery& b) {
    return Bad(b);
  }
}

ServeReply ServeSession::Sweep(const ServeQuery& query) const {
  const Snapshot s = Take();
  try {
    const float z0 = Z0Of(query);
    const Table t = Analysed(s.Design, SweepFreqs(query, s.Design), z0);
    return {200, kJsonType, PointsJson("sweep", HeadOf(s.Design, s.FileName, z0), t)};
  } catch (const BadQuery& b) {
    return Bad(b);
  }
}

ServeReply ServeSession::SweepSvg(const ServeQuery& query) const {
  const Snapshot s = Take();
  try {
    const float z0 = Z0Of(query);
    const Table t = Analysed(s.Design, SweepFreqs(query, s.Design), z0);
    if (t.Refused) return ErrorReply(422, RefusalAt(t.Refused->FreqMhz, *t.Why));
    const SweepChart chart = SweepChartOf(HeadOf(s.Design, s.FileName, z0), t.Points);
    std::string svg;
    std::string why;
    {
      const std::lock_guard lock(drawing_);
      why = SweepChartSvg(chart, svg);
    }
    if (!why.empty()) return ErrorReply(500, "the chart could not be drawn: " + why);
    return {200, kSvgType, std::move(svg)};
  } catch (const BadQuery& b) {
    return Bad(b);
  }
}

ServeReply ServeSession::PatternSvg(const ServeQuery& query) const {
  const Snapshot s = Take();
  try {
    const float f = OptionalMhz(query, "f").value_or(BandCentreMhz(s.Design));
    PatternView view = PatternView::Polar;
    if (const auto v = One(query, "view")) {
      if (*v == "rect-e") {
        view = PatternView::RectE;
      } else if (*v == "rect-h") {
        view = PatternView::RectH;
      } else if (*v != "polar") {
        throw BadQuery{"view: polar, rect-e or rect-h", "view"};
      }
    }
    RadiationTables r;
    if (auto refusal = AnalyseOne(s.Design, f, r)) return ErrorReply(422, RefusalAt(f, *refusal));
    const PointFigures figures = FiguresOf(f, r, 50.0F, nullptr);
    const PatternChart chart = PatternChartOf(HeadOf(s.Design, s.FileName, 50.0F), figures, r);
    std::string svg;
    std::string why;
    {
      const std::lock_guard lock(drawing_);
      why = PatternChartSvg(chart, view, svg);
    }
    if (!why.empty()) return ErrorReply(500, "the chart could not be drawn: " + why);
    return {200, kSvgType, std::move(svg)};
  } catch (const BadQuery& b) {
    return Bad(b);
  }
}

ServeReply ServeSession::Save(const std::string& body) {
  namespace fs = std::filesystem;
  const std::lock_guard saveLock(saving_);
  const Snapshot s = Take();
  std::string path = s.FileName;
  bool replace = true;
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
  }
  const SaveResult result = SaveDesignAs(path, s.Design, replace);
  switch (result.Outcome) {
    case SaveOutcome::Exists:
      return ErrorReply(409, shown + " exists; save with \"replace\": true to replace it", "as");
    case SaveOutcome::Failed:
      return ErrorReply(500, "cannot save " + shown + ": " + result.Reason);
    case SaveOutcome::Saved:
      break;
  }
  {
    const std::lock_guard lock(mutex_);
    fileName_ = path;
  }
  Json j;
  j["saved"] = shown;
  return {200, kJsonType, Dump(j) + "\n"};
}

}  // namespace yagi
