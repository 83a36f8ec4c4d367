#include "study/figures.h"

#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "fullwave/fullwave_model.h"
#include "results/beam_figures.h"

namespace yagi {

float BandCentreMhz(const YagiDesign& d) { return std::sqrt(d.FreqLow * d.FreqHigh); }

std::vector<float> SweepFrequencies(float fromMhz, float toMhz, std::optional<float> stepMhz,
                                    int points) {
  std::vector<float> freqs;
  if (stepMhz) {
    const float steps = std::round((toMhz - fromMhz) / *stepMhz);
    if (!(steps >= 0.0F) || steps + 1.0F > static_cast<float>(kMaxSweepPoints)) return freqs;
    const int count = static_cast<int>(steps) + 1;
    for (int p = 1; p <= count; ++p)
      freqs.push_back(fromMhz + static_cast<float>(p - 1) * *stepMhz);
    return freqs;
  }
  const double span = static_cast<double>(toMhz) - fromMhz;
  for (int p = 0; p < points; ++p) {
    freqs.push_back(static_cast<float>(fromMhz + span * p / (points - 1)));
  }
  return freqs;
}

namespace {

// One analysis on a model of its own, its work area lent by the budget.
std::optional<Refusal> AnalyseOnce(const YagiDesign& d, float freqMhz, const ModelChoice& model,
                                   const StudyWork& work, RadiationTables& r) {
  WorkBudget own;
  const ModelAdmission admitted = AdmitModels(work, own, ModelWorkBytes(d, freqMhz, model), 1);
  if (admitted.Refused) return admitted.Refused;
  return ModelMaker(model, work.Stop, admitted.Grant.PerWorker())()->Analyse(d, freqMhz, r);
}

// The highest finite frequency asked for (segmentations grow with it).
float HighestMhz(std::span<const float> freqs) {
  float top = 0.0F;
  for (const float f : freqs)
    if (std::isfinite(f)) top = std::max(top, f);
  return top;
}

}  // namespace

std::variant<StudyMatch, MatchRefusal> DesignMatch(const YagiDesign& d, float freqMhz, float z0,
                                                   const MatchDesigner& designer,
                                                   const ModelChoice& model,
                                                   const StudyWork& work) {
  MatchRefusal no;
  no.Network = designer.Words();
  no.FreqMhz = freqMhz;
  RadiationTables r;
  if (auto refusal = AnalyseOnce(d, freqMhz, model, work, r)) {
    no.Model = *refusal;
    return no;
  }
  auto designed = designer.Design(d, {r.FeedR, r.FeedX}, freqMhz, z0);
  if (auto* why = std::get_if<MatchRefusalKind>(&designed)) {
    no.What = *why;
    no.ShortenInches = designer.ShorteningInches(d, {r.FeedR, r.FeedX}, freqMhz, z0);
    return no;
  }
  return StudyMatch{std::get<std::shared_ptr<const MatchingNetwork>>(std::move(designed)), freqMhz,
                    z0};
}

std::optional<Impedance> MatchedImpedance(const StudyMatch& m, const PointFigures& p) {
  return m.Network->Through({p.FeedR, p.FeedX}, p.FreqMhz, m.Z0Ohm).Seen;
}

PointFigures FiguresOf(float freqMhz, RadiationTables& r, float z0, const StudyMatch* match) {
  PointFigures p;
  p.FreqMhz = freqMhz;
  // Through the match the feed impedance becomes the one the network worked
  // from (the gamma match's nudge off exactly 0), as the result lines show it.
  if (match != nullptr) {
    Impedance feed{r.FeedR, r.FeedX};
    p.SwrMatched = SwrThrough(*match->Network, feed, freqMhz, match->Z0Ohm);
    r.FeedR = feed.R;
    r.FeedX = feed.X;
  }
  p.ForwardGain = r.ForwardGain;
  p.FrontBack = r.FrontBack;
  p.FrontRear = FrontRear(r);
  p.FeedR = r.FeedR;
  p.FeedX = r.FeedX;
  p.Swr = BareSwr(r.FeedR, r.FeedX, z0);
  p.BeamwidthE = Beamwidth(r.EPlaneDb);
  p.BeamwidthH = Beamwidth(r.HPlaneDb);
  p.SidelobeH = StrongestSidelobe(r.EPlaneDb);
  if (r.Efficiency) p.Efficiency = *r.Efficiency;
  if (!r.OverGround) p.SidelobeV = StrongestSidelobe(r.HPlaneDb);
  if (r.OverGround) {
    p.TakeOffDeg = r.OverGround->TakeOffDeg;
    p.BeamwidthH = r.OverGround->ElevationBeamwidthDeg;
  }
  return p;
}

std::vector<PointOutcome> AnalysePoints(const YagiDesign& d, const FiguresRequest& request) {
  const std::span<const float> freqs = request.FreqsMhz;
  std::vector<PointOutcome> out(freqs.size());
  for (std::size_t i = 0; i < freqs.size(); ++i) out[i].Figures.FreqMhz = freqs[i];
  if (freqs.empty()) return out;
  const int cores = request.Jobs > 0 ? request.Jobs : tbb::info::default_concurrency();
  // Workers as the cores and the budget allow, each lent the work area of
  // the highest frequency's segmentation, which every lower one fits in.
  WorkBudget own;
  const ModelAdmission admitted = AdmitModels({request.Stop, request.Budget}, own,
                                              ModelWorkBytes(d, HighestMhz(freqs), request.Model),
                                              std::min<int>(cores, static_cast<int>(freqs.size())));
  if (admitted.Refused) {
    for (PointOutcome& o : out) o.Refused = admitted.Refused;
    if (request.Done != nullptr) request.Done->fetch_add(static_cast<int>(out.size()));
    return out;
  }
  const int jobs = admitted.Grant.Workers();
  const StudyMatch* match = request.Match ? &*request.Match : nullptr;
  // Each worker solves on a model of its own, made once on its first point.
  const BeamModelMaker make = ModelMaker(request.Model, request.Stop, admitted.Grant.PerWorker());
  tbb::enumerable_thread_specific<std::unique_ptr<BeamModel>> models(make);
  tbb::task_arena arena(jobs);
  arena.execute([&] {
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, freqs.size(), 1),
                      [&](const tbb::blocked_range<std::size_t>& range) {
                        BeamModel& model = *models.local();
                        for (std::size_t i = range.begin(); i != range.end(); ++i) {
                          const float f = freqs[i];
                          RadiationTables r;
                          out[i].Refused = request.Stop.stop_requested()
                                               ? Refusal{.Kind = RefusalKind::Stopped}
                                               : model.Analyse(d, f, r);
                          if (!out[i].Refused)
                            out[i].Figures = FiguresOf(f, r, request.Z0Ohm, match);
                          if (request.Done != nullptr) {
                            request.Done->fetch_add(1, std::memory_order_relaxed);
                          }
                        }
                      });
  });
  return out;
}

