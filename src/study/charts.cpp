#include "study/charts.h"

#include <cstdio>

#include "numbers/safe_text.h"

namespace yagi {

std::string ChartCaptionOf(const ModelChoice& model) {
  ModelChoice bare = model;
  bare.Ground.reset();
  return ModelLine(bare);
}

SweepChart SweepChartOf(const YagiDesign& d, const ModelChoice& model, float z0Ohm,
                        std::span<const PointFigures> points, const StudyMatch* match) {
  SweepChart c;
  c.Title = SafeText(TrimmedLabel(d.Label));
  c.Model = ChartCaptionOf(model);
  c.BandLowMhz = d.FreqLow;
  c.BandHighMhz = d.FreqHigh;
  c.Z0Ohm = z0Ohm;
  if (match != nullptr) c.MatchedLegend = MatchedSwrLegend(*match->Network);
  for (const PointFigures& p : points) {
    SweepChartPoint q;
    q.FreqMhz = p.FreqMhz;
    q.GainDbi = p.ForwardGain;
    q.FrontBackDb = p.FrontBack;
    q.Swr = p.Swr;
    if (match != nullptr && p.SwrMatched) q.SwrMatched = *p.SwrMatched;
    c.Points.push_back(q);
  }
  return c;
}

SmithChart SmithChartOf(const YagiDesign& d, const ModelChoice& model, float z0Ohm,
                        std::span<const PointFigures> points, const StudyMatch* match) {
  SmithChart c;
  c.Title = SafeText(TrimmedLabel(d.Label));
  c.Model = ChartCaptionOf(model);
  c.Z0Ohm = z0Ohm;
  c.BandLowMhz = d.FreqLow;
  c.BandHighMhz = d.FreqHigh;
  c.BandCentreMhz = BandCentreMhz(d);
  if (match != nullptr) c.MatchedLegend = "through the " + std::string(match->Network->Words());
  for (const PointFigures& p : points) {
    SmithChartPoint q;
    q.FreqMhz = p.FreqMhz;
    q.Feed = {p.FeedR, p.FeedX};
    if (match != nullptr) {
      if (auto seen = MatchedImpedance(*match, p)) q.Matched = SmithImpedance{seen->R, seen->X};
    }
    c.Points.push_back(q);
  }
  return c;
}

PatternChart PatternChartOf(const YagiDesign& d, const ModelChoice& model,
                            const PointFigures& figures, const RadiationTables& r) {
  PatternChart c;
  c.Title = SafeText(TrimmedLabel(d.Label));
  c.Model = ChartCaptionOf(model);
  c.FreqMhz = figures.FreqMhz;
  c.GainDbi = figures.ForwardGain;
  c.FrontBackDb = figures.FrontBack;
  c.FrontRearDb = figures.FrontRear;
  c.BeamwidthEDeg = figures.BeamwidthE;
  c.BeamwidthHDeg = figures.BeamwidthH;
  // The chart takes levels relative to forward, 0 and below.
  for (std::size_t i = 0; i < c.EPlaneDb.size(); ++i) {
    c.EPlaneDb[i] = -static_cast<double>(r.EPlaneDb[i]);
    c.HPlaneDb[i] = -static_cast<double>(r.HPlaneDb[i]);
  }
  return c;
}

std::string GroundLine(const ModelChoice& model) {
  if (!model.Ground) return "free space";
  char height[32];
  std::snprintf(height, sizeof height, "%.3f", model.Ground->HeightM);
  return GroundWords(*model.Ground) + ", boom " + height + " m up";
}

GroundPatternChart GroundPatternChartOf(const YagiDesign& d, const ModelChoice& model,
                                        const PointFigures& figures, const RadiationTables& r) {
  GroundPatternChart c;
  c.Title = SafeText(TrimmedLabel(d.Label));
  c.Model = ChartCaptionOf(model);
  c.Ground = GroundLine(model);
  c.FreqMhz = figures.FreqMhz;
  if (!r.OverGround) return c;
  const GroundFigures& g = *r.OverGround;
  c.TakeOffDeg = g.TakeOffDeg;
  c.GainDbi = g.GainDbi;
  c.FrontBackDb = g.FrontBackDb;
  c.BeamwidthElevationDeg = g.ElevationBeamwidthDeg;
  c.BeamwidthAzimuthDeg = figures.BeamwidthE;
  c.ElevationStepsPerDegree = g.ElevationStepsPerDegree;
  c.ElevationDb.resize(static_cast<std::size_t>(g.ElevationDirections));
  for (std::size_t a = 0; a < c.ElevationDb.size(); ++a) {
    c.ElevationDb[a] = g.ElevationDbi[a] - g.GainDbi;
  }
  for (std::size_t a = 0; a < c.AzimuthDb.size(); ++a) {
    c.AzimuthDb[a] = g.AzimuthDbi[a] - g.GainDbi;
  }
  return c;
}

HeightsChart HeightsChartOf(const YagiDesign& d, const ModelChoice& model, float freqMhz,
                            float z0Ohm, std::span<const HeightOutcome> heights) {
  HeightsChart c;
  c.Title = SafeText(TrimmedLabel(d.Label));
  c.Model = ChartCaptionOf(model);
  ModelChoice shown = model;
  c.Ground = shown.Ground ? GroundWords(*shown.Ground) : "free space";
  c.FreqMhz = freqMhz;
  c.Z0Ohm = z0Ohm;
  for (const HeightOutcome& h : heights) {
    if (h.Refused) break;
    c.Points.push_back(
        {h.HeightM, h.Figures.ForwardGain, h.Figures.TakeOffDeg.value_or(0.0), h.Figures.Swr});
  }
  return c;
}

}  // namespace yagi
