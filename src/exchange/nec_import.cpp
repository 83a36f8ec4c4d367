#include "exchange/nec_import.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "exchange/length_units.h"
#include "exchange/nec_symbols.h"
#include "exchange/text_lines.h"
#include "exchange/wire_design.h"

namespace yagi {

namespace {

// The two layouts of the NEC-2 card reader.
struct CardLayout {
  std::vector<std::array<int, 2>> IntColumns;  // first and last column of each integer
  int FirstRealColumn;
  int Reals;
};
const CardLayout kGeometryLayout{{{3, 5}, {6, 10}}, 11, 7};
const CardLayout kProgramLayout{{{3, 5}, {6, 10}, {11, 15}, {16, 20}}, 21, 6};
constexpr int kRealWidth = 10;
// The largest integer a free field may give: any number of 15 digits is a
// whole double exactly, and converts to long without loss. The fixed
// columns hold five digits at most; no deck means more.
constexpr double kLargestCardInteger = 999999999999999.0;

struct Card {
  std::vector<long> Ints;
  std::vector<double> Reals;
};

std::string_view Columns(std::string_view line, int first, int last) {
  const auto from = static_cast<std::size_t>(first - 1);
  if (from >= line.size()) return {};
  return line.substr(from, static_cast<std::size_t>(last - first + 1));
}

// A fixed field holds one number or nothing; blanks inside would mean the
// card is free-field text that happens to pass through these columns.
bool OneToken(std::string_view field) {
  field = TrimBlanks(field);
  return field.find_first_of(" \t") == std::string_view::npos;
}

std::optional<Card> ReadFixed(std::string_view line, const CardLayout& layout) {
  Card card;
  for (const auto& cols : layout.IntColumns) {
    const std::string_view field = Columns(line, cols[0], cols[1]);
    if (!OneToken(field)) return std::nullopt;
    if (TrimBlanks(field).empty()) {
      card.Ints.push_back(0);
    } else if (auto v = ReadWholeNumber(field)) {
      card.Ints.push_back(*v);
    } else {
      return std::nullopt;
    }
  }
  for (int i = 0; i < layout.Reals; ++i) {
    const int first = layout.FirstRealColumn + i * kRealWidth;
    const std::string_view field = Columns(line, first, first + kRealWidth - 1);
    if (!OneToken(field)) return std::nullopt;
    if (TrimBlanks(field).empty()) {
      card.Reals.push_back(0.0);
    } else if (auto v = ReadNumber(field)) {
      card.Reals.push_back(*v);
    } else {
      return std::nullopt;
    }
  }
  return card;
}

// A field that does not read (`Text` the field quoted), an integer beyond
// kLargestCardInteger (`TooLarge`), or an expression that gives no number
// or no whole one (`Expression`: `Text` the field quoted and why).
struct BadField {
  std::string Text;
  bool TooLarge = false;
  bool Expression = false;
};

std::string NumberText(double value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", value);
  return buf;
}

// A free field's value: a number as written, or, once the deck has SY
// cards, an expression. Before the first SY card a deck is plain NEC-2
// input, where a field that is no number is a typing error and is refused
// as not a number.
std::optional<double> FieldValue(std::string_view field, const NecSymbols& symbols, BadField& bad) {
  if (auto v = ReadNumber(field)) return v;
  if (!symbols.AnyDefined()) {
    bad = {QuotedField(field), false, false};
    return std::nullopt;
  }
  SymbolValue got = symbols.Evaluate(field);
  if (!got.Value) bad = {QuotedField(field) + ": " + got.Error, false, true};
  return got.Value;
}

// Free fields: the integers first, then the reals; missing ones are 0. The
// bad field, when one does not read, goes to `bad`.
std::optional<Card> ReadFree(std::string_view line, const CardLayout& layout,
                             const NecSymbols& symbols, BadField& bad) {
  const std::vector<std::string_view> fields =
      SplitFields(line.size() > 2 ? line.substr(2) : std::string_view(), false);
  Card card;
  std::size_t next = 0;
  for (std::size_t i = 0; i < layout.IntColumns.size(); ++i, ++next) {
    if (next >= fields.size()) {
      card.Ints.push_back(0);
      continue;
    }
    // An integer written with a point ("1.") is still taken as the whole
    // number it is, as Fortran list input would.
    const bool written = ReadNumber(fields[next]).has_value();
    const auto v = FieldValue(fields[next], symbols, bad);
    if (!v) return std::nullopt;
    if (!written && std::trunc(*v) != *v) {
      bad = {QuotedField(fields[next]) + ": gives " + NumberText(*v) + ", not a whole number",
             false, true};
      return std::nullopt;
    }
    if (std::trunc(*v) != *v || std::fabs(*v) > kLargestCardInteger) {
      bad = {QuotedField(fields[next]), std::trunc(*v) == *v, false};
      return std::nullopt;
    }
    card.Ints.push_back(static_cast<long>(*v));
  }
  for (int i = 0; i < layout.Reals; ++i, ++next) {
    if (next >= fields.size()) {
      card.Reals.push_back(0.0);
      continue;
    }
    const auto v = FieldValue(fields[next], symbols, bad);
    if (!v) return std::nullopt;
    card.Reals.push_back(*v);
  }
  return card;
}

std::optional<Card> ReadCard(std::string_view line, const CardLayout& layout,
                             const NecSymbols& symbols, BadField& bad) {
  if (line.find(',') == std::string_view::npos) {
    if (auto card = ReadFixed(line, layout)) return card;
  }
  return ReadFree(line, layout, symbols, bad);
}

template <std::size_t N>
bool IsOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}
// The cards that make the antenna, the loads and networks refused, and the
// cards that do not change the antenna (read, and otherwise left alone).
constexpr std::array<std::string_view, 5> kReadCards = {"GW", "GS", "GE", "EX", "FR"};
constexpr std::array<std::string_view, 3> kLoadCards = {"LD", "TL", "NT"};
constexpr std::array<std::string_view, 13> kSkippedCards = {
    "GN", "GD", "RP", "NE", "NH", "XQ", "PQ", "PT", "EK", "KH", "WG", "NX", "PL"};

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

struct FedSource {
  long Tag = 0;
  long Segment = 0;
  int Line = 0;
  std::string Name;
};

// The wire holding segment `segment` of tag `tag` (tag 0: the absolute
// segment number), segments counted in the order of the GW cards, and the
// segment's number on that wire.
std::pair<int, long> WireOfSegment(const std::vector<ImportWire>& wires,
                                   const std::vector<long>& tags, const std::vector<long>& segments,
                                   long tag, long segment) {
  // `left` only falls while it is beyond the wire's segments, so it stays
  // at 1 or more: counts of up to 15 digits on any number of wires cannot
  // run it below what a long holds.
  long left = segment;
  for (std::size_t i = 0; i < wires.size(); ++i) {
    if (tag != 0 && tags[i] != tag) continue;
    if (left <= segments[i])
      return left >= 1 ? std::pair{static_cast<int>(i), left} : std::pair{-1, 0L};
    left -= segments[i];
  }
  return {-1, 0};
}

}  // namespace

