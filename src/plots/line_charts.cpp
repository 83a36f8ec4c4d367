// The sweep chart (forward gain and F/B on top, SWR below, bare and through
// a matching network, sharing the frequency axis) and the height chart, drawn
// with the kit of chart_kit.h.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "numbers/number_format.h"
#include "numbers/safe_text.h"
#include "plots/chart_kit.h"
#include "plots/charts.h"

namespace yagi {

namespace {

using namespace chart_kit;  // the kit the charts are drawn with

// ---------------------------------------------------------------- sweep

constexpr int kSweepWidth = 900;
constexpr int kSweepHeight = 700;
// SWR above this is off the useful scale; the panel stops there.
constexpr double kSwrCeiling = 10.0;

double MinOf(const std::vector<double>& v) {
  double m = std::numeric_limits<double>::infinity();
  for (double x : v) {
    if (std::isfinite(x)) m = std::min(m, x);
  }
  return m;
}

double MaxOf(const std::vector<double>& v) {
  double m = -std::numeric_limits<double>::infinity();
  for (double x : v) {
    if (std::isfinite(x)) m = std::max(m, x);
  }
  return m;
}

NiceAxis AxisOver(const std::vector<double>& v, int target) {
  double lo = MinOf(v);
  double hi = MaxOf(v);
  if (!std::isfinite(lo)) {
    lo = 0.0;
    hi = 1.0;
  }
  // A little room, so that an extreme does not run along the frame.
  const double room = (hi - lo) * 0.04;
  return MakeNiceAxis(lo - room, hi + room, target);
}

// One curve's values and its colour, for a panel of several; a second
// design's curve is dashed.
struct ValuesInColour {
  const std::vector<double>* Values;
  Rgb Colour;
  bool Dashed = false;
};

// The values of both designs, for an axis that shows both.
std::vector<double> Joined(const std::vector<double>& a, const std::vector<double>* b) {
  std::vector<double> all = a;
  if (b != nullptr) all.insert(all.end(), b->begin(), b->end());
  return all;
}

// A curve's values and the axis title it is read by.
struct TitledValues {
  const std::vector<double>& Values;
  const char* Title;
};

// The upper panel of the sweep and the height charts: `left` in the gain's
// colour on the left axis (`p.Y`), `right` in the F/B colour on an axis of
// its own on the right, dashed verticals at `marks`; a second design's
// values at the same xs (`refLeft`, `refRight`), when given, dashed over them
// on the same axes.
Panel TwoCurvePanel(cairo_t* cr, const Panel& p, const std::vector<double>& xs,
                    const TitledValues& left, const TitledValues& right,
                    const std::vector<double>& marks, bool markers,
                    const std::vector<double>* refLeft = nullptr,
                    const std::vector<double>* refRight = nullptr) {
  const NiceAxis rightAxis = AxisOver(Joined(right.Values, refRight), 6);
  VerticalGrid(cr, p);
  HorizontalGrid(cr, p, p.Y);
  for (const double x : marks) DashedVertical(cr, p, x);
  Frame(cr, p);
  if (refRight != nullptr) DashedCurve(cr, p, xs, *refRight, rightAxis, kFrontBackColour);
  if (refLeft != nullptr) DashedCurve(cr, p, xs, *refLeft, p.Y, kGainColour);
  Curve(cr, p, xs, right.Values, rightAxis, kFrontBackColour, markers);
  Curve(cr, p, xs, left.Values, p.Y, kGainColour, markers);
  BottomTicks(cr, p, false, "");
  SideTicks(cr, p, p.Y, false, kGainColour);
  SideTicks(cr, p, rightAxis, true, kFrontBackColour);
  SetColour(cr, kGainColour);
  UpwardText(cr, 30.0, p.Top + p.Height / 2.0, left.Title, 14);
  SetColour(cr, kFrontBackColour);
  UpwardText(cr, kSweepWidth - 22.0, p.Top + p.Height / 2.0, right.Title, 14);
  return p;
}

// The lower panel of the same charts: the SWR curves from 1 up, over the
// x axis `x` titled `xTitle`, dashed verticals at `marks`.
Panel SwrPanel(cairo_t* cr, const NiceAxis& x, const std::vector<double>& xs,
               const std::vector<ValuesInColour>& curves, const std::vector<double>& marks,
               bool markers, const char* xTitle) {
  double swrTop = 1.0;
  for (const ValuesInColour& c : curves) swrTop = std::max(swrTop, MaxOf(*c.Values));
  if (!std::isfinite(swrTop) || swrTop < 1.5) swrTop = 1.5;
  NiceAxis swrAxis = MakeNiceAxis(1.0, std::min(swrTop * 1.04, kSwrCeiling), 5);
  swrAxis.Lo = 1.0;
  if (swrAxis.Hi <= swrAxis.Lo) swrAxis.Hi = swrAxis.Lo + swrAxis.Step;
  const Panel p{90.0, 420.0, 720.0, 210.0, x, swrAxis};
  VerticalGrid(cr, p);
  HorizontalGrid(cr, p, swrAxis);
  for (const double m : marks) DashedVertical(cr, p, m);
  Frame(cr, p);
  for (const ValuesInColour& c : curves) {
    if (c.Dashed) DashedCurve(cr, p, xs, *c.Values, swrAxis, c.Colour);
  }
  for (const ValuesInColour& c : curves) {
    if (!c.Dashed) Curve(cr, p, xs, *c.Values, swrAxis, c.Colour, markers);
  }
  BottomTicks(cr, p, true, "");
  SideTicks(cr, p, swrAxis, false, kInk);
  SetColour(cr, kInk);
  UpwardText(cr, 30.0, p.Top + p.Height / 2.0, "SWR", 14);
  Text(cr, p.Left + p.Width / 2.0, p.Bottom() + 42.0, xTitle, 14, Align::Centre);
  return p;
}

void DrawSweep(cairo_t* cr, const SweepChart& chart) {
  White(cr);
  const auto& pts = chart.Points;
  std::vector<double> f, gain, fb, swr, swrMatched;
  bool haveMatched = false;
  for (const SweepChartPoint& p : pts) {
    f.push_back(p.FreqMhz);
    gain.push_back(p.GainDbi);
    fb.push_back(p.FrontBackDb);
    swr.push_back(p.Swr);
    swrMatched.push_back(p.SwrMatched.value_or(std::numeric_limits<double>::quiet_NaN()));
    haveMatched = haveMatched || p.SwrMatched.has_value();
  }
  std::vector<double> span = f;
  span.push_back(chart.BandLowMhz);
  span.push_back(chart.BandHighMhz);
  const NiceAxis freq = MakeNiceAxis(MinOf(span), MaxOf(span), 8);
  const bool markers = pts.size() <= 60;

  // The reference's points stand at the same frequencies; where it has none
  // (refused part of the way), its curves break.
  const bool haveReference = !chart.Reference.empty();
  const double gap = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> refGain(pts.size(), gap), refFb(pts.size(), gap), refSwr(pts.size(), gap);
  for (std::size_t i = 0; i < pts.size() && i < chart.Reference.size(); ++i) {
    refGain[i] = chart.Reference[i].GainDbi;
    refFb[i] = chart.Reference[i].FrontBackDb;
    refSwr[i] = chart.Reference[i].Swr;
  }

  SetColour(cr, kInk);
  Text(cr, kSweepWidth / 2.0, 32.0, chart.Title, 18, Align::Centre, false, true);
  ModelCaption(cr, kSweepWidth, chart.Model);

  // Top panel: gain on the left axis, F/B on the right.
  const std::vector<double> bandEdges = {chart.BandLowMhz, chart.BandHighMhz};
  const Panel top =
      TwoCurvePanel(cr,
                    {90.0, 70.0, 720.0, 300.0, freq,
                     AxisOver(Joined(gain, haveReference ? &refGain : nullptr), 6)},
                    f, {gain, "Forward gain (dBi)"}, {fb, "F/B (dB)"}, bandEdges, markers,
                    haveReference ? &refGain : nullptr, haveReference ? &refFb : nullptr);

  // Bottom panel: SWR from 1 up.
  std::vector<ValuesInColour> swrCurves = {{&swr, kSwrColour}};
  if (haveMatched) swrCurves.push_back({&swrMatched, kSwrMatchedColour});
  if (haveReference) swrCurves.push_back({&refSwr, kSwrColour, true});
  const Panel bottom = SwrPanel(cr, freq, f, swrCurves, bandEdges, markers, "Frequency (MHz)");

  // The legends in the free strips above each panel, clear of the curves.
  LegendRow(cr, top.Left, top.Top - 14.0,
            {{kGainColour, "Forward gain (dBi)", false},
             {kFrontBackColour, "F/B (dB)", false},
             {kBandEdge, "Band edges", true}});
  std::vector<LegendItem> swrItems{
      {kSwrColour, "SWR, bare feed on " + Fixed(chart.Z0Ohm, 0) + " ohm", false}};
  if (haveMatched) swrItems.push_back({kSwrMatchedColour, chart.MatchedLegend, false});
  // Dashed in ink: each of the reference's curves is dashed in its own colour.
  if (haveReference) swrItems.push_back({kInk, "reference: " + chart.ReferenceTitle, true});
  LegendRow(cr, bottom.Left, bottom.Top - 14.0, swrItems);
}

// ---------------------------------------------------------------- heights

void DrawHeights(cairo_t* cr, const HeightsChart& chart) {
  White(cr);
  std::vector<double> h, gain, takeOff, swr;
  for (const HeightsChartPoint& p : chart.Points) {
    h.push_back(p.HeightM);
    gain.push_back(p.GainDbi);
    takeOff.push_back(p.TakeOffDeg);
    swr.push_back(p.Swr);
  }
  const NiceAxis heights = MakeNiceAxis(MinOf(h), MaxOf(h), 8);
  const bool markers = h.size() <= 60;
  SetColour(cr, kInk);
  Text(cr, kSweepWidth / 2.0, 28.0, chart.Title, 18, Align::Centre, false, true);
  ModelCaption(cr, kSweepWidth, chart.Model);
  Text(cr, kSweepWidth / 2.0, 48.0,
       "Over " + chart.Ground + " at " + Fixed(chart.FreqMhz, 3) + " MHz", 13, Align::Centre);

  const Panel top = TwoCurvePanel(cr, {90.0, 90.0, 720.0, 280.0, heights, AxisOver(gain, 6)}, h,
                                  {gain, "Gain at take-off (dBi)"},
                                  {takeOff, "Take-off angle (deg)"}, {}, markers);
  const Panel bottom =
      SwrPanel(cr, heights, h, {{&swr, kSwrColour}}, {}, markers, "Boom height (m)");
  LegendRow(cr, top.Left, top.Top - 14.0,
            {{kGainColour, "Gain at take-off (dBi)", false},
             {kFrontBackColour, "Take-off angle (deg)", false}});
  LegendRow(cr, bottom.Left, bottom.Top - 14.0,
            {{kSwrColour, "SWR, bare feed on " + Fixed(chart.Z0Ohm, 0) + " ohm", false}});
}

}  // namespace

std::string WriteHeightsChart(const HeightsChart& chart, const std::string& path) {
  if (chart.Points.empty()) return "cannot write " + path + ": no heights to plot";
  return WriteChartFile(path, kSweepWidth, kSweepHeight,
                        [&chart](cairo_t* cr) { DrawHeights(cr, chart); });
}

std::string WriteSweepChart(const SweepChart& chart, const std::string& path) {
  if (chart.Points.empty()) return "cannot write " + path + ": no points to plot";
  return WriteChartFile(path, kSweepWidth, kSweepHeight,
                        [&chart](cairo_t* cr) { DrawSweep(cr, chart); });
}

std::string SweepChartSvg(const SweepChart& chart, std::string& svg) {
  if (chart.Points.empty()) return "no points to plot";
  return RenderSvg(
      kSweepWidth, kSweepHeight, [&chart](cairo_t* cr) { DrawSweep(cr, chart); }, svg);
}

std::string SweepChartPng(const SweepChart& chart, std::string& png, PngUse use) {
  if (chart.Points.empty()) return "no points to plot";
  return RenderPng(
      kSweepWidth, kSweepHeight, [&chart](cairo_t* cr) { DrawSweep(cr, chart); }, png, use);
}

}  // namespace yagi
