#include "serve/serve_design.h"

#include <cmath>
#include <cstdlib>

#include "design/yagi_file.h"
#include "design/yagi_records.h"
#include "numbers/number_format.h"
#include "numbers/safe_text.h"

namespace yagi {

namespace {

using Json = nlohmann::ordered_json;

// A number as the file writes it, read back as the decimal it shows (14.35,
// not the nearest float's 14.350000381...).
double Shown(RecordKind kind, float value) {
  const RecordField& f = Record(kind);
  const std::string written = FormatReal(value, f.Width, f.Decimals);
  if (written.find('*') != std::string::npos) return static_cast<double>(value);
  return std::strtod(written.c_str(), nullptr);
}

struct Fault {
  DesignJsonError Error;
};

[[noreturn]] void Shape(const std::string& field, const std::string& what) {
  throw Fault{{400, what, field}};
}

[[noreturn]] void Range(const std::string& field, const std::string& what) {
  throw Fault{{422, what, field}};
}

const Json& Member(const Json& object, const std::string& path, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) Shape(path, path + " is missing");
  return *it;
}

std::string Child(const std::string& path, const char* key) {
  return path.empty() ? std::string(key) : path + "." + key;
}

// What a real field holds, in the messages' words: "a diameter from -9.999
// to 99.999 inches".
std::string RangeText(RecordKind kind) {
  const RecordField& f = Record(kind);
  std::string text = "the data file holds " + std::string(f.What) + "s from " +
                     SmallestValueText(kind) + " to " + LargestValueText(kind);
  if (!f.Unit.empty()) text += " " + std::string(f.Unit);
  return text;
}

// A band edge is 0 MHz or more, as a load takes one, up to what its field holds.
std::string BandEdgeText(RecordKind kind) {
  const RecordField& f = Record(kind);
  return "the data file holds " + std::string(f.What) + "s from 0 to " + LargestValueText(kind) +
         " " + std::string(f.Unit);
}

bool IsBandEdge(RecordKind kind) {
  return kind == RecordKind::FreqLow || kind == RecordKind::FreqHigh;
}

// `own`: a length at the precision of the design's own file rather than
// the data file's (a band edge is held to the kilohertz either way).
float RealValue(const Json& object, const std::string& path, const char* key, RecordKind kind,
                bool own = false) {
  const std::string field = Child(path, key);
  const Json& v = Member(object, field, key);
  if (!v.is_number()) Shape(field, field + " must be a number");
  const double value = v.get<double>();
  if (!std::isfinite(value) || std::fabs(value) > 1e9 ||
      !FitsRecord(kind, static_cast<float>(value))) {
    Range(field, IsBandEdge(kind) ? BandEdgeText(kind) : RangeText(kind));
  }
  if (own && !IsBandEdge(kind)) return static_cast<float>(value);
  return AsFileHolds(kind, static_cast<float>(value));
}

constexpr char kHexDigits[] = "0123456789abcdef";

std::string HexOf(std::string_view bytes) {
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    hex.push_back(kHexDigits[b >> 4U]);
    hex.push_back(kHexDigits[b & 0x0FU]);
  }
  return hex;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string BytesOfHex(const std::string& hex) {
  if (hex.size() % 2 != 0) Shape("label_bytes", "label_bytes must be pairs of hex digits");
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) Shape("label_bytes", "label_bytes must be pairs of hex digits");
    bytes.push_back(static_cast<char>(high * 16 + low));
  }
  return bytes;
}

// The label's bytes. JSON text is UTF-8, a label the file holds need not be
// (Latin-1, CP437): such a label comes with its bytes in `label_bytes`, and
// `label` is only what shows. Bytes that do not show as the label sent mean
// the label was edited and the bytes not: refused, not one of the two guessed.
std::string LabelOf(const Json& j) {
  const Json& label = Member(j, "label", "label");
  if (!label.is_string()) Shape("label", "label must be a string");
  const std::string shown = label.get<std::string>();
  const auto bytesIt = j.find("label_bytes");
  if (bytesIt == j.end()) return shown;
  if (!bytesIt->is_string()) Shape("label_bytes", "label_bytes must be a string");
  std::string bytes = BytesOfHex(bytesIt->get<std::string>());
  if (Utf8Shown(bytes) != shown) {
    Shape("label_bytes",
          "label_bytes are not the label shown: send an edited label without label_bytes");
  }
  return bytes;
}

