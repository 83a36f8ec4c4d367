#include "exchange/wire_design.h"

#include <algorithm>
#include <cmath>
#include <numeric>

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

}  // namespace

ImportOutcome DesignFromWires(const WireModel& model) {
  ImportOutcome out;
  const auto fail = [&](ImportError e) {
    out.Error = std::move(e);
    return out;
  };
  const std::vector<ImportWire>& wires = model.Wires;
  if (wires.empty()) return fail(MakeImportError(ImportErrorKind::NoWires));

  // Each wire along one axis, of a positive radius.
  std::array<int, 3> alongAxis{};
  std::vector<int> axes;
  for (const ImportWire& w : wires) {
    const int axis = AxisOf(w);
    if (axis == -1) return fail(ErrorAt(w, ImportErrorKind::WireWithoutLength));
    if (axis == -2) return fail(ErrorAt(w, ImportErrorKind::WireSlopes));
    if (!(w.RadiusInches > 0.0)) return fail(ErrorAt(w, ImportErrorKind::RadiusNotPositive));
    ++alongAxis[static_cast<std::size_t>(axis)];
    axes.push_back(axis);
  }
  // The elements' axis: the one most wires run along, the first wire's on a tie.
  int elementAxis = axes.front();
  for (int i = 0; i < 3; ++i) {
    if (alongAxis[static_cast<std::size_t>(i)] > alongAxis[static_cast<std::size_t>(elementAxis)]) {
      elementAxis = i;
    }
  }
  for (std::size_t i = 0; i < wires.size(); ++i) {
    if (axes[i] != elementAxis) return fail(ErrorAt(wires[i], ImportErrorKind::NotParallel));
  }

  // The boom runs along the cross axis on which the wires take more places;
  // on the third axis every wire must be at the first wire's place.
  const int crossA = (elementAxis + 1) % 3;
  const int crossB = (elementAxis + 2) % 3;
  const auto coordinates = [&](int axis) {
    std::vector<double> values;
    for (const ImportWire& w : wires) values.push_back(w.End1[static_cast<std::size_t>(axis)]);
    return values;
  };
  const int placesA = DistinctPlaces(coordinates(crossA));
  const int placesB = DistinctPlaces(coordinates(crossB));
  const int boomAxis = placesB > placesA ? crossB : crossA;
  const int planeAxis = boomAxis == crossA ? crossB : crossA;
  const auto ub = static_cast<std::size_t>(boomAxis);
  const auto up = static_cast<std::size_t>(planeAxis);
  const auto ue = static_cast<std::size_t>(elementAxis);
  for (const ImportWire& w : wires) {
    if (!Same(w.End1[up], wires.front().End1[up])) {
      return fail(ErrorAt(w, ImportErrorKind::NotInOnePlane));
    }
  }

  // Elements by their place along the boom, rear (lowest) first.
  std::vector<int> order(wires.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return wires[static_cast<std::size_t>(a)].End1[ub] <
           wires[static_cast<std::size_t>(b)].End1[ub];
  });
  std::vector<std::vector<int>> elements;
  std::vector<double> boomPlace;
  for (int i : order) {
    const double place = wires[static_cast<std::size_t>(i)].End1[ub];
    if (elements.empty() || !Same(place, boomPlace.back())) {
      elements.emplace_back();
      boomPlace.push_back(place);
    }
    elements.back().push_back(i);
  }
  const int numel = static_cast<int>(elements.size());
  if (numel > YagiDesign::kCapacity) {
    return fail(ErrorAt(wires[static_cast<std::size_t>(elements[YagiDesign::kCapacity].front())],
                        ImportErrorKind::TooManyElements, 0, numel));
  }

  // Each element's extent along its axis, from the rear element on.
  const auto lowEnd = [&](int i) {
    const ImportWire& w = wires[static_cast<std::size_t>(i)];
    return std::min(w.End1[ue], w.End2[ue]);
  };
  const auto highEnd = [&](int i) {
    const ImportWire& w = wires[static_cast<std::size_t>(i)];
    return std::max(w.End1[ue], w.End2[ue]);
  };
  std::vector<double> tipLows;
  std::vector<double> centres;
  for (std::vector<int>& members : elements) {
    std::sort(members.begin(), members.end(), [&](int a, int b) { return lowEnd(a) < lowEnd(b); });
    double tipHigh = lowEnd(members.front());
    for (int i : members) tipHigh = std::max(tipHigh, highEnd(i));
    tipLows.push_back(lowEnd(members.front()));
    centres.push_back((tipLows.back() + tipHigh) / 2.0);
  }
  // The boom is where most elements have their centre (the rear element's
  // on a tie): one element shifted sideways is that element's fault, not
  // every other's.
  double boomCentre = centres.front();
  std::size_t sharing = 0;
  for (double c : centres) {
    const auto count = static_cast<std::size_t>(
        std::count_if(centres.begin(), centres.end(), [&](double o) { return Same(o, c); }));
    if (count > sharing) {
      sharing = count;
      boomCentre = c;
    }
  }

  YagiDesign& d = out.Design;
  d.Numel = numel;
  d.Label = FitLabel(model.Label);
  d.FreqLow = DesignFloat(model.FreqLowMhz);
  d.FreqHigh = DesignFloat(model.FreqHighMhz);
  for (int k = 1; k <= numel; ++k) {
    const std::vector<int>& members = elements[static_cast<std::size_t>(k - 1)];
    // Messages name the element by its first wire in the file.
    const ImportWire& firstWire =
        wires[static_cast<std::size_t>(*std::min_element(members.begin(), members.end()))];
    const double tipLow = tipLows[static_cast<std::size_t>(k - 1)];
    const double centre = centres[static_cast<std::size_t>(k - 1)];
    if (!Same(centre, boomCentre)) {
      // Across the boom but longer on one side, or beside the boom altogether.
      const bool across = tipLow < boomCentre && 2.0 * centre - tipLow > boomCentre;
      return fail(ErrorAt(firstWire,
                          across ? ImportErrorKind::NotSymmetric : ImportErrorKind::NotCentred, k));
    }

    std::vector<Piece> plus;
    std::vector<Piece> minus;
    double reached = tipLow;
    for (int i : members) {
      const ImportWire& w = wires[static_cast<std::size_t>(i)];
      const double from = lowEnd(i) - centre;
      const double to = highEnd(i) - centre;
      if (!Same(lowEnd(i), reached)) return fail(ErrorAt(w, ImportErrorKind::TubesNotJoined, k));
      reached = highEnd(i);
      const double dia = 2.0 * w.RadiusInches;
      if (to > kSamePlaceInches) plus.push_back({std::max(from, 0.0), to, dia, i});
      if (from < -kSamePlaceInches) minus.push_back({std::max(-to, 0.0), -from, dia, i});
    }
    std::reverse(minus.begin(), minus.end());
    const std::vector<Piece> plusWires = std::move(plus);
    plus = JoinTubes(plusWires, minus);
    minus = JoinTubes(minus, plusWires);
    const auto& widest = plus.size() >= minus.size() ? plus : minus;
    if (widest.size() > static_cast<std::size_t>(kMaxSegments)) {
      return fail(
          ErrorAt(firstWire, ImportErrorKind::TooManyTubes, k, static_cast<double>(widest.size())));
    }
    bool symmetric = plus.size() == minus.size();
    for (std::size_t j = 0; symmetric && j < plus.size(); ++j) {
      symmetric =
          FileLength(plus[j].To - plus[j].From) == FileLength(minus[j].To - minus[j].From) &&
          FileDia(plus[j].DiaInches) == FileDia(minus[j].DiaInches);
    }
    if (!symmetric) return fail(ErrorAt(firstWire, ImportErrorKind::NotSymmetric, k));

    d.MaxSeg(k) = static_cast<int>(plus.size());
    for (std::size_t j = 0; j < plus.size(); ++j) {
      TaperSegment& s = d.Seg(k, static_cast<int>(j) + 1);
      s.SegDia = DesignFloat(plus[j].DiaInches);
      s.SegLen = DesignFloat(plus[j].To - plus[j].From);
    }
    if (k < numel) {
      d.ElSpace(k) = DesignFloat(boomPlace[static_cast<std::size_t>(k)] -
                                 boomPlace[static_cast<std::size_t>(k - 1)]);
    }
  }

  // The fed element: the one whose tube at the boom carries the source.
  if (model.FedWire < 0 || model.FedWire >= static_cast<int>(wires.size())) {
    return fail(MakeImportError(ImportErrorKind::NoSource, model.SourceLine, model.SourceName));
  }
  for (int k = 1; k <= numel; ++k) {
    const std::vector<int>& members = elements[static_cast<std::size_t>(k - 1)];
    if (std::find(members.begin(), members.end(), model.FedWire) == members.end()) continue;
    // Written so that a source point of no place (NaN) is off the centre too.
    if (!(std::fabs(model.SourcePoint[ue] - boomCentre) <=
          model.SourceReachInches + kSamePlaceInches)) {
      return fail(MakeImportError(ImportErrorKind::SourceNotAtCentre, model.SourceLine,
                                  model.SourceName, k));
    }
    d.Driven = k;
  }

  d.ClearUnusedSlots();
  RoundAsFileHolds(d);
  if (auto e = CheckFileFields(d)) {
    const std::vector<int>& members =
        elements[static_cast<std::size_t>(std::max(e->Element, 1) - 1)];
    const ImportWire& w =
        wires[static_cast<std::size_t>(*std::min_element(members.begin(), members.end()))];
    if (e->Element > 0) {
      e->Line = w.Line;
      e->Item = w.Name;
    }
    return fail(*e);
  }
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
