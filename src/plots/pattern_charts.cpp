// The pattern charts: the free-space planes as a full-circle polar plot or a
// rectangular plot of one plane, and the two cuts over ground, drawn with the
// kit of chart_kit.h.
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

// ---------------------------------------------------------------- pattern

constexpr int kPatternWidth = 900;
constexpr int kPatternHeight = 700;

// Level of a direction `deg` degrees clockwise from forward (any sign):
// the tables hold 0..179, and each plane is symmetric about the boom.
double LevelAt(const std::array<double, 180>& table, int deg) {
  int a = ((deg % 360) + 360) % 360;
  if (a > 180) a = 360 - a;
  if (a == 180) a = 179;  // straight back is not tabulated: the nearest row
  return table[static_cast<std::size_t>(a)];
}

std::string Degrees(const std::optional<double>& width) {
  return width ? Fixed(*width, 1) + "\u00b0" : "none";
}

// A beam lies horizontal: the E plane (the plane of the elements) is the
// horizontal plane, read in azimuth; the H plane is the vertical plane
// through the boom, read in elevation.
constexpr const char* kEPlaneName = "Azimuth (horizontal, E plane)";
constexpr const char* kHPlaneName = "Elevation (vertical, H plane)";
constexpr double kReferenceDash[2] = {7.0, 5.0};
// The legend column beside the plot, and the width its names may take.
constexpr double kLegendX = 650.0;
constexpr double kLegendTextWidth = kPatternWidth - kLegendX - 32.0 - 8.0;

std::string ReferenceName(const PatternReference& ref) { return "reference: " + ref.Title; }

// Text shrunk (to 8 pt at least), then cut, to fit `width` pixels.
void FittedText(cairo_t* cr, double x, double y, const std::string& raw, double size,
                double width) {
  std::string text = Utf8Shown(raw);
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_text_extents_t ext{};
  for (; size > 8.0; size -= 0.5) {
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, text.c_str(), &ext);
    if (ext.x_advance <= width) break;
  }
  cairo_set_font_size(cr, size);
  cairo_text_extents(cr, text.c_str(), &ext);
  while (ext.x_advance > width && !text.empty()) {
    // One whole UTF-8 character off the end (its continuation bytes, then
    // its lead byte), and an ellipsis in its place.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) {
      text.pop_back();
    }
    if (!text.empty()) text.pop_back();
    const std::string cut = text + "\u2026";
    cairo_text_extents(cr, cut.c_str(), &ext);
    if (ext.x_advance <= width) text = cut;
  }
  Text(cr, x, y, text, size, Align::Left, true);
}

// The legend column beside the plot: the planes' colours, the reference's
// dash, and the figures.
void PatternLegend(cairo_t* cr, const PatternChart& chart, PatternView view, double x, double y) {
  const bool e = view != PatternView::RectH;
  const bool h = view != PatternView::RectE;
  double row = y;
  for (const std::string& name : PatternLegendNames(chart, view)) {
    const bool ref = chart.Reference && name == ReferenceName(*chart.Reference);
    const bool ePlane = name == kEPlaneName;
    cairo_save(cr);
    SetColour(cr, ref ? kInk : ePlane ? kEPlaneColour : kHPlaneColour);
    cairo_set_line_width(cr, ref ? 1.5 : 2.0);
    if (ref) cairo_set_dash(cr, kReferenceDash, 2, 0.0);
    cairo_move_to(cr, x, row);
    cairo_line_to(cr, x + 26.0, row);
    cairo_stroke(cr);
    cairo_restore(cr);
    SetColour(cr, kInk);
    FittedText(cr, x + 32.0, row, name, 12, kLegendTextWidth);
    row += 22.0;
  }
  row += 18.0;
  SetColour(cr, kInk);
  const std::pair<std::string, std::string> figures[] = {
      {"Frequency", Fixed(chart.FreqMhz, 3) + " MHz"},
      {"Forward gain", Fixed(chart.GainDbi, 2) + " dBi"},
      {"F/B", Fixed(chart.FrontBackDb, 2) + " dB"},
      {"F/R", Fixed(chart.FrontRearDb, 2) + " dB"},
  };
  for (const auto& [name, value] : figures) {
    Text(cr, x, row, name, 13);
    Text(cr, x + 100.0, row, value, 13);
    row += 21.0;
  }
  if (chart.Reference) {
    Text(cr, x, row, "Ref. gain", 13);
    Text(cr, x + 100.0, row, Fixed(chart.Reference->GainDbi, 2) + " dBi", 13);
    row += 21.0;
  }
  // What F/R compares, said where it is read.
  Text(cr, x, row, "F/R: forward against the rear half", 10);
  row += 14.0;
  Text(cr, x, row, "of the horizontal (E) plane", 10);
  row += 24.0;
  Text(cr, x, row, "-3 dB beamwidth", 13, Align::Left, false, true);
  row += 21.0;
  if (e) {
    Text(cr, x, row, "Azimuth (E)", 13);
    Text(cr, x + 100.0, row, Degrees(chart.BeamwidthEDeg), 13);
    row += 21.0;
  }
  if (h) {
    Text(cr, x, row, "Elevation (H)", 13);
    Text(cr, x + 100.0, row, Degrees(chart.BeamwidthHDeg), 13);
  }
}

