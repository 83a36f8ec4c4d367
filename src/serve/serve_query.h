// The query of a request to the served design, one value at a time, read as
// the command line reads its options of the same names: a value that cannot
// be taken is a BadQuery, 400 naming its parameter. The page's settings,
// which every study reads, are read whole in serve_settings.h.
#pragma once

#include <optional>
#include <string>

#include "numbers/option_values.h"
#include "plots/charts.h"
#include "serve/serve_session.h"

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
PngUse PngUseOf(const ServeQuery& query);
PatternView ViewOf(const ServeQuery& query);

}  // namespace yagi::serving
