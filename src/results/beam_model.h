// A model of the beam as the figures see it: a design and a frequency in,
// the pattern tables of radiation.h out (both principal planes in whole
// degrees, gain, F/B, feed impedance), or the model's refusal. Every figure
// of the command line, the page and the tuner is taken from these tables, so
// a model that fills them has all of them. Each object owns its work area and
// is used by one thread at a time; a sweep or a tuning start makes one per
// worker and reuses it for every frequency.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "design/yagi_design.h"
#include "hallen/analysis.h"
#include "hallen/refusal.h"
#include "results/radiation.h"

namespace yagi {

class BeamModel {
 public:
  virtual ~BeamModel() = default;
  // nullopt when `r` holds the results; else the refusal, `r` unspecified.
  virtual std::optional<Refusal> Analyse(const YagiDesign& d, float freqMhz,
                                         RadiationTables& r) = 0;
};

// Makes one model, with a work area of its own, for one worker.
using BeamModelMaker = std::function<std::unique_ptr<BeamModel>()>;

// The analyzer's own model with the interactive program's integration steps.
class ClassicBeamModel final : public BeamModel {
 public:
  ClassicBeamModel();
  std::optional<Refusal> Analyse(const YagiDesign& d, float freqMhz, RadiationTables& r) override;

 private:
  std::unique_ptr<AnalysisWork> work_;
};

}  // namespace yagi