// The polar curve of one plane's table, as image points: from forward round
// the right half to the back, then the mirrored left half back to forward.
std::vector<ChartPixel> PolarCurvePoints(const std::array<double, 180>& table, double floorDb) {
  std::vector<ChartPixel> points;
  for (int deg = 0; deg < 360; ++deg) {
    const int a = deg <= 179 ? deg : deg - 360;  // 180..359 as -180..-1
    if (a == -180) continue;                     // not tabulated
    points.push_back(PolarChartPoint(a, LevelAt(table, a), floorDb));
  }
  return points;
}

void PolarCurve(cairo_t* cr, const std::vector<ChartPixel>& points, Rgb colour, bool dashed) {
  cairo_save(cr);
  SetColour(cr, colour);
  cairo_set_line_width(cr, dashed ? 1.5 : 2.0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (dashed) cairo_set_dash(cr, kReferenceDash, 2, 0.0);
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i == 0) {
      cairo_move_to(cr, points[i].X, points[i].Y);
    } else {
      cairo_line_to(cr, points[i].X, points[i].Y);
    }
  }
  cairo_close_path(cr);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A ring's label on its white plate; X, Y the plate's top left corner.
struct RingLabel {
  double Level = 0.0;
  std::string Text;
  double X = 0.0, Y = 0.0, W = 0.0, H = 0.0;
};

constexpr double kRingLabelSize = 11.0;
constexpr double kRingPlateHeight = 13.0;

std::string RingText(double level, double step) {
  const int decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
  return (level == 0.0 ? "0" : Fixed(level, decimals)) + " dB";
}

// A ring's label where the ring crosses the radius at angleDeg, moved in
// along the radius until the whole plate lies inside the ring.
RingLabel RingLabelAt(cairo_t* cr, double floorDb, double level, double angleDeg) {
  const PolarLayout l = PatternPolarLayout();
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, kRingLabelSize);
  RingLabel label;
  label.Level = level;
  label.Text = RingText(level, PolarRingStepDb(floorDb));
  cairo_text_extents_t ext{};
  cairo_text_extents(cr, label.Text.c_str(), &ext);
  label.W = ext.x_advance + 4.0;
  label.H = kRingPlateHeight;
  const double ring = PolarRadius(level, l.OuterRadius, floorDb);
  const double t = angleDeg * kPi / 180.0;
  const auto farthestCorner = [&] {
    double far = 0.0;
    for (const double x : {label.X, label.X + label.W}) {
      for (const double y : {label.Y, label.Y + label.H}) {
        far = std::max(far, std::hypot(x - l.CentreX, y - l.CentreY));
      }
    }
    return far;
  };
  for (double r = ring - label.H / 2.0; r > 0.0; r -= 0.5) {
    label.X = l.CentreX + r * std::sin(t) - label.W / 2.0;
    label.Y = l.CentreY - r * std::cos(t) - label.H / 2.0;
    if (farthestCorner() <= ring - 1.0) break;
  }
  return label;
}

