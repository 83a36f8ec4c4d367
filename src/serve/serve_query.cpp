#include "serve/serve_query.h"

#include "options/length_options.h"
#include "options/site_options.h"
#include "study/figures.h"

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

// A PNG for a file (the `--plot` file, byte for byte) or, with for=screen,
// for the page to show at once (drawn from the caches as they are, encoded
// at libpng's fastest).
PngUse PngUseOf(const ServeQuery& query) {
  const auto text = One(query, "for");
  if (!text || *text == "file") return PngUse::File;
  if (*text == "screen") return PngUse::Screen;
  throw BadQuery{"for: file or screen", "for"};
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

int SegmentsPerWavelengthOf(const ServeQuery& query) {
  const auto text = One(query, "segments_per_wavelength");
  if (!text) return kDefaultSegmentsPerWavelength;
  return AsOption("segments_per_wavelength", [&] {
    return static_cast<int>(
        ParseOptionWhole("segments_per_wavelength", *text, 1, kMostSegmentsPerWavelength));
  });
}

}  // namespace yagi::serving
