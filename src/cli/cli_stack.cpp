#include "cli/cli_stack.h"

#include <string>
#include <variant>
#include <vector>

#include "nec/nec_deck.h"
#include "reports/exit_status.h"
#include "reports/refusal_words.h"
#include "reports/stack_tables.h"
#include "study/figures.h"
#include "study/stack.h"

namespace yagi {

int RunStack(const CliRequest& request, const YagiDesign& d, std::ostream& out,
             const Failing& fail) {
  StackReport report;
  report.Table = HeadOf(d, request.DesignPath, request.Z0Ohm, request.Model);
  report.Beams = request.StackBeams;
  StackRequest q;
  q.Model = request.Model;
  q.Beams = request.StackBeams;
  q.Z0Ohm = request.Z0Ohm;
  q.SpacingM = request.StackSpacingInches * kMetresPerInch;
  if (request.StackFromInches) {
    q.FreqMhz = request.FreqsMhz.empty() ? BandCentreMhz(d) : request.FreqsMhz.front();
    const std::vector<double> spacings = StackSpacings(*request.StackFromInches * kMetresPerInch,
                                                       *request.StackToInches * kMetresPerInch,
                                                       *request.StackStepInches * kMetresPerInch);
    if (spacings.empty()) {
      return fail(kExitUsage, "--step: from --from to --to in steps of --step must make 1 to " +
                                  std::to_string(kMaxStackSpacings) + " spacings; try --help");
    }
    StackStudy study = StudyStackSpacing(d, q, spacings);
    report.Study = true;
    report.Rows = std::move(study.Points);
    report.Best = study.Best;
    report.RuleOfThumbM = study.RuleOfThumbM;
    if (!report.Rows.empty()) report.BeamwidthDeg = report.Rows.front().Single.BeamwidthH;
    if (study.Refused) {
      report.Refused = study.Refused;
      report.RefusedAtMhz = q.FreqMhz;
      report.RefusedAtM = study.RefusedAtM;
    }
  } else {
    std::vector<float> freqs = request.FreqsMhz;
    if (freqs.empty()) freqs = {BandCentreMhz(d)};
    for (float f : freqs) {
      q.FreqMhz = f;
      auto one = AnalyseStack(d, q);
      if (auto* refused = std::get_if<Refusal>(&one)) {
        report.Refused = *refused;
        report.RefusedAtMhz = f;
        report.RefusedAtM = q.SpacingM;
        break;
      }
      report.Rows.push_back(std::get<StackFigures>(one));
    }
  }
  WriteStack(out, request.Format, report);
  if (report.Refused) {
    return fail(kExitRefused, ModelRefusalAt(report.RefusedAtMhz, *report.Refused));
  }
  return kExitDone;
}

}  // namespace yagi