// The rings that are labelled: all but the floor (the centre), and -3 dB
// only where it lies far enough from 0 dB for two labels.
std::vector<double> LabelledRings(double floorDb) {
  const double outer = PatternPolarLayout().OuterRadius;
  std::vector<double> levels;
  for (const double level : PolarRingsDb(floorDb)) {
    const double r = PolarRadius(level, outer, floorDb);
    if (level == -3.0 && outer - r < kRingPlateHeight + 2.0) continue;
    levels.push_back(level);
  }
  return levels;
}

// How much of the curves a label would cover: curve points, a pixel apart
// along every stroke, inside its plate widened by the line's half width and
// a pixel.
int CoveredPoints(const RingLabel& p, const std::vector<std::vector<ChartPixel>>& curves) {
  constexpr double kReach = 2.0;
  int covered = 0;
  for (const auto& curve : curves) {
    for (std::size_t i = 0; i < curve.size(); ++i) {
      const ChartPixel a = curve[i];
      const ChartPixel b = curve[(i + 1) % curve.size()];
      const int n = 1 + static_cast<int>(std::hypot(b.X - a.X, b.Y - a.Y));
      for (int k = 0; k < n; ++k) {
        const double x = a.X + (b.X - a.X) * k / n;
        const double y = a.Y + (b.Y - a.Y) * k / n;
        covered += (x >= p.X - kReach && x <= p.X + p.W + kReach && y >= p.Y - kReach &&
                    y <= p.Y + p.H + kReach)
                       ? 1
                       : 0;
      }
    }
  }
  return covered;
}

bool Overlap(const RingLabel& a, const RingLabel& b) {
  return a.X < b.X + b.W + 1.0 && b.X < a.X + a.W + 1.0 && a.Y < b.Y + b.H + 1.0 &&
         b.Y < a.Y + a.H + 1.0;
}

// The radii the ring labels may go along, the most wanted first. They run
// down the right half of the picture, where the labels stack one above the
// other, starting along the spoke at 150 degrees: a horizontal beam's rear
// lobes are narrow about the boom and its H plane falls from overhead
// towards the back, so the rear quadrant well off the boom is where both
// curves are usually nearest the centre. Then the rest of the rear quadrant
// short of the last 20 degrees, where the rear lobe lies about the boom and
// a label clear of its lines would still sit inside it, and the front one.
std::vector<double> LabelAngles() {
  std::vector<double> angles{150.0};
  for (double d = 2.5; d <= 57.5; d += 2.5) {
    if (150.0 - d > 90.0) angles.push_back(150.0 - d);
    if (150.0 + d <= 160.0) angles.push_back(150.0 + d);
  }
  for (double a = 20.0; a <= 87.5; a += 2.5) angles.push_back(a);
  return angles;
}

// The ring labels, where they hide none of the curves: all along one radius
// when there is such a radius, the first of LabelAngles; otherwise each
// label on the first radius where it hides nothing and meets no label
// placed before it (or, where there is none, where it hides the least).
std::vector<RingLabel> ClearRingLabels(cairo_t* cr, double floorDb,
                                       const std::vector<std::vector<ChartPixel>>& curves) {
  const std::vector<double> levels = LabelledRings(floorDb);
  const std::vector<double> angles = LabelAngles();
  for (const double angle : angles) {
    std::vector<RingLabel> labels;
    bool clear = true;
    for (const double level : levels) {
      labels.push_back(RingLabelAt(cr, floorDb, level, angle));
      for (std::size_t k = 0; clear && k + 1 < labels.size(); ++k) {
        clear = !Overlap(labels[k], labels.back());
      }
      clear = clear && CoveredPoints(labels.back(), curves) == 0;
      if (!clear) break;
    }
    if (clear) return labels;
  }
  std::vector<RingLabel> placed;
  for (const double level : levels) {
    RingLabel best;
    int bestCovered = std::numeric_limits<int>::max();
    for (const double angle : angles) {
      const RingLabel label = RingLabelAt(cr, floorDb, level, angle);
      if (std::any_of(placed.begin(), placed.end(),
                      [&](const RingLabel& p) { return Overlap(p, label); })) {
        continue;
      }
      const int covered = CoveredPoints(label, curves);
      if (covered < bestCovered) {
        bestCovered = covered;
        best = label;
        if (covered == 0) break;
      }
    }
    if (bestCovered < std::numeric_limits<int>::max()) placed.push_back(best);
  }
  return placed;
}