YagiDesign Parse(const std::string& text) {
  Json j;
  try {
    j = Json::parse(text);
  } catch (const Json::parse_error&) {
    Shape("", "the body is not JSON");
  }
  if (!j.is_object()) Shape("", "the design must be a JSON object");
  const auto precision = j.find("precision");
  const bool own = precision != j.end() && precision->is_string() && *precision == "own";

  YagiDesign d;
  const std::string labelText = LabelOf(j);
  // Counted as the file counts it: in bytes, whatever they spell.
  if (labelText.size() > static_cast<std::size_t>(kLabelLength)) {
    Range("label", "the data file holds a label of up to 50 bytes");
  }
  // A line feed would split the label's record; other control characters
  // (a carriage return inside the line too) may come from a file, which
  // holds them, and go back into it as they came.
  if (labelText.find('\n') != std::string::npos) Range("label", "a label holds no line feed");
  d.Label = FitLabel(labelText);

  const Json& band = Member(j, "band", "band");
  if (!band.is_object()) Shape("band", "band must be an object");
  d.FreqLow = RealValue(band, "band", "low_mhz", RecordKind::FreqLow);
  d.FreqHigh = RealValue(band, "band", "high_mhz", RecordKind::FreqHigh);
  // As a load: a negative band edge gives no band centre.
  if (d.FreqLow < 0.0F) Range("band.low_mhz", BandEdgeText(RecordKind::FreqLow));
  if (d.FreqHigh < 0.0F) Range("band.high_mhz", BandEdgeText(RecordKind::FreqHigh));

  const Json& elements = Member(j, "elements", "elements");
  if (!elements.is_array()) Shape("elements", "elements must be an array");
  if (elements.empty() || elements.size() > static_cast<std::size_t>(kAnalyzerCapacity)) {
    Range("elements", "a design has 1 to 50 elements");
  }
  d.Numel = static_cast<std::int32_t>(elements.size());

  const Json& driven = Member(j, "driven", "driven");
  if (!driven.is_number_integer()) Shape("driven", "driven must be a whole number");
  const auto drivenValue = driven.get<long long>();
  if (drivenValue < 1 || drivenValue > d.Numel) {
    Range("driven", "the fed element is one of elements 1 to " + std::to_string(d.Numel));
  }
  d.Driven = static_cast<std::int32_t>(drivenValue);

  for (int k = 1; k <= d.Numel; ++k) {
    const std::string path = "elements[" + std::to_string(k - 1) + "]";
    const Json& e = elements[static_cast<std::size_t>(k - 1)];
    if (!e.is_object()) Shape(path, path + " must be an object");
    const Json& tubes = Member(e, Child(path, "tubes"), "tubes");
    if (!tubes.is_array()) Shape(Child(path, "tubes"), Child(path, "tubes") + " must be an array");
    // A tube is what the models solve; an element of none has nothing to.
    if (tubes.empty() || tubes.size() > static_cast<std::size_t>(kMaxSegments)) {
      Range(Child(path, "tubes"), "an element has 1 to 7 tubes");
    }
    d.MaxSeg(k) = static_cast<std::int32_t>(tubes.size());
    for (int s = 1; s <= d.MaxSeg(k); ++s) {
      const std::string tubePath = path + ".tubes[" + std::to_string(s - 1) + "]";
      const Json& t = tubes[static_cast<std::size_t>(s - 1)];
      if (!t.is_object()) Shape(tubePath, tubePath + " must be an object");
      d.Seg(k, s).SegDia = RealValue(t, tubePath, "dia_in", RecordKind::SegDia, own);
      d.Seg(k, s).SegLen = RealValue(t, tubePath, "len_in", RecordKind::SegLen, own);
    }
    const bool last = k == d.Numel;
    if (last && e.contains("spacing_in")) {
      Shape(Child(path, "spacing_in"), "the last element has no spacing");
    }
    if (!last) d.ElSpace(k) = RealValue(e, path, "spacing_in", RecordKind::ElSpace, own);
  }
  d.ClearUnusedSlots();
  return d;
}

}  // namespace

Json DesignToJson(const YagiDesign& d, const std::string& fileName, ImportPrecision precision) {
  const bool own = precision == ImportPrecision::OwnFile;
  // A length as held: to the last bit for a design of its own file's precision.
  const auto length = [own](RecordKind kind, float value) {
    return own ? static_cast<double>(value) : Shown(kind, value);
  };
  Json j;
  j["file"] = fileName;
  if (own) j["precision"] = "own";
  const std::string label = TrimmedLabel(d.Label);
  j["label"] = Utf8Shown(label);
  if (!IsUtf8(label)) j["label_bytes"] = HexOf(label);
  j["driven"] = d.Driven;
  j["band"] = {{"low_mhz", Shown(RecordKind::FreqLow, d.FreqLow)},
               {"high_mhz", Shown(RecordKind::FreqHigh, d.FreqHigh)}};
  Json elements = Json::array();
  for (int k = 1; k <= d.Numel; ++k) {
    Json e;
    if (k < d.Numel) e["spacing_in"] = length(RecordKind::ElSpace, d.ElSpace(k));
    Json tubes = Json::array();
    for (int s = 1; s <= d.MaxSeg(k); ++s) {
      tubes.push_back({{"dia_in", length(RecordKind::SegDia, d.Seg(k, s).SegDia)},
                       {"len_in", length(RecordKind::SegLen, d.Seg(k, s).SegLen)}});
    }
    e["tubes"] = std::move(tubes);
    elements.push_back(std::move(e));
  }
  j["elements"] = std::move(elements);
  return j;
}

Json FieldLimitsJson() {
  Json j;
  const auto real = [](RecordKind kind) {
    const bool band = IsBandEdge(kind);
    return Json{{"min", band ? 0.0 : SmallestValue(kind)},
                {"max", LargestValue(kind)},
                {"text", band ? BandEdgeText(kind) : RangeText(kind)}};
  };
  j["dia_in"] = real(RecordKind::SegDia);
  j["len_in"] = real(RecordKind::SegLen);
  j["spacing_in"] = real(RecordKind::ElSpace);
  j["low_mhz"] = real(RecordKind::FreqLow);
  j["high_mhz"] = real(RecordKind::FreqHigh);
  j["label_bytes"] = kLabelLength;
  j["elements"] = {{"min", 1}, {"max", kAnalyzerCapacity}};
  j["tubes"] = {{"min", 1}, {"max", kMaxSegments}};
  return j;
}

std::variant<YagiDesign, DesignJsonError> DesignFromJson(const std::string& text) {
  try {
    return Parse(text);
  } catch (const Fault& f) {
    return f.Error;
  } catch (const nlohmann::json::exception& e) {
    // A value of a type the checks above did not foresee.
    return DesignJsonError{400, std::string("the design is not of the expected shape: ") + e.what(),
                           ""};
  }
}

}  // namespace yagi
