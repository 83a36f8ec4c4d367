#include "exchange/maa_file.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "exchange/length_units.h"
#include "exchange/nec_import.h"
#include "exchange/text_lines.h"
#include "exchange/wire_design.h"
#include "numbers/safe_text.h"

namespace yagi {

namespace {

constexpr int kWireFields = 8;

// "***Wires***", "*** Source ***" -> "wires", "source"; empty for a line
// that is no section header.
std::string SectionName(std::string_view line) {
  line = TrimBlanks(line);
  if (line.size() < 2 || line.substr(0, 2) != "**") return {};
  std::string name;
  for (char c : line) {
    if (c != '*' && c != ' ' && c != '\t')
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return name;
}

bool IsCommentHeader(std::string_view line) {
  line = TrimBlanks(line);
  return line.size() >= 3 && line.substr(0, 3) == "###";
}

// A source designator: w (or v), the wire number, where on it (c, b, e),
// an optional signed segment offset.
struct SourcePlace {
  long Wire = 0;  // 1-based as the file gives it; checked against the wires before use
  char Where = 'c';
  long Offset = 0;
};
std::optional<SourcePlace> ParseDesignator(std::string_view text) {
  const std::string t = LowerAscii(TrimBlanks(text));
  if (t.size() < 3 || (t[0] != 'w' && t[0] != 'v')) return std::nullopt;
  std::size_t i = 1;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
  if (i == 1 || i >= t.size() || (t[i] != 'c' && t[i] != 'b' && t[i] != 'e')) return std::nullopt;
  SourcePlace place;
  const auto wire = ReadWholeNumber(std::string_view(t).substr(1, i - 1));
  if (!wire) return std::nullopt;
  place.Wire = *wire;
  place.Where = t[i];
  if (i + 1 < t.size()) {
    const auto offset = ReadWholeNumber(std::string_view(t).substr(i + 1));
    if (!offset) return std::nullopt;
    place.Offset = *offset;
  }
  return place;
}

// "Band: 14.000 - 14.350 MHz" in the comment block: the two numbers as
// written, either of them signed; nothing for a comment line that does not
// read so, which is free text like any other.
std::optional<BandMhz> BandComment(std::string_view line) {
  const std::string lower = LowerAscii(TrimBlanks(line));
  if (lower.rfind("band:", 0) != 0) return std::nullopt;
  std::string_view rest = std::string_view(lower).substr(5);
  const std::size_t mhz = rest.find("mhz");
  if (mhz == std::string_view::npos) return std::nullopt;
  rest = TrimBlanks(rest.substr(0, mhz));
  // The dash between the edges is the first one with a number on each side:
  // not a sign in front of either, not one in an exponent.
  for (std::size_t dash = rest.find('-', 1); dash != std::string_view::npos;
       dash = rest.find('-', dash + 1)) {
    const auto low = ReadNumber(rest.substr(0, dash));
    const auto high = ReadNumber(rest.substr(dash + 1));
    if (low && high) return BandMhz{*low, *high};
  }
  return std::nullopt;
}

std::string Fixed(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string text = buf;
  if (text.find_first_not_of("-0.") == std::string::npos) text = text.substr(text[0] == '-');
  return text;
}

}  // namespace

ImportOutcome ImportMaa(std::string_view text, const MaaImportOptions& options) {
  ImportOutcome out;
  const auto fail = [&](ImportError e) {
    out.Error = std::move(e);
    return out;
  };
  using enum ImportErrorKind;
  const std::vector<std::string_view> lines = SplitLines(text);
  std::size_t n = 0;
  const auto lineNo = [&] { return static_cast<int>(n) + 1; };
  const auto atEnd = [&] { return n >= lines.size(); };
  const auto ends = [&](std::string what) {
    return MakeImportError(FileEnds, lineNo(), {}, 0, 0.0, std::move(what));
  };

  WireModel model;
  std::string name;
  if (atEnd()) return fail(ends("the name line"));
  // A file without its name line starts at the '*'; one whose name is "*"
  // (the writer's, for a design of that label) has a second '*' after it.
  if (TrimBlanks(lines[n]) != "*" || (lines.size() > 1 && TrimBlanks(lines[1]) == "*")) {
    name = std::string(TrimBlanks(lines[n]));
    ++n;
  }
  if (!atEnd() && TrimBlanks(lines[n]) == "*") ++n;
  if (atEnd()) return fail(ends("the frequency"));
  const auto freqFields = SplitFields(lines[n], false);
  const auto freq = freqFields.empty() ? std::nullopt : ReadNumber(freqFields.front());
  if (!freq) return fail(MakeImportError(Expected, lineNo(), {}, 0, 0.0, "the frequency in MHz"));
  if (!(*freq > 0.0))
    return fail(MakeImportError(FrequencyNotPositive, lineNo(), "frequency", 0, *freq));
  ++n;

  // The wire count: alone after ***Wires***, or first of the three counts.
  long wireCount = 0;
  if (atEnd()) return fail(ends("the wires"));
  if (SectionName(lines[n]) == "wires") ++n;
  if (atEnd()) return fail(ends("the wire count"));
  {
    const auto counts = SplitFields(lines[n], false);
    std::vector<long> values;
    for (std::string_view f : counts) {
      const auto v = ReadWholeNumber(f);
      if (!v)
        return fail(MakeImportError(Unreadable, lineNo(), "wire count", 0, 0.0, QuotedField(f)));
      values.push_back(*v);
    }
    if (values.size() != 1 && values.size() != 3) {
      return fail(MakeImportError(Expected, lineNo(), {}, 0, 0.0,
                                  "the wire count, or the counts of wires, loads and sources"));
    }
    // Of the older three counts only the wires' is taken: the public
    // descriptions name the other two loads and sources, but their own
    // samples disagree, so the sections below decide.
    wireCount = values[0];
    if (wireCount < 0 || wireCount > 100000) {
      return fail(MakeImportError(Expected, lineNo(), {}, 0, 0.0, "a wire count"));
    }
    ++n;
  }

  for (long i = 1; i <= wireCount; ++i, ++n) {
    const std::string wireName = "wire " + std::to_string(i);
    if (atEnd()) return fail(ends(wireName));
    const auto fields = SplitFields(lines[n], false);
    if (fields.size() < kWireFields) {
      return fail(MakeImportError(Expected, lineNo(), wireName, 0, 0.0,
                                  "x1, y1, z1, x2, y2, z2, the radius and the segments"));
    }
    std::vector<double> v;
    for (int f = 0; f < kWireFields; ++f) {
      const auto value = ReadNumber(fields[static_cast<std::size_t>(f)]);
      if (!value) {
        return fail(MakeImportError(Unreadable, lineNo(), wireName, 0, 0.0,
                                    QuotedField(fields[static_cast<std::size_t>(f)])));
      }
      v.push_back(*value);
    }
    ImportWire w;
    w.Name = wireName;
    w.Line = lineNo();
    for (std::size_t a = 0; a < 3; ++a) {
      w.End1[a] = ToInches(v[a], LengthUnit::Metres);
      w.End2[a] = ToInches(v[a + 3], LengthUnit::Metres);
    }
    w.RadiusInches = ToInches(v[6], LengthUnit::Metres);
    model.Wires.push_back(w);
  }

  // The sections after the wires, in any order. After the lines a count
  // gives (wires, sources, loads) only a section header may follow: a line
  // more would be dropped, and what it held with it.
  std::optional<SourcePlace> source;
  std::optional<BandMhz> bandComment;
  int bandLine = 0;
  bool inComment = false;
  std::string counted = "wire";
  long countGiven = wireCount;
  while (!atEnd()) {
    const std::string_view line = lines[n];
    if (IsCommentHeader(line)) {
      inComment = true;
      counted.clear();
      // The comment may start on the header's own line.
      const std::string_view rest = TrimBlanks(line).substr(TrimBlanks(line).find_last_of('#') + 1);
      if (auto b = BandComment(rest)) {
        bandComment = b;
        bandLine = lineNo();
      }
      ++n;
      continue;
    }
    const std::string section = SectionName(line);
    if (section.empty()) {
      if (inComment) {
        if (auto b = BandComment(line)) {
          bandComment = b;
          bandLine = lineNo();
        }
      } else if (!counted.empty() && !TrimBlanks(line).empty()) {
        return fail(MakeImportError(BeyondCount, lineNo(), {}, 0, static_cast<double>(countGiven),
                                    counted));
      }
      ++n;
      continue;
    }
    inComment = false;
    counted.clear();
    ++n;
    if (section != "source" && section != "load") continue;
    if (atEnd()) return fail(ends("the " + section + " count"));
    const auto counts = SplitFields(lines[n], false);
    const auto count = counts.empty() ? std::nullopt : ReadWholeNumber(counts.front());
    if (!count || *count < 0) {
      return fail(MakeImportError(Expected, lineNo(), {}, 0, 0.0, "the " + section + " count"));
    }
    counted = section;
    countGiven = *count;
    if (section == "load") {
      if (*count > 0)
        return fail(MakeImportError(Loads, lineNo(), "loads", 0, 0.0,
                                    std::to_string(*count) + " in the file"));
      ++n;
      continue;
    }
    if (*count > 1) return fail(MakeImportError(SeveralSources, lineNo(), "sources"));
    ++n;
    for (long s = 0; s < *count; ++s, ++n) {
      if (atEnd()) return fail(ends("the source"));
      const auto fields = SplitFields(lines[n], false);
      model.SourceLine = lineNo();
      model.SourceName = "source";
      if (fields.empty()) return fail(MakeImportError(Expected, lineNo(), {}, 0, 0.0, "a source"));
      if (auto place = ParseDesignator(fields.front())) {
        source = place;
      } else if (const auto wire = ReadWholeNumber(fields.front()); wire && fields.size() >= 2) {
        // The older layout: a wire number and a segment on it, which
        // without the segmentation can only be taken as the wire's centre.
        source = SourcePlace{*wire, 'c', 0};
      } else {
        return fail(
            MakeImportError(Unreadable, lineNo(), "source", 0, 0.0, QuotedField(fields.front())));
      }
      // The wire is checked whole, before it indexes anything.
      if (source->Wire < 1 || source->Wire > static_cast<long>(model.Wires.size())) {
        return fail(MakeImportError(SourceNotOnWire, lineNo(), "source", 0, 0.0,
                                    "wire " + std::to_string(source->Wire)));
      }
    }
  }

  if (!source) return fail(MakeImportError(NoSource));
  model.FedWire = static_cast<int>(source->Wire - 1);
  const ImportWire& fed = model.Wires[static_cast<std::size_t>(model.FedWire)];
  for (std::size_t a = 0; a < 3; ++a) {
    model.SourcePoint[a] = source->Where == 'b'   ? fed.End1[a]
                           : source->Where == 'e' ? fed.End2[a]
                                                  : (fed.End1[a] + fed.End2[a]) / 2.0;
  }
  if (source->Offset != 0) {
    // Whole segments off the named point: wherever the segmentation puts
    // it, not the point the element is fed at.
    model.SourcePoint.fill(std::nan(""));
  }
  model.SourceReachInches = 0.0;
  model.Label = options.Label ? *options.Label : name;
  model.Precision = options.Precision;
  std::optional<BandMhz> band = options.Band;
  if (!band && bandComment) {
    band = bandComment;
    if (auto e = TakeBand(*band, bandLine, out.Notes)) return fail(*e);
  }
  if (band) {
    model.FreqLowMhz = band->Low;
    model.FreqHighMhz = band->High;
  } else {
    model.FreqLowMhz = *freq * (1.0 - kSingleFrequencyHalfBand);
    model.FreqHighMhz = *freq * (1.0 + kSingleFrequencyHalfBand);
  }
  ImportOutcome made = DesignFromWires(model);
  made.Notes = std::move(out.Notes);
  return made;
}

ImportOutcome ImportMaa(std::istream& in, const MaaImportOptions& options) {
  const std::string text = ReadAllText(in);
  return ImportMaa(std::string_view(text), options);
}

MaaExport ExportMaa(const YagiDesign& d) {
  MaaExport out;
  if (!(d.FreqLow > 0.0F) || !(d.FreqHigh >= d.FreqLow) || !std::isfinite(d.FreqHigh)) {
    out.Refused = "the band must be above 0 MHz, its low edge below its high edge";
    return out;
  }
  for (int k = 1; k <= d.Numel; ++k) {
    const std::string element = "element " + std::to_string(k);
    if (d.MaxSeg(k) < 1 || d.MaxSeg(k) > kMaxSegments) {
      out.Refused = element + " has no tubes";
      return out;
    }
    for (int j = 1; j <= d.MaxSeg(k); ++j) {
      if (!(d.Seg(k, j).SegLen > 0.0F) || !(d.Seg(k, j).SegDia > 0.0F)) {
        out.Refused = "tube " + std::to_string(j) + " of " + element +
                      " needs a length and a diameter above 0";
        return out;
      }
    }
    if (k < d.Numel && !(d.ElSpace(k) > 0.0F)) {
      out.Refused = "the spacing after " + element + " is not above 0";
      return out;
    }
  }
  const WireModel m = WiresOfDesign(d);
  const auto metres = [](double inches) { return FromInches(inches, LengthUnit::Metres); };
  const char* eol = "\r\n";
  const std::string name = SafeText(TrimBlanks(d.Label));
  // A reader takes a byte-order mark at the start of a file for the file's,
  // not the name's: a name that starts with one is given a second in front.
  const std::string_view bom = "\xEF\xBB\xBF";
  std::string text =
      (name.starts_with(bom) ? std::string(bom) : std::string()) + name + eol + "*" + eol;
  text += Fixed(std::sqrt(static_cast<double>(d.FreqLow) * d.FreqHigh), 6) + eol;
  text += std::string("***Wires***") + eol + std::to_string(m.Wires.size()) + eol;
  for (const ImportWire& w : m.Wires) {
    for (std::size_t a = 0; a < 3; ++a) text += Fixed(metres(w.End1[a]), 6) + ",\t";
    for (std::size_t a = 0; a < 3; ++a) text += Fixed(metres(w.End2[a]), 6) + ",\t";
    text += Fixed(metres(w.RadiusInches), 7) + ",\t-1" + eol;
  }
  text += std::string("***Source***") + eol + "1,\t1" + eol;
  text += "w" + std::to_string(m.FedWire + 1) + "c,\t0.0,\t1.0" + eol;
  text += std::string("***Load***") + eol + "0,\t1" + eol;
  text += std::string("***Segmentation***") + eol + "800,\t80,\t2.0,\t2" + eol;
  // Free space (ground type 0), the rest as MMANA-GAL writes it by default.
  text += std::string("***G/H/M/R/AzEl/X***") + eol + "0,\t0.0,\t0,\t50.0,\t120,\t60,\t0.0" + eol;
  text += std::string("###Comment###") + eol;
  text += "Band: " + Fixed(d.FreqLow, 3) + " - " + Fixed(d.FreqHigh, 3) + " MHz" + eol;
  out.Text = std::move(text);
  return out;
}

}  // namespace yagi