void DrawPolar(cairo_t* cr, const PatternChart& chart) {
  White(cr);
  const double floorDb = chart.FloorDb;
  const PolarLayout layout = PatternPolarLayout();
  const ChartPixel centre{layout.CentreX, layout.CentreY};
  SetColour(cr, kInk);
  Text(cr, kPatternWidth / 2.0, 32.0, chart.Title, 18, Align::Centre, false, true);
  ModelCaption(cr, kPatternWidth, chart.Model);

  // Spokes every 30 degrees, numbered in degrees from forward.
  cairo_set_line_width(cr, 1.0);
  for (int a = 0; a < 360; a += 30) {
    const ChartPixel outer = PolarChartPoint(a, 0.0, floorDb);
    SetColour(cr, kGrid);
    cairo_move_to(cr, centre.X, centre.Y);
    cairo_line_to(cr, outer.X, outer.Y);
    cairo_stroke(cr);
    const double t = a * kPi / 180.0;
    const double r = layout.OuterRadius + 16.0;
    SetColour(cr, kInk);
    const int fromForward = a <= 180 ? a : 360 - a;
    Text(cr, centre.X + r * std::sin(t), centre.Y - r * std::cos(t),
         std::to_string(fromForward) + "\u00b0", 12, Align::Centre, true);
  }

  const std::vector<double> rings = PolarRingsDb(floorDb);
  for (const double level : rings) {
    const double r = PolarRadius(level, layout.OuterRadius, floorDb);
    SetColour(cr, level == 0.0 ? kInk : kRing);
    cairo_set_line_width(cr, level == -3.0 ? 1.5 : 1.0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, centre.X, centre.Y, r, 0.0, 2.0 * kPi);
    cairo_stroke(cr);
  }
  // The reference first, dashed, so that the present design's curves lie
  // over it.
  std::vector<std::vector<ChartPixel>> curves;
  if (chart.Reference) {
    curves.push_back(PolarCurvePoints(chart.Reference->HPlaneDb, floorDb));
    PolarCurve(cr, curves.back(), kHPlaneColour, true);
    curves.push_back(PolarCurvePoints(chart.Reference->EPlaneDb, floorDb));
    PolarCurve(cr, curves.back(), kEPlaneColour, true);
  }
  curves.push_back(PolarCurvePoints(chart.HPlaneDb, floorDb));
  PolarCurve(cr, curves.back(), kHPlaneColour, false);
  curves.push_back(PolarCurvePoints(chart.EPlaneDb, floorDb));
  PolarCurve(cr, curves.back(), kEPlaneColour, false);
  // The ring labels where they hide the least of the curves.
  for (const RingLabel& label : ClearRingLabels(cr, floorDb, curves)) {
    cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 0.8);
    cairo_rectangle(cr, label.X, label.Y, label.W, label.H);
    cairo_fill(cr);
    SetColour(cr, kInk);
    Text(cr, label.X + 2.0, label.Y + label.H / 2.0, label.Text, kRingLabelSize, Align::Left, true);
  }
  SetColour(cr, kInk);
  Text(cr, centre.X, kPatternHeight - 14.0,
       "Forward is up; levels relative to forward, the centre " +
           RingText(floorDb, PolarRingStepDb(floorDb)),
       12, Align::Centre);
  PatternLegend(cr, chart, PatternView::Polar, kLegendX, 110.0);
}

