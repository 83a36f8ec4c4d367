#include "exchange/wire_design.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

#include "design/yagi_file.h"
#include "design/yagi_records.h"

namespace yagi {

namespace {

// One wire's extent along the element axis, from the element's centre.
struct Piece {
  double From = 0.0;  // inches from the boom, From < To
  double To = 0.0;
  double DiaInches = 0.0;
  int Wire = 0;
};

ImportError ErrorAt(const ImportWire& w, ImportErrorKind kind, int element = 0,
                    double value = 0.0) {
  return MakeImportError(kind, w.Line, w.Name, element, value);
}

bool Same(double a, double b) { return std::fabs(a - b) <= kSamePlaceInches; }

// The one axis a wire runs along; -1 for none (both ends at one place) and
// -2 for several (sloping).
int AxisOf(const ImportWire& w) {
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    const auto u = static_cast<std::size_t>(i);
    if (Same(w.End1[u], w.End2[u])) continue;
    if (axis != -1) return -2;
    axis = i;
  }
  return axis;
}

// How many distinct places (kSamePlaceInches apart) the values take.
int DistinctPlaces(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  int count = 0;
  double first = 0.0;
  for (double v : values) {
    if (count == 0 || !Same(v, first)) {
      ++count;
      first = v;
    }
  }
  return count;
}

// A length or a diameter as the file holds it; one beyond every field
// stays as it is, for the field check to refuse.
float AsFileHoldsAny(RecordKind kind, double inches) {
  const float value = DesignFloat(inches);
  return std::isfinite(value) ? AsFileHolds(kind, value) : value;
}
float FileLength(double inches) { return AsFileHoldsAny(RecordKind::SegLen, inches); }
float FileDia(double inches) { return AsFileHoldsAny(RecordKind::SegDia, inches); }

// The half of an element from the boom outward, its tubes from its wires.
// Where both halves end a wire at one distance from the boom, a tube ends
// there, whatever the diameters: two tubes of one diameter side by side are
// two tubes, as the deck and MMANA-GAL writers lay them out. Where only
// this half ends a wire and the next is of the same diameter, the wire was
// split for its segments or its source, and the tube goes on.
std::vector<Piece> JoinTubes(const std::vector<Piece>& half, const std::vector<Piece>& other) {
  const auto otherEndsAt = [&](double at) {
    return std::any_of(other.begin(), other.end(), [&](const Piece& p) { return Same(p.To, at); });
  };
  std::vector<Piece> tubes;
  for (const Piece& p : half) {
    if (!tubes.empty() && FileDia(tubes.back().DiaInches) == FileDia(p.DiaInches) &&
        !otherEndsAt(tubes.back().To)) {
      tubes.back().To = p.To;
    } else {
      tubes.push_back(p);
    }
  }
  return tubes;
}

// How the wires lie: the axis the elements run along, the boom's, and the
// elements as the wires of each (indices into the model's wires), rear
// first, with their place along the boom, their low tip and their centre.
struct WireLayout {
  explicit WireLayout(const std::vector<ImportWire>& wires) : Wires(wires) {}

  const std::vector<ImportWire>& Wires;
  std::size_t ElementAxis = 0;
  std::size_t BoomAxis = 0;
  std::vector<std::vector<int>> Elements;
  std::vector<double> BoomPlace;
  std::vector<double> TipLows;
  std::vector<double> Centres;
  double BoomCentre = 0.0;

