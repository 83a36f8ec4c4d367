#include "study/tune_study.h"

#include <tbb/info.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stop_token>

#include "autotune/tune_figures.h"
#include "induced_emf/trial_model.h"

namespace yagi {

namespace {

template <int To, int From>
YagiDesignOf<To> Copied(const YagiDesignOf<From>& from) {
  YagiDesignOf<To> to;
  to.Label = from.Label;
  to.Numel = from.Numel;
  to.Driven = from.Driven;
  to.FreqLow = from.FreqLow;
  to.FreqHigh = from.FreqHigh;
  for (int k = 1; k <= from.Numel && k <= To; ++k) {
    to.MaxSeg(k) = from.MaxSeg(k);
    for (int j = 1; j <= from.MaxSeg(k) && j <= kMaxSegments; ++j) to.Seg(k, j) = from.Seg(k, j);
    if (k < from.Numel) to.ElSpace(k) = from.ElSpace(k);
  }
  return to;
}

// The design with every element's tip grown by the most the tuner's bounds
// let it (tune_problem.h).
YagiDesign LongestTips(const YagiDesign& d) {
  YagiDesign longest = d;
  for (int k = 1; k <= d.Numel; ++k) {
    if (d.MaxSeg(k) < 1 || d.MaxSeg(k) > kMaxSegments) continue;
    float& tip = longest.Seg(k, d.MaxSeg(k)).SegLen;
    tip = static_cast<float>(tip * (1.0 + kBoundFraction));
  }
  return longest;
}

}  // namespace

namespace {

// Why the goal's network (not a gamma match) has no design at the middle:
// the designer's reason, and the shortening it asks for where it asks one.
MatchRefusal OtherMatchRefusal(const YagiDesign& d, float middleMhz, const TuneGoal& goal,
                               BeamModel& model) {
  MatchRefusal m;
  m.Network = goal.Match->Words();
  m.FreqMhz = middleMhz;
  RadiationTables r;
  if (auto refusal = model.Analyse(d, middleMhz, r)) {
    m.Model = refusal;
    return m;
  }
  const Impedance feed{r.FeedR, r.FeedX};
  auto designed = goal.Match->Design(d, feed, middleMhz, goal.Z0Ohm);
  if (const auto* why = std::get_if<MatchRefusalKind>(&designed)) m.What = *why;
  m.ShortenInches = goal.Match->ShorteningInches(d, feed, middleMhz, goal.Z0Ohm);
  return m;
}

}  // namespace

std::variant<TuneResult, TuneRefusal> RunTuneStudy(const YagiDesign& d,
                                                   const TuneStudyRequest& request) {
  TuneRefusal no;
  no.Count = d.Numel;
  if (d.Numel < 2 || d.Numel > kOptimizerCapacity) {
    no.What = TuneRefusal::Kind::ElementCount;
    return no;
  }
  {
    const auto held = std::make_unique<OptimizerDesign>(Copied<kOptimizerCapacity>(d));
    if (auto refusal = CheckTrialDesign(*held)) {
      no.What = TuneRefusal::Kind::Optimizer;
      no.Why = *refusal;
      return no;
    }
  }
  for (const int k : request.Settings.Elements) {
    if (k > d.Numel) {
      no.What = TuneRefusal::Kind::ElementBeyond;
      no.Element = k;
      return no;
    }
  }
  TuneSettings s = request.Settings;
  // The stop reaches the tuner through its Cancel, looked at between
  // evaluations, and the model itself between its matrix blocks.
  TuneProgress ownProgress;
  TuneProgress* progress = request.Progress != nullptr ? request.Progress : &ownProgress;
  const std::stop_callback cancel(request.Stop, [progress] { progress->Cancel.store(true); });
  // Every start's work area lent at once for the whole run, each the size
  // the design takes with every tip at the longest its bounds allow (the
  // segmentation grows with the tips, not with the spacings), so that no
  // evaluation of any start can need more.
  const int cores = request.Jobs > 0 ? request.Jobs : tbb::info::default_concurrency();
  WorkBudget own;
  const ModelAdmission admitted = AdmitModels(
      {request.Stop, request.Budget}, own,
      ModelWorkBytes(LongestTips(d), s.BandHighMhz, request.Model), std::min(cores, kTuneStarts));
  if (admitted.Refused) {
    no.What = TuneRefusal::Kind::Model;
    no.Why = *admitted.Refused;
    no.FreqMhz = s.BandHighMhz;
    return no;
  }
  const BeamModelMaker make = ModelMaker(request.Model, request.Stop, admitted.Grant.PerWorker());
  {
    // The design as given must be one the model takes at every point.
    const std::unique_ptr<BeamModel> model = make();
    const std::vector<float> freqs = BandFrequencies(s.BandLowMhz, s.BandHighMhz, s.Points);
    const DesignFigures start =
        EvaluateTuneDesign(d, freqs, s.BandLowMhz, s.BandHighMhz, s.Goal, *model);
    if (start.Refused) {
      no.What = TuneRefusal::Kind::Model;
      no.Why = *start.Refused;
      no.FreqMhz = start.RefusedAtMhz;
      return no;
    }
    if (start.GammaMissing) {
      no.What = TuneRefusal::Kind::GammaMissing;
      no.FreqMhz = BandMiddleMhz(s.BandLowMhz, s.BandHighMhz);
      if (!s.Goal.Gamma && s.Goal.Match)
        no.Match = OtherMatchRefusal(d, no.FreqMhz, s.Goal, *model);
      return no;
    }
    if (request.CapSwr && !s.Goal.MaxSwr) {
      double worst = kSwrCeilingFloor;
      for (const BandFigures& p : start.Points) worst = std::max(worst, p.Swr);
      // The start's worst itself, the float at or just above it, so that the
      // start meets the ceiling it sets and no tuned design ends worse.
      float ceiling = static_cast<float>(worst);
      if (ceiling < worst)
        ceiling = std::nextafter(ceiling, std::numeric_limits<float>::infinity());
      s.Goal.MaxSwr = ceiling;
      s.Goal.SwrAsked = false;
    }
  }
  return Tune(d, s, admitted.Grant.Workers(), make, progress);
}

OptimizerDesign TunedForFile(const TuneResult& result, const TuneSettings& settings) {
  // As the optimizer saves: the band edges it worked at go into the file.
  OptimizerDesign tuned = Copied<kOptimizerCapacity>(result.Tuned);
  tuned.FreqLow = settings.BandLowMhz;
  tuned.FreqHigh = settings.BandHighMhz;
  return tuned;
}

}  // namespace yagi
