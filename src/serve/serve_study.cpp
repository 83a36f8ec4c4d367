/*
 * Runs the analyses that the session's routes share and turns their results into JSON or replies.
 * Analysed and Pattern throw a stop as kStoppedWork and hand other refusals back as values, so a
 * caller must handle both ways out. CheckDesign and ReferenceFigures are built on Analysed: the
 * first turns stops and refusals into replies, the second lets a stop pass on to its caller.
 */
#include "serve/serve_study.h"

#include "reports/refusal_words.h"
#include "serve/serve_design.h"

namespace yagi::serving {

// Bytes that are not valid UTF-8, as a label or file name may hold, become the replacement
// character; the library's default handler would throw on them. Other non-ASCII text stays
// unescaped.
std::string Dump(const Json& j) { return j.dump(2, ' ', false, Json::error_handler_t::replace); }

PointTable Analysed(const YagiDesign& d, const std::vector<float>& freqs, float z0,
                    const ModelChoice& model, const StudyWork& work, const StudyMatch* match) {
  FiguresRequest request;
  if (match != nullptr) request.Match = *match;
  request.Model = model;
  request.FreqsMhz = freqs;
  request.Z0Ohm = z0;
  request.Stop = work.Stop;
  request.Budget = work.Budget;
  PointTable t = TableOf(AnalysePoints(d, request));
  // A stopped analysis must not pass for a refusal of the design, so it leaves by exception; the
  // table's other refusals stay in it for the caller to read.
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

std::vector<float> BandPoints(const YagiDesign& d) {
  return {d.FreqLow, BandCentreMhz(d), d.FreqHigh};
}

std::variant<CheckedDesign, ServeReply> CheckDesign(const ServeSettings& settings,
                                                    const std::string& body,
                                                    const StudyWork& work) {
  CheckedDesign c;
  c.Z0 = settings.Z0Ohm;
  auto taken = DesignFromJson(body);
  if (auto* e = std::get_if<DesignJsonError>(&taken)) {
    return ErrorReply(e->Status, e->Error, e->Field);
  }
  c.Design = std::get<YagiDesign>(taken);
  c.Model = ModelFor(settings, c.Design);
  try {
    c.Table = Analysed(c.Design, BandPoints(c.Design), c.Z0, c.Model, work);
  } catch (const BadQuery& b) {
    return Bad(b);
  }
  if (c.Table.Refused) {
    // Refusals count elements from 1 and the JSON array from 0, so Element 3 is reported as
    // elements[2]. An Element of 0 means that no single element is to blame.
    const std::string field = c.Table.Refused->Element > 0
                                  ? "elements[" + std::to_string(c.Table.Refused->Element - 1) + "]"
                                  : "";
    return ErrorReply(422, ModelRefusalAt(c.Table.RefusedAtMhz, *c.Table.Refused), field);
  }
  return c;
}

// The `file` a design's JSON names, or none.
std::string FileNamed(const std::string& body) {
  // Parsed without exceptions: malformed text gives a discarded value, which is not an object, so
  // it counts as naming no file.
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
  // Going through the report's own text keeps these figures worded and rounded as the command's.
  // WritePoints must keep writing the three keys read below, since a const Json does not add a
  // missing one.
  const Json all = Json::parse(PointsJson("analyze", HeadOf(ref, refFile, z0, model), t));
  Json j;
  j["label"] = all["label"];
  j["points"] = all["points"];
  j["refusal"] = all["refusal"];
  return j;
}

}  // namespace yagi::serving
