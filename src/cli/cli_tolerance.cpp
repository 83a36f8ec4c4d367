#include "cli/cli_tolerance.h"

#include <atomic>

#include "cli/progress_bar.h"
#include "plots/charts.h"
#include "reports/exit_status.h"
#include "reports/refusal_words.h"
#include "reports/tolerance_report.h"
#include "study/beam_site.h"
#include "study/tolerance.h"

namespace yagi {

int RunToleranceRequest(const CliRequest& r, const YagiDesign& d, std::ostream& out,
                        std::ostream& err, bool errIsTerminal, const Failing& fail) {
  ToleranceRequest t;
  t.Model = ModelAtSite(r.Model, BeamSite{r.Height, r.Ground}, d);
  t.FreqsMhz = r.FreqsMhz;
  if (t.FreqsMhz.empty()) t.FreqsMhz = {d.FreqLow, BandCentreMhz(d), d.FreqHigh};
  t.Z0Ohm = r.Z0Ohm;
  t.Spread = r.Spread;
  t.Samples = r.Samples;
  t.Seed = r.Seed;
  t.MinFrontBack = r.MinFrontBack;
  t.MaxSwr = r.MaxSwr;
  t.Jobs = r.Jobs;
  std::atomic<int> done{0};
  t.Done = &done;
  ToleranceResult result;
  {
    ProgressBar bar(err, errIsTerminal, ToleranceAnalyses(d, t), done);
    result = AnalyseTolerance(d, t);
  }
  if (result.NominalRefused) {
    return fail(kExitRefused, ModelRefusalAt(result.NominalRefusedAtMhz, *result.NominalRefused));
  }
  ToleranceHead head;
  head.Table = HeadOf(d, r.DesignPath, r.Z0Ohm, t.Model);
  head.Table.Unit = ShownUnit(r);
  head.Spread = t.Spread;
  head.StepInches = t.StepInches;
  head.Seed = t.Seed;
  head.MinFrontBack = t.MinFrontBack;
  head.MaxSwr = t.MaxSwr;
  WriteTolerance(out, r.Format, head, result);
  if (!r.PlotPath.empty()) {
    out.flush();
    const std::string why =
        WriteToleranceChart(ToleranceChartOf(d, t, result, head.Table.Unit), r.PlotPath);
    if (!why.empty()) return fail(kExitOutput, why);
  }
  return kExitDone;
}

}  // namespace yagi