void DrawRect(cairo_t* cr, const PatternChart& chart, bool ePlane) {
  White(cr);
  const auto& table = ePlane ? chart.EPlaneDb : chart.HPlaneDb;
  NiceAxis angle;
  angle.Lo = -180.0;
  angle.Hi = 180.0;
  angle.Step = 30.0;
  NiceAxis level;
  level.Lo = chart.FloorDb;
  level.Hi = 0.0;
  level.Step = PolarRingStepDb(chart.FloorDb);
  level.Decimals = level.Step >= 1.0 ? 0 : 1;
  Panel p{90.0, 70.0, 540.0, 540.0, angle, level};

  SetColour(cr, kInk);
  Text(cr, kPatternWidth / 2.0, 32.0, chart.Title, 18, Align::Centre, false, true);
  ModelCaption(cr, kPatternWidth, chart.Model);
  VerticalGrid(cr, p);
  HorizontalGrid(cr, p, level);
  // The -3 dB line, where the beamwidth is read.
  if (level.Lo < -3.0) {
    cairo_save(cr);
    SetColour(cr, kRing);
    const double dash[2] = {6.0, 4.0};
    cairo_set_dash(cr, dash, 2, 0.0);
    cairo_move_to(cr, p.Left, p.Py(-3.0));
    cairo_line_to(cr, p.Right(), p.Py(-3.0));
    cairo_stroke(cr);
    cairo_restore(cr);
  }

  const auto values = [&](const std::array<double, 180>& t) {
    std::vector<double> ys;
    for (int a = -179; a <= 179; ++a) ys.push_back(std::max(LevelAt(t, a), level.Lo));
    return ys;
  };
  std::vector<double> xs;
  for (int a = -179; a <= 179; ++a) xs.push_back(a);
  Frame(cr, p);
  const Rgb colour = ePlane ? kEPlaneColour : kHPlaneColour;
  if (chart.Reference) {
    cairo_save(cr);
    cairo_set_dash(cr, kReferenceDash, 2, 0.0);
    Curve(cr, p, xs, values(ePlane ? chart.Reference->EPlaneDb : chart.Reference->HPlaneDb), level,
          colour, false);
    cairo_restore(cr);
  }
  Curve(cr, p, xs, values(table), level, colour, false);
  BottomTicks(cr, p, true, "\u00b0");
  SideTicks(cr, p, level, false, kInk);
  SetColour(cr, kInk);
  UpwardText(cr, 30.0, p.Top + p.Height / 2.0, "Level relative to forward (dB)", 14);
  Text(cr, p.Left + p.Width / 2.0, p.Bottom() + 42.0,
       std::string(ePlane ? kEPlaneName : kHPlaneName) + ": degrees from forward", 14,
       Align::Centre);
  PatternLegend(cr, chart, ePlane ? PatternView::RectE : PatternView::RectH, kLegendX, 110.0);
}

void DrawPattern(cairo_t* cr, const PatternChart& chart, PatternView view) {
  switch (view) {
    case PatternView::Polar:
      DrawPolar(cr, chart);
      break;
    case PatternView::RectE:
      DrawRect(cr, chart, true);
      break;
    case PatternView::RectH:
      DrawRect(cr, chart, false);
      break;
  }
}

// ---------------------------------------------------------- pattern over ground

constexpr int kGroundWidth = 1200;
constexpr int kGroundHeight = 620;

// A point at `level` dB on a polar plot of `outer` pixels centred at (cx,
// cy), at `angleRad` counter-clockwise from the right (the elevation plot)
// or clockwise from up (the azimuth plot).
ChartPixel Polar(double cx, double cy, double outer, double angleRad, double level, bool fromUp,
                 double floorDb) {
  const double r = PolarRadius(level, outer, floorDb);
  if (fromUp) return ChartPixel{cx + r * std::sin(angleRad), cy - r * std::cos(angleRad)};
  return ChartPixel{cx + r * std::cos(angleRad), cy - r * std::sin(angleRad)};
}

