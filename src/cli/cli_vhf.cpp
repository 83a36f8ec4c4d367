#include "cli/cli_vhf.h"

#include <variant>

#include "design/file_channel.h"
#include "numbers/number_format.h"
#include "numbers/safe_text.h"
#include "reports/exit_status.h"
#include "reports/refusal_words.h"
#include "reports/sphere_tables.h"
#include "reports/temperature_tables.h"
#include "study/antenna_temperature.h"
#include "study/beam_site.h"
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

int RunTemperature(const CliRequest& request, const YagiDesign& d, std::ostream& out,
                   const Failing& fail) {
  TemperatureRequest t;
  t.Model = ModelAtSite(request.Model, BeamSite{request.Height, request.Ground}, d);
  t.FreqsMhz = request.FreqsMhz;
  if (t.FreqsMhz.empty()) t.FreqsMhz = {d.FreqLow, BandCentreMhz(d), d.FreqHigh};
  t.ElevationDeg = request.ElevationDeg;
  t.GroundK = request.GroundTempK;
  TemperatureHead head;
  head.Table = HeadOf(d, request.DesignPath, request.Z0Ohm, t.Model);
  head.ElevationDeg = t.ElevationDeg;
  head.GroundK = t.GroundK;
  head.SkyWords = "the cold sky (2.7 + 32 lambda^2.55 K, lambda in metres)";
  if (request.SkyK) {
    t.Sky = SkyTable{{0.0}, {*request.SkyK}};
    head.SkyWords = "uniform at " + Fixed(*request.SkyK, 1) + " K";
  } else if (!request.SkyPath.empty()) {
    auto text = ReadWholeFile(request.SkyPath);
    if (auto* fault = std::get_if<FileFault>(&text)) {
      return fail(kExitUsage, "--sky: " + fault->Name + ": " + fault->Why);
    }
    auto table = ReadSkyTable(std::get<std::string>(text));
    if (auto* why = std::get_if<std::string>(&table)) {
      return fail(kExitUsage, "--sky: " + request.SkyPath + ": " + *why);
    }
    t.Sky = std::get<SkyTable>(table);
    head.SkyWords = "from " + request.SkyPath;
  }
  const TemperatureOutcome outcome = AnalyseTemperature(d, t);
  WriteTemperature(out, request.Format, head, outcome);
  if (outcome.Refused)
    return fail(kExitRefused, ModelRefusalAt(outcome.RefusedAtMhz, *outcome.Refused));
  return kExitDone;
}

}  // namespace yagi
