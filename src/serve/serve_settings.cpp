/*
 * Turns a request's query into typed settings and, once a design is known, into the model and the
 * sweep frequencies used on it. SettingsOf runs the readers its flags pick; a reader keeps the
 * default where its text is missing and throws BadQuery with the field's name where the text
 * cannot be taken. What depends on a design, the site's height and the band's edges, waits for
 * ModelFor and SweepFreqs.
 */
#include "serve/serve_settings.h"

#include <string>

#include "fullwave/conductor_loss.h"
#include "numbers/option_values.h"
#include "options/length_options.h"
#include "options/site_options.h"
#include "study/figures.h"

namespace yagi::serving {

namespace {

// model=full (the default) or model=classic, and over the ground it names,
// as the command line's --height and --ground give it. No height (or an
// empty one) is free space; a ground named without one is checked and stands
// unused, so that the page may keep its choice of ground while the height is
// cleared.
void ReadModel(const ServeQuery& query, ServeSettings& s) {
  if (const auto text = One(query, "model")) {
    const auto kind = ModelKindNamed(*text);
    if (!kind) throw BadQuery{"model: full or classic", "model"};
    s.Model = ModelChoice{*kind, 0, std::nullopt, 0.0};
  }
  if (const auto g = One(query, "ground"); g && !g->empty()) {
    s.Site.Ground = AsOption("ground", [&] { return ParseGroundOption("ground", *g); });
  }
  if (const auto h = One(query, "height"); h && !h->empty()) {
    s.Site.Height = AsOption("height", [&] { return ParseHeightOption("height", *h); });
    // Judged after model= has been read, so that the height is tested against the kind just
    // chosen. Only a height is refused here: a ground alone passes with either model.
    if (!StandsOverGround(s.Model)) {
      throw BadQuery{"height: " + std::string(kOnlyFullWaveOverGround), "height"};
    }
  }
}

// conductivity: a metal's name or S/m, as --conductivity takes it.
double ReadConductivity(const ServeQuery& query, const ModelChoice& model) {
  const auto text = One(query, "conductivity");
  // 0.0 stands for perfect conductors. This comes before the model's check, so model=classic with
  // conductivity=none is taken, while model=classic with a metal's name is refused.
  if (!text || text->empty() || *text == "none") return 0.0;
  if (model.Kind != ModelKind::Full) {
    throw BadQuery{"conductivity: only the full-wave model has the tubes' loss", "conductivity"};
  }
  if (const auto named = ConductivityNamed(*text)) return *named;
  const double sigma = Number("conductivity", *text);
  if (!(sigma > 0.0)) {
    throw BadQuery{"conductivity: a metal's name or a conductivity above 0 S/m", "conductivity"};
  }
  return sigma;
}

float ReadZ0(const ServeQuery& query) {
  const auto text = One(query, "z0");
  if (!text) return 50.0F;
  const double z0 = Number("z0", *text);
  // Written as "not above 0" so that a NaN is refused along with 0 and the negatives.
  if (!(z0 > 0.0)) throw BadQuery{"z0: the line impedance must be above 0", "z0"};
  return static_cast<float>(z0);
}

SweepAsked ReadSweep(const ServeQuery& query) {
  SweepAsked sweep;
  sweep.FromMhz = OptionalMhz(query, "from");
  sweep.ToMhz = OptionalMhz(query, "to");
  sweep.StepMhz = OptionalMhz(query, "step");
  const auto points = One(query, "points");
  if (sweep.StepMhz && points) throw BadQuery{"step and points exclude each other", "step"};
  // A negative step passes here: whether it leads towards the last frequency is known only with
  // the band's edges, in SweepFreqs.
  if (sweep.StepMhz && *sweep.StepMhz == 0.0F) {
    throw BadQuery{"step: the step must not be 0", "step"};
  }
  if (points) {
    try {
      sweep.Points = static_cast<int>(ParseOptionWhole("points", *points, 2, kMaxSweepPoints));
    } catch (const BadOptionValue&) {
      throw BadQuery{"points: a whole number from 2 to " + std::to_string(kMaxSweepPoints),
                     "points"};
    }
  }
  sweep.Given = sweep.FromMhz || sweep.ToMhz || sweep.StepMhz || points;
  return sweep;
}

}  // namespace

ServeSettings SettingsOf(const ServeQuery& query, unsigned read) {
  ServeSettings s;
  if ((read & kReadZ0) != 0) s.Z0Ohm = ReadZ0(query);
  if ((read & kReadModel) != 0) ReadModel(query, s);
  if ((read & kReadModel) != 0 && (read & kReadConductivity) != 0) {
    // Must follow ReadModel, which may replace the whole ModelChoice and would wipe a conductivity
    // set before it. Without kReadModel the conductivity flag has no effect.
    s.Model.ConductivitySm = ReadConductivity(query, s.Model);
  }
  if ((read & kReadUnits) != 0) {
    if (const auto text = One(query, "units")) {
      s.Unit = AsOption("units", [&] { return ParseUnitsOption("units", *text); });
    }
  }
  if ((read & kReadSegments) != 0) {
    if (const auto text = One(query, "segments_per_wavelength")) {
      s.SegmentsPerWavelength = AsOption("segments_per_wavelength", [&] {
        return static_cast<int>(
            ParseOptionWhole("segments_per_wavelength", *text, 1, kMostSegmentsPerWavelength));
      });
    }
  }
  if ((read & kReadSweep) != 0) s.Sweep = ReadSweep(query);
  return s;
}

ModelChoice ModelFor(const ServeSettings& settings, const YagiDesign& d) {
  return ModelAtSite(settings.Model, settings.Site, d);
}

std::vector<float> SweepFreqs(const SweepAsked& sweep, const YagiDesign& d) {
  std::vector<float> freqs =
      SweepFrequencies(sweep.FromMhz.value_or(d.FreqLow), sweep.ToMhz.value_or(d.FreqHigh),
                       sweep.StepMhz, sweep.Points);
  // An empty list is how an unusable step shows itself: from=144, to=146 and step=-1 leads away
  // from the last frequency.
  if (freqs.empty()) {
    throw BadQuery{"step: leads away from the last frequency or makes more than " +
                       std::to_string(kMaxSweepPoints) + " points",
                   "step"};
  }
  return freqs;
}

}  // namespace yagi::serving