  const ImportWire& Wire(int i) const { return Wires[static_cast<std::size_t>(i)]; }
  double LowEnd(int i) const {
    return std::min(Wire(i).End1[ElementAxis], Wire(i).End2[ElementAxis]);
  }
  double HighEnd(int i) const {
    return std::max(Wire(i).End1[ElementAxis], Wire(i).End2[ElementAxis]);
  }
  // Messages name element k (1-based) by its first wire in the file.
  const ImportWire& FirstWire(int k) const {
    const std::vector<int>& members = Elements[static_cast<std::size_t>(k - 1)];
    return Wire(*std::min_element(members.begin(), members.end()));
  }
};

// Each wire along one axis, of a positive radius, and all along the axis
// most of them run along (the first wire's on a tie): the elements' axis.
std::optional<ImportError> FindElementAxis(WireLayout& l) {
  std::array<int, 3> alongAxis{};
  std::vector<int> axes;
  for (const ImportWire& w : l.Wires) {
    const int axis = AxisOf(w);
    if (axis == -1) return ErrorAt(w, ImportErrorKind::WireWithoutLength);
    if (axis == -2) return ErrorAt(w, ImportErrorKind::WireSlopes);
    if (!(w.RadiusInches > 0.0)) return ErrorAt(w, ImportErrorKind::RadiusNotPositive);
    ++alongAxis[static_cast<std::size_t>(axis)];
    axes.push_back(axis);
  }
  int elementAxis = axes.front();
  for (int i = 0; i < 3; ++i) {
    if (alongAxis[static_cast<std::size_t>(i)] > alongAxis[static_cast<std::size_t>(elementAxis)]) {
      elementAxis = i;
    }
  }
  for (std::size_t i = 0; i < l.Wires.size(); ++i) {
    if (axes[i] != elementAxis) return ErrorAt(l.Wires[i], ImportErrorKind::NotParallel);
  }
  l.ElementAxis = static_cast<std::size_t>(elementAxis);
  return std::nullopt;
}

// The boom runs along the cross axis on which the wires take more places;
// on the third axis every wire must be at the first wire's place.
std::optional<ImportError> FindBoomAxis(WireLayout& l) {
  const int elementAxis = static_cast<int>(l.ElementAxis);
  const int crossA = (elementAxis + 1) % 3;
  const int crossB = (elementAxis + 2) % 3;
  const auto coordinates = [&](int axis) {
    std::vector<double> values;
    for (const ImportWire& w : l.Wires) values.push_back(w.End1[static_cast<std::size_t>(axis)]);
    return values;
  };
  const int placesA = DistinctPlaces(coordinates(crossA));
  const int placesB = DistinctPlaces(coordinates(crossB));
  const int boomAxis = placesB > placesA ? crossB : crossA;
  const auto up = static_cast<std::size_t>(boomAxis == crossA ? crossB : crossA);
  for (const ImportWire& w : l.Wires) {
    if (!Same(w.End1[up], l.Wires.front().End1[up])) {
      return ErrorAt(w, ImportErrorKind::NotInOnePlane);
    }
  }
  l.BoomAxis = static_cast<std::size_t>(boomAxis);
  return std::nullopt;
}

// The elements by their place along the boom, rear (lowest) first, each's
// wires from its low tip, and where the boom's centre line is.
std::optional<ImportError> GroupElements(WireLayout& l) {
  std::vector<int> order(l.Wires.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return l.Wire(a).End1[l.BoomAxis] < l.Wire(b).End1[l.BoomAxis];
  });
  for (int i : order) {
    const double place = l.Wire(i).End1[l.BoomAxis];
    if (l.Elements.empty() || !Same(place, l.BoomPlace.back())) {
      l.Elements.emplace_back();
      l.BoomPlace.push_back(place);
    }
    l.Elements.back().push_back(i);
  }
  const int numel = static_cast<int>(l.Elements.size());
  if (numel > YagiDesign::kCapacity) {
    return ErrorAt(l.Wire(l.Elements[YagiDesign::kCapacity].front()),
                   ImportErrorKind::TooManyElements, 0, numel);
  }
  for (std::vector<int>& members : l.Elements) {
    std::sort(members.begin(), members.end(),
              [&](int a, int b) { return l.LowEnd(a) < l.LowEnd(b); });
    double tipHigh = l.LowEnd(members.front());
    for (int i : members) tipHigh = std::max(tipHigh, l.HighEnd(i));
    l.TipLows.push_back(l.LowEnd(members.front()));
    l.Centres.push_back((l.TipLows.back() + tipHigh) / 2.0);
  }
  // The boom is where most elements have their centre (the rear element's
  // on a tie): one element shifted sideways is that element's fault, not
  // every other's.
  l.BoomCentre = l.Centres.front();
  std::size_t sharing = 0;
  for (double c : l.Centres) {
    const auto count = static_cast<std::size_t>(
        std::count_if(l.Centres.begin(), l.Centres.end(), [&](double o) { return Same(o, c); }));
    if (count > sharing) {
      sharing = count;
      l.BoomCentre = c;
    }
  }
  return std::nullopt;
}

