// The tolerance chart: the design's gain and F/B across the band on top and
// its SWR below, as the sweep chart draws them, with the band between the
// built antennas' 5th and 95th percentiles shaded in each curve's colour.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "numbers/number_format.h"
#include "plots/chart_kit.h"
#include "plots/charts.h"

namespace yagi {

namespace {

using namespace chart_kit;

constexpr int kWidth = 900;
constexpr int kHeight = 700;
constexpr double kSwrCeiling = 10.0;  // as the sweep chart's
constexpr double kShadeAlpha = 0.22;

enum Which { kNominal = 0, kP5 = 1, kP95 = 2 };

NiceAxis AxisOver(const std::vector<double>& v, int target, double floorSpan) {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -lo;
  for (double x : v) {
    if (std::isfinite(x)) {
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
  }
  if (!std::isfinite(lo)) lo = 0.0, hi = 1.0;
  // A flat band still gets an axis of some height.
  if (hi - lo < floorSpan) {
    const double mid = (hi + lo) / 2.0;
    lo = mid - floorSpan / 2.0;
    hi = mid + floorSpan / 2.0;
  }
  const double room = (hi - lo) * 0.04;
  return MakeNiceAxis(lo - room, hi + room, target);
}

// The band from the 5th to the 95th percentile, filled, clipped to the panel.
void Shade(cairo_t* cr, const Panel& p, const NiceAxis& axis, const std::vector<double>& xs,
           const std::vector<double>& lo, const std::vector<double>& hi, Rgb colour) {
  cairo_save(cr);
  cairo_rectangle(cr, p.Left, p.Top, p.Width, p.Height);
  cairo_clip(cr);
  bool started = false;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    if (!std::isfinite(hi[i])) continue;
    const double y = p.Py(axis, std::min(hi[i], axis.Hi + (axis.Hi - axis.Lo)));
    if (!started) {
      cairo_move_to(cr, p.Px(xs[i]), y);
      started = true;
    } else {
      cairo_line_to(cr, p.Px(xs[i]), y);
    }
  }
  for (std::size_t i = xs.size(); i-- > 0;) {
    if (!std::isfinite(lo[i])) continue;
    cairo_line_to(cr, p.Px(xs[i]), p.Py(axis, lo[i]));
  }
  if (started) {
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, colour.R, colour.G, colour.B, kShadeAlpha);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

struct Series {
  std::vector<double> Nominal, P5, P95;
  std::vector<double> All() const {
    std::vector<double> v = Nominal;
    v.insert(v.end(), P5.begin(), P5.end());
    v.insert(v.end(), P95.begin(), P95.end());
    return v;
  }
};

Series SeriesOf(const ToleranceChart& c, std::array<double, 3> ToleranceChartPoint::*field) {
  Series s;
  for (const ToleranceChartPoint& p : c.Points) {
    s.Nominal.push_back((p.*field)[kNominal]);
    s.P5.push_back((p.*field)[kP5]);
    s.P95.push_back((p.*field)[kP95]);
  }
  return s;
}

void Draw(cairo_t* cr, const ToleranceChart& chart) {
  White(cr);
  std::vector<double> f;
  for (const ToleranceChartPoint& p : chart.Points) f.push_back(p.FreqMhz);
  std::vector<double> span = f;
  span.push_back(chart.BandLowMhz);
  span.push_back(chart.BandHighMhz);
  const NiceAxis freq =
      MakeNiceAxis(*std::min_element(span.begin(), span.end()),
                   *std::max_element(span.begin(), span.end()) + (span.size() == 1 ? 1.0 : 0.0), 8);
  const Series gain = SeriesOf(chart, &ToleranceChartPoint::GainDbi);
  const Series fb = SeriesOf(chart, &ToleranceChartPoint::FrontBackDb);
  const Series swr = SeriesOf(chart, &ToleranceChartPoint::Swr);

  SetColour(cr, kInk);
  Text(cr, kWidth / 2.0, 28.0, chart.Title, 18, Align::Centre, false, true);
  Text(cr, kWidth / 2.0, 48.0, chart.Subtitle, 12, Align::Centre);
  ModelCaption(cr, kWidth, chart.Model);

  const std::vector<double> edges = {chart.BandLowMhz, chart.BandHighMhz};
  const Panel top{90.0, 90.0, 720.0, 280.0, freq, AxisOver(gain.All(), 6, 0.5)};
  const NiceAxis fbAxis = AxisOver(fb.All(), 6, 2.0);
  VerticalGrid(cr, top);
  HorizontalGrid(cr, top, top.Y);
  for (double x : edges) DashedVertical(cr, top, x);
  Shade(cr, top, fbAxis, f, fb.P5, fb.P95, kFrontBackColour);
  Shade(cr, top, top.Y, f, gain.P5, gain.P95, kGainColour);
  Frame(cr, top);
  Curve(cr, top, f, fb.Nominal, fbAxis, kFrontBackColour, true);
  Curve(cr, top, f, gain.Nominal, top.Y, kGainColour, true);
  BottomTicks(cr, top, false, "");
  SideTicks(cr, top, top.Y, false, kGainColour);
  SideTicks(cr, top, fbAxis, true, kFrontBackColour);
  SetColour(cr, kGainColour);
  UpwardText(cr, 30.0, top.Top + top.Height / 2.0, "Forward gain (dBi)", 14);
  SetColour(cr, kFrontBackColour);
  UpwardText(cr, kWidth - 22.0, top.Top + top.Height / 2.0, "F/B (dB)", 14);

  double swrTop = 1.5;
  for (double x : swr.All()) {
    if (std::isfinite(x)) swrTop = std::max(swrTop, x);
  }
  NiceAxis swrAxis = MakeNiceAxis(1.0, std::min(swrTop * 1.04, kSwrCeiling), 5);
  swrAxis.Lo = 1.0;
  const Panel bottom{90.0, 420.0, 720.0, 210.0, freq, swrAxis};
  VerticalGrid(cr, bottom);
  HorizontalGrid(cr, bottom, swrAxis);
  for (double x : edges) DashedVertical(cr, bottom, x);
  Shade(cr, bottom, swrAxis, f, swr.P5, swr.P95, kSwrColour);
  Frame(cr, bottom);
  Curve(cr, bottom, f, swr.Nominal, swrAxis, kSwrColour, true);
  BottomTicks(cr, bottom, true, "");
  SideTicks(cr, bottom, swrAxis, false, kInk);
  SetColour(cr, kInk);
  UpwardText(cr, 30.0, bottom.Top + bottom.Height / 2.0, "SWR", 14);
  Text(cr, bottom.Left + bottom.Width / 2.0, bottom.Bottom() + 42.0, "Frequency (MHz)", 14,
       Align::Centre);

  LegendRow(cr, top.Left, top.Top - 14.0,
            {{kGainColour, "Forward gain (dBi)", false},
             {kFrontBackColour, "F/B (dB)", false},
             {kBandEdge, "Band edges", true}});
  LegendRow(cr, bottom.Left, bottom.Top - 14.0,
            {{kSwrColour, "SWR on " + Fixed(chart.Z0Ohm, 0) + " ohm", false},
             {kInk, "lines: as designed; shaded: 5-95 % of the built antennas", false}});
}

}  // namespace

std::string WriteToleranceChart(const ToleranceChart& chart, const std::string& path) {
  if (chart.Points.empty()) return "cannot write " + path + ": no points to plot";
  return WriteChartFile(path, kWidth, kHeight, [&chart](cairo_t* cr) { Draw(cr, chart); });
}

std::string ToleranceChartSvg(const ToleranceChart& chart, std::string& svg) {
  if (chart.Points.empty()) return "no points to plot";
  return RenderSvg(
      kWidth, kHeight, [&chart](cairo_t* cr) { Draw(cr, chart); }, svg);
}

}  // namespace yagi
