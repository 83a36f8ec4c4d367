// The served session's core: the design as it is, its edits (each checked
// whole before it replaces the design), saves and the pinned reference; the
// errors' one shape.
#include "serve/serve_session.h"

#include <filesystem>
#include <utility>

#include "numbers/safe_text.h"
#include "serve/design_save.h"
#include "serve/serve_design.h"
#include "serve/serve_study.h"
#include "serve/serve_tune_job.h"

namespace yagi {

using namespace serving;

// The types name their character set. Besides saying so, that keeps the HTTP
// library from compressing the answer: it compresses only the bare types,
// and at its slowest setting (brotli at its highest quality), which held a
// picture back 150 ms from a page that is on the same machine.
const char* const kJsonType = "application/json; charset=utf-8";
const char* const kSvgType = "image/svg+xml; charset=utf-8";
const char* const kPngType = "image/png";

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

ServeSession::ServeSession(const YagiDesign& design, std::string fileName, OwnFile own)
    : design_(design),
      fileName_(std::move(fileName)),
      own_(std::move(own)),
      workers_(tbb::attach{}) {}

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

ServeSession::Snapshot ServeSession::Take() const {
  const std::lock_guard lock(mutex_);
  return {design_, fileName_, own_};
}

YagiDesign ServeSession::Design() const { return Take().Design; }
std::string ServeSession::FileName() const { return Take().FileName; }

ServeReply ServeSession::GetDesign() const {
  const Snapshot s = Take();
  Json j = DesignToJson(s.Design, s.FileName, s.Precision());
  // The file's own format and unit, for the page to open in.
  if (s.Own.Format) {
    j["own"] = {{"format", FormatInfo(*s.Own.Format).Name}, {"unit", UnitName(s.Own.Unit)}};
  }
  return {200, kJsonType, Dump(j) + "\n"};
}

ServeReply ServeSession::PutDesign(const ServeQuery& query, const std::string& body) {
  const StudyWork work = Work(stopping_.get_token());
  ServeSettings settings;
  try {
    settings = SettingsOf(query, kCheckedSettings);
  } catch (const BadQuery& b) {
    return Bad(b);
  }
  auto checked = CheckDesign(settings, body, work);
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
  // The file's format by its name: the design's own file again, a new
  // file of another format, or the data file.
  OwnFile target = s.Own;
  if (path != s.FileName) {
    const std::optional<DesignFormat> format = DesignFormatOfName(path);
    if (!format) {
      target = OwnFile{};
    } else if (format != s.Own.Format) {
      target = OwnFile{};
      target.Format = format;
      const std::optional<LengthUnit> fileUnit = FormatInfo(*format).FileUnit;
      target.Unit = fileUnit ? *fileUnit : s.Own.Unit;
    }
  }
  const DesignExport text = WriteOwnFile(target, s.Design);
  if (text.Refused) return ErrorReply(422, "cannot save " + shown + ": " + *text.Refused, "as");
  const std::optional<std::string> rounding =
      target.Format ? std::nullopt : DataFileRounding(s.Design, s.Own.Unit);
  const SaveResult result = SaveTextAs(path, text.Text, replace, links);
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
    // A table is written over what was saved last, line for line.
    if (target.Format == DesignFormat::Csv) target.Text = text.Text;
    own_ = std::move(target);
  }
  Json j;
  j["saved"] = shown;
  if (rounding) j["rounding"] = *rounding;
  return {200, kJsonType, Dump(j) + "\n"};
}

// ---- the workbench ----------------------------------------------------------

std::optional<ServeSession::Pinned> ServeSession::Reference() const {
  const std::lock_guard lock(mutex_);
  return reference_;
}

ServeReply ServeSession::PutReference(const ServeQuery& query, const std::string& body) {
  const StudyWork work = Work(stopping_.get_token());
  ServeSettings settings;
  try {
    settings = SettingsOf(query, kCheckedSettings);
  } catch (const BadQuery& b) {
    return Bad(b);
  }
  auto checked = CheckDesign(settings, body, work);
  if (auto* refused = std::get_if<ServeReply>(&checked)) return std::move(*refused);
  const CheckedDesign& c = std::get<CheckedDesign>(checked);
  const Pinned pinned{c.Design, FileNamed(body)};
  const Snapshot s = Take();
  // At the design's site: a height in wavelengths at the design's band.
  const ModelChoice model = ModelFor(settings, s.Design);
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

}  // namespace yagi