void DrawGroundPattern(cairo_t* cr, const GroundPatternChart& chart) {
  White(cr);
  const double floorDb = chart.FloorDb;
  const std::vector<double> rings = PolarRingsDb(floorDb);
  const double ringStep = PolarRingStepDb(floorDb);
  SetColour(cr, kInk);
  Text(cr, kGroundWidth / 2.0, 30.0, chart.Title, 18, Align::Centre, false, true);
  ModelCaption(cr, kGroundWidth, chart.Model);
  Text(cr, kGroundWidth / 2.0, 52.0,
       "Over " + chart.Ground + "; " + Fixed(chart.FreqMhz, 3) + " MHz", 13, Align::Centre);

  // The elevation cut: a half circle on the ground line, forward right.
  const PolarLayout layout = GroundElevationLayout();
  const double ex = layout.CentreX;
  const double ey = layout.CentreY;
  const double outer = layout.OuterRadius;
  cairo_set_line_width(cr, 1.0);
  for (int a = 0; a <= 180; a += 15) {
    const ChartPixel o = Polar(ex, ey, outer, a * kPi / 180.0, 0.0, false, floorDb);
    SetColour(cr, kGrid);
    cairo_move_to(cr, ex, ey);
    cairo_line_to(cr, o.X, o.Y);
    cairo_stroke(cr);
    if (a % 30 == 0) {
      const ChartPixel t = Polar(ex, ey, outer + 16.0, a * kPi / 180.0, 0.0, false, floorDb);
      SetColour(cr, kInk);
      const int elevation = a <= 90 ? a : 180 - a;
      Text(cr, t.X, t.Y, std::to_string(elevation) + "\u00b0", 12, Align::Centre, true);
    }
  }
  for (const double level : rings) {
    SetColour(cr, level == 0.0 ? kInk : kRing);
    cairo_set_line_width(cr, level == -3.0 ? 1.5 : 1.0);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, ex, ey, PolarRadius(level, outer, floorDb), 0.0, -kPi);
    cairo_stroke(cr);
    // Labelled below the rear horizon, where nothing is drawn; -3 dB, next
    // to 0 dB, goes unlabelled.
    if (level != -3.0) {
      SetColour(cr, kInk);
      Text(cr, ex - PolarRadius(level, outer, floorDb) + 2.0, ey + 14.0, RingText(level, ringStep),
           10);
    }
  }
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 1.5);
  cairo_move_to(cr, ex - outer - 10.0, ey);
  cairo_line_to(cr, ex + outer + 10.0, ey);
  cairo_stroke(cr);
  // The reference first, dashed, so that the present design's curve lies
  // over it. Every step of a cut, so that a high beam's close lobes are
  // drawn as lobes, not as the spikes of a whole-degree sampling.
  const auto elevationCurve = [&](const std::vector<double>& db, int stepsPerDegree, Rgb colour,
                                  bool dashed) {
    cairo_save(cr);
    SetColour(cr, colour);
    cairo_set_line_width(cr, dashed ? 1.5 : 2.0);
    if (dashed) cairo_set_dash(cr, kReferenceDash, 2, 0.0);
    const int perDegree = std::max(1, stepsPerDegree);
    const int steps = std::min(180 * perDegree + 1, static_cast<int>(db.size()));
    for (int a = 0; a < steps; ++a) {
      const ChartPixel p = Polar(ex, ey, outer, a * kPi / (180.0 * perDegree),
                                 db[static_cast<std::size_t>(a)], false, floorDb);
      if (a == 0) {
        cairo_move_to(cr, p.X, p.Y);
      } else {
        cairo_line_to(cr, p.X, p.Y);
      }
    }
    cairo_stroke(cr);
    cairo_restore(cr);
  };
  if (chart.Reference) {
    elevationCurve(chart.Reference->ElevationDb, chart.Reference->ElevationStepsPerDegree,
                   kHPlaneColour, true);
  }
  elevationCurve(chart.ElevationDb, chart.ElevationStepsPerDegree, kHPlaneColour, false);
  // The take-off angle, dashed.
  const ChartPixel to = Polar(ex, ey, outer, chart.TakeOffDeg * kPi / 180.0, 0.0, false, floorDb);
  SetColour(cr, kBandEdge);
  const double dash[] = {5.0, 4.0};
  cairo_set_dash(cr, dash, 2, 0.0);
  cairo_set_line_width(cr, 1.0);
  cairo_move_to(cr, ex, ey);
  cairo_line_to(cr, to.X, to.Y);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0.0);
  SetColour(cr, kInk);
  Text(cr, ex, ey + 40.0, "Elevation (vertical plane through the boom); forward to the right", 12,
       Align::Centre);

  // The azimuth cut at the take-off angle, forward up.
  const double ax = 900.5;
  const double ay = 300.5;
  const double aOuter = 200.0;
  cairo_set_line_width(cr, 1.0);
  for (int a = 0; a < 360; a += 30) {
    const ChartPixel o = Polar(ax, ay, aOuter, a * kPi / 180.0, 0.0, true, floorDb);
    SetColour(cr, kGrid);
    cairo_move_to(cr, ax, ay);
    cairo_line_to(cr, o.X, o.Y);
    cairo_stroke(cr);
    const double t = a * kPi / 180.0;
    SetColour(cr, kInk);
    Text(cr, ax + (aOuter + 16.0) * std::sin(t), ay - (aOuter + 16.0) * std::cos(t),
         std::to_string(a <= 180 ? a : 360 - a) + "\u00b0", 12, Align::Centre, true);
  }
  for (const double level : rings) {
    SetColour(cr, level == 0.0 ? kInk : kRing);
    cairo_set_line_width(cr, level == -3.0 ? 1.5 : 1.0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, ax, ay, PolarRadius(level, aOuter, floorDb), 0.0, 2.0 * kPi);
    cairo_stroke(cr);
  }
  const auto azimuthCurve = [&](const std::array<double, 181>& db, Rgb colour, bool dashed) {
    cairo_save(cr);
    SetColour(cr, colour);
    cairo_set_line_width(cr, dashed ? 1.5 : 2.0);
    if (dashed) cairo_set_dash(cr, kReferenceDash, 2, 0.0);
    for (int deg = 0; deg <= 360; ++deg) {
      const int a = deg <= 180 ? deg : 360 - deg;
      const ChartPixel p =
          Polar(ax, ay, aOuter, deg * kPi / 180.0, db[static_cast<std::size_t>(a)], true, floorDb);
      if (deg == 0) {
        cairo_move_to(cr, p.X, p.Y);
      } else {
        cairo_line_to(cr, p.X, p.Y);
      }
    }
    cairo_close_path(cr);
    cairo_stroke(cr);
    cairo_restore(cr);
  };
  if (chart.Reference) azimuthCurve(chart.Reference->AzimuthDb, kEPlaneColour, true);
  azimuthCurve(chart.AzimuthDb, kEPlaneColour, false);
  SetColour(cr, kInk);
  Text(cr, ax, ay + aOuter + 40.0, "Azimuth (horizontal) at the take-off angle; forward up", 12,
       Align::Centre);

  // The figures.
  double row = 545.0;
  const std::pair<std::string, std::string> figures[] = {
      {"Take-off angle", Fixed(chart.TakeOffDeg, 1) + "\u00b0"},
      {"Gain at take-off", Fixed(chart.GainDbi, 2) + " dBi"},
      {"F/B at that elevation", Fixed(chart.FrontBackDb, 2) + " dB"},
      {"-3 dB beamwidth, elevation", Degrees(chart.BeamwidthElevationDeg)},
      {"-3 dB beamwidth, azimuth", Degrees(chart.BeamwidthAzimuthDeg)},
  };
  double x = 120.0;
  for (const auto& [name, value] : figures) {
    Text(cr, x, row, name, 13);
    Text(cr, x + 200.0, row, value, 13);
    row += 17.0;
  }
  // The reference's dash, name and figures beside the design's, below the
  // azimuth plot's caption.
  if (chart.Reference) {
    const GroundPatternReference& ref = *chart.Reference;
    cairo_save(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 1.5);
    cairo_set_dash(cr, kReferenceDash, 2, 0.0);
    cairo_move_to(cr, 640.0, 568.0);
    cairo_line_to(cr, 666.0, 568.0);
    cairo_stroke(cr);
    cairo_restore(cr);
    SetColour(cr, kInk);
    FittedText(cr, 672.0, 568.0, "reference: " + ref.Title, 13, kGroundWidth - 672.0 - 40.0);
    Text(cr, 672.0, 585.0,
         "take-off " + Fixed(ref.TakeOffDeg, 1) + "\u00b0, gain " + Fixed(ref.GainDbi, 2) + " dBi",
         13);
  }
  Text(cr, kGroundWidth / 2.0, kGroundHeight - 14.0,
       "Rings in dB below the take-off maximum, the centres " + RingText(floorDb, ringStep), 12,
       Align::Centre);
}

}  // namespace

