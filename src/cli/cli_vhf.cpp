#include "cli/cli_vhf.h"

#include <variant>

#include "numbers/safe_text.h"
#include "reports/exit_status.h"
#include "reports/refusal_words.h"
#include "reports/sphere_tables.h"
#include "study/sphere.h"

namespace yagi {

int RunSphere(const CliRequest& request, const YagiDesign& d, float freqMhz, const TableHead& head,
              std::ostream& out, std::ostream& err, const Failing& fail) {
  SphereRequest s;
  s.Model = request.Model;
  s.FreqMhz = freqMhz;
  s.StepDeg = request.SphereStepDeg;
  s.Z0Ohm = request.Z0Ohm;
  auto sphere = AnalyseSphere(d, s);
  if (auto* refusal = std::get_if<Refusal>(&sphere)) {
    return fail(kExitRefused, ModelRefusalAt(freqMhz, *refusal));
  }
  const SphereResult& result = std::get<SphereResult>(sphere);
  WriteSphere(out, request.Format, head, result);
  if (request.Format == ReportFormat::Csv) {
    out.flush();
    err << "sorvatik pattern: average gain over the sphere " << SphereAverageWords(result) << '\n'
        << std::flush;
  }
  return kExitDone;
}

}  // namespace yagi
