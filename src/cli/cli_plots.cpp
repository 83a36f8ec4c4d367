#include "cli/cli_plots.h"

namespace yagi {

SweepChart SweepChartOf(const CliTableHead& head, std::span<const PointFigures> points) {
  SweepChart c;
  c.Title = head.Label;
  c.BandLowMhz = head.BandLowMhz;
  c.BandHighMhz = head.BandHighMhz;
  c.Z0Ohm = head.Z0Ohm;
  for (const PointFigures& p : points) {
    SweepChartPoint q;
    q.FreqMhz = p.FreqMhz;
    q.GainDbi = p.ForwardGain;
    q.FrontBackDb = p.FrontBack;
    q.Swr = p.Swr;
    if (p.SwrGamma) q.SwrGamma = *p.SwrGamma;
    c.Points.push_back(q);
  }
  return c;
}

PatternChart PatternChartOf(const CliTableHead& head, const PointFigures& figures,
                            const RadiationTables& r) {
  PatternChart c;
  c.Title = head.Label;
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

std::string PlotSweep(const CliTableHead& head, std::span<const PointFigures> points,
                      const std::string& path) {
  return WriteSweepChart(SweepChartOf(head, points), path);
}

std::string PlotPattern(const CliTableHead& head, const PointFigures& figures,
                        const RadiationTables& r, PatternView view, const std::string& path) {
  return WritePatternChart(PatternChartOf(head, figures, r), view, path);
}

}  // namespace yagi
