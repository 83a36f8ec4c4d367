// The query of a request to the served design, read as the command line
// reads its options of the same names: a value that cannot be taken is a
// BadQuery, 400 naming its parameter.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "design/yagi_design.h"
#include "exchange/length_units.h"
#include "numbers/option_values.h"
#include "plots/charts.h"
#include "serve/serve_session.h"
#include "study/beam_site.h"
#include "study/model_choice.h"

namespace yagi::serving {

// A query value that cannot be taken: the reply is 400 naming it (or, for
// work that was stopped, 503).
struct BadQuery {
  std::string Error;
  std::string Field;
  int Status = 400;
};

inline const BadQuery kStoppedWork{
    "the work was stopped: the server is stopping or the client left", "", 503};

inline ServeReply Bad(const BadQuery& b) { return ErrorReply(b.Status, b.Error, b.Field); }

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

// The first value of `name`, or none.
std::optional<std::string> One(const ServeQuery& query, const std::string& name);
double Number(const std::string& name, const std::string& text);
std::optional<float> OptionalMhz(const ServeQuery& query, const std::string& name);
float Z0Of(const ServeQuery& query);
int PointsOf(const ServeQuery& query);
std::vector<float> SweepFreqs(const ServeQuery& query, const YagiDesign& d);
ModelChoice ModelOf(const ServeQuery& query);
PngUse PngUseOf(const ServeQuery& query);
ModelChoice ModelOver(const ServeQuery& query, const YagiDesign& d);
PatternView ViewOf(const ServeQuery& query);
LengthUnit UnitsOf(const ServeQuery& query);

// Over ground, as the command lines take it: height= (12m, 40ft, 0.75wl)
// and ground= (a name or EPS,SIGMA); only the full-wave model stands over
// a ground. The height stays as typed: each
// study takes wavelengths at the frequency its command line does.
struct OverGround {
  std::optional<HeightText> Height;
  GroundPlane Ground = DefaultGround();
};

OverGround OverGroundOf(const ServeQuery& query, const ModelChoice& model);
int SegmentsPerWavelengthOf(const ServeQuery& query);

}  // namespace yagi::serving