// Element k's tubes from its wires: centred on the boom, the wires joined
// end to end, the two halves alike to the file's three decimals.
std::optional<ImportError> ReadElement(const WireLayout& l, int k, YagiDesign& d) {
  const std::vector<int>& members = l.Elements[static_cast<std::size_t>(k - 1)];
  const ImportWire& firstWire = l.FirstWire(k);
  const double tipLow = l.TipLows[static_cast<std::size_t>(k - 1)];
  const double centre = l.Centres[static_cast<std::size_t>(k - 1)];
  if (!Same(centre, l.BoomCentre)) {
    // Across the boom but longer on one side, or beside the boom altogether.
    const bool across = tipLow < l.BoomCentre && 2.0 * centre - tipLow > l.BoomCentre;
    return ErrorAt(firstWire, across ? ImportErrorKind::NotSymmetric : ImportErrorKind::NotCentred,
                   k);
  }
  std::vector<Piece> plus;
  std::vector<Piece> minus;
  double reached = tipLow;
  for (int i : members) {
    const double from = l.LowEnd(i) - centre;
    const double to = l.HighEnd(i) - centre;
    if (!Same(l.LowEnd(i), reached)) return ErrorAt(l.Wire(i), ImportErrorKind::TubesNotJoined, k);
    reached = l.HighEnd(i);
    const double dia = 2.0 * l.Wire(i).RadiusInches;
    if (to > kSamePlaceInches) plus.push_back({std::max(from, 0.0), to, dia, i});
    if (from < -kSamePlaceInches) minus.push_back({std::max(-to, 0.0), -from, dia, i});
  }
  std::reverse(minus.begin(), minus.end());
  const std::vector<Piece> plusWires = std::move(plus);
  plus = JoinTubes(plusWires, minus);
  minus = JoinTubes(minus, plusWires);
  const auto& widest = plus.size() >= minus.size() ? plus : minus;
  if (widest.size() > static_cast<std::size_t>(kMaxSegments)) {
    return ErrorAt(firstWire, ImportErrorKind::TooManyTubes, k, static_cast<double>(widest.size()));
  }
  bool symmetric = plus.size() == minus.size();
  for (std::size_t j = 0; symmetric && j < plus.size(); ++j) {
    symmetric = FileLength(plus[j].To - plus[j].From) == FileLength(minus[j].To - minus[j].From) &&
                FileDia(plus[j].DiaInches) == FileDia(minus[j].DiaInches);
  }
  if (!symmetric) return ErrorAt(firstWire, ImportErrorKind::NotSymmetric, k);

  d.MaxSeg(k) = static_cast<int>(plus.size());
  for (std::size_t j = 0; j < plus.size(); ++j) {
    TaperSegment& s = d.Seg(k, static_cast<int>(j) + 1);
    s.SegDia = DesignFloat(plus[j].DiaInches);
    s.SegLen = DesignFloat(plus[j].To - plus[j].From);
  }
  if (k < static_cast<int>(l.Elements.size())) {
    d.ElSpace(k) = DesignFloat(l.BoomPlace[static_cast<std::size_t>(k)] -
                               l.BoomPlace[static_cast<std::size_t>(k - 1)]);
  }
  return std::nullopt;
}

