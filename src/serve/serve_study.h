// The studies every part of the served session runs: figures and patterns
// that end on a stop, a design sent as JSON checked whole, the reference's
// figures beside the design's. MHz, ohms.
#pragma once

#include <nlohmann/json.hpp>
#include <shared_mutex>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

#include "design/yagi_design.h"
#include "plots/charts.h"
#include "reports/point_tables.h"
#include "serve/serve_query.h"
#include "serve/serve_session.h"
#include "serve/serve_settings.h"
#include "study/figures.h"
#include "study/work_budget.h"

namespace yagi {

struct ServeSession::Snapshot {
  YagiDesign Design;
  std::string FileName;
  OwnFile Own;
  ImportPrecision Precision() const {
    return Own.Format ? ImportPrecision::OwnFile : ImportPrecision::DataFile;
  }
};

namespace serving {

using Json = nlohmann::ordered_json;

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

std::string Dump(const Json& j);

// The figures at freqs, with `match` the SWR through it too; a stop throws
// kStoppedWork.
PointTable Analysed(const YagiDesign& d, const std::vector<float>& freqs, float z0,
                    const ModelChoice& model, const StudyWork& work,
                    const StudyMatch* match = nullptr);
// The pattern at f; a stop throws kStoppedWork.
std::variant<PatternResult, Refusal> Pattern(const YagiDesign& d, float f, float z0,
                                             const ModelChoice& model, const StudyWork& work);
std::string PointsJson(const std::string& command, const TableHead& head, const PointTable& t);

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

// The band's low edge, centre and high edge.
std::vector<float> BandPoints(const YagiDesign& d);

// A design sent as JSON, checked as every change is: its shape and values
// against what the data file holds, then analysed at its band points on
// the request's model, so that a design the model refuses is never taken.
// The settings a design is checked with: the model at its site and with its
// tubes' loss, the line.
inline constexpr unsigned kCheckedSettings = kReadModel | kReadZ0 | kReadConductivity;

struct CheckedDesign {
  YagiDesign Design;
  float Z0 = 50.0F;
  ModelChoice Model;
  PointTable Table;
};

// The settings read with kCheckedSettings.
std::variant<CheckedDesign, ServeReply> CheckDesign(const ServeSettings& settings,
                                                    const std::string& body, const StudyWork& work);
// The `file` a design's JSON names, or none.
std::string FileNamed(const std::string& body);
// The reference's figures as `sorvatik analyze` gives them for the same
// frequencies, model and ground: its label, its points, its refusal.
Json ReferenceFigures(const YagiDesign& ref, const std::string& refFile,
                      const std::vector<float>& freqs, float z0, const ModelChoice& model,
                      const StudyWork& work);

}  // namespace serving

}  // namespace yagi
