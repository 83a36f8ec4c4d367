#include "study/sphere.h"

#include <cmath>

#include "fullwave/fullwave_model.h"

namespace yagi {

bool SphereResult::AverageChecks() const {
  return Lossless && std::fabs(Grid.AverageGain - 1.0) <= kSphereAverageTolerance;
}

bool SphereResult::AverageIsEfficiency() const {
  return !Lossless && Figures.Efficiency && !Figures.TakeOffDeg &&
         std::fabs(Grid.AverageGain - *Figures.Efficiency) <= kSphereAverageTolerance;
}

std::variant<SphereResult, Refusal> AnalyseSphere(const YagiDesign& d, const SphereRequest& request,
                                                  const StudyWork& work) {
  ModelChoice full = request.Model;
  full.Kind = ModelKind::Full;
  WorkBudget own;
  const ModelAdmission admitted =
      AdmitModels(work, own, ModelWorkBytes(d, request.FreqMhz, full), 1);
  if (admitted.Refused) return *admitted.Refused;
  FullWaveOptions o;
  o.SegmentsPerHalfWave = full.SegmentsPerHalfWave;
  o.Ground = full.Ground;
  o.ConductivitySm = full.ConductivitySm;
  o.Stop = work.Stop;
  o.MaxWorkBytes = admitted.Grant.PerWorker();
  FullWaveModel model;
  SphereResult s;
  RadiationTables tables;
  if (auto refusal = model.Analyse(d, request.FreqMhz, o, tables)) return *refusal;
  s.Figures = FiguresOf(request.FreqMhz, tables, request.Z0Ohm, nullptr);
  const bool overGround = full.Ground.has_value();
  s.Grid = SpherePattern(model, request.StepDeg, overGround);
  s.Lossless =
      (!overGround || full.Ground->Kind == GroundKind::Perfect) && !(full.ConductivitySm > 0.0);
  return s;
}

}  // namespace yagi
