/*
 * Turns a design and the run's settings into bounded variables, and turns an optimizer's numbers
 * back into dimensions. BuildTuneSpace fixes starts, bounds and holds; AllValues expands the free
 * values to one per variable, AsFileHoldsValues rounds such a list, and PutValues writes one into
 * a design. Value lists run parallel to Variables, and Free and Dependent are indices into it, so
 * its order must not change once the space is built.
 */
#include "autotune/tune_problem.h"

#include <algorithm>
#include <cmath>

#include "design/yagi_file.h"
#include "design/yagi_records.h"
#include "hallen/tube_clearance.h"

namespace yagi {

namespace {

// An empty list names every element. For a spacing, k is the element it starts from: naming 2
// frees the spacing from 2 to 3, not the one from 1 to 2.
bool Named(const TuneSettings& s, int k) {
  return s.Elements.empty() ||
         std::find(s.Elements.begin(), s.Elements.end(), k) != s.Elements.end();
}

// Bounds inside what the data file's field holds, so that a run never ends
// in a design it cannot write. Returns false when the start is already at
// the field's largest value: the variable may then only shrink.
bool WithinField(RecordKind kind, TuneVariable& v) {
  v.LowInches = std::max(v.LowInches, SmallestValue(kind));
  if (v.HighInches <= LargestValue(kind)) return true;
  // A start above the field's largest value becomes its own upper bound, so the start never lies
  // above its range.
  v.HighInches = std::max(LargestValue(kind), v.StartInches);
  return v.HighInches > v.StartInches;
}

TuneVariable Tip(const YagiDesign& d, int k) {
  TuneVariable v;
  v.Kind = TuneVariableKind::Tip;
  v.Element = k;
  v.StartInches = d.Seg(k, d.MaxSeg(k)).SegLen;
  v.HighInches = v.StartInches * (1.0 + kBoundFraction);
  // A 24 inch tip may run from 12 to 36; a 1.5 inch tip from 1 to 2.25, since half of it would
  // pass the one inch floor.
  v.LowInches = std::max(v.StartInches * (1.0 - kBoundFraction), kShortestTipInches);
  if (v.LowInches >= v.StartInches) {
    // Already at the shortest tip: it may only grow.
    v.LowInches = v.StartInches;
    v.Block = TuneBlock::ShortestTip;
  }
  if (!WithinField(RecordKind::SegLen, v)) v.Block = TuneBlock::FieldLimit;
  return v;
}

TuneVariable Spacing(const YagiDesign& d, int k) {
  TuneVariable v;
  v.Kind = TuneVariableKind::Spacing;
  v.Element = k;
  v.StartInches = d.ElSpace(k);
  v.HighInches = v.StartInches * (1.0 + kBoundFraction);
  // Radii of 0.5 and 0.375 give 0.885, so a 1.5 inch spacing may close to 0.885 and not to its
  // half, 0.75.
  const double closest = LargestTubeRadius(d, k) + LargestTubeRadius(d, k + 1) + kTubeAirInches;
  v.LowInches = std::max(v.StartInches * (1.0 - kBoundFraction), closest);
  if (v.LowInches >= v.StartInches) {
    v.LowInches = v.StartInches;
    v.Block = TuneBlock::TubeClearance;
  }
  // Tested last, so FieldLimit replaces TubeClearance where both apply.
  if (!WithinField(RecordKind::ElSpace, v)) v.Block = TuneBlock::FieldLimit;
  return v;
}

}  // namespace

TuneSpace BuildTuneSpace(const YagiDesign& d, const TuneSettings& s) {
  TuneSpace space;
  if (s.Vary != TuneVary::Spacings) {
    for (int k = 1; k <= d.Numel; ++k) {
      // An element without segments has no tip to index.
      if (!Named(s, k) || d.MaxSeg(k) < 1) continue;
      space.Variables.push_back(Tip(d, k));
      // The fed tip stays in the list, held, so that it can be reported. A ceiling the run set
      // itself does not free it; naming elements or asking for an SWR limit does.
      if (k == d.Driven && s.Elements.empty() && (!s.Goal.MaxSwr || !s.Goal.SwrAsked)) {
        space.Variables.back().Held = true;
        space.Variables.back().Block = TuneBlock::FedElement;
      }
    }
  }
  std::vector<int> spacings;
  if (s.Vary != TuneVary::Tips) {
    for (int k = 1; k < d.Numel; ++k) {
      if (!Named(s, k)) continue;
      // Taken before the push, the size is the index the new spacing will get.
      spacings.push_back(static_cast<int>(space.Variables.size()));
      space.Variables.push_back(Spacing(d, k));
      // Only varied spacings count towards this sum; those not named stay outside it.
      space.BoomInches += d.ElSpace(k);
    }
  }
  if (s.KeepBoom && !spacings.empty()) {
    // With a fixed sum, a single spacing has nothing to trade with.
    if (spacings.size() == 1) {
      TuneVariable& only = space.Variables[static_cast<std::size_t>(spacings.front())];
      only.Held = true;
      only.Block = TuneBlock::KeepBoom;
    } else {
      space.Dependent = spacings.back();
    }
  }
  for (int i = 0; i < static_cast<int>(space.Variables.size()); ++i) {
    TuneVariable& v = space.Variables[static_cast<std::size_t>(i)];
    // Equal bounds leave no room to move. The negated test also holds a variable with a NaN bound.
    if (!(v.HighInches > v.LowInches)) v.Held = true;
    if (!v.Held && space.Dependent != i) space.Free.push_back(i);
  }
  return space;
}

std::vector<double> AllValues(const TuneSpace& space, const std::vector<double>& freeInches) {
  std::vector<double> values;
  values.reserve(space.Variables.size());
  for (const TuneVariable& v : space.Variables) values.push_back(v.StartInches);
  // freeInches needs at least one value per entry of Free, in the same order.
  for (std::size_t f = 0; f < space.Free.size(); ++f) {
    values[static_cast<std::size_t>(space.Free[f])] = freeInches[f];
  }
  if (space.Dependent) {
    double others = 0.0;
    for (std::size_t i = 0; i < space.Variables.size(); ++i) {
      const TuneVariable& v = space.Variables[i];
      if (v.Kind == TuneVariableKind::Spacing && static_cast<int>(i) != *space.Dependent) {
        others += values[i];
      }
    }
    // With a boom of 150 and the others moved to 42 and 47, this one becomes 61. Its bounds are
    // not applied here, so the caller has to test them.
    values[static_cast<std::size_t>(*space.Dependent)] = space.BoomInches - others;
  }
  return values;
}

void PutValues(const TuneSpace& space, const std::vector<double>& values, YagiDesign& d) {
  for (std::size_t i = 0; i < space.Variables.size(); ++i) {
    const TuneVariable& v = space.Variables[i];
    // The design stores single precision, so a double loses its last digits here.
    const auto inches = static_cast<float>(values[i]);
    if (v.Kind == TuneVariableKind::Tip) {
      d.Seg(v.Element, d.MaxSeg(v.Element)).SegLen = inches;
    } else {
      d.ElSpace(v.Element) = inches;
    }
  }
}

std::vector<double> AsFileHoldsValues(const TuneSpace& space, std::vector<double> values,
                                      double stepInches) {
  // Exact comparison works because the default argument is this same constant.
  if (stepInches != kDataFileStepInches) {
    // Another file's step: whole steps, the boom kept in whole steps too.
    const auto steps = [&](double inches) { return std::llround(inches / stepInches); };
    // A value on its start's step is the start, to the last bit: a length
    // not moved is written back as the file had it.
    for (std::size_t i = 0; i < values.size(); ++i) {
      const double start = space.Variables[i].StartInches;
      // With a step of 0.01, a start of 12.344 and a value of 12.341 both count 1234 steps, so
      // 12.344 is kept and not 12.34.
      values[i] = steps(values[i]) == steps(start)
                      ? start
                      : static_cast<double>(steps(values[i])) * stepInches;
    }
    if (space.Dependent) {
      long long left = steps(space.BoomInches);
      for (std::size_t i = 0; i < space.Variables.size(); ++i) {
        if (space.Variables[i].Kind == TuneVariableKind::Spacing &&
            static_cast<int>(i) != *space.Dependent) {
          left -= steps(values[i]);
        }
      }
      const auto dependent = static_cast<std::size_t>(*space.Dependent);
      const double start = space.Variables[dependent].StartInches;
      // Replaces the value rounded in the first loop. The remainder of the boom's rounding lands
      // here: three spacings of 10.004 at a step of 0.01 make 3001 steps, and two others of 1000
      // leave 1001, or 10.01.
      values[dependent] = left == steps(start) ? start : static_cast<double>(left) * stepInches;
    }
    return values;
  }
  for (std::size_t i = 0; i < space.Variables.size(); ++i) {
    const RecordKind kind =
        space.Variables[i].Kind == TuneVariableKind::Tip ? RecordKind::SegLen : RecordKind::ElSpace;
    values[i] = AsFileHolds(kind, static_cast<float>(values[i]));
  }
  if (space.Dependent) {
    // Whole thousandths, so that the boom the file holds is the start's.
    const auto thousandths = [](double inches) { return std::llround(inches * 1000.0); };
    // Counting in integers keeps fractions from piling up: 150000 less 42123 and 47456 leaves
    // 60421, or 60.421 inches.
    long long left = thousandths(space.BoomInches);
    for (std::size_t i = 0; i < space.Variables.size(); ++i) {
      if (space.Variables[i].Kind == TuneVariableKind::Spacing &&
          static_cast<int>(i) != *space.Dependent) {
        left -= thousandths(values[i]);
      }
    }
    values[static_cast<std::size_t>(*space.Dependent)] = static_cast<double>(left) / 1000.0;
  }
  return values;
}

}  // namespace yagi