std::string WriteGroundPatternChart(const GroundPatternChart& chart, const std::string& path) {
  return WriteChartFile(path, kGroundWidth, kGroundHeight,
                        [&chart](cairo_t* cr) { DrawGroundPattern(cr, chart); });
}

double PolarRingStepDb(double floorDb) {
  const double span = std::fabs(floorDb);
  if (!(span > 0.0) || !std::isfinite(span)) return 10.0;
  constexpr double kMostSteps = 5.0;
  double magnitude = std::pow(10.0, std::floor(std::log10(span / kMostSteps)));
  for (;;) {
    for (const double f : {1.0, 2.0, 5.0}) {
      if (span / (f * magnitude) <= kMostSteps + 1e-9) return f * magnitude;
    }
    magnitude *= 10.0;
  }
}

std::vector<double> PolarRingsDb(double floorDb) {
  const double step = PolarRingStepDb(floorDb);
  std::vector<double> rings{0.0};
  if (step >= 5.0 && floorDb < -3.0) rings.push_back(-3.0);
  for (int i = 1; - i * step > floorDb + 1e-9 * step; ++i) rings.push_back(-i * step);
  return rings;
}

double PolarRadius(double levelDb, double outerRadius, double floorDb) {
  if (!std::isfinite(levelDb)) return 0.0;
  const double db = std::clamp(levelDb, floorDb, 0.0);
  return outerRadius * (db - floorDb) / -floorDb;
}

