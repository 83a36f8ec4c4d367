#include "optimizer/model_trials.h"

#include <initializer_list>
#include <memory>

#include "induced_emf/trial_model.h"
#include "results/radiation.h"

namespace yagi {

namespace {

// The optimizer's design in the analyzer's tables, which hold more elements.
YagiDesign Widened(const OptimizerDesign& d) {
  YagiDesign wide;
  wide.Label = d.Label;
  wide.Numel = d.Numel;
  wide.Driven = d.Driven;
  wide.FreqLow = d.FreqLow;
  wide.FreqHigh = d.FreqHigh;
  for (int k = 1; k <= OptimizerDesign::kCapacity; ++k) {
    wide.MaxSeg(k) = d.MaxSeg(k);
    wide.ElSpace(k) = d.ElSpace(k);
    for (int j = 1; j <= kMaxSegments; ++j) wide.Seg(k, j) = d.Seg(k, j);
  }
  return wide;
}

}  // namespace

std::optional<ModelTrialRefusal> EvaluateOnModel(BeamModel& model, const OptimizerDesign& design,
                                                 const TableFrequencies& freqs,
                                                 TableFigures& figures) {
  if (auto shape = CheckTrialDesign(design)) return ModelTrialRefusal{*shape, std::nullopt};
  const auto wide = std::make_unique<YagiDesign>(Widened(design));
  const auto tables = std::make_unique<RadiationTables>();
  for (const BandPoint point : {BandPoint::Low, BandPoint::High, BandPoint::Middle}) {
    const auto at = static_cast<std::size_t>(point);
    if (auto refusal = model.Analyse(*wide, freqs[at], *tables)) {
      return ModelTrialRefusal{*refusal, point};
    }
    figures[at] = TrialFigures{tables->ForwardGain, tables->FrontBack};
  }
  return std::nullopt;
}

}  // namespace yagi
