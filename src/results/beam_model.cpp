#include "results/beam_model.h"

#include "hallen/model_constants.h"

namespace yagi {

ClassicBeamModel::ClassicBeamModel() : work_(std::make_unique<AnalysisWork>()) {}

std::optional<Refusal> ClassicBeamModel::Analyse(const YagiDesign& d, float freqMhz,
                                                 RadiationTables& r) {
  std::optional<Refusal> refusal =
      RunAnalysis(d, freqMhz, kAnalyzerMutualSteps, kAnalyzerSelfSteps, *work_);
  if (!refusal) refusal = RadiationResults(*work_, d.Numel, d.Driven, r);
  return refusal;
}

}  // namespace yagi
