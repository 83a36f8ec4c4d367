#include "exchange/import_error.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "design/yagi_file.h"
#include "design/yagi_records.h"
#include "numbers/safe_text.h"

namespace yagi {

namespace {

std::string Number(double value) {
  // An infinity stands for a value that no float holds (DesignFloat).
  if (std::isinf(value)) return value > 0.0 ? "beyond 3.4e38" : "below -3.4e38";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.6g", value);
  return buf;
}

std::string ElementText(int k) { return "element " + std::to_string(k); }

std::string Reason(const ImportError& e) {
  using enum ImportErrorKind;
  switch (e.Kind) {
    case Unreadable:
      return "not a number: " + e.Text;
    case Expression:
      return e.Text;
    case FileEnds:
      return "the file ends before " + e.Text;
    case Expected:
      return "expected " + e.Text;
    case UnsupportedCard:
      return "a " + e.Text + " card is not part of a Yagi of straight tubes";
    case UnknownColumn:
      return "no column is called " + e.Text;
    case MissingColumn:
      return "the table has no column " + e.Text;
    case NoUnit:
      return "the column " + e.Text +
             " has no unit (name it in the header, as pos_mm, on a \"# units: mm\" line, or in "
             "the cell)";
    case BadHeaderLine:
      return "the value of \"" + e.Text + "\" does not read";
    case ElementOrder:
      return "element " + Number(e.Value) + " is out of order (the rows count 1, 2, 3 ...)";
    case PositionsNotAscending:
      return "the element is not beyond the one before it on the boom";
    case DuplicateColumn:
      return "the column " + e.Text + " is given twice (column " + Number(e.Value) +
             " is the first)";
    case ColumnsConflict:
      return "the columns " + e.Text + " say one thing two ways; give one of them";
    case BeyondCount:
      return "a " + e.Text + " line beyond the " + Number(e.Value) + " that the count gives";
    case NoWires:
      return "there are no wires";
    case WireWithoutLength:
      return "the wire has no length";
    case WireSlopes:
      return "the wire is bent or sloping: it runs along no axis";
    case NotParallel:
      return "the wire is not parallel to the others";
    case NotInOnePlane:
      return "the wire is not in the plane of the other elements";
    case NotCentred:
      return ElementText(e.Element) + " is not centred on the boom";
    case NotSymmetric:
      return ElementText(e.Element) + " is not symmetric about the boom";
    case TubesNotJoined:
      return "the wire leaves a gap or overlaps the one before it in " + ElementText(e.Element);
    case RadiusNotPositive:
      return "the radius is not above 0";
    case TooManyElements:
      return Number(e.Value) + " elements, more than the " + std::to_string(kAnalyzerCapacity) +
             " a design holds";
    case TooManyTubes:
      return ElementText(e.Element) + " needs " + Number(e.Value) + " tubes a half, more than " +
             std::to_string(kMaxSegments);
    case Loads:
      return "loads are not part of a Yagi of plain tubes" +
             (e.Text.empty() ? std::string() : " (" + e.Text + ")");
    case NoSource:
      return "no element is fed";
    case SeveralSources:
      return "a second source: a Yagi has one fed element";
    case SourceNotOnWire:
      return "the source is on " + e.Text + ", which the file does not have";
    case SourceTagAmbiguous:
      return "the source's tag " + Number(e.Value) + " is on more than one wire (" + e.Text +
             "): which one is fed is ambiguous";
    case SourceNotAtCentre:
      return "the source is not at the centre of " + ElementText(e.Element);
    case SourceNotVoltage:
      return "the excitation is not a voltage source";
    case NoDriven:
      return "no element is named as driven (a \"# driven: N\" line, or the caller's choice)";
    case DrivenOutside:
      return "the driven element " + Number(e.Value) + " is not one of the elements";
    case NoFrequency:
      return "no frequency is given";
    case FrequencyNotPositive:
      return "the frequency " + Number(e.Value) + " MHz is not above 0";
    case FrequencyBeyondField:
      return "the frequency " + Number(e.Value) + " MHz is beyond what the design file holds";
    case ValueBeyondField:
      return e.Text + " is " + Number(e.Value) + ", beyond what the design file holds";
    case ValueNotPositive:
      return e.Text + " is not above 0 at the design file's three decimals";
  }
  return "not taken";
}

}  // namespace

std::string DescribeImportError(const ImportError& error) {
  std::string text;
  if (error.Line > 0) text += "line " + std::to_string(error.Line) + ": ";
  if (!error.Item.empty()) text += error.Item + ": ";
  return SafeText(text + Reason(error));
}

std::string QuotedField(std::string_view field) {
  if (field.size() <= kQuotedFieldBytes) return "\"" + std::string(field) + "\"";
  return "\"" + std::string(field.substr(0, CharacterStart(field, kQuotedFieldBytes))) + "...\"";
}

std::optional<ImportError> TakeBand(BandMhz& band, int line, std::vector<std::string>& notes) {
  for (double edge : {band.Low, band.High}) {
    if (!(edge > 0.0))
      return MakeImportError(ImportErrorKind::FrequencyNotPositive, line, "band", 0, edge);
  }
  for (double edge : {band.Low, band.High}) {
    if (edge > LargestValue(RecordKind::FreqHigh) || edge > LargestValue(RecordKind::FreqLow)) {
      return MakeImportError(ImportErrorKind::FrequencyBeyondField, line, "band", 0, edge);
    }
  }
  if (band.High < band.Low) {
    std::swap(band.Low, band.High);
    notes.push_back("line " + std::to_string(line) +
                    ": the band is given high edge first; taken as " + Number(band.Low) + " to " +
                    Number(band.High) + " MHz");
  }
  return std::nullopt;
}

float DesignFloat(double value) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  if (value > kLargest) return std::numeric_limits<float>::infinity();
  if (value < -kLargest) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

void RoundAsFileHolds(YagiDesign& d) {
  using enum RecordKind;
  // A value no field holds stays as it is, for CheckFileFields to name.
  const auto AsFileHolds = [](RecordKind kind, float value) {
    return std::isfinite(value) ? yagi::AsFileHolds(kind, value) : value;
  };
  d.FreqLow = AsFileHolds(FreqLow, d.FreqLow);
  d.FreqHigh = AsFileHolds(FreqHigh, d.FreqHigh);
  for (int k = 1; k <= d.Numel; ++k) {
    for (int j = 1; j <= d.MaxSeg(k); ++j) {
      d.Seg(k, j).SegDia = AsFileHolds(SegDia, d.Seg(k, j).SegDia);
      d.Seg(k, j).SegLen = AsFileHolds(SegLen, d.Seg(k, j).SegLen);
    }
    if (k < d.Numel) d.ElSpace(k) = AsFileHolds(ElSpace, d.ElSpace(k));
  }
}

std::optional<ImportError> CheckFileFields(const YagiDesign& d) {
  using enum RecordKind;
  const auto check = [](RecordKind kind, float value, int k, int j) -> std::optional<ImportError> {
    ImportError e;
    e.Element = k;
    e.Value = value;
    e.Text = RecordName(kind, k, j);
    if (!std::isfinite(value) || !FitsRecord(kind, value)) {
      e.Kind = ImportErrorKind::ValueBeyondField;
      return e;
    }
    if (!(value > 0.0F)) {
      e.Kind = ImportErrorKind::ValueNotPositive;
      return e;
    }
    return std::nullopt;
  };
  if (auto e = check(FreqLow, d.FreqLow, 0, 0)) return e;
  if (auto e = check(FreqHigh, d.FreqHigh, 0, 0)) return e;
  for (int k = 1; k <= d.Numel; ++k) {
    for (int j = 1; j <= d.MaxSeg(k); ++j) {
      if (auto e = check(SegDia, d.Seg(k, j).SegDia, k, j)) return e;
      if (auto e = check(SegLen, d.Seg(k, j).SegLen, k, j)) return e;
    }
    if (k < d.Numel) {
      if (auto e = check(ElSpace, d.ElSpace(k), k, 0)) return e;
    }
  }
  return std::nullopt;
}

std::optional<ImportError> FinishFileFields(YagiDesign& d, ImportPrecision precision) {
  if (precision == ImportPrecision::DataFile) {
    RoundAsFileHolds(d);
    return CheckFileFields(d);
  }
  // The band to the kilohertz either way: a band computed from one
  // frequency (a deck's single FR card) is no length of the file's.
  d.FreqLow = std::isfinite(d.FreqLow) ? AsFileHolds(RecordKind::FreqLow, d.FreqLow) : d.FreqLow;
  d.FreqHigh =
      std::isfinite(d.FreqHigh) ? AsFileHolds(RecordKind::FreqHigh, d.FreqHigh) : d.FreqHigh;
  // Judged as a save to the data file would hold it, so that a design kept
  // at its own precision can still be written there.
  YagiDesign rounded = d;
  RoundAsFileHolds(rounded);
  return CheckFileFields(rounded);
}

}  // namespace yagi