// The fed element: the one whose tube at the boom carries the source.
std::optional<ImportError> FindDriven(const WireLayout& l, const WireModel& model, YagiDesign& d) {
  if (model.FedWire < 0 || model.FedWire >= static_cast<int>(l.Wires.size())) {
    return MakeImportError(ImportErrorKind::NoSource, model.SourceLine, model.SourceName);
  }
  for (int k = 1; k <= static_cast<int>(l.Elements.size()); ++k) {
    const std::vector<int>& members = l.Elements[static_cast<std::size_t>(k - 1)];
    if (std::find(members.begin(), members.end(), model.FedWire) == members.end()) continue;
    // Written so that a source point of no place (NaN) is off the centre too.
    if (!(std::fabs(model.SourcePoint[l.ElementAxis] - l.BoomCentre) <=
          model.SourceReachInches + kSamePlaceInches)) {
      return MakeImportError(ImportErrorKind::SourceNotAtCentre, model.SourceLine, model.SourceName,
                             k);
    }
    d.Driven = k;
  }
  return std::nullopt;
}

// The design as the data file holds it; a field's refusal names the
// element's first wire.
std::optional<ImportError> FinishDesign(const WireLayout& l, ImportPrecision precision,
                                        YagiDesign& d) {
  d.ClearUnusedSlots();
  auto e = FinishFileFields(d, precision);
  if (e && e->Element > 0) {
    const ImportWire& w = l.FirstWire(e->Element);
    e->Line = w.Line;
    e->Item = w.Name;
  }
  return e;
}

}  // namespace

ImportOutcome DesignFromWires(const WireModel& model) {
  ImportOutcome out;
  if (model.Wires.empty()) {
    out.Error = MakeImportError(ImportErrorKind::NoWires);
    return out;
  }
  WireLayout layout(model.Wires);
  std::optional<ImportError> e = FindElementAxis(layout);
  if (!e) e = FindBoomAxis(layout);
  if (!e) e = GroupElements(layout);
  YagiDesign& d = out.Design;
  if (!e) {
    d.Numel = static_cast<int>(layout.Elements.size());
    d.Label = FitLabel(model.Label);
    d.FreqLow = DesignFloat(model.FreqLowMhz);
    d.FreqHigh = DesignFloat(model.FreqHighMhz);
  }
  for (int k = 1; !e && k <= d.Numel; ++k) e = ReadElement(layout, k, d);
  if (!e) e = FindDriven(layout, model, d);
  if (!e) e = FinishDesign(layout, model.Precision, d);
  out.Error = std::move(e);
  return out;
}

WireModel WiresOfDesign(const YagiDesign& d) {
  WireModel m;
  m.Label = d.Label;
  m.FreqLowMhz = d.FreqLow;
  m.FreqHighMhz = d.FreqHigh;
  double xInches = 0.0;
  for (int k = 1; k <= d.Numel; ++k) {
    if (k > 1) xInches += d.ElSpace(k - 1);
    double reached = 0.0;
    for (int j = 1; j <= d.MaxSeg(k); ++j) {
      const TaperSegment& s = d.Seg(k, j);
      const double inner = reached;
      reached += s.SegLen;
      const double radius = s.SegDia / 2.0;
      const auto add = [&](double y1, double y2) {
        ImportWire w;
        w.Name = "wire " + std::to_string(m.Wires.size() + 1);
        w.End1 = {xInches, y1, 0.0};
        w.End2 = {xInches, y2, 0.0};
        w.RadiusInches = radius;
        m.Wires.push_back(w);
      };
      if (j == 1) {
        if (k == d.Driven) {
          m.FedWire = static_cast<int>(m.Wires.size());
          m.SourcePoint = {xInches, 0.0, 0.0};
        }
        add(-reached, reached);
      } else {
        add(inner, reached);
        add(-reached, -inner);
      }
    }
  }
  return m;
}

}  // namespace yagi