std::vector<std::string> PatternLegendNames(const PatternChart& chart, PatternView view) {
  std::vector<std::string> names;
  if (view != PatternView::RectH) names.emplace_back(kEPlaneName);
  if (view != PatternView::RectE) names.emplace_back(kHPlaneName);
  if (chart.Reference) names.push_back(ReferenceName(*chart.Reference));
  return names;
}

// The centre on a pixel centre, so that a ring crosses the axes on whole pixels.
PolarLayout PatternPolarLayout() { return PolarLayout{340.5, 370.5, 270.0}; }

ChartPixel PolarChartPoint(double angleDeg, double levelDb, double floorDb) {
  const PolarLayout l = PatternPolarLayout();
  const double r = PolarRadius(levelDb, l.OuterRadius, floorDb);
  const double t = angleDeg * kPi / 180.0;
  // Forward up: angle 0 points to the top of the picture, angles grow
  // clockwise.
  return ChartPixel{l.CentreX + r * std::sin(t), l.CentreY - r * std::cos(t)};
}

std::string WritePatternChart(const PatternChart& chart, PatternView view,
                              const std::string& path) {
  return WriteChartFile(path, kPatternWidth, kPatternHeight,
                        [&](cairo_t* cr) { DrawPattern(cr, chart, view); });
}

std::string PatternChartSvg(const PatternChart& chart, PatternView view, std::string& svg) {
  return RenderSvg(
      kPatternWidth, kPatternHeight, [&](cairo_t* cr) { DrawPattern(cr, chart, view); }, svg);
}

std::string GroundPatternChartSvg(const GroundPatternChart& chart, std::string& svg) {
  return RenderSvg(
      kGroundWidth, kGroundHeight, [&chart](cairo_t* cr) { DrawGroundPattern(cr, chart); }, svg);
}

std::string PatternChartPng(const PatternChart& chart, PatternView view, std::string& png,
                            PngUse use) {
  return RenderPng(
      kPatternWidth, kPatternHeight, [&](cairo_t* cr) { DrawPattern(cr, chart, view); }, png, use);
}

std::string GroundPatternChartPng(const GroundPatternChart& chart, std::string& png, PngUse use) {
  return RenderPng(
      kGroundWidth, kGroundHeight, [&chart](cairo_t* cr) { DrawGroundPattern(cr, chart); }, png,
      use);
}

PolarLayout GroundElevationLayout() { return {330.5, 400.5, 270.0}; }

}  // namespace yagi
