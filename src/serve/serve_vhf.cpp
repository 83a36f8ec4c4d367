// The served design's VHF and UHF figures: the whole sphere for the page's
// 3D view and its cuts.
#include <sstream>

#include "numbers/number_format.h"
#include "reports/refusal_words.h"
#include "reports/sphere_tables.h"
#include "reports/temperature_tables.h"
#include "serve/serve_study.h"
#include "study/antenna_temperature.h"
#include "study/sphere.h"

namespace yagi {

using namespace serving;

namespace {

// A temperature of the query, 0 K or above.
double KelvinOf(const ServeQuery& query, const std::string& name, double otherwise) {
  const auto text = One(query, name);
  if (!text || text->empty()) return otherwise;
  const double k = Number(name, *text);
  // 0 K itself is taken; the negated test also refuses a NaN.
  if (!(k >= 0.0)) throw BadQuery{name + ": the temperature must be 0 K or above", name};
  return k;
}

}  // namespace

// Analyses the whole sphere at one frequency, f= or the band's centre, and replies with the
// report's JSON. Bad parameters and stops both leave by exception to the one catch at the end; the
// model's own refusals are answered with 422.
ServeReply ServeSession::Sphere(const ServeQuery& query, std::stop_token stop) const {
  const Snapshot s = Take();
  const EitherStop either(stop, stopping_.get_token());
  try {
    const ServeSettings settings = SettingsOf(query, kReadModel | kReadZ0 | kReadConductivity);
    const ModelChoice model = ModelFor(settings, s.Design);
    if (model.Kind != ModelKind::Full) {
      return ErrorReply(422, "only the full-wave model has the whole sphere", "model");
    }
    SphereRequest r;
    r.Model = model;
    r.FreqMhz = OptionalMhz(query, "f").value_or(BandCentreMhz(s.Design));
    r.Z0Ohm = settings.Z0Ohm;
    if (const auto step = One(query, "step")) {
      r.StepDeg = Number("step", *step);
      // The step must fit a quarter turn a whole number of times: 7.5 does, with 12 steps, and 7
      // does not.
      if (!SphereStepUsable(r.StepDeg)) {
        throw BadQuery{"step: the sphere's step must divide 90 degrees, 0.25 to 15", "step"};
      }
    }
    auto sphere = AnalyseSphere(s.Design, r, Work(either.Token()));
    if (auto* why = std::get_if<Refusal>(&sphere)) {
      // Thrown to the catch below, so that a stop is answered as one and not as a refusal of the
      // design.
      if (why->Kind == RefusalKind::Stopped) throw kStoppedWork;
      return ErrorReply(422, ModelRefusalAt(r.FreqMhz, *why));
    }
    std::ostringstream out;
    WriteSphere(out, ReportFormat::Json, HeadOf(s.Design, s.FileName, r.Z0Ohm, r.Model),
                std::get<SphereResult>(sphere));
    return {200, kJsonType, out.str()};
  } catch (const BadQuery& b) {
    return Bad(b);
  }
}

// Takes the same path as Sphere, but over the three band points, with the sky and the ground
// entering as temperatures.
ServeReply ServeSession::Temperature(const ServeQuery& query, std::stop_token stop) const {
  const Snapshot s = Take();
  const EitherStop either(stop, stopping_.get_token());
  try {
    const ServeSettings settings = SettingsOf(query, kReadModel | kReadZ0 | kReadConductivity);
    ModelChoice model = ModelFor(settings, s.Design);
    if (model.Kind != ModelKind::Full) {
      return ErrorReply(422, "the temperature is the full-wave model's (its whole sphere)",
                        "model");
    }
    // Cleared before the model is copied into the request and the head, so that both describe the
    // same free-space antenna. A height in the query is still read and checked.
    model.Ground.reset();  // the free-space pattern, the ground a temperature below the horizon
    TemperatureRequest t;
    t.Model = model;
    t.FreqsMhz = BandPoints(s.Design);
    if (const auto e = One(query, "elevation"); e && !e->empty()) {
      t.ElevationDeg = Number("elevation", *e);
      // Both ends are allowed, and a NaN fails the test and is refused.
      if (!(t.ElevationDeg >= 0.0 && t.ElevationDeg <= 90.0)) {
        throw BadQuery{"elevation: the elevation must be 0 to 90 degrees", "elevation"};
      }
    }
    t.GroundK = KelvinOf(query, "ground_temp", kDefaultGroundK);
    TemperatureHead head;
    head.Table = HeadOf(s.Design, s.FileName, settings.Z0Ohm, model);
    head.ElevationDeg = t.ElevationDeg;
    head.GroundK = t.GroundK;
    // These words describe the sky used while t.Sky keeps its default, so the two must change
    // together. At a wavelength of 1 m, near 300 MHz, they give 2.7 + 32 = 34.7 K.
    head.SkyWords = "the cold sky (2.7 + 32 lambda^2.55 K, lambda in metres)";
    if (const auto sky = One(query, "sky"); sky && !sky->empty()) {
      const double k = KelvinOf(query, "sky", 0.0);
      // One entry, at 0, stands for the whole sky: sky=290 gives a table holding only 290 and the
      // words "uniform at 290.0 K". KelvinOf's fallback is not reached, as an empty text was ruled
      // out above.
      t.Sky = SkyTable{{0.0}, {k}};
      head.SkyWords = "uniform at " + Fixed(k, 1) + " K";
    }
    const TemperatureOutcome outcome = AnalyseTemperature(s.Design, t, Work(either.Token()));
    // One refused frequency refuses the whole reply, and the message names the frequency at which
    // it happened.
    if (outcome.Refused) {
      if (outcome.Refused->Kind == RefusalKind::Stopped) throw kStoppedWork;
      return ErrorReply(422, ModelRefusalAt(outcome.RefusedAtMhz, *outcome.Refused));
    }
    std::ostringstream out;
    WriteTemperature(out, ReportFormat::Json, head, outcome);
    return {200, kJsonType, out.str()};
  } catch (const BadQuery& b) {
    return Bad(b);
  }
}

}  // namespace yagi
