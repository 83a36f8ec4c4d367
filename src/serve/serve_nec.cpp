// The NEC-2 check of the served design: `sorvatik nec --compare` at the
// band's points, nec2c run by the engine the session is handed.
#include <sstream>

#include "nec_engine/nec_run.h"
#include "reports/nec_tables.h"
#include "reports/refusal_words.h"
#include "serve/serve_settings.h"
#include "serve/serve_study.h"

namespace yagi {

using namespace serving;

void ServeSession::UseNecEngine(NecEngine engine) { necEngine_ = std::move(engine); }

ServeReply ServeSession::NecCheck(const ServeQuery& query, std::stop_token stop) const {
  const Snapshot s = Take();
  // nec2c is killed, and the model's figures stop, when the client leaves
  // or the program stops.
  const EitherStop either(stop, stopping_.get_token());
  NecCompareRequest request;
  try {
    const ServeSettings settings =
        SettingsOf(query, kReadModel | kReadZ0 | kReadSegments | kReadConductivity);
    // As `sorvatik nec`: wavelengths at the band centre.
    request.Model = ModelFor(settings, s.Design);
    request.Z0Ohm = settings.Z0Ohm;
    request.SegmentsPerWavelength = settings.SegmentsPerWavelength;
  } catch (const BadQuery& b) {
    return Bad(b);
  }
  // nec2c takes seconds on a large design: a second check waits for none.
  const std::unique_lock running(necRunning_, std::try_to_lock);
  if (!running.owns_lock()) return ErrorReply(409, "a NEC-2 check is under way");
  request.FreqsMhz = BandPoints(s.Design);
  request.SourceName = s.FileName;
  request.Budget = &budget_;
  const NecEngine& engine = necEngine_ ? necEngine_ : NecEngine(RunNecEngine);
  auto compared = CompareWithNec(s.Design, request, engine, either.Token());
  if (auto* failure = std::get_if<NecCompareFailure>(&compared)) {
    const int status = failure->What == NecCompareFailure::Kind::NoDeck ? 422 : 503;
    return ErrorReply(status, NecCompareFailureText(*failure));
  }
  const NecComparison& c = std::get<NecComparison>(compared);
  if (c.Refused) {
    const std::string field =
        c.Refused->Element > 0 ? "elements[" + std::to_string(c.Refused->Element - 1) + "]" : "";
    return ErrorReply(422, ModelRefusalAt(c.RefusedAtMhz, *c.Refused), field);
  }
  std::ostringstream out;
  WriteComparison(out, ReportFormat::Json,
                  HeadOf(s.Design, s.FileName, request.Z0Ohm, request.Model), c);
  return {200, kJsonType, out.str()};
}

}  // namespace yagi
