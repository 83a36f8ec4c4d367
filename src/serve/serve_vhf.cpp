// The served design's VHF and UHF figures: the whole sphere for the page's
// 3D view and its cuts.
#include <sstream>

#include "reports/refusal_words.h"
#include "reports/sphere_tables.h"
#include "serve/serve_study.h"
#include "study/sphere.h"

namespace yagi {

using namespace serving;

ServeReply ServeSession::Sphere(const ServeQuery& query, std::stop_token stop) const {
  const Snapshot s = Take();
  const EitherStop either(stop, stopping_.get_token());
  try {
    const ServeSettings settings = SettingsOf(query, kReadModel | kReadZ0);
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
      if (!SphereStepUsable(r.StepDeg)) {
        throw BadQuery{"step: the sphere's step must divide 90 degrees, 0.25 to 15", "step"};
      }
    }
    auto sphere = AnalyseSphere(s.Design, r, Work(either.Token()));
    if (auto* why = std::get_if<Refusal>(&sphere)) {
      if (why->Kind == RefusalKind::Stopped) throw kStoppedWork;
      return ErrorReply(422, ModelRefusalAt(r.FreqMhz, *why));
    }
    std::ostringstream out;
    WriteSphere(out, ReportFormat::Json, HeadOf(s.Design, s.FileName, r.Z0Ohm, model),
                std::get<SphereResult>(sphere));
    return {200, kJsonType, out.str()};
  } catch (const BadQuery& b) {
    return Bad(b);
  }
}

}  // namespace yagi