PointTable TableOf(const std::vector<PointOutcome>& outcomes) {
  PointTable t;
  for (const PointOutcome& o : outcomes) {
    if (o.Refused) {
      t.Refused = o.Refused;
      t.RefusedAtMhz = o.Figures.FreqMhz;
      break;
    }
    t.Points.push_back(o.Figures);
  }
  return t;
}

std::variant<PatternResult, Refusal> AnalysePattern(const YagiDesign& d, float freqMhz, float z0,
                                                    const ModelChoice& model,
                                                    const StudyWork& work) {
  PatternResult p;
  if (auto refusal = AnalyseOnce(d, freqMhz, model, work, p.Tables)) return *refusal;
  p.Figures = FiguresOf(freqMhz, p.Tables, z0, nullptr);
  return p;
}

std::vector<double> HeightSteps(double fromM, double toM, std::optional<double> stepM, int points) {
  std::vector<double> heights;
  if (stepM) {
    const double steps = std::round((toM - fromM) / *stepM);
    if (!(steps >= 0.0) || steps + 1.0 > kMaxHeightPoints) return heights;
    for (int p = 0; p <= static_cast<int>(steps); ++p) heights.push_back(fromM + p * *stepM);
    return heights;
  }
  if (points < 2 || fromM == toM) return {fromM};
  for (int p = 0; p < points; ++p) heights.push_back(fromM + (toM - fromM) * p / (points - 1));
  return heights;
}

std::vector<HeightOutcome> AnalyseHeights(const YagiDesign& d, const HeightsRequest& request) {
  std::vector<HeightOutcome> out(request.HeightsM.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i].HeightM = request.HeightsM[i];
    out[i].Figures.FreqMhz = request.FreqMhz;
  }
  if (out.empty()) return out;
  const int cores = request.Jobs > 0 ? request.Jobs : tbb::info::default_concurrency();
  ModelChoice full = request.Model;
  full.Kind = ModelKind::Full;
  full.Ground = request.Model.Ground.value_or(GroundPlane{});
  WorkBudget own;
  const ModelAdmission admitted =
      AdmitModels({request.Stop, request.Budget}, own, ModelWorkBytes(d, request.FreqMhz, full),
                  std::min<int>(cores, static_cast<int>(out.size())));
  if (admitted.Refused) {
    for (HeightOutcome& o : out) o.Refused = admitted.Refused;
    return out;
  }
  const int jobs = admitted.Grant.Workers();
  // One full-wave model per worker, its work area sized on its first height
  // and reused: only the ground's height changes from height to height.
  tbb::enumerable_thread_specific<std::unique_ptr<FullWaveModel>> models(
      [] { return std::make_unique<FullWaveModel>(); });
  tbb::task_arena arena(jobs);
  arena.execute([&] {
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, out.size(), 1),
                      [&](const tbb::blocked_range<std::size_t>& range) {
                        FullWaveModel& model = *models.local();
                        FullWaveOptions o;
                        o.SegmentsPerHalfWave = request.Model.SegmentsPerHalfWave;
                        o.Stop = request.Stop;
                        o.MaxWorkBytes = admitted.Grant.PerWorker();
                        for (std::size_t i = range.begin(); i != range.end(); ++i) {
                          GroundPlane g = request.Model.Ground.value_or(GroundPlane{});
                          g.HeightM = request.HeightsM[i];
                          o.Ground = g;
                          RadiationTables r;
                          out[i].Refused = request.Stop.stop_requested()
                                               ? Refusal{.Kind = RefusalKind::Stopped}
                                               : model.Analyse(d, request.FreqMhz, o, r);
                          if (!out[i].Refused)
                            out[i].Figures = FiguresOf(request.FreqMhz, r, request.Z0Ohm, nullptr);
                        }
                      });
  });
  return out;
}

}  // namespace yagi