ImportOutcome ImportNecDeck(std::string_view text, const NecImportOptions& options) {
  ImportOutcome out;
  const auto fail = [&](ImportErrorKind kind, int line, std::string item, std::string detail = {},
                        double value = 0.0) {
    ImportError e;
    e.Kind = kind;
    e.Line = line;
    e.Item = std::move(item);
    e.Text = std::move(detail);
    e.Value = value;
    out.Error = std::move(e);
    return out;
  };

  WireModel model;
  NecSymbols symbols;
  std::vector<long> tags;
  std::vector<long> segments;
  std::optional<std::string> firstComment;
  std::optional<FedSource> source;
  double lowestMhz = 0.0;
  double highestMhz = 0.0;
  bool anyFrequency = false;
  bool geometryEnded = false;

  const std::vector<std::string_view> lines = SplitLines(text);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const int lineNo = static_cast<int>(n) + 1;
    const std::string_view line = lines[n];
    if (TrimBlanks(line).empty()) continue;
    // Comment lines some engines allow between cards.
    if (line.front() == '!' || line.front() == '\'') continue;
    const std::string name = Upper(line.substr(0, 2));
    if (name == "CM" || name == "CE") {
      if (name == "CM" && !firstComment) {
        std::string_view comment = line.size() > 2 ? line.substr(2) : std::string_view();
        firstComment = std::string(TrimBlanks(comment));
      }
      continue;
    }
    if (name == "EN") break;
    if (name == "SY") {
      const std::string wrong =
          symbols.Define(line.size() > 2 ? line.substr(2) : std::string_view());
      if (!wrong.empty()) return fail(ImportErrorKind::Expression, lineNo, "SY card", wrong);
      continue;
    }
    // A card of no known name is refused as that, before its fields are
    // read as numbers they may not be.
    if (!IsOneOf(name, kReadCards) && !IsOneOf(name, kLoadCards) && !IsOneOf(name, kSkippedCards)) {
      return fail(ImportErrorKind::UnsupportedCard, lineNo, name + " card", name);
    }
    const bool geometryCard = !geometryEnded && name != "GE" && name.front() == 'G';
    BadField bad;
    const auto card = ReadCard(line, geometryCard ? kGeometryLayout : kProgramLayout, symbols, bad);
    if (!card && bad.TooLarge) {
      return fail(ImportErrorKind::Expected, lineNo, name + " card",
                  "an integer of at most 15 digits, not " + bad.Text);
    }
    if (!card && bad.Expression) {
      return fail(ImportErrorKind::Expression, lineNo, name + " card", bad.Text);
    }
    if (!card) return fail(ImportErrorKind::Unreadable, lineNo, name + " card", bad.Text);

    if (name == "GW") {
      const long tag = card->Ints[0];
      const std::string wireName = "GW " + std::to_string(tag);
      if (card->Ints[1] < 1) {
        return fail(ImportErrorKind::Expected, lineNo, wireName,
                    "a segment count of 1 or more (tapered GC wires are not taken)");
      }
      ImportWire w;
      w.Name = wireName;
      w.Line = lineNo;
      for (std::size_t i = 0; i < 3; ++i) {
        w.End1[i] = ToInches(card->Reals[i], LengthUnit::Metres);
        w.End2[i] = ToInches(card->Reals[i + 3], LengthUnit::Metres);
      }
      w.RadiusInches = ToInches(card->Reals[6], LengthUnit::Metres);
      model.Wires.push_back(w);
      tags.push_back(tag);
      segments.push_back(card->Ints[1]);
    } else if (name == "GS") {
      // NEC-2 scales the whole structure given so far, radii included.
      const double scale = card->Reals[0];
      if (!(scale > 0.0)) {
        return fail(ImportErrorKind::Expected, lineNo, "GS card", "a scale factor above 0");
      }
      for (ImportWire& w : model.Wires) {
        for (std::size_t i = 0; i < 3; ++i) {
          w.End1[i] *= scale;
          w.End2[i] *= scale;
        }
        w.RadiusInches *= scale;
      }
    } else if (name == "GE") {
      geometryEnded = true;
    } else if (name == "EX") {
      if (source) return fail(ImportErrorKind::SeveralSources, lineNo, "EX card");
      if (card->Ints[0] != 0 && card->Ints[0] != 5) {
        return fail(ImportErrorKind::SourceNotVoltage, lineNo, "EX card");
      }
      source = FedSource{card->Ints[1], card->Ints[2], lineNo, "EX card"};
    } else if (name == "FR") {
      const long count = std::max(card->Ints[1], 1L);
      const double first = card->Reals[0];
      const double step = card->Reals[1];
      const double last = card->Ints[0] == 1
                              ? first * std::pow(step, static_cast<double>(count - 1))
                              : first + step * static_cast<double>(count - 1);
      for (double f : {first, last}) {
        if (!(f > 0.0))
          return fail(ImportErrorKind::FrequencyNotPositive, lineNo, "FR card", {}, f);
        if (!std::isfinite(f)) {
          return fail(ImportErrorKind::FrequencyBeyondField, lineNo, "FR card", {}, f);
        }
        lowestMhz = anyFrequency ? std::min(lowestMhz, f) : f;
        highestMhz = anyFrequency ? std::max(highestMhz, f) : f;
        anyFrequency = true;
      }
    } else if (IsOneOf(name, kLoadCards)) {
      return fail(ImportErrorKind::Loads, lineNo, name + " card");
    }
  }

  if (model.Wires.empty()) return fail(ImportErrorKind::NoWires, 0, {});
  if (!source) return fail(ImportErrorKind::NoSource, 0, {});
  // NEC-2 numbers the segments of a tag across all its wires, but a deck
  // that gives one tag to two wires and feeds that tag hardly means the
  // m-th segment of the two together: which wire is fed is not clear.
  if (source->Tag != 0 && std::count(tags.begin(), tags.end(), source->Tag) > 1) {
    std::vector<int> wireLines;
    for (std::size_t i = 0; i < tags.size(); ++i) {
      if (tags[i] == source->Tag) wireLines.push_back(model.Wires[i].Line);
    }
    return fail(ImportErrorKind::SourceTagAmbiguous, source->Line, source->Name,
                "GW cards on lines " + std::to_string(wireLines[0]) + " and " +
                    std::to_string(wireLines[1]) + (wireLines.size() > 2 ? " and more" : ""),
                static_cast<double>(source->Tag));
  }
  const auto [fed, segment] =
      WireOfSegment(model.Wires, tags, segments, source->Tag, source->Segment);
  model.FedWire = fed;
  model.SourceLine = source->Line;
  model.SourceName = source->Name;
  if (fed < 0) {
    return fail(ImportErrorKind::SourceNotOnWire, source->Line, source->Name,
                "segment " + std::to_string(source->Segment) +
                    (source->Tag == 0 ? std::string(" of the structure")
                                      : " of tag " + std::to_string(source->Tag)));
  }
  // The source is the centre of its segment and reaches over the segment.
  {
    const ImportWire& w = model.Wires[static_cast<std::size_t>(fed)];
    const double count = static_cast<double>(segments[static_cast<std::size_t>(fed)]);
    const double along = (static_cast<double>(segment) - 0.5) / count;
    double lengthInches = 0.0;
    for (std::size_t i = 0; i < 3; ++i) {
      model.SourcePoint[i] = w.End1[i] + along * (w.End2[i] - w.End1[i]);
      lengthInches = std::max(lengthInches, std::fabs(w.End2[i] - w.End1[i]));
    }
    model.SourceReachInches = lengthInches / count / 2.0;
  }
  if (options.Band) {
    model.FreqLowMhz = options.Band->Low;
    model.FreqHighMhz = options.Band->High;
  } else if (!anyFrequency) {
    if (!options.DefaultBand) return fail(ImportErrorKind::NoFrequency, 0, {});
    model.FreqLowMhz = options.DefaultBand->Low;
    model.FreqHighMhz = options.DefaultBand->High;
  } else if (lowestMhz == highestMhz) {
    model.FreqLowMhz = lowestMhz * (1.0 - kSingleFrequencyHalfBand);
    model.FreqHighMhz = lowestMhz * (1.0 + kSingleFrequencyHalfBand);
  } else {
    model.FreqLowMhz = lowestMhz;
    model.FreqHighMhz = highestMhz;
  }
  model.Label = options.Label ? *options.Label : firstComment.value_or(std::string());
  model.Precision = options.Precision;
  return DesignFromWires(model);
}

ImportOutcome ImportNecDeck(std::istream& in, const NecImportOptions& options) {
  const std::string text = ReadAllText(in);
  return ImportNecDeck(std::string_view(text), options);
}

}  // namespace yagi
