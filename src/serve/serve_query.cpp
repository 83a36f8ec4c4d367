#include "serve/serve_query.h"

namespace yagi::serving {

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

// A PNG for a file (the `--plot` file, byte for byte) or, with for=screen,
// for the page to show at once (drawn from the caches as they are, encoded
// at libpng's fastest).
PngUse PngUseOf(const ServeQuery& query) {
  const auto text = One(query, "for");
  if (!text || *text == "file") return PngUse::File;
  if (*text == "screen") return PngUse::Screen;
  throw BadQuery{"for: file or screen", "for"};
}

PatternView ViewOf(const ServeQuery& query) {
  const auto v = One(query, "view");
  if (!v || *v == "polar") return PatternView::Polar;
  if (*v == "rect-e") return PatternView::RectE;
  if (*v == "rect-h") return PatternView::RectH;
  throw BadQuery{"view: polar, rect-e or rect-h", "view"};
}

}  // namespace yagi::serving
